#pragma once
// The corner or centre frequency a filter design takes at a rate. The bilinear designs hold only
// below the Nyquist frequency: at it the poles reach the unit circle, above it they leave it and
// the filter blows up. A frequency above the limit (a crossover set to 20 kHz while the engine
// runs at 32 kHz, say) is designed at the limit instead, 98 % of the Nyquist frequency, where the
// sections are stable and a Linkwitz-Riley pair still sums flat; the band above the limit then
// holds only the last 2 % below the Nyquist frequency.

#include <algorithm>

// The highest design frequency at a rate, as a fraction of the rate.
constexpr double kHighestDesignFraction = 0.49;

inline double DesignFrequencyBelowNyquist(double freqHz, double sampleRate)
{
  return std::min(freqHz, kHighestDesignFraction * sampleRate);
}
