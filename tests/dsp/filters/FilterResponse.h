#pragma once
// Frequency responses for the filter tests, from two independent sides:
//  - what a designed Biquad section does: its coefficients evaluated on the unit circle (in long
//    double, so the evaluation adds no error of its own at high oversampling rates);
//  - what it should do: analogue Butterworth and Linkwitz-Riley prototypes built from their pole
//    positions, mapped to the digital domain by the bilinear transform pre-warped to the corner.

#include "dsp/Biquad.h"
#include "dsp/BiquadCascade.h"

#include <cmath>
#include <complex>

namespace filtertest {

using Complex = std::complex<long double>;

constexpr long double kPiL = 3.141592653589793238462643383279502884L;

// H(e^jw) of one section at freqHz.
inline Complex SectionResponse(const Biquad& section, double freqHz, double sampleRate)
{
  const Biquad::Coefficients& k = section.GetCoefficients();
  const long double w = 2.0L * kPiL * freqHz / sampleRate;
  const Complex z1 = std::polar(1.0L, -w);
  const Complex z2 = std::polar(1.0L, -2.0L * w);
  const Complex num = (long double)k.b0 + (long double)k.b1 * z1 + (long double)k.b2 * z2;
  const Complex den = 1.0L + (long double)k.a1 * z1 + (long double)k.a2 * z2;
  return num / den;
}

// H(e^jw) of section pairs 0..n of a cascade.
inline Complex CascadeResponse(const BiquadCascade& cascade, int n, double freqHz, double sampleRate)
{
  Complex h = 1.0L;
  for (int i = 0; i < 2 * (n + 1); ++i)
    h *= SectionResponse(cascade.GetSection(i), freqHz, sampleRate);
  return h;
}

// The bilinear transform with pre-warping maps the digital frequency f to the analogue frequency
// (normalised to the corner) tan(pi f / fs) / tan(pi fc / fs).
inline long double WarpedOmega(double freqHz, double cornerHz, double sampleRate)
{
  return std::tan(kPiL * freqHz / sampleRate) / std::tan(kPiL * cornerHz / sampleRate);
}

// Analogue second-order low- or high-pass with quality factor q at s = j omega (corner 1).
inline Complex SecondOrderPrototype(Biquad::EType type, long double omega, long double q)
{
  const Complex s(0.0L, omega);
  const Complex den = s * s + s / q + 1.0L;
  return (type == Biquad::kLowPass ? Complex(1.0L) : s * s) / den;
}

// Butterworth low-pass of the given order at s = j omega, from its poles on the left half of the
// unit circle: p_m = exp(j pi (2m + order + 1) / (2 order)).
inline Complex ButterworthLowPass(int order, long double omega)
{
  const Complex s(0.0L, omega);
  Complex den = 1.0L;
  for (int m = 0; m < order; ++m)
    den *= s - std::polar(1.0L, kPiL * (2 * m + order + 1) / (2.0L * order));
  return 1.0L / den;
}

// Linkwitz-Riley filter of order 2 * butterworthOrder (the Butterworth response squared); the
// high-pass is the low-pass mirrored by s -> 1/s, i.e. times s^(2 * butterworthOrder).
inline Complex LinkwitzRiley(Biquad::EType type, int butterworthOrder, long double omega)
{
  const Complex lp = ButterworthLowPass(butterworthOrder, omega);
  Complex h = lp * lp;
  if (type == Biquad::kHighPass)
    h *= std::pow(Complex(0.0L, omega), 2 * butterworthOrder);
  return h;
}

// The digital Linkwitz-Riley response of order 4(n + 1) at freqHz for a corner at cornerHz.
inline Complex DigitalLinkwitzRiley(Biquad::EType type, int n, double freqHz, double cornerHz,
                                    double sampleRate)
{
  return LinkwitzRiley(type, 2 * (n + 1), WarpedOmega(freqHz, cornerHz, sampleRate));
}

inline double Db(long double magnitude) { return 20.0 * std::log10((double)magnitude); }

} // namespace filtertest
