// The layout function: every control of the editor, section by section in attach order.

#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "platform/os/FileURL.h"
#include "plugin/Sheercut.h"
#include "ui/PresetMenu.h"
#include "ui/SheercutLayoutAreas.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/KnobControls.h"
#include "ui/controls/RadioButtonControls.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "ui/displays/SpectrumDisplay.h"
#include "ui/controls/LayoutHelpers.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/PluginMenu.h"

#include <string>

using namespace iplug;
using namespace iplug::igraphics;
using namespace sheercutlayout;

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

// Opaque grey for the panel background attached first, behind every control; IColor takes alpha
// first, so 255 means fully opaque.
const IColor kEditorBackground(255, 70, 70, 70);
// Frame colour handed to every panel built from kHeaderPanels and kBodyPanel, and to the preset
// name box.
const IColor kPanelFrame(255, 240, 240, 240);

// The header's and the body's panels: no frame, square corners.
struct PanelRow
{
  // The panel's rectangle in editor units at scale 1.
  IRECT bounds;
  // Solid fill, alpha first.
  IColor fill;
};
// Both rows start at the origin. The second is 20 high inside the 40-high first and is attached
// after it, so it draws over the top half in a lighter shade.
const PanelRow kHeaderPanels[] = {
  {IRECT::MakeXYWH(0.f, 0.f, 960.f, 40.f), IColor(255, 34, 36, 38)},
  {IRECT::MakeXYWH(0.f, 0.f, 960.f, 20.f), IColor(255, 40, 42, 44)},
};
// Starts at y = 40, where the 40-high header ends, and runs 680 down to the editor's 720-unit
// height.
const IRECT kBodyPanel = IRECT::MakeXYWH(0.f, 40.f, 960.f, 680.f);

// The plug-in menu's "GUI scale" submenu; the chosen entry's index picks the scale.
constexpr int kGuiScaleGroup = 0;
// Nine entries from 100% to 300% in 25% steps. Each is pushed with the same action code and group,
// so only its position in the menu tells them apart.
const char* const kGuiScaleMenuTexts[] = {"100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"};

} // namespace

// The Attach calls run in a fixed order that is also the attach order. IGraphics draws controls in
// attach order, so each later section draws over the earlier ones.
void SheercutEditor::BuildLayout(IGraphics* pGraphics)
{
  // Controls are never rebuilt or moved: a resize scales the editor as it is.
  if (!pGraphics || pGraphics->NControls() != 0)
    return;
  // A null pointer or a graphics that already holds controls returns above, so from here on the
  // control list starts empty.
  IGraphics& g = *pGraphics;
  // Cleared before anything is attached and set again only by SetLayoutDone once every section is
  // in place. A call that returns at the guard leaves it as it was.
  mLayoutDone = false;

  // Loads the fonts and attaches the text entry, popup menu and resizer before any visible
  // control, so the fonts the later text styles name are already loaded.
  AttachFrameworkControls(g);
  // The invisible parameter controls come right after the framework controls, so they precede
  // every visible control in the control list.
  AttachHiddenParameterControls(g);
  // Background and panels are attached before the header and the sections so they draw behind
  // them.
  AttachBackgroundAndPanels(g);
  AttachHeader(g);
  AttachMultibandSwitch(g);
  AttachMeters(g);
  AttachDisplayArea(g);
  AttachCeilingColumn(g);
  AttachMultibandRow(g);
  AttachSwitchRow(g);
  AttachSectionFrames(g);
  AttachInputSection(g);
  AttachSaturationSection(g);
  AttachClipSection(g);
  AttachOutputSection(g);
  AttachLoudnessView(g);
  AttachScoreView(g);
  AttachInfoSwitch(g);

  // Marks the layout complete only after the last section is attached.
  SetLayoutDone();
  // Runs once every control exists.
  UpdateGUI();
}

