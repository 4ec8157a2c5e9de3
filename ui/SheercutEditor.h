#pragma once
// The editor half of the plug-in: the theme, the make-graphics and layout functions, the GUI
// update, and the editor's steps of the idle task. The plug-in owns it (made by the factory its
// constructor is given) and reaches it through ISheercutEditor; the make-graphics and layout
// functions it installs are the framework's way in. Everything here runs on the editor thread.
//
// The layout is built section by section in attach order (the order is the drawing order and the
// control indices): BuildLayout calls one function per section.

#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/graphics/IGraphicsTypes.h"
#include "platform/iplug/graphics/IRECT.h"
#include "platform/iplug/graphics/IText.h"
#include "plugin/ISheercutEditor.h"
#include "ui/controls/EditorTheme.h"
#include "ui/displays/IVClipDisplayControlKS.h"

#include <string>
#include <vector>

namespace iplug {
namespace igraphics {
class IGraphics;
class IControl;
} // namespace igraphics
} // namespace iplug
struct PluginMenuItem;

// The curve function of a clip-response display: the edited stage's transfer curve, evaluated on a
// clip stage of the display's own that follows the parameters on the editor thread.
ClipCurveFunc MakeClipResponseFunc(Sheercut& plug);

class SheercutEditor final : public ISheercutEditor
{
public:
  // withWindow: the graphics opens a platform window in the host's (false: back buffer only).
  SheercutEditor(Sheercut& plug, bool withWindow);
  ~SheercutEditor() override;

  SheercutEditor(const SheercutEditor&) = delete;
  SheercutEditor& operator=(const SheercutEditor&) = delete;

  // ISheercutEditor: the editor's steps of the idle task (regrouping, scale, tooltips, About, update
  // checks, display packets, the readouts, then the meters, the peak display's ceiling lines and the
  // clip displays' input level), and the editor-bound actions: the preset files of the preset menu
  // (154 load, 155 save, 156 save as default, 157 rescan), the GUI scale (158 from the editor's
  // scale, 161 from the plug-in menu's choice) and the clip-response files (171 load and 172 save
  // through the file dialog, 174 the file the clip preset menu listed).
  void OnIdle() override;
  void OnAction(int action) override;
  void SetControlText(int ctrlTag, const char* pText) override;
  void ResendControlsOfParam(int paramIdx) override;

  // The make-graphics function: the editor at its base size times the GUI scale, finding the
  // embedded fonts and pictures. The framework owns the result.
  iplug::igraphics::IGraphics* MakeGraphics();
  // The layout function: fills new graphics with every control, then runs the GUI update. A
  // graphics that holds controls already is left as it is (a resize scales, it never lays out).
  void BuildLayout(iplug::igraphics::IGraphics* pGraphics);
  // The editor's groups and display settings follow the parameters. Only the layout calls it
  // directly; every other caller asks through Sheercut::UpdateGUI, served at the next idle tick.
  void UpdateGUI();
  void SetLayoutDone() { mLayoutDone = true; }

  const EditorTheme& GetTheme() const { return mTheme; }

private:
  // The layout's sections, in attach order.
  // Fonts, text entry, popup menu, mouse and tooltip switches, the corner grip, the scale limits.
  void AttachFrameworkControls(iplug::igraphics::IGraphics& g);
  // The parameters without a visible control.
  void AttachHiddenParameterControls(iplug::igraphics::IGraphics& g);
  // The editor's background, the header bars and the body's gradient.
  void AttachBackgroundAndPanels(iplug::igraphics::IGraphics& g);
  // The header's controls.
  void AttachHeader(iplug::igraphics::IGraphics& g);
  // The multiband switch in the header.
  void AttachMultibandSwitch(iplug::igraphics::IGraphics& g);
  // The input and output meters with their channel letters.
  void AttachMeters(iplug::igraphics::IGraphics& g);
  // The big views on top of each other (peak display with its pause switch and menus, spectrum,
  // the four stages' clip-response displays), their titles and the view switch.
  void AttachDisplayArea(iplug::igraphics::IGraphics& g);
  // Every stage's ceiling faders (single and dual clip mode), set buttons and link switches.
  void AttachCeilingColumn(iplug::igraphics::IGraphics& g);
  // The separator line over the lower band, then the multiband row: band frames, band select,
  // slope, the bands' on, solo and mute switches and output values, the crossovers.
  void AttachMultibandRow(iplug::igraphics::IGraphics& g);
  // Monitor, delta, DC block, finisher, bypass, DAW sync, measurement reset.
  void AttachSwitchRow(iplug::igraphics::IGraphics& g);
  // The stage sections' titles and separators.
  void AttachSectionFrames(iplug::igraphics::IGraphics& g);
  // Every stage's INPUT, SATURATION, CLIP and OUTPUT sections.
  void AttachInputSection(iplug::igraphics::IGraphics& g);
  void AttachSaturationSection(iplug::igraphics::IGraphics& g);
  void AttachClipSection(iplug::igraphics::IGraphics& g);
  void AttachOutputSection(iplug::igraphics::IGraphics& g);
  // The info views with their readouts, and the switch between them.
  void AttachLoudnessView(iplug::igraphics::IGraphics& g);
  void AttachScoreView(iplug::igraphics::IGraphics& g);
  void AttachInfoSwitch(iplug::igraphics::IGraphics& g);

