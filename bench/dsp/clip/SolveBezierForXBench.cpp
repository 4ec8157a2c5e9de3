// The "Clip Pro" solver beside the plain branching bisection it reproduces.

#include "dsp/SolveBezierForX.h"

#include "dsp/clip/BezierReference.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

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

} // namespace

BENCHMARK(BM_SolveBezierForX);
BENCHMARK(BM_ReferenceBisection);