void SheercutEditor::AttachFrameworkControls(IGraphics& g)
{
  // Three fonts; the two theme fonts are registered under the names held in mTheme, which the text
  // styles use.
  g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  g.LoadFont(mTheme.mThemeFontNormal, "verdana.ttf");
  g.LoadFont(mTheme.mThemeFontBold, "verdanab.ttf");

  // The popup menu control gets an empty rectangle and the default text style.
  AttachTextEntry(g);
  g.AttachPopupMenuControl(DEFAULT_TEXT, IRECT());
  g.EnableMultiTouch(true);
  g.EnableMouseOver(true);
  // Tooltips start on only when mShowTooltips is positive; zero or below leaves them off.
  g.EnableTooltips(mPlug.mShowTooltips > 0);

  // Dragging the grip scales the editor; it never lays it out again.
  const ISVG off = g.LoadSVG("resize_off.svg");
  const ISVG on = g.LoadSVG("resize_on.svg");
  // The resizer's reference bounds are the editor at scale 1, taken from mEditorWidth and
  // mEditorHeight.
  const IRECT editorBounds(0.f, 0.f, static_cast<float>(mPlug.mEditorWidth), static_cast<float>(mPlug.mEditorHeight));
  // A 16 x 16 grip. EUIResizerMode::Scale makes a drag scale the existing controls instead of
  // resizing the layout.
  g.AttachCornerResizer(new ISBCornerResizerControlKS(editorBounds, IRECT(0.f, 0.f, 16.f, 16.f), off, on, -1, -1,
                                                      kActionGuiScaleFromWindow, kActionGuiScaleToggle, 1.f, 1.f,
                                                      false),
                        EUIResizerMode::Scale, false);

  const IParam* pScale = mPlug.GetParam(kGUIScale);
  // Limits window scaling to the kGUIScale parameter's range, so a drag and the parameter cover
  // the same scale values.
  g.SetScaleConstraints(static_cast<float>(pScale->GetMin()), static_cast<float>(pScale->GetMax()));
}

void SheercutEditor::AttachHiddenParameterControls(IGraphics& g)
{
  // One invisible control per entry of kHiddenParams (twelve), attached in array order.
  for (int paramIdx : kHiddenParams)
    g.AttachControl(new IVParameterControlHiddenKS(paramIdx));
}

void SheercutEditor::AttachBackgroundAndPanels(IGraphics& g)
{
  // A solid pattern of kEditorBackground filling the whole editor.
  g.AttachPanelBackground(IPattern(kEditorBackground));
  for (const PanelRow& row : kHeaderPanels)
    g.AttachControl(new IVPanelControlKS(row.bounds, row.fill, false, 0.f, kPanelFrame, 1.f));

  // A vertical gradient whose 680-unit length equals the body panel's height.
  IPattern gradient = IPattern::CreateLinearGradient(0.f, 0.f, 0.f, 680.f);
  // Stop 0 is the theme background with contrast 0.1 added; stop 1 is the plain theme background.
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
  // The plug-in menu gets its item list here; MakePluginMenuItems reads the addresses that
  // WriteMenuAddresses has just set.
  Place(g, new ISBInfoMenuKS(mPlug, IRECT::MakeXYWH(8.f, 8.f, 24.f, 24.f), menuOff, menuOn, MakePluginMenuItems()), "",
        "Plugin menu", kCtrlTagPluginMenu);
  Place(g, new ISVGControlKS(IRECT::MakeXYWH(32.f, 6.f, 128.f, 29.f), g.LoadSVG("plugin_logo.svg")));

  // The preset name box, then the preset menu over it with its arrows on the right.
  Place(g, new IVPanelControlKS(IRECT::MakeXYWH(388.f, 8.f, 184.f, 24.f), IColor(255, 22, 24, 26), false, 3.f,
                                kPanelFrame, 1.f));
  const IText presetText(16.f, GetTextColor(), mTheme.mThemeFontBold, EAlign::Center, EVAlign::Middle);
  // The preset menu spans 388 to 622. The name text is inset 8 on each side of the 388-572 box
  // (396 to 564), the previous arrow sits at 572-596 and the next arrow at 598-622, leaving a
  // 2-unit gap between the arrows.
  Place(g,
        new SheercutPresetMenu(mPlug, IRECT::MakeXYWH(388.f, 8.f, 234.f, 24.f), IRECT(388.f, 8.f, 572.f, 32.f),
                               IRECT(396.f, 8.f, 564.f, 32.f), presetText, IRECT(572.f, 8.f, 596.f, 32.f),
                               g.LoadSVG("button_prev_off.svg"), g.LoadSVG("button_prev_on.svg"),
                               IRECT(598.f, 8.f, 622.f, 32.f), g.LoadSVG("button_next_off.svg"),
                               g.LoadSVG("button_next_on.svg"), kPresetCategoryNames, kActionLoadPreset,
                               kActionSavePreset, kActionSaveDefaultPreset, kActionRescanPresets, -1, -1,
                               mPlug.mPresetLibrary, mPlug.GetDataPath(), "krs", "krs", 19, true, true),
        "", "Preset menu", kCtrlTagPresetMenu);
  Place(g, new ISVGControlKS(IRECT::MakeXYWH(758.f, 8.f, 130.f, 24.f), g.LoadSVG("company_logo.svg")));

  const ISVG updateOff = g.LoadSVG("downloadicon_off.svg");
  const ISVG updateOn = g.LoadSVG("downloadicon_on.svg");
  // Attached through AttachControlGetIdx rather than Place, and its tooltip is set afterwards
  // through the returned index.
  const int idx = AttachControlGetIdx(
    g, new IBUpdateControlKS(IRECT::MakeXYWH(920.f, 8.f, 24.f, 24.f), updateOff, updateOn), kCtrlTagUpdateIcon);
  g.GetControl(idx)->SetTooltip("Click to check for update");

  // The A/B switch, and the copy button of the slot in use over the other's.
  const IRECT abBox = IRECT::MakeXYWH(180.f, 8.f, 34.f, 25.f);
  // Starts 6 units right of the A/B box, which ends at 180 + 34 = 214.
  const IRECT copyBox = IRECT::MakeXYWH(220.f, 8.f, 34.f, 25.f);
  Place(g, new IBSwitchControlKS(abBox, g.LoadSVG("ab_off.svg"), g.LoadSVG("ab_on.svg"), kParameterAB), "",
        "The A/B button switches between the two plugin states the A and B.\n"
        "Compare two different plugin states A and B without having to save a preset.");
  // The two copy buttons share copyBox and kActionABCopy. Only their icons, group names (ABCOPY0,
  // ABCOPY1) and tooltips differ.
  Place(g, new IBClickButtonControlKS(copyBox, g.LoadSVG("abcopy1_off.svg"), g.LoadSVG("abcopy1_on.svg"), kActionABCopy),
        "ABCOPY0", "The Copy button copies the plugin state A to state B.");
  Place(g, new IBClickButtonControlKS(copyBox, g.LoadSVG("abcopy2_off.svg"), g.LoadSVG("abcopy2_on.svg"), kActionABCopy),
        "ABCOPY1", "The Copy button copies the plugin state B to state A.");
}

