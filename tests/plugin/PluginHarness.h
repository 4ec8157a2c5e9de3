#pragma once
// Plays the host for a Sheercut instance on the headless base: set parameters, reset, render.

#include "plugin/Sheercut.h"
#include "util/Signals.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace testutil {

using Stereo = std::vector<std::vector<double>>;

// Sets a parameter to a plain value as the editor does (OnParamChange with kUI).
inline void SetParamValue(Sheercut& plug, int paramIdx, double value)
{
  plug.SetParameterValue(paramIdx, plug.GetParam(paramIdx)->ToNormalized(value));
}

inline std::unique_ptr<Sheercut> MakePlug(double sampleRate = 48000.0, int blockSize = 256, int nChannels = 2,
                                          const char* hostName = nullptr)
{
  auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{hostName, 0});
  plug->HostReset(sampleRate, blockSize, nChannels, nChannels);
  return plug;
}

// Renders the input through the plug-in in blocks of at most blockSize frames.
inline Stereo Render(Sheercut& plug, const Stereo& input, int blockSize)
{
  const size_t nChannels = input.size();
  const size_t length = input[0].size();
  Stereo output(nChannels, std::vector<double>(length, 0.0));
  std::vector<double*> in(nChannels), out(nChannels);
  for (size_t start = 0; start < length; start += static_cast<size_t>(blockSize))
  {
    const int n = static_cast<int>(std::min(length - start, static_cast<size_t>(blockSize)));
    for (size_t c = 0; c < nChannels; ++c)
    {
      in[c] = const_cast<double*>(input[c].data()) + start;
      out[c] = output[c].data() + start;
    }
    plug.HostProcess(in.data(), out.data(), n);
  }
  return output;
}

inline Stereo StereoOf(const std::vector<double>& left, const std::vector<double>& right) { return {left, right}; }

} // namespace testutil
