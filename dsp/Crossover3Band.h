#pragma once
// Splits one channel into low, mid and high bands with Linkwitz-Riley filters at two crossover
// frequencies f1 < f2. The low band also passes the all-pass of the f2 crossover (its own low- and
// high-pass summed), so it carries the same phase as mid + high and the three bands add up to an
// all-pass: flat magnitude at every frequency.
//
//   low  = AP_f2(LP_f1(x))          AP_f2 = LP_f2' + HP_f2' (own state)
//   mid  = LP_f2(HP_f1(x))
//   high = HP_f2(HP_f1(x))
//
// The order index n is 0 for 24 dB per octave and 1 for 48 dB per octave; Split should be called
// with the n given to the last SetFrequencies.
//
// Contract: no allocation anywhere; SetFrequencies redesigns without touching the filter states,
// so moving a crossover while audio runs does not click; Reset clears the filter states and keeps
// the designed response; Split never allocates. Latency: 0 samples (the bands are phase-shifted,
// not delayed).

#include "dsp/BiquadCascade.h"

class Crossover3Band
{
public:
  struct Bands
  {
    double low = 0.0;
    double mid = 0.0;
    double high = 0.0;
  };

  // The six cascades: main split at f1 and f2, and the low band's all-pass pair at f2.
  enum ECascade
  {
    kHighPassF1 = 0,
    kLowPassF1,
    kHighPassF2,
    kLowPassF2,
    kAllPassHighPassF2,
    kAllPassLowPassF2,
    kNumCascades
  };

  Crossover3Band() = default;

  // [audio-thread] or set-up, under the DSP lock: clears every filter state.
  void Reset();

  // Designs every cascade for crossovers f1Hz and f2Hz (f1Hz below f2Hz; not reordered here),
  // order index n (0 or 1) and the processing rate. A crossover above 49 % of the rate splits
  // there (see DesignFrequency.h): with f2 above it the high band keeps only the top 2 % below the
  // Nyquist frequency and the mid band what lies between f1 and the limit; with both above it, the
  // low band takes everything below the limit and the mid band nothing. The sum stays flat.
  void SetFrequencies(double f1Hz, double f2Hz, int n, double sampleRate);

  // [audio-thread] One sample; the result is also kept as GetBands.
  const Bands& Split(double x, int n)
  {
    const double l1 = Run(kLowPassF1, x, n);
    mBands.low = Run(kAllPassLowPassF2, l1, n) + Run(kAllPassHighPassF2, l1, n);
    const double h1 = Run(kHighPassF1, x, n);
    mBands.mid = Run(kLowPassF2, h1, n);
    mBands.high = Run(kHighPassF2, h1, n);
    mSlopeIndex = n;
    return mBands;
  }

  // [audio-thread] Split of n samples of the left input by `left` and of the right input by `right`
  // (both set up alike, with the same n), the sections of both channels side by side as vector
  // lanes: bit for bit what Split gives sample by sample. bands[0..2] receive the left channel's
  // low, mid and high, bands[3..5] the right channel's.
  static void SplitBlock(Crossover3Band& left, Crossover3Band& right, const double* pLeft, const double* pRight,
                         int n, int slope, double* const* pBands);

  const Bands& GetBands() const { return mBands; }
  int GetSlopeIndex() const { return mSlopeIndex; }
  const BiquadCascade& GetCascade(ECascade which) const { return mCascades[which]; }

private:
  double Run(ECascade which, double x, int n) { return mCascades[which].Process(x, n); }

  BiquadCascade mCascades[kNumCascades];
  Bands mBands;
  int mSlopeIndex = 0;
};
