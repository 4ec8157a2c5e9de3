#include "dsp/PeakDisplayCollector.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Calls until Collect first reports a completed window.
int CallsToFirstWindow(PeakDisplayCollector& collector)
{
  int calls = 0;
  do
    ++calls;
  while (!collector.Collect(0.0, 0.0) && calls < 10000000);
  return calls;
}

struct SpeedCase
{
  double rate;
  int speedIndex;
  int windowMs;
  int windowLength;
};

} // namespace

// Window lengths by "Peak display speed": 2, 5, 10, 20, 50, 100 ms for indices 0, 1, 2, 3, 4, 5,
// and 10 ms for index 6 ("infinite") and anything else, counted in processing-rate samples.
TEST(PeakDisplayCollector, WindowLengthFollowsSpeedAndRate)
{
  const SpeedCase cases[] = {
    {48000.0, 0, 2, 96},         {48000.0, 1, 5, 240},       {48000.0, 2, 10, 480},
    {48000.0, 3, 20, 960},       {48000.0, 4, 50, 2400},     {48000.0, 5, 100, 4800},
    {48000.0, 6, 10, 480},       {48000.0, -1, 10, 480},     {48000.0, 7, 10, 480},
    {44100.0, 0, 2, 88},         {44100.0, 1, 5, 220},       {44100.0, 2, 10, 441},
    {44100.0, 6, 10, 441},       {44100.0, 5, 100, 4410},    {48000.0 * 256, 5, 100, 1228800},
    {48000.0 * 4, 0, 2, 384},
  };
  for (const SpeedCase& c : cases)
  {
    PeakDisplayCollector collector;
    collector.SetSpeed(c.rate, c.speedIndex);
    EXPECT_EQ(collector.WindowDurationMs(), c.windowMs) << c.rate << " " << c.speedIndex;
    EXPECT_EQ(collector.WindowLength(), c.windowLength) << c.rate << " " << c.speedIndex;
    EXPECT_EQ(CallsToFirstWindow(collector), c.windowLength) << c.rate << " " << c.speedIndex;
    // Every later window is as long.
    EXPECT_EQ(CallsToFirstWindow(collector), c.windowLength) << c.rate << " " << c.speedIndex;
  }
}

// Each completed window holds the channel maxima of the samples since the previous completion:
// the sample that completes a window counts for the next one. Checked against maxima computed
// here over the same samples.
TEST(PeakDisplayCollector, CompletedWindowsHoldTheirMaxima)
{
  const int length = 96;
  PeakDisplayCollector collector;
  collector.SetSpeed(48000.0, 0);
  ASSERT_EQ(collector.WindowLength(), length);

  std::vector<double> a = testutil::Noise(10 * length, 1.0, 5), b = testutil::Noise(10 * length, 0.5, 9);
  for (double& x : a)
    x = std::fabs(x);
  for (double& x : b)
    x = std::fabs(x);

  double wantA = 0.0, wantB = 0.0;
  int windows = 0;
  for (size_t i = 0; i < a.size(); ++i)
  {
    const bool completed = collector.Collect(a[i], b[i]);
    // Call i + 1 completes a window whenever it is a multiple of the length.
    ASSERT_EQ(completed, (i + 1) % length == 0) << "call " << i + 1;
    if (completed)
    {
      ++windows;
      EXPECT_EQ(collector.CompletedMax(0), wantA) << "window " << windows;
      EXPECT_EQ(collector.CompletedMax(1), wantB) << "window " << windows;
      wantA = wantB = 0.0;
    }
    wantA = std::max(wantA, a[i]);
    wantB = std::max(wantB, b[i]);
  }
  EXPECT_EQ(windows, 10);
}

// The first window is one sample short (its completing sample starts the second window), and
// a peak on that completing sample shows up in the second window, not the first.
TEST(PeakDisplayCollector, CompletingSampleCountsForNextWindow)
{
  PeakDisplayCollector collector;
  collector.SetSpeed(1000.0, 2); // 10 samples
  for (int i = 1; i < 10; ++i)
    ASSERT_FALSE(collector.Collect(0.1, 0.2));
  ASSERT_TRUE(collector.Collect(0.9, 0.8));
  EXPECT_EQ(collector.CompletedMax(0), 0.1);
  EXPECT_EQ(collector.CompletedMax(1), 0.2);
  for (int i = 1; i < 10; ++i)
    ASSERT_FALSE(collector.Collect(0.0, 0.0));
  ASSERT_TRUE(collector.Collect(0.0, 0.0));
  EXPECT_EQ(collector.CompletedMax(0), 0.9);
  EXPECT_EQ(collector.CompletedMax(1), 0.8);
}

// SetSpeed restarts: the running window and the completed maxima are dropped.
TEST(PeakDisplayCollector, SetSpeedRestartsCollection)
{
  PeakDisplayCollector collector;
  collector.SetSpeed(48000.0, 0);
  for (int i = 0; i < 96 + 50; ++i)
    collector.Collect(0.7, 0.6);
  ASSERT_EQ(collector.CompletedMax(0), 0.7);

  collector.SetSpeed(48000.0, 1);
  EXPECT_EQ(collector.CompletedMax(0), 0.0);
  EXPECT_EQ(collector.CompletedMax(1), 0.0);
  for (int i = 1; i < 240; ++i)
    ASSERT_FALSE(collector.Collect(0.2, 0.3)) << i;
  ASSERT_TRUE(collector.Collect(0.0, 0.0));
  EXPECT_EQ(collector.CompletedMax(0), 0.2); // nothing of the 0.7 before the restart
  EXPECT_EQ(collector.CompletedMax(1), 0.3);
}

// Runs up to the sample that completes a window give what Collect gives sample by sample.
TEST(PeakDisplayCollector, RunsGiveWhatSamplesGive)
{
  for (int speed : {0, 2, 4})
  {
    PeakDisplayCollector runs, samples;
    runs.SetSpeed(48000.0 * 2, speed);
    samples.SetSpeed(48000.0 * 2, speed);
    const std::vector<double> a = testutil::Noise(50000, 1.0, 3);
    const std::vector<double> b = testutil::Noise(50000, 0.5, 4);
    std::vector<double> completedRuns, completedSamples;
    for (size_t i = 0; i < a.size(); ++i)
      if (samples.Collect(std::fabs(a[i]), std::fabs(b[i])))
        completedSamples.push_back(samples.CompletedMax(0) + 10 * samples.CompletedMax(1) + 100 * i);
    std::vector<double> absA(a.size()), absB(b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
      absA[i] = std::fabs(a[i]);
      absB[i] = std::fabs(b[i]);
    }
    for (size_t i = 0; i < a.size();)
    {
      const size_t run = std::min(a.size() - i, static_cast<size_t>(runs.SamplesBeforeCompletion()));
      runs.CollectRun(absA.data() + i, absB.data() + i, static_cast<int>(run));
      i += run;
      if (i < a.size() && runs.Collect(absA[i], absB[i]))
        completedRuns.push_back(runs.CompletedMax(0) + 10 * runs.CompletedMax(1) + 100 * i);
      ++i;
    }
    EXPECT_EQ(completedRuns, completedSamples) << "speed " << speed;
    EXPECT_GE(completedRuns.size(), 10u);
  }
}
