// The picture buttons (switch, click button, picture, update icon) and the hidden parameter
// control on a small plug-in's headless editor.

#include "ControlsTestPlug.h"

#include "ui/controls/ButtonControls.h"
#include "ui/controls/ParameterControls.h"

#include "platform/iplug/graphics/GraphicsTestPlug.h"
#include "plugin/SheercutParams.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <vector>

using namespace graphicstest;

namespace {

class ButtonControlsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug.OpenWindow(nullptr);
    g = mPlug.GetUI();
    // Installs the embedded resources so that LoadSVG can find the icon pictures by name.
    EmbeddedResources::Install(*g);
    // Without this, OnMouseOver would not reach controls, and the hover test would see no
    // highlight.
    g->EnableMouseOver(true);
    mIcon = static_cast<IBUpdateControlKS*>(g->AttachControl(
      new IBUpdateControlKS(kIconRECT, g->LoadSVG("downloadicon_off.svg"), g->LoadSVG("downloadicon_on.svg")), 4));
  }

  // Draws everything, then reads the icon's 24 × 24 pixels row by row, packing each as ARGB into
  // one integer. Two pictures then compare exactly as vectors of 576 values.
  std::vector<uint32_t> IconPixels()
  {
    g->DrawAll();
    std::vector<uint32_t> pixels;
    for (int y = static_cast<int>(kIconRECT.T); y < static_cast<int>(kIconRECT.B); ++y)
      for (int x = static_cast<int>(kIconRECT.L); x < static_cast<int>(kIconRECT.R); ++x)
      {
        const IColor c = g->GetPixel(x, y);
        pixels.push_back(static_cast<uint32_t>(c.A << 24 | c.R << 16 | c.G << 8 | c.B));
      }
    return pixels;
  }

  // The icon spans x 920 to 943 and y 8 to 31. The clicks at (930, 20) fall inside it, and (921,
  // 30) is near its lower left corner.
  const IRECT kIconRECT = IRECT::MakeXYWH(920, 8, 24, 24);
  GraphicsTestPlug mPlug;
  IGraphics* g = nullptr;
  IBUpdateControlKS* mIcon = nullptr;
};

TEST_F(ButtonControlsTest, AClickOnTheUpdateIconAsksForACheckAlsoAsADoubleClick)
{
  g->OnMouseDown(930, 20, IMouseMod());
  EXPECT_TRUE(mIcon->IsPressed());
  g->OnMouseUp(930, 20, IMouseMod());
  EXPECT_FALSE(mIcon->IsPressed());
  // A double click is handled, so it returns true.
  EXPECT_TRUE(g->OnMouseDblClick(930, 20, IMouseMod()));
  g->OnMouseUp(930, 20, IMouseMod());
  // One request comes from the first press and one from the double click; neither mouse up adds
  // any.
  EXPECT_EQ(mPlug.ChangedParams(), (std::vector<int>{kActionCheckForUpdate, kActionCheckForUpdate}));

  // Leaving the icon while it is held releases it.
  g->OnMouseDown(930, 20, IMouseMod());
  // Calls OnMouseOut directly, as the editor would when the mouse leaves while the button is held.
  mIcon->OnMouseOut();
  EXPECT_FALSE(mIcon->IsPressed());
}

TEST_F(ButtonControlsTest, TheIconShowsAnAvailableUpdateInItsPictureAndTooltip)
{
  const std::vector<uint32_t> off = IconPixels();
  EXPECT_STREQ(mIcon->GetTooltip(), "Click to check for updates");

  mIcon->SetValue(1.0);
  // iPlug2's SetDirty(false) marks the icon for redraw without sending its value on as an action.
  mIcon->SetDirty(false);
  const std::vector<uint32_t> on = IconPixels();
  EXPECT_NE(on, off);
  EXPECT_STREQ(mIcon->GetTooltip(), "Update available");

  // IconPixels redraws every control, so no SetDirty call is needed before this check.
  mIcon->SetValue(0.0);
  EXPECT_EQ(IconPixels(), off);
  EXPECT_STREQ(mIcon->GetTooltip(), "Click to check for updates");
}

TEST_F(ButtonControlsTest, TheHoverHighlightShowsOnlyWhileTheMouseIsOverTheIcon)
{
  const std::vector<uint32_t> plain = IconPixels();
  g->OnMouseOver(930, 20, IMouseMod());
  const std::vector<uint32_t> lit = IconPixels();
  EXPECT_NE(lit, plain);
  // The highlight is white at alpha 16 behind the picture: a corner the picture leaves empty.
  EXPECT_EQ(g->GetPixel(921, 30), IColor(16, 255, 255, 255));
  // Moving to a point far outside the icon must bring back exactly the plain pixels.
  g->OnMouseOver(500, 500, IMouseMod());
  EXPECT_EQ(IconPixels(), plain);
}

