// Processing never allocates, in any configuration.

#include "plugin/PluginHarness.h"
#include "util/AllocationCounter.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

using namespace testutil;

TEST(RealTimeSafety, ProcessBlockAllocatesNothing)
{
  struct Config
  {
    int param;
    double value;
  };
  const std::vector<std::vector<Config>> configs = {
    {},
    {{kOSMode, 3}},
    {{kOSMode, 8}},
    {{kEnableMultiBand, 1}, {kMBFilterSlope_mode, 1}},
    {{kDelta_mode, 1}, {kFinisher_Mode, 1}, {kDCBlock_mode, 1}},
    {{kClip0Mode, 4}, {kClip0SatPower, 1}, {kClip0SatType, 1}, {kClip0SatDrive_pct, 60}},
    {{kEnableMultiBand, 1}, {kMonitor_mode, 1}, {kBypass_mode, 1}},
  };
  const int block = 128;
  const auto input = Noise(block * 8, 0.9, 2);
  for (size_t i = 0; i < configs.size(); ++i)
  {
    auto plug = MakePlug(48000.0, block);
    for (const auto& c : configs[i])
      SetParamValue(*plug, c.param, c.value);
    const Stereo in = {input, input};
    Stereo out = in;
    std::vector<double*> ins = {const_cast<double*>(in[0].data()), const_cast<double*>(in[1].data())};
    std::vector<double*> outs = {out[0].data(), out[1].data()};
    plug->HostProcess(ins.data(), outs.data(), block); // the host's first block
    size_t allocations = 0;
    {
      CountAllocations counter;
      for (int b = 0; b < 8; ++b)
      {
        double* blockIn[] = {ins[0] + b * block, ins[1] + b * block};
        double* blockOut[] = {outs[0] + b * block, outs[1] + b * block};
        plug->ProcessBlock(blockIn, blockOut, block);
      }
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u) << "configuration " << i;
  }
}
