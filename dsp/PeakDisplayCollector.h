#pragma once
// Feeds the scrolling peak display: collects the largest magnitude of two channels over windows of
// a few milliseconds of processing-rate samples and keeps each finished window's maxima until the
// next window finishes.
//
// Contract: no allocation anywhere; SetSpeed restarts the collection (counter and all maxima 0);
// Collect never allocates.

class PeakDisplayCollector
{
public:
  static constexpr int kNumChannels = 2;

  // How a channel condenses its window; the peak display only ever asks for the maximum.
  enum ECollectMode
  {
    kCollectMax = 0
  };

  // Window duration for a "Peak display speed" index: 0 -> 2 ms, 1 -> 5 ms, 3 -> 20 ms,
  // 4 -> 50 ms, 5 -> 100 ms, anything else (2 "10ms", 6 "infinite") -> 10 ms.
  static int WindowMs(int speedIndex);

  // sampleRate must be the processing rate: the collector counts processing-rate samples.
  void SetSpeed(double sampleRate, int speedIndex, ECollectMode mode0 = kCollectMax,
                ECollectMode mode1 = kCollectMax);

  // [audio-thread] Adds one sample of each channel; returns true when this call completed a
  // window, whose maxima CompletedMax then holds. The completing sample counts for the next window.
  bool Collect(double a, double b)
  {
    bool completed = false;
    if (++mCounter >= mWindowLength)
    {
      mCounter = 0;
      for (int c = 0; c < kNumChannels; ++c)
      {
        mCompletedMax[c] = mRunningMax[c];
        mRunningMax[c] = 0.0;
      }
      completed = true;
    }
    mRunningMax[0] = a > mRunningMax[0] ? a : mRunningMax[0];
    mRunningMax[1] = b > mRunningMax[1] ? b : mRunningMax[1];
    return completed;
  }

  // Samples that Collect takes before the one that completes the window.
  int SamplesBeforeCompletion() const { return mWindowLength - 1 - mCounter > 0 ? mWindowLength - 1 - mCounter : 0; }
  // [audio-thread] Collect for n <= SamplesBeforeCompletion() samples, none of which completes a
  // window, of magnitudes (>= +0 or NaN, as the peak display feeds): their maxima a vector at a
  // time, which for magnitudes is the sample-by-sample result exactly.
  void CollectRun(const double* pA, const double* pB, int n);

  double CompletedMax(int channel) const { return mCompletedMax[channel]; }
  int WindowLength() const { return mWindowLength; }
  int WindowDurationMs() const { return mWindowMs; }
  ECollectMode Mode(int channel) const { return mMode[channel]; }

private:
  int mWindowLength = 0;
  int mCounter = 0;
  int mWindowMs = 0;
  ECollectMode mMode[kNumChannels] = {kCollectMax, kCollectMax};
  double mRunningMax[kNumChannels] = {0.0, 0.0};
  double mCompletedMax[kNumChannels] = {0.0, 0.0};
};