TEST_F(ButtonControlsTest, AHiddenParameterControlFollowsItsParameterAndIsNeitherSeenNorHit)
{
  auto* pHidden = g->AttachControl(new IVParameterControlHiddenKS(kGain));
  // Normalized 0.5 is the default of 5 on a 0 to 10 range. At 573, a plain 2.0 becomes 2 / 10 =
  // 0.2.
  EXPECT_DOUBLE_EQ(pHidden->GetValue(), 0.5); // Gain's default 5 of 0..10
  mPlug.SendParameterValueFromDelegate(kGain, 2.0, false);
  EXPECT_DOUBLE_EQ(pHidden->GetValue(), 0.2);
  // With an empty rectangle the control can be neither hit nor drawn, so no control lies at (0,
  // 0).
  EXPECT_TRUE(pHidden->GetRECT().Empty());
  EXPECT_EQ(g->GetMouseControl(0, 0), nullptr);
  // Removes the icon so that only the hidden control is left. The sampled grid, in steps of 41 by
  // 37 over 960 × 720, must then be fully transparent.
  g->RemoveControl(mIcon);
  g->DrawAll();
  for (int y = 0; y < 720; y += 37)
    for (int x = 0; x < 960; x += 41)
      ASSERT_EQ(g->GetPixel(x, y).A, 0) << x << "," << y;
}

} // namespace

namespace buttoncontrolstest {

using namespace controlstest;

const IRECT kButtonRECT(100.f, 100.f, 125.f, 125.f);

class PictureButtonsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g = &mPlug.Open();
    mOff = g->LoadSVG("buttonpower_off.svg");
    mOn = g->LoadSVG("buttonpower_on.svg");
  }

  // A click, then the mouse moves away (no hover highlight in the pictures).
  void Click(const IRECT& r)
  {
    // IMouseMod(true) marks the left button as pressed.
    g->OnMouseDown(r.MW(), r.MH(), IMouseMod(true));
    g->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
    // Moving far away clears the hover highlight, so the drawn pixels can match the plain
    // reference pictures.
    g->OnMouseOver(900.f, 700.f, IMouseMod());
  }
  void DoubleClick(const IRECT& r)
  {
    Click(r);
    // Follows the platform order of events: a down and up, then the double click, then its own up.
    EXPECT_TRUE(g->OnMouseDblClick(r.MW(), r.MH(), IMouseMod(true)));
    g->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
    g->OnMouseOver(900.f, 700.f, IMouseMod());
  }
  std::vector<uint32_t> Drawn(const IRECT& r)
  {
    g->DrawAll();
    return PixelsOf(*g, r);
  }

  ControlsTestPlug mPlug;
  IGraphics* g = nullptr;
  ISVG mOff, mOn;
};

TEST_F(PictureButtonsTest, ASwitchAlternatesOffAndOnAndTheHostHearsEachChange)
{
  IControl* pSwitch = g->AttachControl(new IBSwitchControlKS(kButtonRECT, mOff, mOn, kOnOff));
  // One reference per picture. The ASSERT makes sure the two differ, so each comparison can tell
  // off from on.
  const std::vector<uint32_t> off = ReferencePixels(*g, mOff, kButtonRECT, {pSwitch});
  const std::vector<uint32_t> on = ReferencePixels(*g, mOn, kButtonRECT, {pSwitch});
  ASSERT_NE(off, on);
  EXPECT_EQ(Drawn(kButtonRECT), off);

  std::vector<double> expected;
  for (int click = 1; click <= 3; ++click)
  {
    Click(kButtonRECT);
    // Clicks 1, 2 and 3 give values 1, 0 and 1.
    const double value = click % 2;
    expected.push_back(value);
    EXPECT_EQ(mPlug.GetParam(kOnOff)->Value(), value) << click;
    EXPECT_EQ(Drawn(kButtonRECT), value > 0.0 ? on : off) << click;
  }
  EXPECT_EQ(mPlug.InformedValues(kOnOff), expected);
  // The second press of a double click is a click of its own.
  DoubleClick(kButtonRECT);
  // The double click adds two toggles, 0 and then 1, after the three single clicks.
  EXPECT_EQ(mPlug.InformedValues(kOnOff), (std::vector<double>{1, 0, 1, 0, 1}));

  // The host's change shows at the next tick.
  mPlug.HostSet(kOnOff, 0.0);
  EXPECT_EQ(Drawn(kButtonRECT), off);
}

