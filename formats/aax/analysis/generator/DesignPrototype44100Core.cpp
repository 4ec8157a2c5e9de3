// Designs the 144 kHz core of the analysis engine's 44100 Hz prototype filter and prints it as the
// table of formats/aax/analysis/AnalysisPrototype44100.cpp:
//   cmake --build build/release --target sheercut_aax_prototype_generator
//   build/release/formats/aax/sheercut_aax_prototype_generator > table.txt
//
// The core is a zero-phase cosine series H(f) = a[0] + sum a[q] cos(2 pi f q / 144000), q < 285,
// fitted by weighted least squares to 1 up to the pass edge and 0 from the stop edge to 72 kHz, with the
// response of the smoothing kernel that follows it included. Lawson iterations reweight the stop band
// towards an equal-ripple floor.

#include "formats/aax/analysis/AnalysisPrototype44100.h"
#include "formats/aax/analysis/AnalysisPrototypeFilters.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUpsampledRateHz = 44100.0 * 160.0;
constexpr double kCoreRateHz = kUpsampledRateHz / kPrototype44100CoreStep;
constexpr int kGridPoints = 12000; // 6 Hz apart up to 72 kHz

// Solves the symmetric system a x = b in place by Gauss-Jordan elimination with partial pivoting.
std::vector<double> Solve(std::vector<double> a, std::vector<double> b)
{
  const size_t n = b.size();
  for (size_t col = 0; col < n; ++col)
  {
    size_t pivot = col;
    for (size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col]))
        pivot = r;
    for (size_t q = 0; q < n; ++q)
      std::swap(a[col * n + q], a[pivot * n + q]);
    std::swap(b[col], b[pivot]);
    for (size_t r = 0; r < n; ++r)
    {
      if (r == col)
        continue;
      const double factor = a[r * n + col] / a[col * n + col];
      if (factor == 0.0)
        continue;
      for (size_t q = col; q < n; ++q)
        a[r * n + q] -= factor * a[col * n + q];
      b[r] -= factor * b[col];
    }
  }
  for (size_t q = 0; q < n; ++q)
    b[q] /= a[q * n + q];
  return b;
}

} // namespace

int main()
{
  std::vector<double> kernel(kPrototype44100KernelTaps);
  AnalysisPrototype_DesignWindowedSinc(kernel.data(), kPrototype44100KernelTaps, kUpsampledRateHz,
                                       kPrototype44100KernelCutoffHz, 0.0, kPrototype44100KernelBeta);
  double kernelSum = 0.0;
  for (double k : kernel)
    kernelSum += k;
  const double kernelMiddle = 0.5 * (kPrototype44100KernelTaps - 1);
  auto kernelResponse = [&](double f) {
    double sum = 0.0;
    for (int n = 0; n < kPrototype44100KernelTaps; ++n)
      sum += kernel[static_cast<size_t>(n)] * std::cos(2.0 * kPi * f * (n - kernelMiddle) / kUpsampledRateHz);
    return sum / kernelSum;
  };

  // Frequency grid: pass band and stop band, no points in the transition.
  std::vector<double> desired, weight;
  std::vector<std::vector<double>> basis; // kernel response x cos(2 pi f q / core rate)
  const size_t n = kPrototype44100CoreCosines;
  for (int i = 0; i <= kGridPoints; ++i)
  {
    const double f = 0.5 * kCoreRateHz * i / kGridPoints;
    const bool pass = f <= kPrototype44100CorePassEdgeHz;
    if (!pass && f < kPrototype44100CoreStopEdgeHz)
      continue;
    desired.push_back(pass ? 1.0 : 0.0);
    weight.push_back(pass ? 1.0 : kPrototype44100CoreStopWeight);
    const double k = kernelResponse(f);
    std::vector<double> row(n);
    for (size_t q = 0; q < n; ++q)
      row[q] = k * std::cos(2.0 * kPi * f * static_cast<double>(q) / kCoreRateHz);
    basis.push_back(std::move(row));
  }

  std::vector<double> lawson(desired.size(), 1.0);
  std::vector<double> a;
  for (int iteration = 0; iteration <= kPrototype44100CoreLawsonIterations; ++iteration)
  {
    std::vector<double> normal(n * n, 0.0), rhs(n, 0.0);
    for (size_t i = 0; i < desired.size(); ++i)
    {
      const double w = weight[i] * lawson[i];
      const std::vector<double>& row = basis[i];
      for (size_t r = 0; r < n; ++r)
      {
        const double wr = w * row[r];
        rhs[r] += wr * desired[i];
        for (size_t q = r; q < n; ++q)
          normal[r * n + q] += wr * row[q];
      }
    }
    for (size_t r = 0; r < n; ++r)
      for (size_t q = 0; q < r; ++q)
        normal[r * n + q] = normal[q * n + r];
    a = Solve(std::move(normal), std::move(rhs));

    // Lawson step: stop-band weights grow with their error, scaled to a largest weight of 1.
    double largest = 0.0;
    for (size_t i = 0; i < desired.size(); ++i)
    {
      if (desired[i] != 0.0)
        continue;
      double response = 0.0;
      for (size_t q = 0; q < n; ++q)
        response += a[q] * basis[i][q];
      lawson[i] *= std::fabs(response) + 1e-30;
      largest = std::fmax(largest, lawson[i]);
    }
    for (size_t i = 0; i < desired.size(); ++i)
      if (desired[i] == 0.0)
        lawson[i] /= largest;
  }

  for (size_t q = 0; q < n; q += 3)
  {
    std::printf(" ");
    for (size_t k = q; k < q + 3 && k < n; ++k)
      std::printf(" %.17g,", a[k]);
    std::printf("\n");
  }
  return 0;
}
