// The 400 ms moving mean, its maximum and the long-term mean of the stage meters.

#include "dsp/StageMeter.h"

#include <gtest/gtest.h>

namespace {

constexpr double kRate = 1000.0; // 400-value window, 100-value blocks
constexpr int kWindow = 400;
constexpr int kBlock = 100;

} // namespace

TEST(StageMeter, ConstantOneReadsOneAfterAWindowAndTheLongTermMeanApproachesOne)
{
  StageMeter m;
  m.Init(kRate);
  m.SetRun(true);
  for (int i = 0; i < kWindow - 1; ++i)
    m.Add(1.0);
  EXPECT_DOUBLE_EQ(m.Mean(), (kWindow - 1.0) / kWindow); // missing values count as 0
  m.Add(1.0);
  EXPECT_DOUBLE_EQ(m.Mean(), 1.0);
  EXPECT_DOUBLE_EQ(m.MaxMean(), 1.0);
  // Stored so far: the means at 100, 200, 300, 400 values: 1/4, 1/2, 3/4, 1.
  EXPECT_DOUBLE_EQ(m.LongTermMean(), (0.25 + 0.5 + 0.75 + 1.0) / 4);
  for (int i = 0; i < 96 * kBlock; ++i)
    m.Add(1.0);
  EXPECT_DOUBLE_EQ(m.LongTermMean(), (0.25 + 0.5 + 0.75 + 97.0) / 100);
}

TEST(StageMeter, MeanIsTheMovingAverageOfTheLastWindow)
{
  StageMeter m;
  m.Init(kRate);
  for (int i = 0; i < 1000; ++i)
    m.Add(i % 3 == 0 ? 0.9 : 0.0);
  double sum = 0.0;
  for (int i = 1000 - kWindow; i < 1000; ++i)
    sum += i % 3 == 0 ? 0.9 : 0.0;
  EXPECT_NEAR(m.Mean(), sum / kWindow, 1e-12);
  for (int i = 0; i < kWindow; ++i)
    m.Add(0.0);
  EXPECT_EQ(m.Mean(), 0.0);
  EXPECT_NEAR(m.MaxMean(), 0.3, 0.003);
}

TEST(StageMeter, LongTermMeanHoldsWhileNotRunningAndTheWindowStaysLive)
{
  StageMeter m;
  m.Init(kRate);
  m.SetRun(true);
  for (int i = 0; i < 10 * kBlock; ++i)
    m.Add(0.5);
  const double held = m.LongTermMean();
  m.SetRun(false);
  for (int i = 0; i < 10 * kBlock; ++i)
    m.Add(1.0);
  EXPECT_EQ(m.LongTermMean(), held);
  EXPECT_DOUBLE_EQ(m.Mean(), 1.0);
  m.SetRun(true);
  for (int i = 0; i < kBlock; ++i)
    m.Add(1.0);
  EXPECT_GT(m.LongTermMean(), held);
}

TEST(StageMeter, HistoryKeepsTheLastHourOfBlocks)
{
  StageMeter m;
  m.Init(kRate);
  m.SetRun(true);
  for (int i = 0; i < GatedWindowAverage::kCapacity * kBlock; ++i)
    m.Add(1.0);
  for (int i = 0; i < GatedWindowAverage::kCapacity * kBlock; ++i)
    m.Add(0.25);
  // Every stored mean now comes from the second hour; the first three saw part of the ones.
  EXPECT_NEAR(m.LongTermMean(), 0.25, 1e-4);
}

TEST(StageMeter, ResetClearsEverything)
{
  StageMeter m;
  m.Init(kRate);
  m.SetRun(true);
  for (int i = 0; i < 2000; ++i)
    m.Add(1.0);
  m.Reset();
  EXPECT_EQ(m.Mean(), 0.0);
  EXPECT_EQ(m.MaxMean(), 0.0);
  EXPECT_EQ(m.LongTermMean(), 0.0);
  // The window refills from empty: stale values are never subtracted.
  for (int i = 0; i < kWindow; ++i)
    m.Add(0.5);
  EXPECT_DOUBLE_EQ(m.Mean(), 0.5);
  EXPECT_DOUBLE_EQ(m.LongTermMean(), (0.125 + 0.25 + 0.375 + 0.5) / 4);
}
