// What an instance costs before it plays: creating one and its first activation at 48 kHz with
// 512-frame blocks for each "OS mode" (the mode restored before activation, as a host restores a
// project), next to setting up the bare cascade of the same factor in the same iteration; and the
// memory an instance holds once activated, by part.
//   build/release/bench/plugin/audio/plugin_audio_bench --benchmark_filter=Instance --benchmark_counters_tabular=true

#include "BareCascade.h"
#include "plugin/Sheercut.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void SetPlain(Sheercut& plug, int idx, double value)
{
  plug.SetParameterValue(idx, plug.GetParam(idx)->ToNormalized(value));
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::unique_ptr<Sheercut> CreateAndActivate(int osMode)
{
  auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  SetPlain(*plug, kOSMode, osMode);
  plug->HostReset(kRate, kBlock, 2, 2);
  return plug;
}

void BM_InstanceCreateAndActivate(benchmark::State& state)
{
  const int osMode = static_cast<int>(state.range(0));
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0.0;
  double bareSeconds = 0.0;
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    auto plug = CreateAndActivate(osMode);
    const auto t1 = Clock::now();
    auto bare = std::make_unique<BareCascade>(1 << osMode, kRate, kBlock, 0.5);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(plug.get());
    benchmark::DoNotOptimize(bare.get());
    const double ours = std::chrono::duration<double>(t1 - t0).count();
    oursSeconds += ours;
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(ours);
    state.PauseTiming(); // destruction is not part of it
    plug.reset();
    bare.reset();
    // Freed memory goes back to the system, so that each instance maps and touches its own, as the
    // first one in a process does.
    ReturnFreedMemory();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = 1e3 * oursSeconds / n;
  state.counters["bare_ms"] = 1e3 * bareSeconds / n;
}
BENCHMARK(BM_InstanceCreateAndActivate)
  ->DenseRange(0, 8)
  ->ArgName("osMode")
  ->UseManualTime()
  ->Repetitions(5)
  ->ReportAggregatesOnly(true)
  ->DisplayAggregatesOnly(true)
  ->Unit(benchmark::kMillisecond);

// Bytes of memory in use: the C library's arena blocks and mapped chunks, and the resampler
// buffers the process maps itself.
double HeapInUse()
{
  double bytes = static_cast<double>(r8b::CDSPBuffer::GetMappedBytes());
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  bytes += static_cast<double>(info.uordblks + info.hblkhd);
#endif
  return bytes;
}

// MB of heap one activated instance holds, and of its largest parts.
void BM_InstanceMemory(benchmark::State& state)
{
  const int osMode = static_cast<int>(state.range(0));
  const double before = HeapInUse();
  auto plug = CreateAndActivate(osMode);
  const double after = HeapInUse();
  for (auto _ : state)
    benchmark::DoNotOptimize(plug.get());

  size_t stageMeters = 0;
  for (const auto& channel : plug->mStages)
    for (const auto& stage : channel)
      stageMeters += stage.GetMemoryBytes();
  state.counters["total_MB"] = (after - before) / 1e6;
  state.counters["object_MB"] = static_cast<double>(sizeof(Sheercut)) / 1e6;
  state.counters["oversampler_MB"] = static_cast<double>(plug->mOversampler.GetMemoryBytes()) / 1e6;
  state.counters["stage_meters_MB"] = static_cast<double>(stageMeters) / 1e6;
  state.counters["loudness_MB"] =
    static_cast<double>(plug->mInputLoudness.GetMemoryBytes() + plug->mOutputLoudness.GetMemoryBytes()) / 1e6;
}
BENCHMARK(BM_InstanceMemory)->DenseRange(0, 8)->ArgName("osMode")->Iterations(1);

} // namespace
