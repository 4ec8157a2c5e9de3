// The layout function: every control of the editor, section by section in attach order.

#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/LayoutHelpers.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// The parameters that have no visible control, in attach order.
constexpr int kHiddenParams[] = {kGUIScale,
                                 kToggleTooltips,
                                 kAutoUpdateCheck,
                                 kDisableDisplayAnimations,
                                 kDisableMeterAnimations,
                                 kDisableResponseAnimations,
                                 kOSOfflineMode,
                                 kSmartSilence_mode,
                                 kDeltaClip_mode,
                                 kClip0Active,
                                 kClip0Solo,
                                 kClip0Mute};

const IColor kEditorBackground(255, 70, 70, 70);
const IColor kPanelFrame(255, 240, 240, 240);

// The header's and the body's panels: no frame, square corners.
struct PanelRow
{
  IRECT bounds;
  IColor fill;
};
const PanelRow kHeaderPanels[] = {
  {IRECT::MakeXYWH(0.f, 0.f, 960.f, 40.f), IColor(255, 34, 36, 38)},
  {IRECT::MakeXYWH(0.f, 0.f, 960.f, 20.f), IColor(255, 40, 42, 44)},
};
const IRECT kBodyPanel = IRECT::MakeXYWH(0.f, 40.f, 960.f, 680.f);

} // namespace

void SheercutEditor::BuildLayout(IGraphics* pGraphics)
{
  // Controls are never rebuilt or moved: a resize scales the editor as it is.
  if (!pGraphics || pGraphics->NControls() != 0)
    return;
  IGraphics& g = *pGraphics;
  mLayoutDone = false;

  AttachFrameworkControls(g);
  AttachHiddenParameterControls(g);
  AttachBackgroundAndPanels(g);
  AttachHeader(g);
  // Then, with their control families: the remaining pictures and the areas, the multiband
  // switch, the meters, the display area, the ceiling column and the lower band.

  SetLayoutDone();
  UpdateGUI();
}

void SheercutEditor::AttachFrameworkControls(IGraphics& g)
{
  g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  g.LoadFont(mTheme.mThemeFontNormal, "verdana.ttf");
  g.LoadFont(mTheme.mThemeFontBold, "verdanab.ttf");

  AttachTextEntry(g);
  g.AttachPopupMenuControl(DEFAULT_TEXT, IRECT());
  g.EnableMultiTouch(true);
  g.EnableMouseOver(true);
  g.EnableTooltips(mPlug.mShowTooltips > 0);

  // Dragging the grip scales the editor; it never lays it out again.
  const ISVG off = g.LoadSVG("resize_off.svg");
  const ISVG on = g.LoadSVG("resize_on.svg");
  const IRECT editorBounds(0.f, 0.f, static_cast<float>(mPlug.mEditorWidth), static_cast<float>(mPlug.mEditorHeight));
  g.AttachCornerResizer(new ISBCornerResizerControlKS(editorBounds, IRECT(0.f, 0.f, 16.f, 16.f), off, on, -1, -1,
                                                      kActionGuiScaleFromWindow, kActionGuiScaleToggle, 1.f, 1.f,
                                                      false),
                        EUIResizerMode::Scale, false);

  const IParam* pScale = mPlug.GetParam(kGUIScale);
  g.SetScaleConstraints(static_cast<float>(pScale->GetMin()), static_cast<float>(pScale->GetMax()));
}

void SheercutEditor::AttachHiddenParameterControls(IGraphics& g)
{
  for (int paramIdx : kHiddenParams)
    g.AttachControl(new IVParameterControlHiddenKS(paramIdx));
}

void SheercutEditor::AttachBackgroundAndPanels(IGraphics& g)
{
  g.AttachPanelBackground(IPattern(kEditorBackground));
  for (const PanelRow& row : kHeaderPanels)
    g.AttachControl(new IVPanelControlKS(row.bounds, row.fill, false, 0.f, kPanelFrame, 1.f));

  IPattern gradient = IPattern::CreateLinearGradient(0.f, 0.f, 0.f, 680.f);
  gradient.AddStop(mTheme.mColorBackground.WithContrast(0.1f), 0.f);
  gradient.AddStop(mTheme.mColorBackground, 1.f);
  g.AttachControl(new IVPanelControlKS(kBodyPanel, gradient, false, 0.f, kPanelFrame, 1.f));
}

void SheercutEditor::AttachHeader(IGraphics& g)
{
  // In attach order: the plug-in menu, the plug-in logo, the preset name box and the preset menu,
  // and the company logo come before the update icon; the A/B switch and the two A/B copy buttons
  // after it.
  const ISVG updateOff = g.LoadSVG("downloadicon_off.svg");
  const ISVG updateOn = g.LoadSVG("downloadicon_on.svg");
  const int idx = AttachControlGetIdx(
    g, new IBUpdateControlKS(IRECT::MakeXYWH(920.f, 8.f, 24.f, 24.f), updateOff, updateOn), kCtrlTagUpdateIcon);
  g.GetControl(idx)->SetTooltip("Click to check for update");
}
