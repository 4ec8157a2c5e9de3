/*
 * Parses the configuration's layout string into IOConfigs, takes per-direction maxima from them,
 * and tracks which of kMaxChannels channels per direction are connected. The default ProcessBlock
 * passes audio through. The constructor parses before connecting the widest layout, so the initial
 * connections depend on the parse.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace iplug {

int IOConfig::GetTotalNChannels(ERoute direction) const
{
  // Sums the per-bus counts: "2.2-2" gives 4 input channels.
  return std::accumulate(mBusChannels[direction].begin(), mBusChannels[direction].end(), 0);
}

IPlugProcessor::IPlugProcessor(const Config& config, EAPI api)
: mLatency(config.latency)
, mLatencyInForce(config.latency)
{
  (void) api;
  // The result is ignored: the layouts parsed before a malformed one stay in mIOConfigs, and a
  // string that fails at once leaves none, so nothing is connected.
  ParseChannelIOStr(config.channelIOStr, mIOConfigs);
  // Until the host says otherwise, the widest layout is connected.
  SetChannelConnections(kInput, 0, MaxNChannels(kInput), true);
  SetChannelConnections(kOutput, 0, MaxNChannels(kOutput), true);
}

void IPlugProcessor::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  // Passes audio through, silencing outputs without an input.
  const int nIn = NInChansConnected();
  // Pairs outputs with inputs by count: with 1 input and 2 outputs, output 0 copies input 0 and
  // output 1 is silenced.
  const int nOut = NOutChansConnected();
  for (int c = 0; c < nOut; ++c)
  {
    if (c < nIn)
      std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
    else
      std::fill(outputs[c], outputs[c] + nFrames, 0.0);
  }
}

bool IPlugProcessor::ParseChannelIOStr(const char* str, std::vector<IOConfig>& configs)
{
  configs.clear();
  if (!str)
    return false;

  // Layouts are separated by blanks; a layout is "<in>-<out>", each side buses joined by ".".
  const char* p = str;
  // Trace of "2.2-2": 2 and '.' go to input bus 0, 2 and '-' go to input bus 1 and switch
  // direction, then 2 goes to output bus 0, giving inputs {2,2} and outputs {2}.
  while (*p)
  {
    while (*p == ' ')
      ++p;
    if (!*p)
      break;
    IOConfig config;
    int direction = kInput;
    while (*p && *p != ' ')
    {
      // A sign is refused here, before strtol could read a negative count.
      if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
      char* end = nullptr;
      const long channels = std::strtol(p, &end, 10);
      if (channels < 0 || channels > kMaxChannels)
        return false;
      config.mBusChannels[direction].push_back(static_cast<int>(channels));
      p = end;
      if (*p == '-')
      {
        // A second '-' inside one layout makes the string malformed.
        if (direction == kOutput)
          return false;
        direction = kOutput;
        ++p;
      }
      else if (*p == '.')
        ++p;
      else if (*p && *p != ' ')
        return false;
    }
    // A layout needs a '-' and at least one output bus, so "2" and "2-" are refused.
    if (direction != kOutput || config.mBusChannels[kOutput].empty())
      return false;
    configs.push_back(config);
  }
  // A null, empty or blank-only string yields false.
  return !configs.empty();
}

int IPlugProcessor::MaxNChannels(ERoute direction) const
{
  int maxChannels = 0;
  for (const auto& config : mIOConfigs)
    maxChannels = std::max(maxChannels, config.GetTotalNChannels(direction));
  // 0 when there are no layouts.
  return maxChannels;
}

int IPlugProcessor::MaxNBuses(ERoute direction) const
{
  int maxBuses = 0;
  for (const auto& config : mIOConfigs)
    maxBuses = std::max(maxBuses, config.NBuses(direction));
  return maxBuses;
}

int IPlugProcessor::FindIOConfig(const std::vector<int>& inputs, const std::vector<int>& outputs) const
{
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig& config = mIOConfigs[static_cast<size_t>(i)];
    // Vector equality compares bus counts as well as sizes, so {2} does not match {1,1}.
    if (config.mBusChannels[kInput] == inputs && config.mBusChannels[kOutput] == outputs)
      return i;
  }
  return -1;
}

bool IPlugProcessor::LegalIO(int nIn, int nOut) const
{
  return std::any_of(mIOConfigs.begin(), mIOConfigs.end(), [&](const IOConfig& config) {
    return config.GetTotalNChannels(kInput) == nIn && config.GetTotalNChannels(kOutput) == nOut;
  });
}

int IPlugProcessor::NChannelsConnected(ERoute direction) const
{
  return static_cast<int>(std::count(mChannelConnected[direction].begin(), mChannelConnected[direction].end(), true));
}

void IPlugProcessor::SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected)
{
  // The range is clamped to [0, kMaxChannels): firstChannel -1 with 3 channels sets channels 0 and
  // 1.
  for (int c = std::max(firstChannel, 0); c < std::min(firstChannel + nChannels, kMaxChannels); ++c)
    mChannelConnected[direction][static_cast<size_t>(c)] = connected;
}

} // namespace iplug
