// The radio button row on a headless editor: clicks set exactly the button's value, and each
// button shows its "on" picture exactly while the parameter has its value.

#include "ControlsTestPlug.h"

#include "ui/controls/RadioButtonControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace radiobuttoncontrolstest {

using namespace controlstest;

// The layout's view selector: three squares side by side in a 90 x 25 box.
const IRECT kRowRECT = IRECT::MakeXYWH(296.f, 60.f, 90.f, 25.f);
const std::vector<IRECT> kButtons = {IRECT(298.5f, 60.f, 323.5f, 85.f), IRECT(328.5f, 60.f, 353.5f, 85.f),
                                     IRECT(358.5f, 60.f, 383.5f, 85.f)};

class RadioButtonControlsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g = &mPlug.Open();
    for (const char* name : {"peak", "spectrum", "response"})
    {
      mOff.push_back(g->LoadSVG(("button_" + std::string(name) + "_off.svg").c_str()));
      mOn.push_back(g->LoadSVG(("button_" + std::string(name) + "_on.svg").c_str()));
    }
  }

  IControl* Attach(bool toggleMode)
  {
    mRow = g->AttachControl(new IBRadioButtonsControlN<3>(kRowRECT, kViewMode, kButtons, mOff, mOn, toggleMode));
    return mRow;
  }

  void Click(float x, float y)
  {
    g->OnMouseDown(x, y, IMouseMod(true));
    g->OnMouseUp(x, y, IMouseMod(true));
  }
  void Click(int button) { Click(kButtons[static_cast<size_t>(button)].MW(), kButtons[static_cast<size_t>(button)].MH()); }

  // Expects button lit to show its "on" picture and every other one its "off" picture (lit -1:
  // every one "off"). In toggle mode the "on" picture lies over the "off" one.
  void ExpectLit(int lit, bool toggleMode = false)
  {
    for (int i = 0; i < 3; ++i)
    {
      const IRECT& r = kButtons[static_cast<size_t>(i)];
      g->DrawAll();
      const std::vector<uint32_t> drawn = PixelsOf(*g, r);
      mRow->Hide(true);
      std::vector<IControl*> pictures;
      if (i != lit || toggleMode)
        pictures.push_back(g->AttachControl(new ReferencePicture(r, mOff[static_cast<size_t>(i)])));
      if (i == lit)
        pictures.push_back(g->AttachControl(new ReferencePicture(r, mOn[static_cast<size_t>(i)])));
      g->DrawAll();
      EXPECT_EQ(drawn, PixelsOf(*g, r)) << "button " << i << ", lit " << lit;
      for (IControl* p : pictures)
        g->RemoveControl(p);
      mRow->Hide(false);
    }
  }

  ControlsTestPlug mPlug;
  IGraphics* g = nullptr;
  std::vector<ISVG> mOff, mOn;
  IControl* mRow = nullptr;
};

TEST_F(RadioButtonControlsTest, EachButtonSetsExactlyItsValueAndShowsOnWhileSelected)
{
  Attach(false);
  ExpectLit(0);
  const IParam& param = *mPlug.GetParam(kViewMode);
  std::vector<double> heard;
  for (int button : {2, 1, 0, 2})
  {
    Click(button);
    EXPECT_EQ(param.Value(), static_cast<double>(button));
    heard.push_back(param.ToNormalized(button));
    ExpectLit(button);
  }
  EXPECT_EQ(mPlug.InformedValues(kViewMode), heard);

  // The selected button again: the same value once more, nothing changes on screen.
  Click(2);
  EXPECT_EQ(mPlug.InformCount(kViewMode), 5);
  EXPECT_EQ(param.Value(), 2.0);
  ExpectLit(2);

  // Between the buttons, inside the row: nothing.
  Click(326.f, 72.f);
  Click(kRowRECT.L, 72.f);
  EXPECT_EQ(mPlug.InformCount(kViewMode), 5);

  // A double click's second press is a click.
  EXPECT_TRUE(g->OnMouseDblClick(kButtons[1].MW(), kButtons[1].MH(), IMouseMod(true)));
  g->OnMouseUp(kButtons[1].MW(), kButtons[1].MH(), IMouseMod(true));
  EXPECT_EQ(param.Value(), 1.0);
}

TEST_F(RadioButtonControlsTest, TheHostsChangeShowsAtTheNextRedraw)
{
  Attach(false);
  mPlug.HostSet(kViewMode, 1.0);
  ExpectLit(1);
  EXPECT_TRUE(mPlug.mInformedParamChanges.empty());
}

TEST_F(RadioButtonControlsTest, InToggleModeAButtonSetsItsValuePlusOneAndASecondClickClearsIt)
{
  Attach(true);
  const IParam& param = *mPlug.GetParam(kViewMode);
  ExpectLit(-1, true);
  Click(0);
  EXPECT_EQ(param.Value(), 1.0);
  ExpectLit(0, true);
  Click(1);
  EXPECT_EQ(param.Value(), 2.0);
  ExpectLit(1, true);
  Click(1);
  EXPECT_EQ(param.Value(), 0.0);
  ExpectLit(-1, true);
}

} // namespace radiobuttoncontrolstest
