/*
 * Folds runs of samples into each channel's running maximum and maps display speeds to window
 * lengths, from which SetSpeed derives the window length for a rate and restarts the collection.
 */
#include "dsp/PeakDisplayCollector.h"

#include "dsp/VectorKernels.h"

void PeakDisplayCollector::CollectRun(const double* pA, const double* pB, int n)
{
  const vectorkernels::Table& kernels = vectorkernels::Get();
  // The running maximum goes in as the kernel's starting value, so runs accumulate.
  mRunningMax[0] = kernels.maximum(pA, n, mRunningMax[0]);
  mRunningMax[1] = kernels.maximum(pB, n, mRunningMax[1]);
  mCounter += n;
}

int PeakDisplayCollector::WindowMs(int speedIndex)
{
  switch (speedIndex)
  {
    case 0: return 2;
    case 1: return 5;
    case 3: return 20;
    case 4: return 50;
    case 5: return 100;
    default: return 10;
  }
}

void PeakDisplayCollector::SetSpeed(double sampleRate, int speedIndex, ECollectMode mode0,
                                    ECollectMode mode1)
{
  mWindowMs = WindowMs(speedIndex);
  // ms / 1000.0 is correctly rounded, so it is the very double of 0.002, 0.005, ... 0.1.
  const double seconds = mWindowMs / 1000.0;
  // Truncated: at 44100 Hz and 2 ms, 88.2 gives 88 samples.
  mWindowLength = static_cast<int>(sampleRate * seconds);
  mMode[0] = mode0;
  mMode[1] = mode1;
  mCounter = 0;
  for (int c = 0; c < kNumChannels; ++c)
  {
    mRunningMax[c] = 0.0;
    mCompletedMax[c] = 0.0;
  }
}
