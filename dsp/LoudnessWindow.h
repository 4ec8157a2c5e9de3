#pragma once
// The BS.1770 building blocks behind LoudnessMeter: the momentary 400 ms window and the gated
// integrator, both over K-weighted energies.

#include <cstddef>
#include <vector>

// Loudness in LUFS of a mean K-weighted energy; -144 for energies of 4.667e-15 and below.
double EnergyToLoudness(double z);

// 400 ms of energies with a 100 ms hop clock (75 % overlap) and the largest window mean.
class LoudnessWindow
{
public:
  // [set-up] Sizes the ring for the rate (allocates) and resets.
  void Init(double sampleRate);
  // Constant time.
  void Reset();
  // [audio-thread] One frame's energy; returns true when a hop completed with it.
  bool Add(double z);

  double Mean() const { return mMean; }
  double MaxMean() const { return mMaxMean; }
  int Length() const { return mLength; }
  int HopLength() const { return mHopLength; }
  size_t GetMemoryBytes() const { return mRing.capacity() * sizeof(double); }

private:
  std::vector<double> mRing;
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

  // [set-up] Allocates and resets.
  void Init();
  void Reset();
  // [audio-thread] One block energy; recomputes the integrated loudness over all stored blocks.
  void Add(double z);

  double IntegratedLufs() const { return mIntegrated; }
  double UngatedLufs() const { return mUngated; }
  int Count() const { return mWrapped ? kCapacity : mPos; }
  size_t GetMemoryBytes() const { return (mEnergy.capacity() + mLoudness.capacity()) * sizeof(double); }

private:
  std::vector<double> mEnergy;
  std::vector<double> mLoudness; // loudness of each stored energy, computed once when stored
  int mPos = 0;
  bool mWrapped = false;
  double mSum = 0.0;
  double mIntegrated = kUnmeasuredLufs;
  double mUngated = kUnmeasuredLufs;
};