void SheercutEditor::WriteMenuAddresses()
{
  const WDL_String& dataFolder = mPlug.GetDataPath();
  // The web address plus "/products/", the product name and "#Changelog". For a product named P
  // this gives "<address>/products/P#Changelog", capped at 1024 characters.
  mPlug.mChangeLogURL.SetFormatted(1024, "%s/products/%s#Changelog", kMfrWebAddress, mPlug.GetProductName());
  WDL_String manual(dataFolder);
  // The manual path is the data folder plus "/P manual.pdf" for product name P.
  manual.AppendFormatted(1024, "/%s manual.pdf", mPlug.GetProductName());
  // Both local paths are stored as file URLs so the menu can open them as addresses.
  mPlug.mManualURL.Set(os::FileURLOfPath(manual.Get()).c_str());
  mPlug.mDataFolderURL.Set(os::FileURLOfPath(dataFolder.Get()).c_str());
}

std::vector<PluginMenuItem> SheercutEditor::MakePluginMenuItems() const
{
  // Fills the four shared fields. A group of -1, the default, keeps an item out of any submenu;
  // only the GUI-scale header and entries use kGuiScaleGroup.
  auto record = [](const char* text, int type, int value, int group = -1) {
    PluginMenuItem item;
    item.text = text;
    item.type = type;
    item.value = value;
    item.group = group;
    return item;
  };
  // A default-constructed item serves as a separator.
  auto separator = []() { return PluginMenuItem{}; };
  // A toggle's value is a parameter index, an action's value is an action code, and an address
  // item's value is -1 with its url set.
  auto toggle = [&](const char* text, int paramIdx) { return record(text, kPluginMenuToggle, paramIdx); };
  auto action = [&](const char* text, int code) { return record(text, kPluginMenuAction, code); };
  auto address = [&](const char* text, const WDL_String& url) {
    PluginMenuItem item = record(text, kPluginMenuURL, -1);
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
    record("GUI scale", kPluginMenuSubmenuHeader, -1, kGuiScaleGroup),
  };
  // Appends the nine scale entries after the "GUI scale" header, all in group kGuiScaleGroup.
  for (const char* scale : kGuiScaleMenuTexts)
    items.push_back(record(scale, kPluginMenuSubmenuEntry, kActionGuiScaleFromMenu, kGuiScaleGroup));
  // The remaining items are appended after the submenu entries through an initializer list, so
  // they follow the scale choices in order.
  for (const PluginMenuItem& item :
       {separator(), toggle("Disable displays", kDisableDisplayAnimations),
        toggle("Disable meters", kDisableMeterAnimations), toggle("Disable sat response", kDisableResponseAnimations),
        separator(), record("Offline oversampling", kPluginMenuEnum, kOSOfflineMode),
        toggle("Smart silence processing", kSmartSilence_mode), toggle("Delta limit", kDeltaClip_mode)})
    items.push_back(item);
  return items;
}

