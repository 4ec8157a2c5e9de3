// LoudnessMeter::Process beside libebur128 on the same stereo signal.

#include "dsp/LoudnessMeter.h"

#include "util/Signals.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <chrono>
#include <vector>

namespace {

// Compares the cost of LoudnessMeter::Process with libebur128 on one shared stereo signal, built
// once by Signal as two noise channels plus an interleaved copy. The first two benchmarks time
// each meter alone; the third runs both on the same block in each iteration and times each one
// itself with steady_clock. No meter is reset between iterations, and the integrated loudness is
// read after every block.
constexpr double kRate = 48000.0;
constexpr int kFrames = 4800; // 100 ms blocks

struct StereoSignal
{
  std::vector<double> left = testutil::Noise(kFrames, 0.5, 1);
  std::vector<double> right = testutil::Noise(kFrames, 0.3, 2);
  std::vector<double> interleaved;
  StereoSignal()
  {
    // The interleaved copy holds L, R pairs, 9600 values in all, the frame layout
    // ebur128_add_frames_double takes for 2 channels.
    for (int i = 0; i < kFrames; ++i)
    {
      interleaved.push_back(left[static_cast<size_t>(i)]);
      interleaved.push_back(right[static_cast<size_t>(i)]);
    }
  }
};

const StereoSignal& Signal()
{
  static const StereoSignal s;
  return s;
}

// Passing the frames per iteration as an iteration-invariant rate and then inverting it turns the
// counter into seconds per frame.
benchmark::Counter NsPerSample(double frames)
{
  return benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoudnessMeterProcess(benchmark::State& state)
{
  LoudnessMeter meter;
  meter.Init(kRate);
  const StereoSignal& s = Signal();
  for (auto _ : state)
  {
    for (int i = 0; i < kFrames; ++i)
      meter.Process(s.left[static_cast<size_t>(i)], s.right[static_cast<size_t>(i)], LoudnessMeter::kLayoutStereo, true);
    benchmark::DoNotOptimize(meter.IntegratedLufs());
  }
  state.counters["ns/frame"] = NsPerSample(kFrames);
}

void BM_Libebur128AddFrames(benchmark::State& state)
{
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_M | EBUR128_MODE_I);
  const StereoSignal& s = Signal();
  double integrated = 0.0;
  for (auto _ : state)
  {
    ebur128_add_frames_double(st, s.interleaved.data(), kFrames);
    ebur128_loudness_global(st, &integrated);
    benchmark::DoNotOptimize(integrated);
  }
  ebur128_destroy(&st);
  state.counters["ns/frame"] = NsPerSample(kFrames);
}

// Both on the same 100 ms blocks in turn; ratio = libebur128 time / our time.
void BM_LoudnessMeterVsLibebur128(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  LoudnessMeter meter;
  meter.Init(kRate);
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_M | EBUR128_MODE_I);
  const StereoSignal& s = Signal();
  double ours = 0.0, theirs = 0.0, integrated = 0.0;
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i)
      meter.Process(s.left[static_cast<size_t>(i)], s.right[static_cast<size_t>(i)], LoudnessMeter::kLayoutStereo, true);
    benchmark::DoNotOptimize(meter.IntegratedLufs());
    const auto t1 = Clock::now();
    ebur128_add_frames_double(st, s.interleaved.data(), kFrames);
    ebur128_loudness_global(st, &integrated);
    benchmark::DoNotOptimize(integrated);
    const auto t2 = Clock::now();
    // The framework's own timing covers both meters together, so only these two sums split the
    // cost between them.
    ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
    theirs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  ebur128_destroy(&st);
  // These counters are plain averages, not rates: for example 2e6 ns over 100 iterations of 4800
  // frames gives about 4.17 ns per frame, and a ratio above 1 means libebur128 took longer.
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["ours ns/frame"] = ours / frames;
  state.counters["libebur128 ns/frame"] = theirs / frames;
  state.counters["libebur128/ours"] = theirs / ours;
}

} // namespace

BENCHMARK(BM_LoudnessMeterProcess);
BENCHMARK(BM_Libebur128AddFrames);
BENCHMARK(BM_LoudnessMeterVsLibebur128);
