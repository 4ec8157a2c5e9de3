#pragma once
// Tube saturation: a biased exponential sigmoid on the fed-back input, blended in by drive.

#include "dsp/SaturatorDrift.h"

class TubeShaper
{
public:
  // [set-up] Start state for a rate; seed 0..32767 starts the drift iteration.
  void Start(double sampleRate, int seed);
  // [audio-thread] Flavour 0 clean, 1 warm, 2 dirty; feedback in %.
  void SetFlavour(int flavour, double feedbackPct);
  // [audio-thread] One sample at drive d (0 to 1).
  double Process(double x, double d);

  // Output minus input of the last sample.
  double Amount() const { return mAmount; }
  int IterationCounter() const { return mDrift.iteration; }

private:
  SaturatorDrift mDrift;
  double mFeedback = 0.0;     // feedback coefficient
  double mFeedbackState = 0.0; // e
  double mDc = 0.0;
  double mGainDrive = 0.0;    // drive of the cached output gain
  double mGain = 1.0;         // 10^(6.5 d / 20)
  double mAmount = 0.0;
};