// Attaches the control with its tag and group. It sets a tooltip only for a non-null pTooltip and
// hides the control only when asked, then returns the same pointer.
IControl* SheercutEditor::Place(IGraphics& g, IControl* pControl, const std::string& group, const char* pTooltip,
                                int ctrlTag, bool hidden)
{
  g.AttachControl(pControl, ctrlTag, group.c_str());
  if (pTooltip)
    pControl->SetTooltip(pTooltip);
  if (hidden)
    pControl->Hide(true);
  return pControl;
}

IControl* SheercutEditor::PlaceText(IGraphics& g, const IRECT& bounds, const char* pText, const IText& style,
                                    const std::string& group, int ctrlTag, bool hidden)
{
  // A fully transparent background and no tooltip.
  return Place(g, new ITextControl(bounds, pText, style, IColor(0, 0, 0, 0)), group, nullptr, ctrlTag, hidden);
}

void SheercutEditor::AttachMultibandSwitch(IGraphics& g)
{
  const ISVG off = g.LoadSVG("button_multiband_off.svg");
  const ISVG on = g.LoadSVG("button_multiband_on.svg");
  // The SVG's own width-to-height ratio is kept, fitted and centred inside the 100 x 25 box.
  Place(g, new IBSwitchControlKS(AspectFitCentred(IRECT::MakeXYWH(278.f, 8.f, 100.f, 25.f), off.W(), off.H()), off, on,
                                 kEnableMultiBand));
}

void SheercutEditor::AttachMeters(IGraphics& g)
{
  // The input meter in the first third of the left column, the output meter on the right, each
  // under its channel letters.
  struct MeterPlace
  {
    IRECT bounds;
    const char* group;
    int tag;
    const char* tooltip;
  };
  // Each meter keeps the middle 80% of its column's width. The input meter uses the first of
  // Left's three columns; the output meter uses all of Right.
  const MeterPlace meters[] = {
    {SubRectPct(Left().GetGridCell(0, 0, 1, 3), 10.f, 0.f, 80.f, 100.f), "MeterIn", kCtrlTagMeterIn, "Input meter"},
    {SubRectPct(Right(), 10.f, 0.f, 80.f, 100.f), "MeterOut", kCtrlTagMeterOut, "Output meter"},
  };
  for (const MeterPlace& m : meters)
  {
    // The channel-letter strip is the meter's top 5%. L sits at 20-30% of its width and R at
    // 70-80%, and both are attached before the meter over the same area.
    const IRECT letters = SubRectPct(m.bounds, 0.f, 0.f, 100.f, 5.f);
    PlaceText(g, SubRectPct(letters, 20.f, 0.f, 10.f, 100.f), "L", mTheme.mTextLabel, m.group);
    PlaceText(g, SubRectPct(letters, 70.f, 0.f, 10.f, 100.f), "R", mTheme.mTextLabel, m.group);
    // A two-channel meter that shares the peak display's scale parameter.
    Place(g, new IVMeterControlKS<2>(m.bounds, kPeakDisplayMeterScale, kActionResetMeasurement, "  ", mTheme.mStyleMeter,
                                     false, false, 16.f),
          m.group, m.tooltip, m.tag);
  }
}

