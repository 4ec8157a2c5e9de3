// Sheercut's editor set-up: the graphics at the stored GUI scale, the layout's first sections in
// attach order, the theme's panels in the pixels, scaling through the parameter and the grip.

#include "SheercutEditorFixture.h"

#include "platform/iplug/graphics/IPanelControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/PluginMenu.h"
#include "ui/PresetMenu.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace editortest {
namespace {

// What identifies a control in the editor: its class, rectangle, tag, group and parameter.
std::vector<std::string> Describe(const IGraphics& g)
{
  std::vector<std::string> out;
  for (int i = 0; i < g.NControls(); ++i)
  {
    const IControl& c = *g.GetControl(i);
    const IRECT& r = c.GetRECT();
    out.push_back(std::string(typeid(c).name()) + " " + std::to_string(r.L) + "," + std::to_string(r.T) + ","
                  + std::to_string(r.R) + "," + std::to_string(r.B) + " tag " + std::to_string(c.GetTag()) + " group "
                  + c.GetGroup() + " param " + std::to_string(c.GetParamIdx()));
  }
  return out;
}

TEST_F(SheercutEditorTest, TheEditorOpensAtTheStoredGuiScaleWithItsControlsInBaseUnits)
{
  Set(kGUIScale, 2.0);
  IGraphics& g = Open();
  EXPECT_EQ(g.Width(), 960);
  EXPECT_EQ(g.Height(), 720);
  EXPECT_EQ(g.GetDrawScale(), 2.f);
  EXPECT_EQ(g.BackBufferWidth(), 1920);
  EXPECT_EQ(g.BackBufferHeight(), 1440);
  int w = 0, h = 0;
  ASSERT_TRUE(mPlug->GetEditorSize(w, h));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1440);
  EXPECT_EQ(g.GetControlWithTag(kCtrlTagUpdateIcon)->GetRECT(), IRECT(920, 8, 944, 32));
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(944, 704, 960, 720));
  // The scale limits are the GUI scale parameter's range.
  EXPECT_EQ(g.GetMinScale(), 1.f);
  EXPECT_EQ(g.GetMaxScale(), 3.f);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 2.0);
}

