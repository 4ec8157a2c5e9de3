/*
 * Seeds and starts a tube and a tape stage, routes each type setting to one of them, and runs
 * blocks through the selected one.
 */
#include "dsp/Saturator.h"

#include <cstdlib>

int NextDriftSeed()
{
  // The seeds span the 15-bit range whatever the platform's RAND_MAX.
  return std::rand() % 32768;
}

void Saturator::Init(double sampleRate, const int* pDriftSeeds)
{
  // Without given seeds each stage draws its own, tube first.
  const int tubeSeed = pDriftSeeds ? pDriftSeeds[0] : NextDriftSeed();
  const int tapeSeed = pDriftSeeds ? pDriftSeeds[1] : NextDriftSeed();
  mTube.Start(sampleRate, tubeSeed);
  mTape.Start(sampleRate, tapeSeed);
  mType = 0;
  mTubeSelected = true;
}

void Saturator::SetType(int type, double d, double feedbackPct)
{
  // Types outside both ranges leave the type and stage unchanged.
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

void Saturator::ProcessBlock(double* x, double* amount, int n, double d)
{
  if (mTubeSelected)
  {
    mTube.ProcessBlock(x, amount, n, d);
    return;
  }
  for (int i = 0; i < n; ++i)
  {
    x[i] = mTape.Process(x[i], d);
    // Tape reports its amount per sample, read after each Process.
    amount[i] = mTape.Amount();
  }
}