void SheercutEditor::AttachDisplayArea(IGraphics& g)
{
  const IRECT display = Display();
  const IRECT title = Title();
  // A transparent panel drawn only as the theme frame around the big-view area.
  Place(g, new IVPanelControlKS(display.GetPadded(0.f, 2.f, 0.f, 2.f), IColor(0, 0, 0, 0), true,
                                mTheme.mPanelCornerRadius, mTheme.mColorPanel, mTheme.mPanelFrameThickness));

  // The peak display with its pause switch and its two menus along the bottom.
  PlaceText(g, title, "PEAK", mTheme.mTextTitle, "PeakDisplay");
  // The peak, spectrum and clip-response views and their titles all share the same display and
  // title rectangles. Only their group names tell them apart.
  Place(g, new IVPeakLevelControlKS<5, 1>(display, "Scope", mTheme.mStylePeakDisplay.WithFrameThickness(1.f)),
        "PeakDisplay", "Peak display", kCtrlTagPeakDisplay);
  // A strip from 89% to 99% of the display's height, shifted left by 5% of its width and split
  // into 10 columns below.
  const IRECT bottomRow = SubRectPct(SubRectPct(display, 0.f, 89.f, 100.f, 10.f), -5.f, 0.f, 100.f, 100.f);
  // The pause switch takes column 3, using the lower 90% of the cell made square and shrunk by 6
  // on each side.
  Place(g,
        new IBSwitchControlKS(CentredSquarePct(SubRectPct(bottomRow.GetGridCell(0, 3, 1, 10), 0.f, 10.f, 100.f, 100.f), 100.f)
                                .GetPadded(-6.f),
                              g.LoadSVG("button_pause_off.svg"), g.LoadSVG("button_pause_on.svg"), kPeakDisplayPause),
        "PeakDisplay", "Display pause");
  // Starts 20% into column 4 and is 160% of a column wide, so it ends 80% into column 5. The SCALE
  // menu does the same from column 6 into column 7.
  Place(g, new IVMenuButtonControlKS(SubRectPct(bottomRow.GetGridCell(0, 4, 1, 10), 20.f, 0.f, 160.f, 100.f),
                                     kPeakDisplaySpeed, "SPEED", mTheme.mStyleMenu, true),
        "PeakDisplay", "Display speed");
  Place(g, new IVMenuButtonControlKS(SubRectPct(bottomRow.GetGridCell(0, 6, 1, 10), 20.f, 0.f, 160.f, 100.f),
                                     kPeakDisplayMeterScale, "SCALE", mTheme.mStyleMenu, true),
        "PeakDisplay", "Display scale");

  PlaceText(g, title, "SPECTRUM", mTheme.mTextTitle, "SpectrumDisplay");
  // Parameter indices go in fixed positions, and the first five are -1. The sample rate is read
  // once, when this control is built.
  Place(
    g,
    new IVSpectrumExtControlMBKS<2, 4096, 0, 0>(
      display,
      {-1, -1, -1, -1, -1, kEnableMultiBand, kActiveBand, kMB0CrossOverFreq, kMB1CrossOverFreq, kClip1OutputVolume_dB,
       kClip2OutputVolume_dB, kClip3OutputVolume_dB, kClip1Active, kClip2Active, kClip3Active, kClip1Solo, kClip2Solo,
       kClip3Solo, kClip1Mute, kClip2Mute, kClip3Mute},
      &mPlug, static_cast<float>(mPlug.mAudioConfig.sampleRate.Load()), "IVSpectrumExtControlKS",
      mTheme.mStyleSpectrum.WithFrameThickness(1.f), true, false),
    "SpectrumDisplay",
    "Spectrum display.\nIn multiband mode click on band level selects band controls.\nClick and drag to change "
    "crossover frequency or band level.\nDouble click sets to default values.\nCtrl + double click on band level "
    "activates band.",
    kCtrlTagSpectrum);

  // One clip-response display per stage, each with its title.
  for (int s = 0; s < kNumClipStages; ++s)
    PlaceText(g, title, "CLIP RESPONSE", mTheme.mTextTitle, "BigSatClipDisplay" + std::to_string(s));
  // All stage titles are attached in a loop before any clip display, each in group
  // "BigSatClipDisplay<s>".
  for (int s = 0; s < kNumClipStages; ++s)
  {
    // The tag kCtrlTagClipDisplay0 + s needs one consecutive tag per stage.
    Place(g,
            new IVClipDisplayControlKS(display, IVClipDisplayControlKS::ConsecutiveParams(StageParamIdx(s, kStageMode)),
                                       " ", mTheme.mStyleClipDisplay, 3.f, MakeClipResponseFunc(mPlug)),
          "BigSatClipDisplay" + std::to_string(s), "Clip response display.", kCtrlTagClipDisplay0 + s);
  }

  // The view switch in the top-left corner of the centre column.
  const IRECT viewBox = IRECT::MakeXYWH(296.f, 60.f, 90.f, 25.f);
  // The 90 x 25 box splits into three 30-wide cells at x = 296, 326 and 356, one per view.
  std::vector<IRECT> buttons;
  for (int k = 0; k < 3; ++k)
    buttons.push_back(CentredSquarePct(viewBox.GetGridCell(0, k, 1, 3), 100.f));
  Place(g,
        new IBRadioButtonsControlN<3>(
          viewBox, kBigView_mode, buttons,
          {g.LoadSVG("button_peak_off.svg"), g.LoadSVG("button_spectrum_off.svg"), g.LoadSVG("button_response_off.svg")},
          {g.LoadSVG("button_peak_on.svg"), g.LoadSVG("button_spectrum_on.svg"), g.LoadSVG("button_response_on.svg")},
          false),
        "", "Switch peak/spectrum/clip response view");
}

