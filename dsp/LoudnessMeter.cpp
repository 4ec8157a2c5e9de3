/*
 * Sets up and clears the K-weighted loudness meter. Init designs both filter stages per channel
 * for the rate, sizes the window and integrator, then resets.
 */
#include "dsp/LoudnessMeter.h"

#include <cmath>

void LoudnessMeter::Init(double sampleRate)
{
  for (int c = 0; c < 2; ++c)
  {
    mStage1[c].SetUp(KWeightingBiquad::kHighShelf, sampleRate);
    mStage2[c].SetUp(KWeightingBiquad::kHighPass, sampleRate);
  }
  mWindow.Init(sampleRate);
  mIntegrator.Init();
  Reset();
}

void LoudnessMeter::Reset() { ResetIntegration(); }

void LoudnessMeter::ResetIntegration()
{
  for (int c = 0; c < 2; ++c)
  {
    mStage1[c].Reset();
    mStage2[c].Reset();
  }
  mWindow.Reset();
  mIntegrator.Reset();
}

double LoudnessMeter::GetLoudnessRounded() const
{
  // Rounds half up to 0.1. For example, -23.46 becomes floor(-234.1) = -235, giving -23.5.
  return std::floor(10.0 * MaxMomentaryLufs() + 0.5) / 10.0;
}
