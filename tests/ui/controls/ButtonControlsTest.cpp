// The update icon and the hidden parameter control on a small plug-in's headless editor.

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
    EmbeddedResources::Install(*g);
    g->EnableMouseOver(true);
    mIcon = static_cast<IBUpdateControlKS*>(g->AttachControl(
      new IBUpdateControlKS(kIconRECT, g->LoadSVG("downloadicon_off.svg"), g->LoadSVG("downloadicon_on.svg")), 4));
  }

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
  EXPECT_TRUE(g->OnMouseDblClick(930, 20, IMouseMod()));
  g->OnMouseUp(930, 20, IMouseMod());
  EXPECT_EQ(mPlug.ChangedParams(), (std::vector<int>{kActionCheckForUpdate, kActionCheckForUpdate}));

  // Leaving the icon while it is held releases it.
  g->OnMouseDown(930, 20, IMouseMod());
  mIcon->OnMouseOut();
  EXPECT_FALSE(mIcon->IsPressed());
}

TEST_F(ButtonControlsTest, TheIconShowsAnAvailableUpdateInItsPictureAndTooltip)
{
  const std::vector<uint32_t> off = IconPixels();
  EXPECT_STREQ(mIcon->GetTooltip(), "Click to check for updates");

  mIcon->SetValue(1.0);
  mIcon->SetDirty(false);
  const std::vector<uint32_t> on = IconPixels();
  EXPECT_NE(on, off);
  EXPECT_STREQ(mIcon->GetTooltip(), "Update available");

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
  g->OnMouseOver(500, 500, IMouseMod());
  EXPECT_EQ(IconPixels(), plain);
}

TEST_F(ButtonControlsTest, AHiddenParameterControlFollowsItsParameterAndIsNeitherSeenNorHit)
{
  auto* pHidden = g->AttachControl(new IVParameterControlHiddenKS(kGain));
  EXPECT_DOUBLE_EQ(pHidden->GetValue(), 0.5); // Gain's default 5 of 0..10
  mPlug.SendParameterValueFromDelegate(kGain, 2.0, false);
  EXPECT_DOUBLE_EQ(pHidden->GetValue(), 0.2);
  EXPECT_TRUE(pHidden->GetRECT().Empty());
  EXPECT_EQ(g->GetMouseControl(0, 0), nullptr);
  g->RemoveControl(mIcon);
  g->DrawAll();
  for (int y = 0; y < 720; y += 37)
    for (int x = 0; x < 960; x += 41)
      ASSERT_EQ(g->GetPixel(x, y).A, 0) << x << "," << y;
}

} // namespace
