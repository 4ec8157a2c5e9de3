/*
 * Connects VST3's buses and buffers to IPlugProcessor. The constructor sizes each bus to the
 * widest channel count any I/O configuration gives it. SetBusArrangements narrows the buses to the
 * configuration whose per-bus counts match the host's speaker arrangements, and the bus queries
 * report them back. SetupProcessing fixes rate, block size and precision and resizes the scratch
 * buffers. For each block, ApplyProcessContext passes the transport; ProcessBuffers then connects
 * the channels the host supplied on bus 0 and feeds ProcessBlock piece by piece, converting 32-bit
 * audio through the scratch and letting 64-bit output go straight to the host's buffers. Finally
 * it sets the silence flags of the output channels.
 */
#include "platform/iplug/wrappers/vst3/IPlugVST3ProcessorBase.h"

#include "platform/iplug/wrappers/vst3/VST3HostIDs.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

namespace {

// The largest block handed to ProcessBlock; longer host blocks are split.
constexpr int kMaxScratchFrames = 65536;

// Mono and stereo use their named arrangements. Other widths get one speaker bit per channel: 4
// channels give 0b1111, and zero or fewer give the empty arrangement.
SpeakerArrangement ArrangementForChannels(int nChannels)
{
  if (nChannels == 1)
    return SpeakerArr::kMono;
  if (nChannels == 2)
    return SpeakerArr::kStereo;
  return nChannels <= 0 ? SpeakerArr::kEmpty : static_cast<SpeakerArrangement>((uint64(1) << nChannels) - 1);
}

// One bit per channel whose block is exactly silent, as the host's silence flags want it.
template <class T>
uint64 SilentChannels(T* const* pChannels, int nChannels, int nFrames)
{
  // Only the first 64 channels fit in the mask. A null channel pointer is never counted as silent.
  uint64 mask = 0;
  for (int c = 0; c < std::min(nChannels, 64); ++c)
  {
    const T* pChannel = pChannels ? pChannels[c] : nullptr;
    if (pChannel && std::all_of(pChannel, pChannel + nFrames, [](T x) { return x == T(0); }))
      mask |= uint64(1) << c;
  }
  return mask;
}

// Each byte becomes one UTF-16 unit. At most 127 characters plus the terminator fill the
// String128, which is enough for the ASCII names built in GetBusInfo.
void CopyName(String128 dest, const char* text)
{
  int i = 0;
  for (; text[i] && i < 127; ++i)
    dest[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
  dest[i] = 0;
}

} // namespace

IPlugVST3ProcessorBase::IPlugVST3ProcessorBase(const Config& config, const IPluginBase& plug)
: IPlugProcessor(config, kAPIVST3)
, mPlug(plug)
{
  // Runs over both directions and indexes the two-element arrays by ERoute value.
  for (int d = kInput; d <= kOutput; ++d)
  {
    const ERoute direction = static_cast<ERoute>(d);
    const int nBuses = MaxNBuses(direction);
    mBusChannels[d].assign(static_cast<size_t>(nBuses), 0);
    mBusActive[d].assign(static_cast<size_t>(nBuses), true);
    // Each bus takes its widest count over all configurations. For example, configurations giving
    // bus 0 one channel and two channels start it at 2.
    for (int bus = 0; bus < nBuses; ++bus)
      for (int i = 0; i < NIOConfigs(); ++i)
        mBusChannels[d][static_cast<size_t>(bus)] =
          std::max(mBusChannels[d][static_cast<size_t>(bus)], GetIOConfig(i)->NChansOnBus(direction, bus));
  }
  // The scratch fits the default block size until SetupProcessing resizes it.
  ResizeScratch(GetBlockSize());
}

void IPlugVST3ProcessorBase::ResizeScratch(int nFrames)
{
  // For example, 0 becomes 1 and 100000 becomes 65536.
  mScratchFrames = std::clamp(nFrames, 1, kMaxScratchFrames);
  // At least one channel is always kept, so a plug-in without inputs still gets one zero-filled
  // input for ProcessBlock.
  const size_t nIn = static_cast<size_t>(std::max(MaxNChannels(kInput), 1));
  const size_t nOut = static_cast<size_t>(std::max(MaxNChannels(kOutput), 1));
  mInputScratch.assign(nIn, std::vector<sample>(static_cast<size_t>(mScratchFrames), 0.0));
  mOutputScratch.assign(nOut, std::vector<sample>(static_cast<size_t>(mScratchFrames), 0.0));
  mInputPtrs.assign(nIn, nullptr);
  mOutputPtrs.assign(nOut, nullptr);
}

bool IPlugVST3ProcessorBase::SetBusArrangements(const SpeakerArrangement* pInputs, int nInputs,
                                                const SpeakerArrangement* pOutputs, int nOutputs)
{
  const int host = mPlug.GetHost();
  // These hosts are accepted without any check, and the buses stay as they are.
  if (host == vst3host::kArdour || host == vst3host::kMixbus32C || host == vst3host::kMixbus)
    return true;

  // Negative counts, or a null array with a nonzero count, are refused before any bus changes.
  if (nInputs < 0 || nOutputs < 0 || (nInputs > 0 && !pInputs) || (nOutputs > 0 && !pOutputs))
    return false;
  if (nInputs > MaxNBuses(kInput) || nOutputs > MaxNBuses(kOutput))
    return false;
  std::vector<int> inputs, outputs;
  // Only channel counts are compared. A stereo-in, stereo-out request becomes {2} and {2}, and a
  // negative index means no configuration matches.
  for (int i = 0; i < nInputs; ++i)
    inputs.push_back(SpeakerArr::getChannelCount(pInputs[i]));
  for (int i = 0; i < nOutputs; ++i)
    outputs.push_back(SpeakerArr::getChannelCount(pOutputs[i]));
  const int configIdx = FindIOConfig(inputs, outputs);
  if (configIdx < 0)
    return false;

  const IOConfig* pConfig = GetIOConfig(configIdx);
  for (int d = kInput; d <= kOutput; ++d)
  {
    const ERoute direction = static_cast<ERoute>(d);
    for (int bus = 0; bus < static_cast<int>(mBusChannels[d].size()); ++bus)
      mBusChannels[d][static_cast<size_t>(bus)] = pConfig->NChansOnBus(direction, bus);
    // Everything is disconnected first, so a layout narrower than the last one leaves no stale
    // connections. Then the configuration's total channel count is connected.
    SetChannelConnections(direction, 0, kMaxChannels, false);
    SetChannelConnections(direction, 0, pConfig->GetTotalNChannels(direction), true);
  }
  return true;
}

bool IPlugVST3ProcessorBase::GetBusArrangement(ERoute direction, int busIdx, SpeakerArrangement& arrangement) const
{
  if (busIdx < 0 || busIdx >= static_cast<int>(mBusChannels[direction].size()))
    return false;
  arrangement = ArrangementForChannels(mBusChannels[direction][static_cast<size_t>(busIdx)]);
  return true;
}

bool IPlugVST3ProcessorBase::GetBusInfo(ERoute direction, int busIdx, BusInfo& info) const
{
  if (busIdx < 0 || busIdx >= static_cast<int>(mBusChannels[direction].size()))
    return false;
  std::memset(&info, 0, sizeof(info));
  info.mediaType = kAudio;
  info.direction = direction == kInput ? kInput : kOutput;
  info.channelCount = mBusChannels[direction][static_cast<size_t>(busIdx)];
  char name[32];
  if (busIdx == 0)
    std::snprintf(name, sizeof(name), "%s", direction == kInput ? "Input" : "Output");
  else
    std::snprintf(name, sizeof(name), "%s %d", direction == kInput ? "Input" : "Output", busIdx + 1);
  CopyName(info.name, name);
  // Only bus 0 is a main bus and active by default; every other bus is auxiliary.
  info.busType = busIdx == 0 ? kMain : kAux;
  info.flags = busIdx == 0 ? BusInfo::kDefaultActive : 0;
  return true;
}

bool IPlugVST3ProcessorBase::ActivateBus(ERoute direction, int busIdx, bool active)
{
  if (busIdx < 0 || busIdx >= static_cast<int>(mBusActive[direction].size()))
    return false;
  mBusActive[direction][static_cast<size_t>(busIdx)] = active;
  return true;
}

bool IPlugVST3ProcessorBase::SetupProcessing(const ProcessSetup& setup)
{
  // The !(rate > 0) form also refuses a NaN rate. Precisions other than 32- and 64-bit are
  // refused, leaving the set-up as it was.
  if (!(setup.sampleRate > 0.0) || setup.maxSamplesPerBlock <= 0
      || (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64))
    return false;
  mSymbolicSampleSize = setup.symbolicSampleSize;
  SetSampleRate(setup.sampleRate);
  // The cap keeps a block the size of one scratch piece; a request of 100000 frames is stored as
  // 65536.
  SetBlockSize(std::min(static_cast<int>(setup.maxSamplesPerBlock), kMaxScratchFrames));
  SetRenderingOffline(setup.processMode == kOffline);
  // The scratch is resized after SetBlockSize, so it uses the new size; allocation happens here,
  // never per block.
  ResizeScratch(GetBlockSize());
  return true;
}

void IPlugVST3ProcessorBase::ApplyProcessContext(const ProcessContext* pContext)
{
  ITimeInfo timeInfo;
  timeInfo.mTempo = -1.0; // no tempo: nothing follows the host's transport
  if (pContext)
  {
    const uint32 state = pContext->state;
    // The sample position is taken whatever the flags say; the other fields are taken only when
    // the host flags them valid.
    timeInfo.mSamplePos = static_cast<double>(pContext->projectTimeSamples);
    if (state & ProcessContext::kTempoValid)
      timeInfo.mTempo = pContext->tempo;
    if (state & ProcessContext::kProjectTimeMusicValid)
      timeInfo.mPPQPos = pContext->projectTimeMusic;
    if (state & ProcessContext::kBarPositionValid)
      timeInfo.mLastBar = pContext->barPositionMusic;
    if (state & ProcessContext::kCycleValid)
    {
      timeInfo.mCycleStart = pContext->cycleStartMusic;
      timeInfo.mCycleEnd = pContext->cycleEndMusic;
    }
    if (state & ProcessContext::kTimeSigValid)
    {
      timeInfo.mNumerator = pContext->timeSigNumerator;
      timeInfo.mDenominator = pContext->timeSigDenominator;
    }
    timeInfo.mTransportIsRunning = (state & ProcessContext::kPlaying) != 0;
    timeInfo.mTransportLoopEnabled = (state & ProcessContext::kCycleActive) != 0;
  }
  SetTimeInfo(timeInfo);
}

// True when the buses the host passed count for the direction: present, and active unless the
// host is one that leaves its buses inactive while it sends audio.
bool IPlugVST3ProcessorBase::BusCounts(const AudioBusBuffers* pBuses, int nBuses, ERoute direction) const
{
  if (!pBuses || nBuses <= 0)
    return false;
  const int host = mPlug.GetHost();
  // These hosts' buses count whenever they are present, whatever their activation.
  if (host == vst3host::kCakewalk || host == vst3host::kAudacity)
    return true;
  // Only bus 0 is processed, so only its activation matters.
  return !mBusActive[direction].empty() && mBusActive[direction][0];
}

void IPlugVST3ProcessorBase::ProcessBuffers(ProcessData& data)
{
  const int nFrames = data.numSamples;
  // An empty block does nothing and leaves the silence flags untouched.
  if (nFrames <= 0)
    return;
  const bool is64 = data.symbolicSampleSize == kSample64;
  const int nIn = static_cast<int>(mInputScratch.size());
  const int nOut = static_cast<int>(mOutputScratch.size());
  // Host channel counts are clamped to the scratch width. For example, 8 host channels on a
  // 2-channel plug-in give 2.
  const int hostIn =
    BusCounts(data.inputs, data.numInputs, kInput) ? std::clamp(static_cast<int>(data.inputs[0].numChannels), 0, nIn) : 0;
  const int hostOut = BusCounts(data.outputs, data.numOutputs, kOutput)
                        ? std::clamp(static_cast<int>(data.outputs[0].numChannels), 0, nOut)
                        : 0;

  // Connections are rebuilt every block, so ProcessBlock sees exactly the channels this block
  // carries.
  SetChannelConnections(kInput, 0, kMaxChannels, false);
  SetChannelConnections(kInput, 0, hostIn, true);
  SetChannelConnections(kOutput, 0, kMaxChannels, false);
  SetChannelConnections(kOutput, 0, hostOut, true);

  // For example, 1000 frames with 512 scratch frames give pieces of 512 and 488.
  for (int start = 0; start < nFrames; start += mScratchFrames)
  {
    const int n = std::min(nFrames - start, mScratchFrames);
    if (is64)
      ProcessPiece<double>(data, start, n, hostIn, hostOut);
    else
      ProcessPiece<float>(data, start, n, hostIn, hostOut);
  }
  // Silence is measured over the whole block after every piece has been written, on the host's
  // connected channels only.
  if (hostOut > 0)
  {
    AudioBusBuffers& bus = data.outputs[0];
    bus.silenceFlags = is64 ? SilentChannels(bus.channelBuffers64, hostOut, nFrames)
                            : SilentChannels(bus.channelBuffers32, hostOut, nFrames);
  }
}

template <class T>
void IPlugVST3ProcessorBase::ProcessPiece(ProcessData& data, int start, int nFrames, int hostIn, int hostOut)
{
  constexpr bool isDouble = std::is_same<T, double>::value;
  auto channels = [](AudioBusBuffers& bus) -> T** {
    if constexpr (isDouble)
      return bus.channelBuffers64;
    else
      return bus.channelBuffers32;
  };

  // Inputs are always copied: hosts may hand the same buffer as input and output.
  T** pIn = hostIn > 0 ? channels(data.inputs[0]) : nullptr;
  // Scratch channels the host did not supply are zero-filled, so a mono host feeding a stereo
  // plug-in gives silence on channel 1.
  for (int c = 0; c < static_cast<int>(mInputScratch.size()); ++c)
  {
    sample* pDest = mInputScratch[static_cast<size_t>(c)].data();
    if (c < hostIn && pIn && pIn[c])
      std::transform(pIn[c] + start, pIn[c] + start + nFrames, pDest, [](T x) { return static_cast<sample>(x); });
    else
      std::fill(pDest, pDest + nFrames, 0.0);
    mInputPtrs[static_cast<size_t>(c)] = pDest;
  }
  T** pOut = hostOut > 0 ? channels(data.outputs[0]) : nullptr;
  for (int c = 0; c < static_cast<int>(mOutputScratch.size()); ++c)
  {
    // Only 64-bit host channels are written in place. 32-bit ones, and channels without a host
    // buffer, go to the scratch instead; output for a channel without a host buffer is discarded.
    const bool direct = isDouble && c < hostOut && pOut && pOut[c];
    mOutputPtrs[static_cast<size_t>(c)] =
      direct ? reinterpret_cast<sample*>(pOut[c] + start) : mOutputScratch[static_cast<size_t>(c)].data();
  }

  ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), nFrames);

  if constexpr (!isDouble)
  {
    // Only the host's channels are converted back, and a null host channel is skipped.
    for (int c = 0; c < hostOut; ++c)
    {
      if (!pOut || !pOut[c])
        continue;
      const sample* pSrc = mOutputScratch[static_cast<size_t>(c)].data();
      std::transform(pSrc, pSrc + nFrames, pOut[c] + start, [](sample x) { return static_cast<T>(x); });
    }
  }
}

} // namespace iplug