TEST_F(SheercutEditorTest, TheLayoutAttachesItsSectionsInOrderOnceForEachNewEditor)
{
  IGraphics& g = Open();
  // The framework's text entry, popup menu and grip, and the layout's switches.
  EXPECT_NE(g.GetTextEntryControl(), nullptr);
  EXPECT_NE(g.GetPopupMenuControl(), nullptr);
  EXPECT_NE(dynamic_cast<ISBCornerResizerControlKS*>(g.GetCornerResizer()), nullptr);
  EXPECT_EQ(g.GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_TRUE(g.MouseOverEnabled());
  EXPECT_TRUE(g.MultiTouchEnabled());
  EXPECT_TRUE(g.TooltipsEnabled());
  for (const char* font : {"Roboto-Regular", "Verdana Normal", "Verdana Bold"})
    EXPECT_TRUE(g.HasFont(font)) << font;

  // The layout's 242 controls and the background panel; every control's place is checked by the
  // layout's own tests.
  ASSERT_EQ(g.NControls(), 243);
  EXPECT_NE(dynamic_cast<const IPanelControl*>(g.GetControl(12)), nullptr);
  EXPECT_EQ(g.GetControl(12)->GetRECT(), IRECT(0, 0, 960, 720));

  // A second layout request changes nothing; a new editor gets the same controls in the same order.
  const std::vector<std::string> first = Describe(g);
  mPlug->LayoutUI(&g);
  EXPECT_EQ(Describe(g), first);
  mPlug->CloseWindow();
  EXPECT_EQ(mPlug->GetUI(), nullptr);
  EXPECT_EQ(Describe(Open()), first);
}

TEST_F(SheercutEditorTest, TheThemedPanelsAreWhatTheEditorShowsAtScales1And2)
{
  for (float scale : {1.f, 2.f})
  {
    Set(kGUIScale, scale);
    IGraphics& g = Open();
    g.DrawAll();
    auto at = [&](float x, float y) { return g.GetPixel(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    EXPECT_EQ(at(700, 10), IColor(255, 40, 42, 44)) << scale;    // the top bar
    EXPECT_EQ(at(700, 30), IColor(255, 34, 36, 38)) << scale;    // the header below it
    EXPECT_EQ(at(392, 12), IColor(255, 22, 24, 26)) << scale;    // the preset name box
    EXPECT_EQ(at(480, 700), IColor(255, 20, 22, 24)) << scale;   // the body's gradient ends in the background
    const IColor upper = at(480, 45);                            // and starts lighter
    EXPECT_GT(upper.R, 40) << scale;
    EXPECT_LT(upper.R, 46) << scale;
    mPlug->CloseWindow();
  }
}

TEST_F(SheercutEditorTest, TheTooltipSettingIsTheEditorsAtOpeningAndAfterEachChange)
{
  Set(kToggleTooltips, 0);
  IGraphics& g = Open();
  EXPECT_FALSE(g.TooltipsEnabled());
  mPlug->HostIdle();
  EXPECT_FALSE(g.TooltipsEnabled());
  Set(kToggleTooltips, 1);
  EXPECT_FALSE(g.TooltipsEnabled()); // the idle task applies it
  mPlug->HostIdle();
  EXPECT_TRUE(g.TooltipsEnabled());
}

TEST_F(SheercutEditorTest, AGuiScaleChangeResizesAtTheNextTickUnlessAPopupMenuIsOpen)
{
  IGraphics& g = Open();
  const int nControls = g.NControls();
  Set(kGUIScale, 2.0);
  EXPECT_EQ(g.BackBufferWidth(), 960);
  mPlug->HostIdle();
  EXPECT_EQ(g.BackBufferWidth(), 1920);
  EXPECT_EQ(g.BackBufferHeight(), 1440);
  EXPECT_EQ(g.NControls(), nControls);

  // While a popup menu is open the resize waits.
  IPopupMenu menu;
  menu.AddItem("One");
  g.CreatePopupMenu(*g.GetControlWithTag(kCtrlTagUpdateIcon), menu, IRECT(100, 100, 200, 120));
  ASSERT_TRUE(g.IsPopupMenuOpen());
  Set(kGUIScale, 1.5);
  mPlug->HostIdle();
  mPlug->HostIdle();
  EXPECT_EQ(g.GetDrawScale(), 2.f);
  g.GetPopupMenuControl()->Dismiss();
  mPlug->HostIdle();
  EXPECT_EQ(g.GetDrawScale(), 1.5f);
  EXPECT_EQ(g.BackBufferWidth(), 1440);
  EXPECT_EQ(g.NControls(), nControls);
}

TEST_F(SheercutEditorTest, DraggingTheGripSetsTheGuiScaleOnceWhenTheDragEnds)
{
  IGraphics& g = Open();
  mPlug->mInformedParamChanges.clear();
  auto scaleReports = [&]() {
    int n = 0;
    for (const auto& report : mPlug->mInformedParamChanges)
      n += report.paramIdx == kGUIScale;
    return n;
  };
  g.OnMouseDown(952, 712, IMouseMod());
  // The window hands editor units: the corner follows the pointer's pixels.
  for (float px : {1000.f, 1100.f, 1200.f})
  {
    const float scale = g.GetDrawScale();
    g.OnMouseDrag(px / scale, 712 / scale, 1.f, 0.f, IMouseMod());
  }
  EXPECT_EQ(scaleReports(), 0);
  g.OnMouseUp(1200 / g.GetDrawScale(), 712 / g.GetDrawScale(), IMouseMod());
  EXPECT_EQ(scaleReports(), 1);
  EXPECT_NEAR(mPlug->GetParam(kGUIScale)->Value(), 1.25, 1e-6);
  EXPECT_EQ(mPlug->mGuiScale, g.GetDrawScale());
  // The window has that scale already: no resize waits for the idle task.
  EXPECT_FALSE(mPlug->mGuiScaleChanged);
}

TEST_F(SheercutEditorTest, ADoubleClickOnTheGripStepsTheScaleBetween1And125)
{
  IGraphics& g = Open();
  // As the window delivers it (in editor units the grip keeps its place at every scale).
  auto doubleClick = [&]() {
    const float x = 952.f, y = 712.f;
    g.OnMouseDown(x, y, IMouseMod());
    g.OnMouseUp(x, y, IMouseMod());
    g.OnMouseDblClick(x, y, IMouseMod());
    g.OnMouseUp(x, y, IMouseMod());
    mPlug->HostIdle();
  };
  doubleClick();
  EXPECT_EQ(g.GetDrawScale(), 1.25f);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.25);
  doubleClick();
  EXPECT_EQ(g.GetDrawScale(), 1.f);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.0);
  // From any other scale it returns to 1.
  Set(kGUIScale, 2.0);
  mPlug->HostIdle();
  doubleClick();
  EXPECT_EQ(g.GetDrawScale(), 1.f);
}

} // namespace
} // namespace editortest
