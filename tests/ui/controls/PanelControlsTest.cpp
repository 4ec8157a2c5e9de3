// The panel and the corner grip on a small plug-in's headless editor: pixels drawn, mouse events
// sent to the graphics as a window sends them, and the action codes the plug-in hears.

#include "ui/controls/PanelControls.h"

#include "platform/iplug/graphics/GraphicsTestPlug.h"
#include "plugin/SheercutParams.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace graphicstest;

namespace {

class PanelControlsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug.OpenWindow(nullptr);
    g = mPlug.GetUI();
    EmbeddedResources::Install(*g);
  }

  // The codes the plug-in heard from the editor (parameter changes and action codes).
  std::vector<int> Heard() const { return mPlug.ChangedParams(); }
  int Count(int code) const
  {
    const std::vector<int> heard = Heard();
    return static_cast<int>(std::count(heard.begin(), heard.end(), code));
  }
  // The pixels of a rectangle (device pixels), to compare what two states draw.
  std::vector<uint32_t> Pixels(const IRECT& r) const
  {
    std::vector<uint32_t> pixels;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
      {
        const IColor c = g->GetPixel(x, y);
        pixels.push_back(static_cast<uint32_t>(c.A << 24 | c.R << 16 | c.G << 8 | c.B));
      }
    return pixels;
  }

  GraphicsTestPlug mPlug;
  IGraphics* g = nullptr;
};

