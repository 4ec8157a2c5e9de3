// The "Clip Pro" solver and the curve kernels' solver beside the plain branching bisection they
// reproduce.

#include "dsp/SolveBezierForX.h"
#include "dsp/VectorKernels.h"

#include "dsp/clip/BezierReference.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Times three ways of solving the same Bezier curve for 4096 non-negative inputs, the absolute
// values of one noise block built once by Inputs: SolveBezierForX per sample, the reference
// bisection per sample, and the bezierBisect kernel from the dispatch table over the whole block.
// All three use control points (0,0), (1-t,1), (1-t/2,1), (1,1) and tolerance 1e-8. The kernel
// benchmark also runs the reference inside the same iteration, so both timings share conditions.
constexpr int kCount = 4096;

const std::vector<double>& Inputs()
{
  static const std::vector<double> x = [] {
    std::vector<double> v = testutil::Noise(kCount, 1.0, 5);
    for (double& e : v)
      e = std::fabs(e);
    return v;
  }();
  return x;
}

void BM_SolveBezierForX(benchmark::State& state)
{
  const double t = 0.6;
  double sink = 0.0;
  for (auto _ : state)
  {
    for (double x : Inputs())
      sink += SolveBezierForX(x, {0, 0}, {1 - t, 1}, {1 - t / 2, 1}, {1, 1}, 1e-8);
    benchmark::DoNotOptimize(sink);
  }
  state.counters["ns/solve"] =
    benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReferenceBisection(benchmark::State& state)
{
  const double t = 0.6;
  double sink = 0.0;
  for (auto _ : state)
  {
    for (double x : Inputs())
      sink += cliptest::ReferenceBisection(x, {0, 0}, {1 - t, 1}, {1 - t / 2, 1}, {1, 1}, 1e-8).y;
    benchmark::DoNotOptimize(sink);
  }
  state.counters["ns/solve"] =
    benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The curve kernels' solver for a block of samples of the "Clip Pro" curve at a tone (%), beside
// the plain bisection of the same samples in the same run ("of_plain": its speed as a fraction of
// the plain loop's).
void BM_BezierKernel(benchmark::State& state)
{
  const double t = static_cast<double>(state.range(0)) / 100.0;
  const std::vector<double>& x = Inputs();
  const int n = static_cast<int>(x.size());
  // The kernel takes per-sample arrays, so the constant control x values and the tolerance are
  // filled out to the block length; at tone 100 that gives x1 = 0 and x2 = 0.5.
  const std::vector<double> x1(x.size(), 1 - t), x2(x.size(), 1 - t / 2), tolerance(x.size(), 1e-8);
  std::vector<double> s(x.size());
  const vectorkernels::Table& kernels = vectorkernels::Get();
  using Clock = std::chrono::steady_clock;
  double kernelSeconds = 0.0;
  double plainSeconds = 0.0;
  double sink = 0.0;
  for (auto _ : state)
  {
    const auto t0 = Clock::now();
    kernels.bezierBisect(x.data(), x1.data(), x2.data(), tolerance.data(), s.data(), n);
    benchmark::DoNotOptimize(s.data());
    const auto t1 = Clock::now();
    for (double e : x)
      sink += cliptest::ReferenceBisection(e, {0, 0}, {1 - t, 1}, {1 - t / 2, 1}, {1, 1}, 1e-8).s;
    benchmark::DoNotOptimize(sink);
    const auto t2 = Clock::now();
    kernelSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    // With UseManualTime only the kernel's span becomes the reported time; the reference loop
    // appears in the counters alone.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double solves = static_cast<double>(state.iterations()) * n;
  state.counters["ns/solve"] = kernelSeconds / solves * 1e9;
  state.counters["plain_ns/solve"] = plainSeconds / solves * 1e9;
  // A value above 1 means the kernel took less time than the reference loop.
  state.counters["of_plain"] = plainSeconds / kernelSeconds;
  state.SetLabel(kernels.isa);
}

} // namespace

BENCHMARK(BM_SolveBezierForX);
BENCHMARK(BM_ReferenceBisection);
BENCHMARK(BM_BezierKernel)->Arg(0)->Arg(60)->Arg(100)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);
