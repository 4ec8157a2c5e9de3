#pragma once
// The seam between the plug-in and its editor half. The editor half (ui/: the theme, the
// make-graphics and layout functions, the editor's share of the idle task and of the GUI update)
// is made by a factory the deliverable hands to the plug-in's constructor; a plug-in made without
// one (the audio engine's tests and tools) has no editor and links no drawing code.
//
// Everything here runs on the editor thread.

#include <memory>

class Sheercut;

class ISheercutEditor
{
public:
  virtual ~ISheercutEditor() = default;

  // The editor's steps of the idle task, while the editor is open (OnUIOpen to OnUIClose).
  // [main-thread]
  virtual void OnIdle() = 0;
  // An action code that works through the editor (its scale, its menus, its dialogs). Called
  // only while the editor's graphics exist. [main-thread]
  virtual void OnAction(int action) = 0;
  // Shows a text in the text control with the tag (a readout); a missing control, or one of
  // another kind, is left alone. Only while the editor's graphics exist. [main-thread]
  virtual void SetControlText(int ctrlTag, const char* pText) = 0;
  // Every control bound to the parameter redraws and sends its values once more, as after a
  // change of its own (the clip-response operations end with it). Only while the editor's
  // graphics exist. [main-thread]
  virtual void ResendControlsOfParam(int paramIdx) = 0;
};

// Makes the editor half for a plug-in under construction: it installs the make-graphics and
// layout functions and returns the object the plug-in keeps. [main-thread]
using SheercutEditorFactory = std::unique_ptr<ISheercutEditor> (*)(Sheercut& plug);
