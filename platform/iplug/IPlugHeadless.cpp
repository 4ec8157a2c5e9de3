/*
 * Plays the host for a plug-in that has no format. The constructor identifies the host and sizes
 * the scratch buffers. HostReset sets the rate, block size and connected channels. HostProcess
 * puts scratch buffers in place of unconnected or null channel pointers before ProcessBlock.
 * HostProcess refuses blocks longer than the scratch size, so a larger block needs HostReset
 * first.
 */
#include "platform/iplug/IPlugHeadless.h"

#include <algorithm>

namespace iplug {

IPlugHeadless::IPlugHeadless(const InstanceInfo& info, const Config& config)
: IPlugAPIBase(config, kAPIHeadless)
, IPlugProcessor(config, kAPIHeadless)
{
  if (info.hostName)
    SetHost(info.hostName, info.hostVersion);
  // The first kMaxChannels buffers stand in for inputs and the rest for outputs; until HostReset
  // they hold GetBlockSize() samples.
  mScratch.resize(static_cast<size_t>(kMaxChannels * 2));
  for (auto& buffer : mScratch)
    buffer.assign(static_cast<size_t>(GetBlockSize()), 0.0);
}

void IPlugHeadless::HostSetParameter(int paramIdx, double normalizedValue, int sampleOffset)
{
  // A parameter that keeps its value in force answers with that value, as a format would.
  if (const IParam* pParam = GetParam(paramIdx);
      pParam && !ApplyHostParameterChange(paramIdx, pParam->FromNormalized(normalizedValue), sampleOffset))
    InformHostOfParamChange(paramIdx, pParam->GetNormalized());
}

void IPlugHeadless::HostReset(double sampleRate, int blockSize, int nInputs, int nOutputs)
{
  SetSampleRate(sampleRate);
  SetBlockSize(blockSize);
  // Everything is cleared before the first nInputs and nOutputs are connected, so going from 2
  // inputs to 1 leaves channel 1 unconnected.
  SetChannelConnections(kInput, 0, kMaxChannels, false);
  SetChannelConnections(kOutput, 0, kMaxChannels, false);
  SetChannelConnections(kInput, 0, nInputs, true);
  SetChannelConnections(kOutput, 0, nOutputs, true);
  for (auto& buffer : mScratch)
    buffer.assign(static_cast<size_t>(std::max(blockSize, 1)), 0.0);
  OnReset();
}

void IPlugHeadless::HostSetBypass(bool bypassed)
{
  // Repeating the current state does nothing, so OnBypassChanged runs only on a real flip.
  if (bypassed != GetBypassed())
  {
    SetBypassed(bypassed);
    OnBypassChanged();
  }
}

void IPlugHeadless::HostProcess(sample** inputs, sample** outputs, int nFrames)
{
  // Like a host, never sends more than the announced block size.
  if (nFrames <= 0 || nFrames > static_cast<int>(mScratch[0].size()))
    return;
  sample* in[kMaxChannels];
  sample* out[kMaxChannels];
  for (int c = 0; c < kMaxChannels; ++c)
  {
    auto& inScratch = mScratch[static_cast<size_t>(c)];
    auto& outScratch = mScratch[static_cast<size_t>(kMaxChannels + c)];
    // Only input scratch is zeroed, so unconnected inputs read silence; output scratch is written
    // but never read.
    std::fill(inScratch.begin(), inScratch.begin() + nFrames, 0.0);
    const bool inConnected = IsChannelConnected(kInput, c) && inputs && inputs[c];
    const bool outConnected = IsChannelConnected(kOutput, c) && outputs && outputs[c];
    in[c] = inConnected ? inputs[c] : inScratch.data();
    out[c] = outConnected ? outputs[c] : outScratch.data();
  }
  ProcessBlock(in, out, nFrames);
}

} // namespace iplug
