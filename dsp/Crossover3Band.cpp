#include "dsp/Crossover3Band.h"

void Crossover3Band::Reset()
{
  for (BiquadCascade& cascade : mCascades)
    cascade.ClearState();
  mBands = Bands();
  mSlopeIndex = 0;
}

void Crossover3Band::SetFrequencies(double f1Hz, double f2Hz, int n, double sampleRate)
{
  mCascades[kHighPassF1].Setup(Biquad::kHighPass, f1Hz, n, sampleRate);
  mCascades[kLowPassF1].Setup(Biquad::kLowPass, f1Hz, n, sampleRate);
  mCascades[kHighPassF2].Setup(Biquad::kHighPass, f2Hz, n, sampleRate);
  mCascades[kLowPassF2].Setup(Biquad::kLowPass, f2Hz, n, sampleRate);
  mCascades[kAllPassHighPassF2].Setup(Biquad::kHighPass, f2Hz, n, sampleRate);
  mCascades[kAllPassLowPassF2].Setup(Biquad::kLowPass, f2Hz, n, sampleRate);
}
