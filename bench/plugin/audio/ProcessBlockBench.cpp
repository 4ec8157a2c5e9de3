// ProcessBlock of a stereo instance at 48 kHz with 512-frame blocks, at every oversampling factor.
// "x_realtime" is seconds of audio processed per second of CPU time.

#include "plugin/Sheercut.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

enum EConfig
{
  kDefault,
  kClipAdvTube,
  kMultiband
};

void SetPlain(Sheercut& plug, int idx, double value)
{
  plug.SetParameterValue(idx, plug.GetParam(idx)->ToNormalized(value));
}

void BM_ProcessBlock(benchmark::State& state)
{
  const int osMode = static_cast<int>(state.range(0));
  const auto config = static_cast<EConfig>(state.range(1));
  auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  plug->HostReset(kRate, kBlock, 2, 2);
  SetPlain(*plug, kOSMode, osMode);
  SetPlain(*plug, kClip0Ceiling_dBFS, -6.0);
  if (config == kClipAdvTube)
  {
    SetPlain(*plug, kClip0Mode, 4);
    SetPlain(*plug, kClip0SatPower, 1);
    SetPlain(*plug, kClip0SatType, 1);
    SetPlain(*plug, kClip0SatDrive_pct, 50.0);
  }
  else if (config == kMultiband)
  {
    SetPlain(*plug, kEnableMultiBand, 1);
    for (int stage = 1; stage <= 3; ++stage)
      SetPlain(*plug, StageParamIdx(stage, kStageCeiling_dBFS), -6.0);
  }

  auto left = testutil::Noise(kBlock, 0.9, 1);
  auto right = testutil::Noise(kBlock, 0.9, 2);
  std::vector<double> outL(kBlock), outR(kBlock);
  double* in[] = {left.data(), right.data()};
  double* out[] = {outL.data(), outR.data()};
  for (auto _ : state)
  {
    plug->ProcessBlock(in, out, kBlock);
    benchmark::DoNotOptimize(outL.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(config == kDefault ? "default" : config == kClipAdvTube ? "Clip Adv + tube" : "multiband");
}

} // namespace

BENCHMARK(BM_ProcessBlock)
  ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {kDefault, kClipAdvTube, kMultiband}})
  ->ArgNames({"osMode", "config"})
  ->Unit(benchmark::kMicrosecond);
