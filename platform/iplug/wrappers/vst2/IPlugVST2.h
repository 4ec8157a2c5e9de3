#pragma once
// The plug-in base of a VST2 deliverable: it owns the AEffect record the host talks to and
// translates the dispatcher calls, parameter calls and process calls into the framework's. The
// editor lives in the host's X window (effEditOpen) and is served from the host's effEditIdle
// calls, VST2 having no way to hand the host a descriptor to watch. The deliverable's entry
// creates instances with MakePlug.

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/wrappers/vst2/VST2Interface.h"

#include <vector>

namespace iplug {

// What a VST2 instance is created with: the host's callback.
struct VST2InstanceInfo
{
  audioMasterCallback hostCallback = nullptr;
};

class IPlugVST2 : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugVST2(const VST2InstanceInfo& info, const Config& config);
  ~IPlugVST2() override;

  // [any-thread] the record the host talks to. The has-editor flag is settled here: a plug-in
  // sets its make-graphics function after this base was constructed.
  AEffect* GetAEffect();
  static IPlugVST2* FromAEffect(AEffect* pEffect)
  {
    return pEffect && pEffect->magic == kEffectMagic ? static_cast<IPlugVST2*>(pEffect->object) : nullptr;
  }

  // [main-thread] called by the entry after construction: every program slot without a state
  // takes the current state under the name "Empty", and the host sees at least one program.
  void FillEmptyProgramSlots();

  // Plug-in to host ---------------------------------------------------------------------------
  // [main-thread] gesture start, new value (normalised), gesture end.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // [main-thread]
  void InformHostOfPresetChange() override;
  // [main-thread or audio-thread] stores the latency in the AEffect and, when it differs from the
  // one reported before, tells the host (audioMasterIOChanged).
  void SetLatency(int latency) override;
  // [any-thread] the AEffect's latency follows the delay in force; the host is not called.
  void SetLatencyInForce(int latency) override;
  // [main-thread] the editor took another size in pixels: the host is asked to resize its window
  // (audioMasterSizeWindow); true when it answered that it did.
  bool EditorResize(int width, int height) override;

  // Host to plug-in ---------------------------------------------------------------------------
  // [any-thread] the dispatcher; effClose deletes the instance.
  VstIntPtr Dispatch(int opcode, int index, VstIntPtr value, void* pData, float opt);
  // [any-thread] host automation, applied at once with the source kHost; a parameter that cannot
  // be automated keeps its value and the host hears it back (audioMasterAutomate).
  void SetParameterFromHost(int paramIdx, float normalizedValue);
  // [any-thread]
  float GetParameterForHost(int paramIdx) const;
  // [audio-thread] replacing (or, for the old accumulating call, adding) processing.
  template <class T>
  void ProcessFromHost(T** inputs, T** outputs, int nFrames, bool accumulate);

private:
  VstIntPtr HostCall(int opcode, int index = 0, VstIntPtr value = 0, void* pData = nullptr, float opt = 0.f);
  void ApplyHostParameterChangeOrAnswer(int paramIdx, double value);
  void OnHostOpen();
  void ResizeScratch();
  void Resume();
  void Suspend();
  void ReadBlockContext();
  VstIntPtr GetChunk(void** ppData, bool isBank);
  VstIntPtr SetChunk(const void* pData, VstIntPtr size, bool isBank);
  int UnserializeBank(const IByteChunk& chunk, int pos);
  VstIntPtr SetBypassFromHost(VstIntPtr value);
  VstIntPtr VendorSpecific(int index, VstIntPtr value, void* pData);
  // The editor calls, [main-thread] each; every call out of order answers 0.
  VstIntPtr EditGetRect(ERect** ppRect);
  VstIntPtr EditOpen(void* pParent);
  VstIntPtr EditClose();
  VstIntPtr EditIdle();
  bool SetSpeakerArrangement(const VstSpeakerArrangement* pIn, const VstSpeakerArrangement* pOut);

  AEffect mAEffect;
  char mAEffectReserved[vst2::kAEffectReservedBytes] = {};
  audioMasterCallback mHostCallback = nullptr;
  bool mResumed = false;
  // The editor's rectangle that effEditGetRect hands out; the host reads it after the call.
  ERect mEditRect = {};

  // The chunk buffers whose data the host reads after effGetChunk, kept until the next request.
  IByteChunk mProgramChunk;
  IByteChunk mBankChunk;

  // Per-block scratch, sized while suspended: the block's inputs (always copied, since hosts may
  // hand the same buffer as input and output), and the outputs of 32-bit or accumulating calls.
  int mScratchFrames = 0;
  std::vector<std::vector<sample>> mInputScratch;
  std::vector<std::vector<sample>> mOutputScratch;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
};

// Created by the deliverable's entry: constructs the plug-in under the process-wide instance lock.
// [any-thread] null when construction failed.
IPlugVST2* MakePlug(const VST2InstanceInfo& info);

} // namespace iplug
