#pragma once
// The BS.1770 building blocks behind LoudnessMeter: the momentary 400 ms window and the gated
// integrator, both over K-weighted energies.

#include "dsp/UninitializedArray.h"

#include <cstddef>

// Loudness in LUFS of a mean K-weighted energy; -144 for energies of 4.667e-15 and below.
double EnergyToLoudness(double z);

// 400 ms of energies with a 100 ms hop clock (75 % overlap) and the largest window mean.
class LoudnessWindow
{
public:
  // [not the audio thread] Readies a ring for Init at this rate as a spare, when the ring in use
  // does not fit it: Init then allocates nothing.
  void Reserve(double sampleRate);
  // [set-up] Sizes the ring for the rate (allocating unless the ring fits or was reserved) and
  // resets.
  void Init(double sampleRate);
  // [not the audio thread] Frees the ring the last Init replaced.
  void ReleaseSpare();
  // Constant time.
  void Reset();
  // [audio-thread] One frame's energy; returns true when a hop completed with it.
  bool Add(double z);

  double Mean() const { return mMean; }
  double MaxMean() const { return mMaxMean; }
  int Length() const { return mLength; }
  int HopLength() const { return mHopLength; }
  size_t GetMemoryBytes() const { return (mRing.size() + mSpare.size()) * sizeof(double); }

private:
  UninitializedArray<double> mRing; // written before it is read
  UninitializedArray<double> mSpare;
  int mLength = 1;      // N = 0.4 s
  int mHopLength = 1;   // N / 4
  int mPos = 0;
  int mHopCounter = 0;
  bool mFilled = false;
  double mSum = 0.0;
  double mMean = 0.0;
  double mMaxMean = 0.0;
};

// Gated mean of up to an hour of 100 ms block energies: absolute gate -70 LUFS, relative gate
// 10 LU below the ungated loudness of the stored blocks.
class GatedIntegrator
{
public:
  static constexpr int kCapacity = 36000;
  static constexpr double kAbsoluteGateLufs = -70.0;
  static constexpr double kRelativeGateLu = -10.0;
  static constexpr double kUnmeasuredLufs = -141.0;

  // [set-up] Allocates (the first time only) and resets.
  void Init();
  void Reset();
  // [audio-thread] One block energy; recomputes the integrated loudness over all stored blocks.
  void Add(double z);

  double IntegratedLufs() const { return mIntegrated; }
  double UngatedLufs() const { return mUngated; }
  int Count() const { return mWrapped ? kCapacity : mPos; }
  size_t GetMemoryBytes() const { return (mEnergy.size() + mLoudness.size()) * sizeof(double); }

private:
  // Written before they are read.
  UninitializedArray<double> mEnergy;
  UninitializedArray<double> mLoudness; // loudness of each stored energy, computed once when stored
  int mPos = 0;
  bool mWrapped = false;
  double mSum = 0.0;
  double mIntegrated = kUnmeasuredLufs;
  double mUngated = kUnmeasuredLufs;
};
