/*
 * Sets the follower's coefficients and clears its measurement for a rate, and converts magnitudes
 * to decibels.
 */
#include "dsp/PeakEnvelope.h"

#include <cmath>

double PeakEnvelope::ReleaseCoefficient(double sampleRate)
{
  // At 48000 Hz the exponent is -1/24000, so 24000 samples multiply by 0.1: a 20 dB fall.
  return std::pow(10.0, -1.0 / (kReleaseSeconds * sampleRate));
}

void PeakEnvelope::Init(double sampleRate, bool holdPeaks)
{
  SetCoefficients(0.0, ReleaseCoefficient(sampleRate),
                  holdPeaks ? static_cast<int>(kHoldSeconds * sampleRate) : 0);
  ResetMeasurement();
}

void PeakEnvelope::SetCoefficients(double attack, double release, int holdSamples)
{
  mAttack = attack;
  mRelease = release;
  mHold = holdSamples;
}

void PeakEnvelope::ResetMeasurement()
{
  mEnvelope = 0.0;
  mHeldMax = 0.0;
  mState = kIdle;
}

double PeakEnvelope::ToDb(double magnitude)
{
  return magnitude == 0.0 ? kSilenceDb : 20.0 * std::log10(magnitude);
}
