// StageMeter per value at the processing rates of 8x and 256x oversampling of 48 kHz: clip flags
// and distortion amounts, each 400 ms window 154 k or 4.9 M values long.

#include "dsp/StageMeter.h"

#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kBlock = 4096;

// About a third of the samples clip, in runs, as with a hot signal against a ceiling.
const std::vector<bool>& Flags()
{
  static const std::vector<bool> f = [] {
    const std::vector<double> x = testutil::Noise(kBlock, 1.0, 3);
    const std::vector<double> s = testutil::Sine(kBlock, 441.0, 48000.0, 0.8);
    std::vector<bool> v(kBlock);
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = std::fabs(0.3 * x[i] + s[i]) > 0.7;
    return v;
  }();
  return f;
}

const std::vector<double>& Amounts()
{
  static const std::vector<double> a = [] {
    std::vector<double> v = testutil::Noise(kBlock, 0.2, 4);
    for (double& e : v)
      e = std::fabs(e);
    return v;
  }();
  return a;
}

benchmark::Counter NsPerValue()
{
  return benchmark::Counter(kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StageMeterAddFlag(benchmark::State& state)
{
  StageMeter meter;
  meter.Init(48000.0 * static_cast<double>(state.range(0)), WindowAverage::kFlags);
  meter.SetRun(true);
  const std::vector<bool>& flags = Flags();
  for (auto _ : state)
  {
    for (int i = 0; i < kBlock; ++i)
      meter.AddFlag(flags[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(meter.Mean());
  }
  state.counters["ns/value"] = NsPerValue();
}

void BM_StageMeterAddAmount(benchmark::State& state)
{
  StageMeter meter;
  meter.Init(48000.0 * static_cast<double>(state.range(0)), WindowAverage::kAmounts);
  meter.SetRun(true);
  const std::vector<double>& amounts = Amounts();
  for (auto _ : state)
  {
    for (double v : amounts)
      meter.Add(v);
    benchmark::DoNotOptimize(meter.Mean());
  }
  state.counters["ns/value"] = NsPerValue();
}

// The block forms as the clip stages feed them: chunks of 256 values (amounts grouped by the
// factor), started off the words' and groups' boundaries, as after the resamplers' start.
void BM_StageMeterAddFlags(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  StageMeter meter;
  meter.Init(48000.0 * factor, WindowAverage::kFlags);
  meter.SetRun(true);
  std::vector<uint8_t> flags(kBlock);
  for (int i = 0; i < kBlock; ++i)
    flags[static_cast<size_t>(i)] = Flags()[static_cast<size_t>(i)] ? 1 : 0;
  meter.AddFlags(flags.data(), 37);
  for (auto _ : state)
  {
    for (int at = 0; at < kBlock; at += 256)
      meter.AddFlags(flags.data() + at, 256);
    benchmark::DoNotOptimize(meter.Mean());
  }
  state.counters["ns/value"] = NsPerValue();
}

void BM_StageMeterAddAmounts(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  StageMeter meter;
  meter.Init(48000.0 * factor, WindowAverage::kAmounts, factor);
  meter.SetRun(true);
  const std::vector<double>& amounts = Amounts();
  meter.AddAmounts(amounts.data(), 37);
  for (auto _ : state)
  {
    for (int at = 0; at < kBlock; at += 256)
      meter.AddAmounts(amounts.data() + at, 256);
    benchmark::DoNotOptimize(meter.Mean());
  }
  state.counters["ns/value"] = NsPerValue();
}

} // namespace

BENCHMARK(BM_StageMeterAddFlag)->ArgName("factor")->Arg(8)->Arg(256);
BENCHMARK(BM_StageMeterAddAmount)->ArgName("factor")->Arg(8)->Arg(256);
BENCHMARK(BM_StageMeterAddFlags)->ArgName("factor")->Arg(8)->Arg(256);
BENCHMARK(BM_StageMeterAddAmounts)->ArgName("factor")->Arg(8)->Arg(256);
