#pragma once
// A CLAP instance driven by the headless host: the host record with the extensions a plug-in
// asks for (parameters, latency, state, timer support), event lists and audio buffers.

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
  void Idle() override;

  // What the plug-in asked of the host, for tests.
  const clap_plugin_t* GetClapPlugin() const { return mPlugin; }
  int mRestartRequests = 0;
  int mLatencyChangedCalls = 0;
  int mFlushRequests = 0;
  int mRescans = 0;
  bool mTimerRegistered = false;
  uint32_t mTimerPeriodMs = 0;
  // Parameter values the plug-in sent as events: (index, plain value).
  std::vector<std::pair<uint32_t, double>> mParamEventsFromPlugin;

private:
  template <class T>
  bool ProcessBlock(T** inputs, T** outputs, int nFrames);
  void Flush();

  static const void* HostGetExtension(const clap_host_t* pHost, const char* id);
  static ClapHostedPlugin* FromHost(const clap_host_t* pHost);

  std::shared_ptr<PluginModule> mModule;
  clap_host_t mHost;
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_params_t* mParams = nullptr;
  const clap_plugin_state_t* mState = nullptr;
  const clap_plugin_latency_t* mLatency = nullptr;
  const clap_plugin_render_t* mRender = nullptr;
  const clap_plugin_timer_support_t* mTimerSupport = nullptr;
  const clap_plugin_audio_ports_t* mAudioPorts = nullptr;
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
