#pragma once
// How often and how much a clip stage works: a 400 ms moving mean of a per-sample value, its
// maximum, and the long-term mean of the 400 ms means taken every 100 ms while the meter runs.

#include <vector>

// Moving mean over the last N values with a block clock.
class WindowAverage
{
public:
  // [set-up] Sizes the ring (allocates) and resets.
  void Init(int length, int blockLength);
  void Reset();
  // [audio-thread] Adds one value; returns true when a block completed with it.
  bool Add(double v);

  double Mean() const { return mMean; }
  double MaxMean() const { return mMaxMean; }

private:
  std::vector<double> mRing;
  int mLength = 0;      // N
  int mPos = 0;
  bool mFilled = false;
  double mSum = 0.0;
  double mMean = 0.0;
  double mMaxMean = 0.0;
  int mBlockLength = 1;
  int mBlockCounter = 0;
};

// Mean of up to kCapacity stored values; the oldest is replaced once it is full.
class GatedWindowAverage
{
public:
  // One hour of 100 ms blocks.
  static constexpr int kCapacity = 36000;

  // [set-up] Allocates and resets.
  void Init();
  void Reset();
  // [audio-thread]
  void Add(double v);

  double Mean() const { return mMean; }
  int Count() const { return mWrapped ? kCapacity : mPos; }

private:
  std::vector<double> mHistory;
  int mPos = 0;
  bool mWrapped = false;
  double mSum = 0.0;
  double mMean = 0.0;
};

class StageMeter
{
public:
  // [set-up] Sizes the 400 ms window and the history for a rate (allocates) and resets.
  // A rate of 0 leaves the meter without storage; it then ignores Add.
  void Init(double sampleRate);
  // [any-thread, under the DSP lock] Measurement reset: everything back to 0.
  void Reset();
  // [audio-thread] One value (clip flag or distortion amount).
  void Add(double v)
  {
    if (!mEnabled)
      return;
    if (mWindow.Add(v) && mRun)
      mHistory.Add(mWindow.Mean());
  }
  // [audio-thread] While false the long-term mean holds; the 400 ms means keep running.
  void SetRun(bool run) { mRun = run; }

  double Mean() const { return mWindow.Mean(); }
  double MaxMean() const { return mWindow.MaxMean(); }
  double LongTermMean() const { return mHistory.Mean(); }

private:
  WindowAverage mWindow;
  GatedWindowAverage mHistory;
  bool mRun = false;
  bool mEnabled = false;
};
