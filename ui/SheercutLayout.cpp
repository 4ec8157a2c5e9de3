// The layout function: every control of the editor, section by section in attach order.

#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/PresetMenu.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/LayoutHelpers.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/PluginMenu.h"

#include <cstdio>
#include <string>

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

// The plug-in menu's "GUI scale" submenu; the chosen entry's index picks the scale.
const char* const kGuiScaleMenuTexts[] = {"100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"};

// The file URL of an absolute path: "file://" and the path, every byte but the unreserved ones
// and "/" written as "%XX", so that a desktop opener reads back exactly this path.
std::string FileURL(const char* path)
{
  std::string url = "file://";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p)
  {
    const unsigned char c = *p;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain)
      url += static_cast<char>(c);
    else
    {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      url += hex;
    }
  }
  return url;
}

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
  // The plug-in menu refers to the addresses: they are written first.
  WriteMenuAddresses();

  const ISVG menuOff = g.LoadSVG("filemenu_off.svg");
  const ISVG menuOn = g.LoadSVG("filemenu_on.svg");
  g.AttachControl(new ISBInfoMenuKS(mPlug, IRECT::MakeXYWH(8.f, 8.f, 24.f, 24.f), menuOff, menuOn, MakePluginMenuItems()),
                  kCtrlTagPluginMenu);
  g.GetControl(GetLastControlIdx(g))->SetTooltip("Plugin menu");

  // The preset name box, then the preset menu over it with its arrows on the right.
  g.AttachControl(new IVPanelControlKS(IRECT::MakeXYWH(388.f, 8.f, 184.f, 24.f), IColor(255, 22, 24, 26), false, 3.f,
                                       kPanelFrame, 1.f));
  const IText presetText(16.f, GetTextColor(), mTheme.mThemeFontBold, EAlign::Center, EVAlign::Middle);
  g.AttachControl(new SheercutPresetMenu(mPlug, IRECT::MakeXYWH(388.f, 8.f, 234.f, 24.f), IRECT(388.f, 8.f, 572.f, 32.f),
                                         IRECT(396.f, 8.f, 564.f, 32.f), presetText, IRECT(572.f, 8.f, 596.f, 32.f),
                                         g.LoadSVG("button_prev_off.svg"), g.LoadSVG("button_prev_on.svg"),
                                         IRECT(598.f, 8.f, 622.f, 32.f), g.LoadSVG("button_next_off.svg"),
                                         g.LoadSVG("button_next_on.svg"), kPresetCategoryNames, kActionLoadPreset,
                                         kActionSavePreset, kActionSaveDefaultPreset, kActionRescanPresets, -1, -1,
                                         mPlug.mPresetLibrary, mPlug.GetDataPath(), "krs", "krs", 19, true, true),
                  kCtrlTagPresetMenu);
  g.GetControl(GetLastControlIdx(g))->SetTooltip("Preset menu");

  // The update icon; the A/B switch and the two A/B copy buttons come after it.
  const ISVG updateOff = g.LoadSVG("downloadicon_off.svg");
  const ISVG updateOn = g.LoadSVG("downloadicon_on.svg");
  const int idx = AttachControlGetIdx(
    g, new IBUpdateControlKS(IRECT::MakeXYWH(920.f, 8.f, 24.f, 24.f), updateOff, updateOn), kCtrlTagUpdateIcon);
  g.GetControl(idx)->SetTooltip("Click to check for update");
}

void SheercutEditor::WriteMenuAddresses()
{
  const WDL_String& dataFolder = mPlug.GetDataPath();
  mPlug.mChangeLogURL.SetFormatted(1024, "%s/products/%s#Changelog", kMfrWebAddress, mPlug.GetProductName());
  WDL_String manual(dataFolder);
  manual.AppendFormatted(1024, "/%s manual.pdf", mPlug.GetProductName());
  mPlug.mManualURL.Set(FileURL(manual.Get()).c_str());
  mPlug.mDataFolderURL.Set(FileURL(dataFolder.Get()).c_str());
}

std::vector<PluginMenuItem> SheercutEditor::MakePluginMenuItems() const
{
  auto separator = []() { return PluginMenuItem{}; };
  auto toggle = [](const char* text, int paramIdx) {
    PluginMenuItem item;
    item.text = text;
    item.type = kPluginMenuToggle;
    item.value = paramIdx;
    return item;
  };
  auto action = [](const char* text, int code) {
    PluginMenuItem item;
    item.text = text;
    item.type = kPluginMenuAction;
    item.value = code;
    return item;
  };
  auto address = [](const char* text, const WDL_String& url) {
    PluginMenuItem item;
    item.text = text;
    item.type = kPluginMenuURL;
    item.url = url.Get();
    return item;
  };

  std::vector<PluginMenuItem> items = {
    action("About ...", kActionAbout),
    separator(),
    address("Open manual ...", mPlug.mManualURL),
    address("Change log ...", mPlug.mChangeLogURL),
    address("Download ...", mPlug.mChangeLogURL),
    separator(),
    action("Check for update ...", kActionCheckForUpdate),
    toggle(mPlug.GetParam(kAutoUpdateCheck)->GetName(), kAutoUpdateCheck),
    separator(),
    address("Open data folder ...", mPlug.mDataFolderURL),
    separator(),
    toggle("Tooltips", kToggleTooltips),
    separator(),
    action("Reset GUI scale", kActionGuiScaleToggle),
    action("Set min GUI scale", kActionGuiScaleReset),
  };
  PluginMenuItem scaleHeader;
  scaleHeader.text = "GUI scale";
  scaleHeader.type = kPluginMenuSubmenuHeader;
  scaleHeader.group = 0;
  items.push_back(scaleHeader);
  for (const char* scale : kGuiScaleMenuTexts)
  {
    PluginMenuItem entry;
    entry.text = scale;
    entry.type = kPluginMenuSubmenuEntry;
    entry.value = kActionGuiScaleFromMenu;
    entry.group = 0;
    items.push_back(entry);
  }
  PluginMenuItem offline;
  offline.text = "Offline oversampling";
  offline.type = kPluginMenuEnum;
  offline.value = kOSOfflineMode;
  for (PluginMenuItem item : {separator(), toggle("Disable displays", kDisableDisplayAnimations),
                              toggle("Disable meters", kDisableMeterAnimations),
                              toggle("Disable sat response", kDisableResponseAnimations), separator(), offline,
                              toggle("Smart silence processing", kSmartSilence_mode),
                              toggle("Delta limit", kDeltaClip_mode)})
    items.push_back(item);
  return items;
}
