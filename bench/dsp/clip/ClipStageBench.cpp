// ClipStage::Process per sample, for every curve mode with and without the saturator.

#include "dsp/ClipStage.h"

#include "util/Signals.h"

#include <benchmark/benchmark.h>

namespace {

// Times ClipStage::Process on one shared 4096-sample block, first with settings applied once
// before the timed loop and then with a setting changed and re-applied through Update before every
// sample. Input builds the block once on first call, from noise plus a 441 Hz sine, and both
// benchmarks read that same copy. Outputs accumulate into a sink handed to DoNotOptimize so the
// calls cannot be dropped, and an inverted per-block rate reports time per sample.
constexpr int kBlock = 4096;

// A 0 dBFS-ish signal against a -6 dBFS ceiling: about half the samples lie on the curve, the
// rest beyond the ceiling.
const std::vector<double>& Input()
{
  static const std::vector<double> x = [] {
    std::vector<double> v = testutil::Noise(kBlock, 0.4, 9);
    const std::vector<double> s = testutil::Sine(kBlock, 441.0, 48000.0, 0.6);
    for (size_t i = 0; i < v.size(); ++i)
      v[i] += s[i];
    return v;
  }();
  return x;
}

void BM_ClipStageProcess(benchmark::State& state)
{
  // Both arguments come from the registration below: the first is a curve mode, the second is
  // nonzero to switch the saturator on, so ArgsProduct runs 6 modes by 2 saturator states, 12
  // cases.
  const int mode = static_cast<int>(state.range(0));
  const bool saturate = state.range(1) != 0;
  ClipStage stage;
  stage.Init(48000.0 * 8);
  ClipStageSettings s;
  s.mode = mode;
  s.ceilingP = s.ceilingN = -6.0;
  s.toneP = s.toneN = 60.0;
  s.powerP = s.powerN = true;
  s.singleCurve = false;
  const double adv[4] = {30.0, 70.0, 20.0, 60.0};
  for (int i = 0; i < 4; ++i)
    s.advP[i] = s.advN[i] = adv[i];
  s.feedback = 30.0;
  s.smartSilence = false;
  s.drive = 70.0;
  s.satPower = saturate;
  s.satType = kSatTubeWarm;
  // Update runs once, before timing starts, so the timed loop measures Process alone with fixed
  // settings.
  stage.Update(s);

  const std::vector<double>& x = Input();
  double sink = 0.0;
  for (auto _ : state)
  {
    for (double v : x)
      sink += stage.Process(v);
    benchmark::DoNotOptimize(sink);
  }
  state.SetLabel(saturate ? "tube warm" : "no saturation");
  state.counters["ns/sample"] =
    benchmark::Counter(static_cast<double>(kBlock), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Settings that move every sample, as while a ramp runs: each sample recomputes curves and
// saturator constants before processing.
void BM_ClipStageUpdateAndProcess(benchmark::State& state)
{
  const int mode = static_cast<int>(state.range(0));
  ClipStage stage;
  stage.Init(48000.0 * 8);
  ClipStageSettings s;
  s.mode = mode;
  s.toneP = s.toneN = 60.0;
  s.powerP = s.powerN = true;
  s.singleCurve = true;
  for (int i = 0; i < 4; ++i)
    s.advP[i] = s.advN[i] = 40.0;
  s.feedback = 30.0;
  s.drive = 70.0;
  s.satPower = true;
  s.satType = kSatTapeWarm;
  const std::vector<double>& x = Input();
  double sink = 0.0;
  for (auto _ : state)
  {
    for (size_t i = 0; i < x.size(); ++i)
    {
      // The ceiling rises by 1e-4 per sample, from -6.0 at sample 0 to -5.5905 at sample 4095, and
      // starts over each iteration, so each Update within a block receives a different value.
      s.ceilingP = s.ceilingN = -6.0 + 1e-4 * static_cast<double>(i);
      stage.Update(s);
      sink += stage.Process(x[i]);
    }
    benchmark::DoNotOptimize(sink);
  }
  state.counters["ns/sample"] =
    benchmark::Counter(static_cast<double>(kBlock), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ClipStageUpdateAndProcess)->ArgName("mode")->DenseRange(0, 4);
BENCHMARK(BM_ClipStageProcess)
  ->ArgNames({"mode", "sat"})
  ->ArgsProduct({{kClipCurveTanh, kClipCurveSin, kClipCurveExp, kClipCurveClipPro, kClipCurveClipAdv, kClipCurveHard}, {0, 1}});
