// Cost per processing-rate sample of the crossover split and of the level followers.
//   build/release/bench/dsp/filters/dsp_filters_bench --benchmark_counters_tabular=true
// The "ns/sample" counter is the time per sample in nanoseconds.

#include "dsp/Crossover3Band.h"
#include "dsp/PeakDisplayCollector.h"
#include "dsp/PeakEnvelope.h"

#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBlock = 4096;

void SetNsPerSample(benchmark::State& state)
{
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["ns/sample"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kBlock),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One channel through Split at the default crossovers (200 Hz, 3 kHz), 48 kHz x 4 oversampling;
// argument: the slope index (0 = 24 dB per octave, 1 = 48 dB per octave).
void BM_Crossover3BandSplit(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> input = testutil::Noise(kBlock, 0.5);
  Crossover3Band xo;
  xo.SetFrequencies(200.0, 3000.0, n, 48000.0 * 4);
  double sink = 0.0;
  for (auto _ : state)
  {
    for (double x : input)
    {
      const Crossover3Band::Bands& b = xo.Split(x, n);
      sink += b.low + b.mid + b.high;
    }
    benchmark::DoNotOptimize(sink);
  }
  SetNsPerSample(state);
}
BENCHMARK(BM_Crossover3BandSplit)->Arg(0)->Arg(1);

// Both channels through SplitBlock (the vector lanes), at the same settings; per sample of the
// pair. BM_Crossover3BandSplit costs twice as much for the same pair.
void BM_Crossover3BandSplitBlock(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> left = testutil::Noise(kBlock, 0.5, 1);
  const std::vector<double> right = testutil::Noise(kBlock, 0.5, 2);
  Crossover3Band xo[2];
  for (Crossover3Band& x : xo)
    x.SetFrequencies(200.0, 3000.0, n, 48000.0 * 4);
  std::vector<double> bands(6 * kBlock);
  double* const pBands[6] = {&bands[0], &bands[kBlock], &bands[2 * kBlock], &bands[3 * kBlock], &bands[4 * kBlock],
                             &bands[5 * kBlock]};
  for (auto _ : state)
  {
    for (int at = 0; at < kBlock; at += 256)
    {
      double* const chunk[6] = {pBands[0] + at, pBands[1] + at, pBands[2] + at, pBands[3] + at, pBands[4] + at,
                                pBands[5] + at};
      Crossover3Band::SplitBlock(xo[0], xo[1], left.data() + at, right.data() + at, 256, n, chunk);
    }
    benchmark::DoNotOptimize(bands.data());
  }
  SetNsPerSample(state);
}
BENCHMARK(BM_Crossover3BandSplitBlock)->Arg(0)->Arg(1);

// The five followers the block processing feeds per processing-rate sample (stage input, input
// fast and hold, left and right), and the peak-display collector.
void BM_InputFollowersAndCollector(benchmark::State& state)
{
  const double rate = 48000.0 * 4;
  const std::vector<double> input = testutil::Noise(kBlock, 0.5);
  PeakEnvelope followers[5];
  for (int i = 0; i < 5; ++i)
    followers[i].Init(rate, i >= 3);
  PeakDisplayCollector collector;
  collector.SetSpeed(rate, 2);
  int completed = 0;
  for (auto _ : state)
  {
    for (double x : input)
    {
      for (PeakEnvelope& f : followers)
        f.Process(x);
      completed += collector.Collect(x, -x) ? 1 : 0;
    }
    benchmark::DoNotOptimize(completed);
    benchmark::DoNotOptimize(followers[0].Envelope());
  }
  SetNsPerSample(state);
}
BENCHMARK(BM_InputFollowersAndCollector);

} // namespace
