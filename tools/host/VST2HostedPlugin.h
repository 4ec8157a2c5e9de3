#pragma once
// A VST2 instance driven by the headless host: the host callback, the dispatcher calls of a host's
// life cycle, the chunk calls, and the editor embedded in a host window.

#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"

#include <string>
#include <vector>

namespace sheercut_host {

class VST2HostedPlugin final : public HostedPlugin
{
public:
  // Creates and opens an instance; check IsValid.
  VST2HostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error);
  ~VST2HostedPlugin() override;

  bool IsValid() const { return mEffect != nullptr; }

  EPluginFormat GetFormat() const override { return EPluginFormat::kVST2; }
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
  int NInputChannels() const override { return mEffect ? mEffect->numInputs : 0; }
  int NOutputChannels() const override { return mEffect ? mEffect->numOutputs : 0; }
  bool Process(float** inputs, float** outputs, int nFrames) override;
  bool Process(double** inputs, double** outputs, int nFrames) override;
  bool SaveState(std::vector<unsigned char>& data) override;
  bool LoadState(const std::vector<unsigned char>& data) override;
  int GetLatency() override;
  std::vector<std::pair<int, double>> ParamValuesFromPlugin() const override
  {
    return {mAutomation.begin(), mAutomation.end()};
  }
  void Idle() override;

  // The editor: effEditGetRect, effEditOpen with the X window id, effEditIdle every 20 ms on the
  // context's run loop, effEditClose. [main-thread]
  bool HasEditor() override;
  bool CreateEditor(const HostEditorContext& context, int& w, int& h) override;
  bool AttachEditor(unsigned long parentWindow) override;
  void CloseEditor() override;

  // Direct access for tests.
  AEffect* GetAEffect() const { return mEffect; }
  VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* pData = nullptr, float opt = 0.f) const;
  // The chunk effGetChunk returns (bank or program), copied.
  bool GetChunk(bool isBank, std::vector<unsigned char>& data) const;
  VstIntPtr SetChunk(bool isBank, const std::vector<unsigned char>& data) const;

  // What the plug-in told the host, for tests.
  int mIOChangedCalls = 0;
  int mNeedIdleCalls = 0;
  int mUpdateDisplayCalls = 0;
  std::vector<std::pair<int, float>> mAutomation;

private:
  static VstIntPtr HostCallback(AEffect* pEffect, int opcode, int index, VstIntPtr value, void* pData, float opt);
  VstIntPtr OnHostCall(int opcode, int index, VstIntPtr value, void* pData, float opt);
  // The editor's rectangle in pixels; false when the plug-in gives none (yet).
  bool GetEditorRect(int& w, int& h) const;
  VstIntPtr ResizeEditorWindow(int w, int h);

  std::shared_ptr<PluginModule> mModule;
  AEffect* mEffect = nullptr;
  bool mResumed = false;
  bool mOffline = false;
  VstTimeInfo mTimeInfo{};
  bool mHasTransport = false;

  // The editor: created (the context is kept) before it is attached (effEditOpen answered).
  bool mEditorCreated = false;
  bool mEditorOpen = false;
  HostEditorContext mEditorContext;
  int mEditorW = 0;
  int mEditorH = 0;
  int mEditorTimer = 0;
};

} // namespace sheercut_host
