#pragma once
// Tape saturation: a bias/level-shaped odd component of the fed-back input, clamped, smoothed by
// three two-point averages and added to the input.

#include "dsp/SaturatorDrift.h"

class TapeShaper
{
public:
  // [set-up] Start state for a rate; seed 0..32767 starts the drift iteration.
  void Start(double sampleRate, int seed);
  // [audio-thread] Flavour 0 clean, 1 warm, 2 dirty; d = drive / 100 for the output
  // compensation; feedback in %.
  void SetFlavour(int flavour, double d, double feedbackPct);
  // [audio-thread] One sample at drive d (0 to 1).
  double Process(double x, double d);

  double Amount() const { return mAmount; }
  int IterationCounter() const { return mDrift.iteration; }

private:
  SaturatorDrift mDrift;
  double mFeedback = 0.0;
  double mFeedbackState = 0.0; // e
  double mDc = 0.0;
  double mCompensation = 1.0;  // 2^(-10.42 d / 6)
  double mAverage1 = 0.0;      // previous inputs of the three averaging stages
  double mAverage2 = 0.0;
  double mAverage3 = 0.0;
  double mGainDrive = 0.0;
  double mGain = 1.0;          // 10^(7.6 d / 20)
  double mAmount = 0.0;
};
