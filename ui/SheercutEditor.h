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

namespace iplug {
namespace igraphics {
class IGraphics;
} // namespace igraphics
} // namespace iplug

class SheercutEditor final : public ISheercutEditor
{
public:
  // withWindow: the graphics opens a platform window in the host's (false: back buffer only).
  SheercutEditor(Sheercut& plug, bool withWindow);
  ~SheercutEditor() override;

  SheercutEditor(const SheercutEditor&) = delete;
  SheercutEditor& operator=(const SheercutEditor&) = delete;

  // ISheercutEditor: steps 3 to 9 of the idle task (the display and readout steps come with the
  // displays), and the editor-bound actions (158: the GUI scale follows the editor's scale).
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

  // Idle steps.
  void ServeUpdateChecks();
  void ShowUpdateAvailability(iplug::igraphics::IGraphics& g);
  void DeliverDisplayPackets();

  Sheercut& mPlug;
  const bool mWithWindow;
  const EditorTheme mTheme;
  bool mLayoutDone = false;
};