TEST_F(PictureButtonsTest, TheHoverHighlightShowsBehindThePictureWhileTheMouseIsOver)
{
  // The A/B picture (68 x 50) leaves a band above and below itself in a square: there the
  // highlight shows over the background.
  g->AttachControl(new IBSwitchControlKS(kButtonRECT, g->LoadSVG("ab_off.svg"), g->LoadSVG("ab_on.svg"), kOnOff));
  const IColor highlighted = Over(IColor(16, 255, 255, 255), ControlsTestPlug::kBackground);
  // Fitted into the 25 × 25 square, the 68 × 50 picture is about 25 × 50 / 68 ≈ 18.4 high. This
  // leaves bands of roughly 3 pixels above and below it, and the pixel one row under the top lies
  // in the upper band.
  const int x = static_cast<int>(kButtonRECT.MW()), y = static_cast<int>(kButtonRECT.T) + 1;
  g->DrawAll();
  EXPECT_TRUE(CloseTo(g->GetPixel(x, y), ControlsTestPlug::kBackground, 1));
  g->OnMouseOver(kButtonRECT.MW(), kButtonRECT.MH(), IMouseMod());
  g->DrawAll();
  EXPECT_TRUE(CloseTo(g->GetPixel(x, y), highlighted, 1));
  // Held and dragged off, the switch keeps the mouse; released there, the highlight goes.
  g->OnMouseDown(kButtonRECT.MW(), kButtonRECT.MH(), IMouseMod(true));
  // The drag keeps the mouse captured by the switch, even though it ends far outside the switch.
  g->OnMouseDrag(500.f, 500.f, 400.f, 400.f, IMouseMod(true));
  g->OnMouseUp(500.f, 500.f, IMouseMod(true));
  g->DrawAll();
  EXPECT_TRUE(CloseTo(g->GetPixel(x, y), ControlsTestPlug::kBackground, 1));
}

TEST_F(PictureButtonsTest, AClickButtonSendsItsCodeOncePerPressAndShowsOnOnlyWhileHeld)
{
  const ISVG off = g->LoadSVG("button_reset_off.svg"), on = g->LoadSVG("button_reset_on.svg");
  IControl* pButton = g->AttachControl(new IBClickButtonControlKS(kButtonRECT, off, on, kTestActionA));
  const IRECT silentRECT = kButtonRECT.GetTranslated(100.f, 0.f);
  // Code -1 marks a button that sends nothing. It is moved 100 pixels right so the two buttons do
  // not overlap.
  g->AttachControl(new IBClickButtonControlKS(silentRECT, off, on, -1));
  const std::vector<uint32_t> offPixels = ReferencePixels(*g, off, kButtonRECT, {pButton});
  const std::vector<uint32_t> onPixels = ReferencePixels(*g, on, kButtonRECT, {pButton});
  ASSERT_NE(offPixels, onPixels);

  g->OnMouseDown(kButtonRECT.MW(), kButtonRECT.MH(), IMouseMod(true));
  // The code is sent on the press itself, not on the release.
  EXPECT_EQ(mPlug.mHeard, (std::vector<int>{kTestActionA}));
  EXPECT_EQ(pButton->GetValue(), 1.0);
  EXPECT_EQ(Drawn(kButtonRECT), onPixels);
  g->OnMouseUp(kButtonRECT.MW(), kButtonRECT.MH(), IMouseMod(true));
  g->OnMouseOver(900.f, 700.f, IMouseMod());
  EXPECT_EQ(pButton->GetValue(), 0.0);
  EXPECT_EQ(Drawn(kButtonRECT), offPixels);
  EXPECT_EQ(mPlug.mHeard, (std::vector<int>{kTestActionA})) << "the release sends nothing";

  DoubleClick(kButtonRECT);
  // Both the press and the double click send the code, for three in all.
  EXPECT_EQ(mPlug.mHeard, (std::vector<int>{kTestActionA, kTestActionA, kTestActionA}));

  // A button without a code sends nothing; no button tells the host of any parameter.
  DoubleClick(silentRECT);
  EXPECT_EQ(mPlug.mHeard.size(), 3u);
  EXPECT_TRUE(mPlug.mInformedParamChanges.empty());
}

TEST_F(PictureButtonsTest, APictureControlDrawsItsPictureAndTakesNoClick)
{
  const ISVG logo = g->LoadSVG("plugin_logo.svg");
  // 128 × 29 keeps the picture's 512 × 116 proportions, about 4.4 to 1.
  const IRECT r(32.f, 6.f, 160.f, 35.f); // the picture's own aspect, 512 x 116
  IControl* pLogo = g->AttachControl(new ISVGControlKS(r, logo));
  EXPECT_EQ(Drawn(r), ReferencePixels(*g, logo, r, {pLogo}));
  Click(r);
  EXPECT_TRUE(mPlug.mHeard.empty());
}

} // namespace buttoncontrolstest