TEST_F(PanelControlsTest, ASquarePanelWithoutFrameOnlyFillsAndLetsClicksThrough)
{
  auto* pBelow = static_cast<RecordingControl*>(g->AttachControl(new RecordingControl(IRECT(0, 0, 200, 200))));
  const IColor fill(255, 20, 120, 40);
  g->AttachControl(new IVPanelControlKS(IRECT(10, 10, 110, 60), fill, false, 0.f, COLOR_RED, 3.f));
  g->DrawAll();
  for (const auto& p : {std::make_pair(10, 10), std::make_pair(109, 59), std::make_pair(60, 35)})
    EXPECT_EQ(g->GetPixel(p.first, p.second), fill) << p.first << "," << p.second;
  // Outside the panel the control below shows.
  EXPECT_EQ(g->GetPixel(111, 35), COLOR_RED);

  g->OnMouseDown(60, 35, IMouseMod());
  g->OnMouseUp(60, 35, IMouseMod());
  EXPECT_EQ(pBelow->mLog, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PanelControlsTest, ARoundedFramedPanelAndAGradientPanel)
{
  const IColor fill(255, 20, 120, 40), frame(255, 240, 240, 240);
  g->AttachControl(new IVPanelControlKS(IRECT(10, 10, 110, 60), fill, true, 8.f, frame, 2.f));
  IPattern gradient = IPattern::CreateLinearGradient(0, 100, 0, 200);
  gradient.AddStop(COLOR_BLACK, 0.f);
  gradient.AddStop(COLOR_WHITE, 1.f);
  g->AttachControl(new IVPanelControlKS(IRECT(10, 100, 110, 200), gradient, false, 0.f, frame, 1.f));
  g->DrawAll();

  EXPECT_EQ(g->GetPixel(60, 35), fill);
  EXPECT_EQ(g->GetPixel(10, 35), frame); // the frame on the left edge
  EXPECT_EQ(g->GetPixel(60, 10), frame); // and on the top edge
  EXPECT_EQ(g->GetPixel(10, 10).A, 0);  // the rounded corner leaves the corner pixel empty

  const IColor top = g->GetPixel(60, 101), bottom = g->GetPixel(60, 198);
  EXPECT_LT(top.R, 10);
  EXPECT_GT(bottom.R, 245);
}

class CornerResizerTest : public PanelControlsTest
{
protected:
  void SetUp() override
  {
    PanelControlsTest::SetUp();
    g->EnableMouseOver(true);
    g->SetScaleConstraints(1.f, 3.f);
    mGrip = new ISBCornerResizerControlKS(g->GetBounds(), IRECT(0, 0, 16, 16), g->LoadSVG("resize_off.svg"),
                                          g->LoadSVG("resize_on.svg"), -1, -1, kActionGuiScaleFromWindow,
                                          kActionGuiScaleToggle, 1.f, 1.f, false);
    g->AttachCornerResizer(mGrip, EUIResizerMode::Scale, false);
  }

  // A drag event at window pixel (px, py): the window hands the controls editor units.
  void DragTo(float px, float py)
  {
    const float scale = g->GetDrawScale();
    g->OnMouseDrag(px / scale, py / scale, 1.f, 0.f, IMouseMod());
  }

  ISBCornerResizerControlKS* mGrip = nullptr;
};

TEST_F(CornerResizerTest, AttachingSendsTheRescaleCodeSoThatTheScaleParameterFollowsTheEditor)
{
  EXPECT_EQ(Heard(), std::vector<int>{kActionGuiScaleFromWindow});
  EXPECT_EQ(mGrip->GetRECT(), IRECT(944, 704, 960, 720));
}

TEST_F(CornerResizerTest, ADragScalesTheEditorAndSendsTheRescaleCodeOnceWhenItEnds)
{
  mPlug.mEvents.clear();
  g->OnMouseDown(952, 712, IMouseMod());
  EXPECT_TRUE(g->GetResizingInProcess());
  // Each step of the drag rescales the editor.
  for (float px : {1000.f, 1100.f, 1200.f})
    DragTo(px, 712);
  EXPECT_NEAR(g->GetDrawScale(), 1200.f / 960.f, 1e-4);
  EXPECT_TRUE(Heard().empty());
  g->OnMouseUp(1200, 712, IMouseMod());
  EXPECT_FALSE(g->GetResizingInProcess());
  EXPECT_EQ(Heard(), std::vector<int>{kActionGuiScaleFromWindow});

  // A press without a drag changes nothing and says nothing.
  mPlug.mEvents.clear();
  g->OnMouseDown(952, 712, IMouseMod());
  g->OnMouseUp(952, 712, IMouseMod());
  EXPECT_TRUE(Heard().empty());
}

TEST_F(CornerResizerTest, ADoubleClickSendsTheToggleCodeOnly)
{
  mPlug.mEvents.clear();
  // A double click as the window delivers it: press, release, second press as the double click.
  g->OnMouseDown(952, 712, IMouseMod());
  g->OnMouseUp(952, 712, IMouseMod());
  EXPECT_TRUE(g->OnMouseDblClick(952, 712, IMouseMod()));
  g->OnMouseUp(952, 712, IMouseMod());
  EXPECT_EQ(Heard(), std::vector<int>{kActionGuiScaleToggle});

  // A negative mode sends nothing; the size mode sends the alternative codes (-1: none).
  mPlug.mEvents.clear();
  mGrip->SetMode(-1);
  g->OnMouseDblClick(952, 712, IMouseMod());
  g->OnMouseUp(952, 712, IMouseMod());
  mGrip->SetMode(ISBCornerResizerControlKS::kModeSize);
  g->OnMouseDblClick(952, 712, IMouseMod());
  g->OnMouseUp(952, 712, IMouseMod());
  EXPECT_EQ(g->GetResizerMode(), EUIResizerMode::Size);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(CornerResizerTest, AScaleChangeOutsideADragIsReportedAtOnceAndTheGripStaysInTheCorner)
{
  mPlug.mEvents.clear();
  g->Resize(960, 720, 2.f, false);
  EXPECT_EQ(Heard(), std::vector<int>{kActionGuiScaleFromWindow});
  g->Resize(800, 600, 2.f, false);
  EXPECT_EQ(mGrip->GetRECT(), IRECT(784, 584, 800, 600));
}

TEST_F(CornerResizerTest, TheOnPictureShowsUnderTheMouseAndThroughoutADrag)
{
  const IRECT device = mGrip->GetRECT().GetScaled(g->GetDrawScale());
  g->DrawAll();
  const std::vector<uint32_t> off = Pixels(device);

  g->OnMouseOver(952, 712, IMouseMod());
  g->DrawAll();
  const std::vector<uint32_t> on = Pixels(device);
  EXPECT_NE(on, off);

  // Pressed, then dragged far from the grip: the on picture stays while the drag lasts.
  g->OnMouseDown(952, 712, IMouseMod());
  DragTo(300, 712);
  g->DrawAll();
  EXPECT_EQ(Pixels(mGrip->GetRECT().GetScaled(g->GetDrawScale())), on);
  g->OnMouseUp(300, 300, IMouseMod());
  g->DrawAll();
  EXPECT_EQ(Pixels(mGrip->GetRECT().GetScaled(g->GetDrawScale())), off);
}

} // namespace
