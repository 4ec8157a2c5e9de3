#pragma once
// A VST3 instance driven by the headless host: the audio module class of the module's factory,
// created and initialised with the host's context, its component, audio processor and edit
// controller, blocks with parameter queues and transport, and state through a memory stream. The
// host offers a run loop through its context; Idle ticks its timers. The editor is the plug-in's
// "editor" view, embedded in an X11 window, with a frame whose run loop is the editor context's;
// the component handler's edits reach the processor with the next block, as host automation does.

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST3HostObjects.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <memory>
#include <string>
#include <vector>

namespace sheercut_host {

class VST3HostedPlugin final : public HostedPlugin
{
public:
  // Creates and initialises an instance; check IsValid. hostName is what the host calls itself;
  // offerRunLoop answers IRunLoop on the host context (as the tool does; some hosts do not).
  VST3HostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error,
                   const std::string& hostName = "Sheercut Host", bool offerRunLoop = true);
  ~VST3HostedPlugin() override;

  bool IsValid() const { return mProcessor != nullptr; }

  EPluginFormat GetFormat() const override { return EPluginFormat::kVST3; }
  int NParams() const override;
  bool GetParamInfo(int paramIdx, HostedParamInfo& info) const override;
  double GetParamValue(int paramIdx) const override;
  std::string GetParamText(int paramIdx) const override;
  bool SetParamValue(int paramIdx, double value) override;
  bool SetParamText(int paramIdx, const std::string& text) override;
  bool Activate(double sampleRate, int maxBlockSize) override;
  void Deactivate() override;
  bool SetOffline(bool offline) override;
  bool SetBypass(bool bypassed) override;
  void SetTransport(double tempo, bool playing) override;
  int NInputChannels() const override { return mNInputs; }
  int NOutputChannels() const override { return mNOutputs; }
  bool Process(float** inputs, float** outputs, int nFrames) override;
  bool Process(double** inputs, double** outputs, int nFrames) override;
  bool SaveState(std::vector<unsigned char>& data) override;
  bool LoadState(const std::vector<unsigned char>& data) override;
  int GetLatency() override;
  std::vector<std::pair<int, double>> ParamValuesFromPlugin() const override { return mParamValuesFromPlugin; }
  void Idle() override;

  bool HasEditor() override;
  bool CreateEditor(const HostEditorContext& context, int& w, int& h) override;
  bool AttachEditor(unsigned long parentWindow) override;
  void CloseEditor() override;

  // Direct access for tests.
  Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }
  Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor; }
  Steinberg::Vst::IEditController* GetController() const { return mController; }
  HostComponentHandler& GetComponentHandler() { return mHandler; }
  HostApplication& GetHostApplication() { return mHostApp; }
  HostIdleRunLoop& GetRunLoop() { return mRunLoop; }
  HostPlugFrame& GetPlugFrame() { return mFrame; }
  Steinberg::IPlugView* GetView() const { return mView; }
  // The parameter id of the parameter at a list index.
  Steinberg::Vst::ParamID ParamIDAt(int paramIdx) const;
  // The main output's silence flags of the last block.
  Steinberg::uint64 GetOutputSilenceFlags() const { return mOutputSilenceFlags; }

private:
  template <class T>
  bool ProcessBlock(T** inputs, T** outputs, int nFrames, Steinberg::int32 sampleSize);
  bool SetUp(Steinberg::int32 sampleSize);
  // A block without audio that delivers the pending parameter changes.
  void FlushParameters();
  // The processor's own parameter changes of a block: the controller follows them, as in a host
  // whose controller is a separate object.
  void TakeOutputChanges(Steinberg::Vst::IParameterChanges& changes);
  // The plug-in changed a parameter through the component handler (its editor, mostly).
  static void OnEdit(void* pContext, Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
  static void OnGesture(void* pContext, Steinberg::Vst::ParamID id, bool begin);
  // The list index of a parameter id, or -1.
  int ParamIndexOf(Steinberg::Vst::ParamID id) const;

  std::shared_ptr<PluginModule> mModule;
  HostIdleRunLoop mRunLoop;
  HostApplication mHostApp;
  HostComponentHandler mHandler;
  // The open editor: the view (one reference), its frame and the context it was created with.
  HostEditorContext mEditorContext;
  HostPlugFrame mFrame;
  Steinberg::IPlugView* mView = nullptr;
  bool mViewAttached = false;
  Steinberg::Vst::IComponent* mComponent = nullptr;
  Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
  Steinberg::Vst::IEditController* mController = nullptr;
  bool mSeparateController = false;

  int mNInputs = 0;
  int mNOutputs = 0;
  bool mActive = false;
  bool mOffline = false;
  double mSampleRate = 48000.0;
  int mMaxBlockSize = 0;
  Steinberg::int32 mSampleSize = Steinberg::Vst::kSample32;

  HostParameterChanges mPendingChanges;
  std::vector<std::pair<int, double>> mParamValuesFromPlugin;
  Steinberg::uint64 mOutputSilenceFlags = 0;
  Steinberg::Vst::ProcessContext mContext{};
  bool mHasTransport = false;
};

} // namespace sheercut_host
