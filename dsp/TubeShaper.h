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

  static constexpr int kMaxBlock = 256;
  // [audio-thread] n <= kMaxBlock samples in place at drive d, each sample's amount to amount: what
  // Process gives for each in turn, except that the sigmoid's elementary functions go a vector at a
  // time (VectorKernels.h), the C library's values taken wherever the sigmoid's difference of
  // exponentials cancels, and so does the DC tracker's recursion. Each shaped component stays
  // within 1e-12 of Process's relative to its size, the tracker within 1e-13 of its size, so every
  // output within 1e-12 of Process's relative to the size of its terms.
  void ProcessBlock(double* x, double* amount, int n, double d);

  // Output minus input of the last sample.
  double Amount() const { return mAmount; }
  int IterationCounter() const { return mDrift.iteration; }

private:
  // The shaped component b of the fed-back input e at the ramps' values v, l, dr.
  static double Shaped(double e, double v, double l, double dr);
  // DC tracker, drive and output gain: the sample's output for input x and shaped component b.
  double Output(double x, double b, double d);

  SaturatorDrift mDrift;
  double mFeedback = 0.0;     // feedback coefficient
  double mFeedbackState = 0.0; // e
  double mDc = 0.0;
  double mGainDrive = 0.0;    // drive of the cached output gain
  double mGain = 1.0;         // 10^(6.5 d / 20)
  double mAmount = 0.0;
};
