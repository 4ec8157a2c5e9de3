#pragma once
// A format-level check of the host's switch between real-time and offline rendering while the
// plug-in is active, for any deliverable the headless host loads: a state with the online and the
// offline oversampling modes, and the delay at which a processed impulse comes out.

#include "plugin/Sheercut.h"
#include "tools/host/HostedPlugin.h"

#include <cmath>
#include <vector>

namespace testutil {

// Sheercut's state with "OS mode" and "OS offline mode" set (all else at the defaults).
inline std::vector<unsigned char> StateWithOversampling(int osMode, int offlineMode)
{
  Sheercut plug(iplug::InstanceInfo{});
  plug.SetParameterValue(kOSMode, plug.GetParam(kOSMode)->ToNormalized(osMode));
  plug.SetParameterValue(kOSOfflineMode, plug.GetParam(kOSOfflineMode)->ToNormalized(offlineMode));
  iplug::IByteChunk chunk;
  plug.SerializeState(chunk);
  return std::vector<unsigned char>(chunk.GetData(), chunk.GetData() + chunk.Size());
}

// Renders blocks of a small impulse through the plug-in and returns the frames between the
// impulse and the largest output sample.
inline int ImpulseDelay(sheercut_host::HostedPlugin& plugin, int blockSize)
{
  const int blocks = 48;
  const int impulseAt = 20 * blockSize + 5;
  std::vector<float> in(static_cast<size_t>(blockSize)), outL(static_cast<size_t>(blockSize)),
    outR(static_cast<size_t>(blockSize));
  float peak = 0.f;
  int peakAt = -1;
  for (int b = 0; b < blocks; ++b)
  {
    for (int i = 0; i < blockSize; ++i)
      in[static_cast<size_t>(i)] = b * blockSize + i == impulseAt ? 1e-3f : 0.f;
    float* ins[] = {in.data(), in.data()};
    float* outs[] = {outL.data(), outR.data()};
    plugin.Process(ins, outs, blockSize);
    for (int i = 0; i < blockSize; ++i)
      if (std::fabs(outL[static_cast<size_t>(i)]) > peak)
      {
        peak = std::fabs(outL[static_cast<size_t>(i)]);
        peakAt = b * blockSize + i;
      }
  }
  return peakAt - impulseAt;
}

} // namespace testutil