  // Attaches a control with its group and tag, then gives it its tooltip (null: none) and hides it
  // when asked. Returns the control.
  iplug::igraphics::IControl* Place(iplug::igraphics::IGraphics& g, iplug::igraphics::IControl* pControl,
                                    const std::string& group = "", const char* pTooltip = nullptr,
                                    int ctrlTag = iplug::kNoTag, bool hidden = false);
  // A text in a style over a transparent background.
  iplug::igraphics::IControl* PlaceText(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds,
                                        const char* pText, const iplug::igraphics::IText& style,
                                        const std::string& group = "", int ctrlTag = iplug::kNoTag,
                                        bool hidden = false);
  // The layout's knob of a kind (EKnobKind) and ceiling fader (not attached).
  iplug::igraphics::IControl* MakeKnob(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds,
                                       int paramIdx, const char* label, int kind) const;
  iplug::igraphics::IControl* MakeCeilingFader(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds,
                                               int paramIdx) const;

  // The plug-in menu's addresses: the change log on the maker's site, the manual and the data
  // folder as file URLs.
  void WriteMenuAddresses();
  // The plug-in menu's records, in menu order.
  std::vector<PluginMenuItem> MakePluginMenuItems() const;

  // Actions.
  // The path the preset menu keeps for the load and save handlers (null without a preset menu or
  // with an empty path).
  const char* GetPresetMenuChosenFile(iplug::igraphics::IGraphics& g) const;
  // Asks for a clip-response file in the data folder: empty when the dialog was cancelled.
  std::string PromptForClipResponseFile(iplug::igraphics::IGraphics& g, iplug::igraphics::EFileAction action) const;

  // Idle steps.
  void ServeUpdateChecks();
  void ShowUpdateAvailability(iplug::igraphics::IGraphics& g);
  void DeliverDisplayPackets();
  // The level meters (the input meter with the edited stage's ceiling), the peak display's
  // ceiling lines (or its history cleared while display animations are off), the clip displays'
  // input level.
  void FeedMeters(iplug::igraphics::IGraphics& g);
  void FeedPeakDisplay(iplug::igraphics::IGraphics& g);
  void FeedClipDisplays(iplug::igraphics::IGraphics& g);

  // The GUI update's groups: shown, hidden, enabled and disabled as the parameters select.
  void UpdateGroups(iplug::igraphics::IGraphics& g);
  // The GUI update's spectrum settings: curve and band colours, ballistics, grids and labels.
  void UpdateSpectrumSettings(iplug::igraphics::IGraphics& g);
  // A parameter's current value as a whole number; the stage whose section the editor shows.
  int IntParam(int paramIdx) const;
  int EditedStage() const;

  // The GUI update's share of the displays: the meters' and the peak display's look and scale,
  // the clip displays' drawing switches.
  void UpdateDisplaySettings(iplug::igraphics::IGraphics& g);
  // The spectrum's channels follow "Disable display animations".
  void AnimateSpectrum(iplug::igraphics::IGraphics& g);

  Sheercut& mPlug;
  const bool mWithWindow;
  const EditorTheme mTheme;
  bool mLayoutDone = false;
};
