#include "dsp/PeakEnvelope.h"

#include <cmath>

double PeakEnvelope::ReleaseCoefficient(double sampleRate)
{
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

double PeakEnvelope::ProcessBlock(const double* x, int n)
{
  if (mState == kAttackHold && n <= mHold - mHoldCounter && mEnvelope >= kFloor)
  {
    // Holding: without a rise each sample only counts and raises the held maximum.
    double largest = 0.0;
    bool nan = false;
    for (int i = 0; i < n; ++i)
    {
      const double v = std::fabs(x[i]);
      largest = v > largest ? v : largest;
      nan = nan || v != v;
    }
    if (!nan && !(largest > mEnvelope))
    {
      mHoldCounter += n;
      mHeldMax = std::max(mHeldMax, largest);
      return mEnvelope;
    }
  }
  PeakEnvelope f = *this; // in registers: the member could alias x
  for (int i = 0; i < n; ++i)
    f.Process(x[i]);
  *this = f;
  return mEnvelope;
}
