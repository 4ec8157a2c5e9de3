// Stereo round trip (up, then down, two channels) at 48 kHz in 512-frame blocks, for every factor:
// the Oversampler next to libsoxr set up for the same ratios, linear phase, the same pass band
// (to 91 % of the base Nyquist frequency) and stop band (from the base Nyquist frequency) at its
// 24-bit quality. Both run in each iteration, each timed on its own; the reported time is the
// Oversampler's, which includes copying the upsampled block into the processing buffer (the clip
// path's place). Counters: ns per base-rate frame for each, soxr's time over ours (above 1: we are
// faster), and each one's round-trip delay in base-rate frames.
//   build/release/bench/dsp/oversampler/oversampler_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "dsp/Oversampler.h"
#include "util/Signals.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct SoxrPair
{
  soxr_t up = nullptr;
  soxr_t down = nullptr;

  explicit SoxrPair(int factor)
  {
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_24_BITQ, SOXR_LINEAR_PHASE);
    quality.passband_end = 0.91;
    quality.stopband_begin = 1.0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_S, SOXR_FLOAT64_S);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    up = soxr_create(kRate, factor * kRate, 2, &error, &io, &quality, &runtime);
    down = soxr_create(factor * kRate, kRate, 2, &error, &io, &quality, &runtime);
  }
  ~SoxrPair()
  {
    soxr_delete(up);
    soxr_delete(down);
  }
};

void BM_StereoRoundTrip(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  Oversampler os;
  os.Prepare(factor, kRate, kBlock);
  os.Select(factor, kRate, kBlock);
  SoxrPair soxr(factor);

  const std::vector<double> in[2] = {testutil::Sine(kBlock, 997.0, kRate, 0.5),
                                     testutil::Noise(kBlock, 0.5, 3)};
  std::vector<double> soxrHigh[2], soxrOut[2];
  for (int c = 0; c < 2; ++c)
  {
    soxrHigh[c].resize(static_cast<size_t>(factor * kBlock + 64));
    soxrOut[c].resize(kBlock + 64);
  }

  using Clock = std::chrono::steady_clock;
  double oursNs = 0.0, soxrNs = 0.0;
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    for (int c = 0; c < 2; ++c)
    {
      std::memcpy(os.GetUpInput(c), in[c].data(), kBlock * sizeof(double));
      const int nUp = os.Upsample(c, kBlock);
      std::memcpy(os.GetProcessingBuffer(c), os.GetUpOutput(c),
                  static_cast<size_t>(nUp) * sizeof(double));
      const int nDown = os.Downsample(c, nUp);
      benchmark::DoNotOptimize(os.GetDownOutput(c)[nDown > 0 ? nDown - 1 : 0]);
    }
    const auto t1 = Clock::now();
    {
      const double* inPtrs[2] = {in[0].data(), in[1].data()};
      double* highPtrs[2] = {soxrHigh[0].data(), soxrHigh[1].data()};
      size_t used = 0, made = 0;
      soxr_process(soxr.up, inPtrs, kBlock, &used, highPtrs, soxrHigh[0].size(), &made);
      const double* highIn[2] = {soxrHigh[0].data(), soxrHigh[1].data()};
      double* outPtrs[2] = {soxrOut[0].data(), soxrOut[1].data()};
      size_t usedDown = 0, madeDown = 0;
      soxr_process(soxr.down, highIn, made, &usedDown, outPtrs, soxrOut[0].size(), &madeDown);
      benchmark::DoNotOptimize(soxrOut[0][0]);
    }
    const auto t2 = Clock::now();
    const double ours = std::chrono::duration<double, std::nano>(t1 - t0).count();
    oursNs += ours;
    soxrNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    state.SetIterationTime(ours * 1e-9);
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["ours_ns_per_frame"] = oursNs / frames;
  state.counters["soxr_ns_per_frame"] = soxrNs / frames;
  state.counters["soxr_over_ours"] = soxrNs / oursNs;
  // Round-trip delays in base-rate frames: ours as measured, soxr's as it reports them.
  state.counters["ours_latency"] = Oversampler::GetLatency(factor);
  state.counters["soxr_latency"] = soxr_delay(soxr.up) / factor + soxr_delay(soxr.down);
}
BENCHMARK(BM_StereoRoundTrip)->RangeMultiplier(2)->Range(2, 256)->UseManualTime();

// Memory an Oversampler holds with one factor prepared at 48 kHz and 512 frames (both channels).
void BM_OversamplerMemory(benchmark::State& state)
{
  const int factor = static_cast<int>(state.range(0));
  Oversampler os;
  os.Prepare(factor, kRate, kBlock);
  for (auto _ : state)
    benchmark::DoNotOptimize(os.GetMemoryBytes());
  state.counters["MiB"] = static_cast<double>(os.GetMemoryBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OversamplerMemory)->RangeMultiplier(2)->Range(2, 256)->Iterations(1);

} // namespace
