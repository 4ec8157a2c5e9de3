#include "dsp/Saturator.h"

#include <cstdlib>

int NextDriftSeed()
{
  // The seeds span the 15-bit range whatever the platform's RAND_MAX.
  return std::rand() % 32768;
}

void Saturator::Init(double sampleRate)
{
  const int tubeSeed = NextDriftSeed();
  const int tapeSeed = NextDriftSeed();
  mTube.Start(sampleRate, tubeSeed);
  mTape.Start(sampleRate, tapeSeed);
  mType = 0;
  mTubeSelected = true;
}

void Saturator::SetType(int type, double d, double feedbackPct)
{
  if (type >= kSatTubeClean && type <= kSatTubeDirty)
  {
    mType = type;
    mTubeSelected = true;
    mTube.SetFlavour(type - kSatTubeClean, feedbackPct);
  }
  else if (type >= kSatTapeClean && type <= kSatTapeDirty)
  {
    mType = type;
    mTubeSelected = false;
    mTape.SetFlavour(type - kSatTapeClean, d, feedbackPct);
  }
}
