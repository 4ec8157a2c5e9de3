#pragma once
// The audio side of the VST3 wrapper: buses and speaker arrangements, the processing set-up, the
// host's transport, and the translation of a block's buffers (32- or 64-bit) into ProcessBlock.

#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/IPluginBase.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <vector>

namespace iplug {

class IPlugVST3ProcessorBase : public IPlugProcessor
{
public:
  // plug identifies the host for the host-specific rules.
  IPlugVST3ProcessorBase(const Config& config, const IPluginBase& plug);

  // [main-thread] the host's speaker arrangements, one per bus and direction. Ardour and Mixbus
  // get whatever they ask for (the buses stay as they are); other hosts get a layout of the
  // configuration with exactly these per-bus channel counts, or a refusal that changes nothing.
  bool SetBusArrangements(const Steinberg::Vst::SpeakerArrangement* pInputs, int nInputs,
                          const Steinberg::Vst::SpeakerArrangement* pOutputs, int nOutputs);
  // [main-thread] the arrangement of one bus as it stands.
  bool GetBusArrangement(ERoute direction, int busIdx, Steinberg::Vst::SpeakerArrangement& arrangement) const;
  int NBuses(ERoute direction) const { return MaxNBuses(direction); }
  // [main-thread] the bus's description; false for an unknown bus.
  bool GetBusInfo(ERoute direction, int busIdx, Steinberg::Vst::BusInfo& info) const;
  // [main-thread]
  bool ActivateBus(ERoute direction, int busIdx, bool active);

  // [main-thread, inactive] sample rate, block size, precision and offline mode; sizes the scratch.
  bool SetupProcessing(const Steinberg::Vst::ProcessSetup& setup);
  int GetSymbolicSampleSize() const { return mSymbolicSampleSize; }

  // [audio-thread] the host's transport for the coming block (null: none).
  void ApplyProcessContext(const Steinberg::Vst::ProcessContext* pContext);
  // [audio-thread] the block's audio through ProcessBlock, split into pieces of at most the
  // set-up block size; 32-bit buffers are converted through the scratch without allocating.
  void ProcessBuffers(Steinberg::Vst::ProcessData& data);

private:
  // Channels per bus and direction in force; starts as the widest layout.
  std::vector<int> mBusChannels[2];
  std::vector<bool> mBusActive[2];
  const IPluginBase& mPlug;
  int mSymbolicSampleSize = Steinberg::Vst::kSample32;

  int mScratchFrames = 0;
  std::vector<std::vector<sample>> mInputScratch;
  std::vector<std::vector<sample>> mOutputScratch;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;

  void ResizeScratch(int nFrames);
  template <class T>
  void ProcessPiece(Steinberg::Vst::ProcessData& data, int start, int nFrames, int hostIn, int hostOut);
  bool BusCounts(const Steinberg::Vst::AudioBusBuffers* pBuses, int nBuses, ERoute direction) const;
};

} // namespace iplug
