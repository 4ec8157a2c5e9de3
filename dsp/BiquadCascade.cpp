#include "dsp/BiquadCascade.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Quality factor of a second-order Butterworth section (maximally flat, -3 dB at the corner).
const double kButterworthQ = std::sqrt(2.0) / 2.0;
} // namespace

void BiquadCascade::Reset()
{
  for (Biquad& section : mSections)
    section.Clear();
}

void BiquadCascade::ClearState()
{
  for (Biquad& section : mSections)
    section.ClearState();
}

void BiquadCascade::Setup(Biquad::EType type, double freqHz, int n, double sampleRate)
{
  n = std::clamp(n, 0, kMaxOrderIndex);
  for (int k = 0; k < kNumSections / 2; ++k)
  {
    // Pole pair k of a Butterworth filter of order 2(n + 1); the pair of sections squares it.
    const double q = k <= n ? 1.0 / (2.0 * std::cos((2 * k + 1) * kPi / (4.0 * (n + 1))))
                            : kButterworthQ;
    mSections[static_cast<std::size_t>(2 * k)].Design(type, freqHz, 0.0, q, sampleRate);
    mSections[static_cast<std::size_t>(2 * k + 1)].Design(type, freqHz, 0.0, q, sampleRate);
  }
}
