#pragma once
// A CLAP instance driven by the headless host: the host record with the extensions a plug-in
// asks for (parameters, latency, state, timer support, gui, posix-fd support), event lists, audio
// buffers, and the plug-in's editor embedded in an X11 window of the host's.

#include "platform/clap/Clap.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"

#include <string>
#include <vector>

namespace sheercut_host {

class ClapHostedPlugin final : public HostedPlugin
{
public:
  // Creates an instance of the factory's first plug-in; check IsValid.
  ClapHostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error);
  ~ClapHostedPlugin() override;

  bool IsValid() const { return mPlugin != nullptr; }

  EPluginFormat GetFormat() const override { return EPluginFormat::kCLAP; }
  int NParams() const override;
  bool GetParamInfo(int paramIdx, HostedParamInfo& info) const override;
  double GetParamValue(int paramIdx) const override;
  std::string GetParamText(int paramIdx) const override;
  bool SetParamValue(int paramIdx, double value) override;
  bool SetParamText(int paramIdx, const std::string& text) override;
  bool Activate(double sampleRate, int maxBlockSize) override;
  void Deactivate() override;
  bool SetOffline(bool offline) override;
  bool SetBypass(bool bypassed) override { (void) bypassed; return false; }
  void SetTransport(double tempo, bool playing) override;
  int NInputChannels() const override { return mNInputs; }
  int NOutputChannels() const override { return mNOutputs; }
  bool Process(float** inputs, float** outputs, int nFrames) override;
  bool Process(double** inputs, double** outputs, int nFrames) override;
  bool SaveState(std::vector<unsigned char>& data) override;
  bool LoadState(const std::vector<unsigned char>& data) override;
  int GetLatency() override;
  std::vector<std::pair<int, double>> ParamValuesFromPlugin() const override
  {
    return {mParamEventsFromPlugin.begin(), mParamEventsFromPlugin.end()};
  }
  void Idle() override;

  // The editor through "clap.gui", X11 and embedded. While it exists, the plug-in's descriptors
  // and timers are served by the context's run loop, and its parameter changes are flushed from
  // there. [main-thread]
  bool HasEditor() override;
  bool CreateEditor(const HostEditorContext& context, int& w, int& h) override;
  bool AttachEditor(unsigned long parentWindow) override;
  void CloseEditor() override;

  // What the plug-in asked of the host, for tests.
  const clap_plugin_t* GetClapPlugin() const { return mPlugin; }
  int mRestartRequests = 0;
  int mLatencyChangedCalls = 0;
  int mFlushRequests = 0;
  int mRescans = 0;
  bool mTimerRegistered = false;
  uint32_t mTimerPeriodMs = 0;
  int mResizeRequests = 0;
  // Parameter values the plug-in sent as events: (index, plain value).
  std::vector<std::pair<uint32_t, double>> mParamEventsFromPlugin;
  // Every parameter event the plug-in sent, in order: (event type, index).
  std::vector<std::pair<uint16_t, uint32_t>> mParamEventOrderFromPlugin;

private:
  template <class T>
  bool ProcessBlock(T** inputs, T** outputs, int nFrames);
  void Flush();

  static const void* HostGetExtension(const clap_host_t* pHost, const char* id);
  static ClapHostedPlugin* FromHost(const clap_host_t* pHost);

public:
  // The host's side of the plug-in's requests, called by the C functions of the host record.
  void OnRequestFlush();                                              // [thread-safe]
  bool OnRegisterTimer(uint32_t periodMs, clap_id* pTimerId);         // [main-thread]
  bool OnUnregisterTimer(clap_id timerId);                            // [main-thread]
  bool OnRegisterFd(int fd, clap_posix_fd_flags_t flags);             // [main-thread]
  bool OnModifyFd(int fd, clap_posix_fd_flags_t flags);               // [main-thread]
  bool OnUnregisterFd(int fd);                                        // [main-thread]
  bool OnRequestResize(uint32_t width, uint32_t height);              // [thread-safe]

private:
  struct FdRegistration
  {
    int fd;
    int loopId;
  };

  // The run loop serving the editor, or null while there is no editor.
  HostRunLoop* EditorLoop() const { return mEditorCreated ? mEditorContext.pLoop : nullptr; }
  // The plug-in's timer joins (or leaves) the editor's run loop.
  void StartLoopTimer();
  void StopLoopTimer();
  // Flushes the plug-in's parameter changes and reports each value to the editor's context.
  void FlushFromEditor();
  // The registration of a descriptor the plug-in asked the host to watch, or the end.
  std::vector<FdRegistration>::iterator FindFdRegistration(int fd);

  std::shared_ptr<PluginModule> mModule;
  clap_host_t mHost;
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_params_t* mParams = nullptr;
  const clap_plugin_state_t* mState = nullptr;
  const clap_plugin_latency_t* mLatency = nullptr;
  const clap_plugin_render_t* mRender = nullptr;
  const clap_plugin_timer_support_t* mTimerSupport = nullptr;
  const clap_plugin_audio_ports_t* mAudioPorts = nullptr;
  const clap_plugin_gui_t* mGui = nullptr;
  const clap_plugin_posix_fd_support_t* mPosixFd = nullptr;
  HostEditorContext mEditorContext;
  bool mEditorCreated = false;
  bool mEditorAttached = false;
  std::vector<FdRegistration> mFdRegistrations;
  int mTimerLoopId = 0;  // the plug-in's timer in the editor's run loop (0: none)
  int mFlushLoopId = 0;  // a flush waiting in the editor's run loop (0: none)
  clap_id mTimerId = 0;
  bool mActive = false;
  bool mProcessing = false;
  int mNInputs = 0;
  int mNOutputs = 0;
  int64_t mSteadyTime = 0;
  clap_event_transport_t mTransport{};
  bool mHasTransport = false;
  std::vector<clap_event_param_value_t> mPendingEvents;
};

} // namespace sheercut_host
