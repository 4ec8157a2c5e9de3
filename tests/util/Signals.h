#pragma once
// Signal generators and level measurements shared by the tests and the benchmarks.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace testutil {

constexpr double kPi = 3.14159265358979323846;

inline double ToDb(double linear) { return 20.0 * std::log10(linear); }
inline double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// A sine of the given amplitude, frequency and phase (radians), n samples long.
inline std::vector<double> Sine(int n, double freqHz, double sampleRate, double amplitude = 1.0,
                                double phase = 0.0)
{
  std::vector<double> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(i)] = amplitude * std::sin(2.0 * kPi * freqHz * i / sampleRate + phase);
  return out;
}

// Deterministic white noise in [-amplitude, amplitude) from a 64-bit LCG.
inline std::vector<double> Noise(int n, double amplitude = 1.0, uint64_t seed = 1)
{
  std::vector<double> out(static_cast<size_t>(n));
  uint64_t state = seed;
  for (auto& x : out)
  {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    x = amplitude * (static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0);
  }
  return out;
}

inline double Rms(const std::vector<double>& x, size_t from = 0)
{
  double sum = 0.0;
  for (size_t i = from; i < x.size(); ++i)
    sum += x[i] * x[i];
  return x.size() > from ? std::sqrt(sum / static_cast<double>(x.size() - from)) : 0.0;
}

inline double Peak(const std::vector<double>& x, size_t from = 0)
{
  double peak = 0.0;
  for (size_t i = from; i < x.size(); ++i)
    peak = std::fmax(peak, std::fabs(x[i]));
  return peak;
}

// Where the largest magnitude first stands (an impulse's place after a delay).
inline size_t PeakIndex(const std::vector<double>& x)
{
  size_t best = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (std::fabs(x[i]) > std::fabs(x[best]))
      best = i;
  return best;
}

// Amplitude of the component at freqHz, by correlation with a complex exponential over
// x[from, from + count). Exact for a sine whose whole number of periods fits the range.
inline double ToneAmplitude(const std::vector<double>& x, double freqHz, double sampleRate,
                            size_t from, size_t count)
{
  std::complex<double> acc(0.0, 0.0);
  for (size_t i = 0; i < count; ++i)
  {
    const double w = 2.0 * kPi * freqHz * static_cast<double>(from + i) / sampleRate;
    acc += x[from + i] * std::complex<double>(std::cos(w), -std::sin(w));
  }
  return 2.0 * std::abs(acc) / static_cast<double>(count);
}

} // namespace testutil
