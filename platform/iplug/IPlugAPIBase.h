#pragma once
// The plug-in as a format wrapper drives it: parameter changes that must reach the host, preset
// notifications and the editor timer that runs the idle task.

#include "platform/iplug/IParamChangeSet.h"
#include "platform/iplug/IPluginBase.h"

#if defined(_WIN32)
#include "platform/os/Timer.h"

#include <memory>
#endif

namespace iplug {

class IPlugAPIBase : public IPluginBase
{
public:
  // On Windows the framework's own 20 ms timer starts here, on the constructing thread's message
  // loop (the host's UI thread); elsewhere the host's timer calls drive OnTimer.
  IPlugAPIBase(const Config& config, EAPI api);
  ~IPlugAPIBase() override;

#if defined(_WIN32)
  static constexpr bool kFrameworkTimer = true;
#else
  static constexpr bool kFrameworkTimer = false;
#endif

  // Sets a parameter from the plug-in or its editor: stores it, tells the host, then runs
  // OnParamChange with the source kUI. [main-thread]
  void SetParameterValue(int paramIdx, double normalizedValue);
  // A host's change of one parameter to a plain value: stored, then OnParamChange with kHost, and
  // the editor follows at its next tick.
  // A parameter the host must not automate keeps the value in force instead; the result is false
  // when the host's value differs from it, and the wrapper then tells the host that value back
  // through its format, so that what the host shows and saves is what the plug-in does. A value
  // within kHostCopyError (normalised) of the one in force is the host's own copy of it, as it
  // sets it back while it loads a project, and no difference: an answer would be taken for an
  // edit, and the project marked modified as soon as it opened.
  // [any-thread: audio for VST3/CLAP processing]
  bool ApplyHostParameterChange(int paramIdx, double value, int sampleOffset);
  // Hosts keep parameter values in single precision or as text of six significant digits
  // (Qtractor's projects): a copy differs from the value by 5e-7 (normalised) at most.
  static constexpr double kHostCopyError = 1e-5;

  // Telling the host; each format wrapper overrides these.
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void) paramIdx; }
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void) paramIdx;
    (void) normalizedValue;
  }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void) paramIdx; }
  virtual void InformHostOfPresetChange() {}
  virtual bool EditorResize(int width, int height)
  {
    (void) width;
    (void) height;
    return false;
  }

  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override
  {
    SetParameterValue(paramIdx, normalizedValue);
  }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }
  bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override
  {
    return needsPlatformResize && EditorResize(viewWidth, viewHeight);
  }

  // Host to editor: the host changed a parameter (automation, its own control of it). The
  // editor's controls take the parameter's value at the next timer tick, on the editor thread;
  // the caller's thread never touches the editor. [any-thread]
  void InformEditorOfParamChangeFromHost(int paramIdx) { mParamsForEditor.Mark(paramIdx); }
  // Every parameter may have changed (a state or preset load): the editor follows at the next tick.
  void OnParamReset(EParamSource source) override
  {
    IPluginBase::OnParamReset(source);
    mParamsForEditor.MarkAll();
  }

  // The plug-in's idle task. [main-thread]
  virtual void OnIdle() {}
  // One tick of the editor timer (every kIdleTimerIntervalMs), called by whatever drives the host's
  // user-interface thread: a host timer, a run loop, or a test. The editor's controls take the
  // values the host changed, the idle task runs, then the open editor redraws what became dirty.
  // [main-thread]
  void OnTimer()
  {
    SendParamChangesFromHostToEditor();
    OnIdle();
    OnEditorTimer();
  }
  // The framework's own timer ticked (Windows): a format wrapper adds its own main-thread work.
  // [main-thread]
  virtual void OnFrameworkTimer() { OnTimer(); }
  // The host's own timer or idle call ticked: OnTimer, unless the framework's timer does that.
  // [main-thread]
  void OnHostTimer()
  {
    if (!kFrameworkTimer)
      OnTimer();
  }

private:
  void SendParamChangesFromHostToEditor();

  IParamChangeSet mParamsForEditor;
#if defined(_WIN32)
  std::unique_ptr<os::Timer> mTimer;
#endif
};

} // namespace iplug
