/*
 * Computes cookbook coefficients for a high- or low-pass section from corner, Q and rate, dividing
 * every coefficient by a0 so Process needs no division, and resets a section to its constructed
 * values.
 */
#include "dsp/Biquad.h"

#include "dsp/DesignFrequency.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Biquad::Design(EType type, double freqHz, double /*gainDb*/, double q, double sampleRate)
{
  // Example: a 1 kHz corner at 48 kHz gives w0 = 2π·1000/48000 ≈ 0.1309 rad.
  const double w0 = 2.0 * kPi * DesignFrequencyBelowNyquist(freqHz, sampleRate) / sampleRate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double c = std::cos(w0);

  Coefficients k;
  switch (type)
  {
    case kHighPass:
      k.b0 = (1.0 + c) / 2.0;
      k.b1 = -(1.0 + c);
      k.b2 = (1.0 + c) / 2.0;
      break;
    case kLowPass:
      k.b0 = (1.0 - c) / 2.0;
      k.b1 = 1.0 - c;
      k.b2 = (1.0 - c) / 2.0;
      break;
  }
  const double a0 = 1.0 + alpha;
  k.a1 = -2.0 * c;
  k.a2 = 1.0 - alpha;

  if (a0 != 0.0)
  {
    k.b0 /= a0;
    k.b1 /= a0;
    k.b2 /= a0;
    k.a1 /= a0;
    k.a2 /= a0;
  }

  mType = type;
  mCoeffs = k;
}

void Biquad::Clear()
{
  // kHighPass matches the member's default, so a cleared section equals a newly constructed one.
  mType = kHighPass;
  mCoeffs = Coefficients();
  mState = State();
}
