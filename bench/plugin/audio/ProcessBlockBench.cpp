// ProcessBlock of a stereo instance at 48 kHz with 512-frame blocks, at every oversampling factor,
// next to the bare cascade (BareCascade.h) at the same factor, both timed in every iteration.
// Counters: "x_realtime" is seconds of audio processed per second of CPU time, "bare_x_realtime"
// the bare cascade's, and "of_bare" our speed as a fraction of the bare cascade's (1 would mean the
// plug-in costs no more than oversampling a hard clip). Medians of five repetitions:
//   build/release/bench/plugin/audio/plugin_audio_bench --benchmark_counters_tabular=true

#include "BareCascade.h"
#include "plugin/Sheercut.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kCeilingDb = -6.0;

enum EConfig
{
  kDefault,         // single band, "Tanh", ceiling -6 dBFS
  kClipAdvTube,     // single band, "Clip Adv" with the tube warm at 50 % drive
  kMultiband,       // three bands, "Tanh", ceilings -6 dBFS
  kMultibandHeavy,  // three bands, each "Clip Adv" with the tube warm at 50 % drive
};

const char* Label(EConfig config)
{
  switch (config)
  {
    case kDefault: return "default";
    case kClipAdvTube: return "Clip Adv + tube";
    case kMultiband: return "multiband";
    default: return "multiband, Clip Adv + tube";
  }
}

void SetPlain(Sheercut& plug, int idx, double value)
{
  plug.SetParameterValue(idx, plug.GetParam(idx)->ToNormalized(value));
}

void ClipAdvTube(Sheercut& plug, int stage)
{
  SetPlain(plug, StageParamIdx(stage, kStageMode), 4);
  SetPlain(plug, StageParamIdx(stage, kStageSatPower), 1);
  SetPlain(plug, StageParamIdx(stage, kStageSatType), 1);
  SetPlain(plug, StageParamIdx(stage, kStageSatDrive_pct), 50.0);
}

void Configure(Sheercut& plug, EConfig config)
{
  SetPlain(plug, kClip0Ceiling_dBFS, kCeilingDb);
  if (config == kClipAdvTube)
    ClipAdvTube(plug, 0);
  if (config == kMultiband || config == kMultibandHeavy)
  {
    SetPlain(plug, kEnableMultiBand, 1);
    for (int stage = 1; stage <= 3; ++stage)
    {
      SetPlain(plug, StageParamIdx(stage, kStageCeiling_dBFS), kCeilingDb);
      if (config == kMultibandHeavy)
        ClipAdvTube(plug, stage);
    }
  }
}

void BM_ProcessBlock(benchmark::State& state)
{
  const int osMode = static_cast<int>(state.range(0));
  const auto config = static_cast<EConfig>(state.range(1));
  auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  plug->HostReset(kRate, kBlock, 2, 2);
  SetPlain(*plug, kOSMode, osMode);
  Configure(*plug, config);
  BareCascade bare(1 << osMode, kRate, kBlock, std::pow(10.0, kCeilingDb / 20.0));

  auto left = testutil::Noise(kBlock, 0.9, 1);
  auto right = testutil::Noise(kBlock, 0.9, 2);
  std::vector<double> outL(kBlock), outR(kBlock), bareL(kBlock), bareR(kBlock);
  double* in[] = {left.data(), right.data()};
  double* out[] = {outL.data(), outR.data()};
  double* bareOut[] = {bareL.data(), bareR.data()};
  // Past the resamplers' start and the first block's ramps.
  for (int i = 0; i < 4; ++i)
  {
    plug->ProcessBlock(in, out, kBlock);
    bare.Process(in, bareOut, kBlock);
  }

  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0.0;
  double bareSeconds = 0.0;
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    plug->ProcessBlock(in, out, kBlock);
    const auto t1 = Clock::now();
    bare.Process(in, bareOut, kBlock);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(bareL.data());
    const double ours = std::chrono::duration<double>(t1 - t0).count();
    oursSeconds += ours;
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(ours);
  }
  const double audioSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
  state.counters["x_realtime"] = audioSeconds / oursSeconds;
  state.counters["bare_x_realtime"] = audioSeconds / bareSeconds;
  state.counters["of_bare"] = bareSeconds / oursSeconds;
  state.SetLabel(Label(config));
}

} // namespace

BENCHMARK(BM_ProcessBlock)
  ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {kDefault, kClipAdvTube, kMultiband, kMultibandHeavy}})
  ->ArgNames({"osMode", "config"})
  ->UseManualTime()
  ->Repetitions(5)
  ->ReportAggregatesOnly(true)
  ->DisplayAggregatesOnly(true)
  ->Unit(benchmark::kMicrosecond);