IControl* SheercutEditor::MakeCeilingFader(IGraphics& g, const IRECT& bounds, int paramIdx) const
{
  // Every ceiling fader is built the same way; only its rectangle and parameter differ.
  return new IVSliderSVGControlKS(bounds, g.LoadSVG("faderhandle.svg"), paramIdx, " ", mTheme.mStyleFader, false,
                                  EDirection::Vertical, 4.0, 16.f, 4.f, false, 0.f, 0.f, false, FaderOptions());
}

void SheercutEditor::AttachCeilingColumn(IGraphics& g)
{
  // Single clip mode: one fader in the middle of the column's right two thirds; dual clip mode:
  // the positive and the negative fader side by side. Every stage has its own, on the same places.
  const IRECT mono = CeilingMono();
  const IRECT positive = CeilingPositive();
  const IRECT negative = CeilingNegative();
  // Each stage attaches its CEIL title and fader on the same mono rectangle, in group
  // "Clip<s>Monoclip".
  for (int s = 0; s < kNumClipStages; ++s)
  {
    PlaceText(g, mono, "CEIL", mTheme.mTextLabel, StageGroup(s, "Monoclip"));
    Place(g, MakeCeilingFader(g, mono, StageParamIdx(s, kStageCeiling_dBFS)), StageGroup(s, "Monoclip"), "Ceiling");
  }
  // A box cut from the top row of a 38-row split of the mono column: it starts 70% across, is 30%
  // wide and runs from 15% above the row to 150% of its height. It is shared by every stage.
  const IRECT setBox =
    CentredSquarePct(SubRectPct(mono.GetGridCell(0, 0, 38, 1), 70.f, -15.f, 30.f, 150.f), 100.f);
  // The action code kActionClip0CeilingToOutput + s needs the stage codes to be consecutive.
  for (int s = 0; s < kNumClipStages; ++s)
    Place(g,
          new IBClickButtonControlKS(setBox, g.LoadSVG("button_set_off.svg"), g.LoadSVG("button_set_on.svg"),
                                     kActionClip0CeilingToOutput + s),
          StageGroup(s, "Monoclip"), "Set ceiling to output volume");
  // The positive faders drive the same kStageCeiling_dBFS parameter as the mono fader. They start
  // hidden, with no tag.
  for (int s = 0; s < kNumClipStages; ++s)
  {
    PlaceText(g, positive, "CEIL P", mTheme.mTextLabel, StageGroup(s, "Dualclip"), kNoTag, true);
    Place(g, MakeCeilingFader(g, positive, StageParamIdx(s, kStageCeiling_dBFS)), StageGroup(s, "Dualclip"),
          "Ceiling positive", kNoTag, true);
  }
  // The negative faders drive kStageCeilingN_dBFS in the separate group "Clip<s>Dualclipceil", and
  // they also start hidden.
  for (int s = 0; s < kNumClipStages; ++s)
  {
    PlaceText(g, negative, "CEIL N", mTheme.mTextLabel, StageGroup(s, "Dualclipceil"), kNoTag, true);
    Place(g, MakeCeilingFader(g, negative, StageParamIdx(s, kStageCeilingN_dBFS)), StageGroup(s, "Dualclipceil"),
          "Ceiling negative", kNoTag, true);
  }
  // The one link box from LinkCeilingBox, made square, is shared by every stage's switch.
  const IRECT linkBox = CentredSquarePct(LinkCeilingBox(), 100.f);
  for (int s = 0; s < kNumClipStages; ++s)
    Place(g,
          new IBSwitchControlKS(linkBox, g.LoadSVG("buttonlink_off.svg"), g.LoadSVG("buttonlink_on.svg"),
                                StageParamIdx(s, kStageLinkCeilPN_mode)),
          StageGroup(s, "Dualclip"), "Link P/N ceiling");
}
