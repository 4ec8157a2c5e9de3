#pragma once
// The editor half of the plug-in: the theme, the make-graphics and layout functions, the GUI
// update, and the editor's steps of the idle task. The plug-in owns it (made by the factory its
// constructor is given) and reaches it through ISheercutEditor; the make-graphics and layout
// functions it installs are the framework's way in. Everything here runs on the editor thread.
//
// The layout is built section by section in attach order (the order is the drawing order and the
// control indices): BuildLayout calls one function per section.

#include "plugin/ISheercutEditor.h"
#include "ui/controls/EditorTheme.h"
#include "ui/displays/IVClipDisplayControlKS.h"

#include "platform/iplug/graphics/IGraphicsTypes.h"

#include <string>
#include <vector>

namespace iplug {
namespace igraphics {
class IGraphics;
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

  // The GUI update's share of the displays: the meters' and the peak display's look and scale,
  // the clip displays' drawing switches.
  void UpdateDisplaySettings(iplug::igraphics::IGraphics& g);
  void AnimateSpectrum(iplug::igraphics::IGraphics& g);

  Sheercut& mPlug;
  const bool mWithWindow;
  const EditorTheme mTheme;
  bool mLayoutDone = false;
};
