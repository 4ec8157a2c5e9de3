// The 400 ms moving mean, its maximum and the long-term mean of the stage meters.

#include "dsp/StageMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace stage_meter_test {

namespace {

constexpr double kRate = 1000.0; // 400-value window, 100-value blocks
constexpr int kWindow = 400;
constexpr int kBlock = 100;

// The plain meter: every value kept as a double, the running sum in double.
class ReferenceMeter
{
public:
  explicit ReferenceMeter(double rate)
    : mLength(static_cast<int>(0.4 * rate)), mBlockLength(static_cast<int>(0.1 * rate)),
      mRing(static_cast<size_t>(mLength), 0.0), mHistory(36000, 0.0)
  {
  }

  void Reset()
  {
    mPos = 0;
    mFilled = false;
    mSum = mMean = mMaxMean = 0.0;
    mBlockCounter = 0;
    mHistoryPos = 0;
    mHistoryWrapped = false;
    mHistorySum = mLongTermMean = 0.0;
  }

  void Add(double v, bool run)
  {
    if (mFilled)
      mSum -= mRing[static_cast<size_t>(mPos)];
    mRing[static_cast<size_t>(mPos)] = v;
    mSum += v;
    if (mSum < 0.0)
      mSum = 0.0;
    if (++mPos == mLength)
    {
      mPos = 0;
      mFilled = true;
    }
    mMean = mSum / mLength;
    mMaxMean = std::max(mMaxMean, mMean);
    if (++mBlockCounter < mBlockLength)
      return;
    mBlockCounter = 0;
    if (!run)
      return;
    if (mHistoryWrapped)
      mHistorySum -= mHistory[static_cast<size_t>(mHistoryPos)];
    mHistory[static_cast<size_t>(mHistoryPos)] = mMean;
    mHistorySum += mMean;
    if (++mHistoryPos == static_cast<int>(mHistory.size()))
    {
      mHistoryPos = 0;
      mHistoryWrapped = true;
    }
    mLongTermMean = mHistorySum / (mHistoryWrapped ? static_cast<int>(mHistory.size()) : mHistoryPos);
  }

  int Length() const { return mLength; }
  double Mean() const { return mMean; }
  double MaxMean() const { return mMaxMean; }
  double LongTermMean() const { return mLongTermMean; }

private:
  int mLength;
  int mBlockLength;
  std::vector<double> mRing;
  std::vector<double> mHistory;
  int mPos = 0;
  bool mFilled = false;
  double mSum = 0.0;
  double mMean = 0.0;
  double mMaxMean = 0.0;
  int mBlockCounter = 0;
  int mHistoryPos = 0;
  bool mHistoryWrapped = false;
  double mHistorySum = 0.0;
  double mLongTermMean = 0.0;
};

// Deterministic 64-bit generator for long random runs.
class Random
{
public:
  explicit Random(uint64_t seed) : mState(seed) {}
  uint64_t Next()
  {
    mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
    return mState >> 11;
  }
  double Uniform() { return static_cast<double>(Next()) / 9007199254740992.0; } // [0, 1)

private:
  uint64_t mState;
};

// A value per sample whose character changes every few thousand samples: silence, sparse or dense
// clips / small or large amounts, tiny amounts well below one stored unit, and bursts. Each
// stretch is long enough to move the readouts, short enough that many fit in one window.
class ChangingSource
{
public:
  ChangingSource(uint64_t seed, bool flags) : mRandom(seed), mFlags(flags) {}

  double Next()
  {
    if (mLeft-- <= 0)
    {
      mCharacter = static_cast<int>(mRandom.Next() % 6);
      mLeft = 1000 + static_cast<int>(mRandom.Next() % 20000);
      mDensity = mRandom.Uniform();
    }
    const double u = mRandom.Uniform();
    if (mFlags)
      return mCharacter == 0 ? 0.0 : (u < mDensity ? 1.0 : 0.0);
    switch (mCharacter)
    {
      case 0: return 0.0;
      case 1: return u < 0.01 ? 40.0 * mRandom.Uniform() : 0.0; // sparse spikes
      case 2: return u * mDensity;                              // amounts up to 1
      case 3: return 1e-4 * u;                                  // far below one stored unit
      case 4: return std::fabs(std::sin(1e-3 * ++mPhase)) * 3.0; // smooth, a few units
      default: return u < mDensity ? 1.0 + u : 1e-9;             // bursts
    }
  }

private:
  Random mRandom;
  bool mFlags;
  int mCharacter = 0;
  int mLeft = 0;
  double mDensity = 0.5;
  long mPhase = 0;
};

struct LongRun
{
  double rate;
  int samples;
};

// Windows of 400 values (the history wraps), of 4938 values (not a multiple of 64 bits) and of
// 17640 values (44.1 kHz); each run wraps its window hundreds of times and passes a reset and
// stretches with the meter paused.
const LongRun kLongRuns[] = {{1000.0, 3700000}, {12345.0, 2000000}, {44100.0, 3000000}};

bool RunAt(int i) { return (i / 250000) % 4 != 3; }
bool ResetAt(int i) { return i == 1234567; }

} // namespace

TEST(StageMeter, ClipFlagReadoutsAreExactlyThoseOfADoubleWindow)
{
  for (const LongRun& run : kLongRuns)
  {
    SCOPED_TRACE(run.rate);
    StageMeter meter;
    meter.Init(run.rate, WindowAverage::kFlags);
    ReferenceMeter reference(run.rate);
    ChangingSource source(7, true);
    int mismatches = 0;
    for (int i = 0; i < run.samples && mismatches < 5; ++i)
    {
      if (ResetAt(i))
      {
        meter.Reset();
        reference.Reset();
      }
      const double v = source.Next();
      meter.SetRun(RunAt(i));
      meter.AddFlag(v != 0.0);
      reference.Add(v, RunAt(i));
      if (meter.Mean() != reference.Mean() || meter.MaxMean() != reference.MaxMean()
          || meter.LongTermMean() != reference.LongTermMean())
      {
        ++mismatches;
        ADD_FAILURE() << "sample " << i << ": mean " << meter.Mean() << " vs " << reference.Mean() << ", max "
                      << meter.MaxMean() << " vs " << reference.MaxMean() << ", long-term "
                      << meter.LongTermMean() << " vs " << reference.LongTermMean();
      }
    }
    EXPECT_GT(reference.MaxMean(), 0.5);
    EXPECT_GT(reference.LongTermMean(), 0.1);
  }
}

TEST(StageMeter, AmountReadoutsStayWithinOneStoredUnitOverTheWindow)
{
  for (const LongRun& run : kLongRuns)
  {
    SCOPED_TRACE(run.rate);
    StageMeter meter;
    meter.Init(run.rate, WindowAverage::kAmounts);
    ReferenceMeter reference(run.rate);
    // One stored unit over the window, with room for the reference's own rounding.
    const double bound = WindowAverage::kAmountUnit / reference.Length() * 1.001 + 1e-13;
    ChangingSource source(11, false);
    double worst = 0.0;
    for (int i = 0; i < run.samples; ++i)
    {
      if (ResetAt(i))
      {
        meter.Reset();
        reference.Reset();
      }
      const double v = source.Next();
      meter.SetRun(RunAt(i));
      meter.Add(v);
      reference.Add(v, RunAt(i));
      worst = std::max({worst, std::fabs(meter.Mean() - reference.Mean()),
                        std::fabs(meter.MaxMean() - reference.MaxMean()),
                        std::fabs(meter.LongTermMean() - reference.LongTermMean())});
    }
    EXPECT_LE(worst, bound);
    EXPECT_GT(reference.MaxMean(), 0.5);
  }
}

// Rounding each amount on its own would store 0 for every one of these.
TEST(StageMeter, AmountsFarBelowOneStoredUnitStillAddUp)
{
  StageMeter meter;
  meter.Init(kRate);
  for (int i = 0; i < 3 * kWindow; ++i)
    meter.Add(i % 2 ? 1e-4 : 3e-4);
  EXPECT_NEAR(meter.Mean(), 2e-4, WindowAverage::kAmountUnit / kWindow);
  EXPECT_GT(meter.Mean(), 0.0);
}

TEST(StageMeter, OutOfRangeAmountsAreBoundedAndNaNCountsAsZero)
{
  StageMeter meter;
  meter.Init(kRate);
  for (int i = 0; i < kWindow; ++i)
    meter.Add(1000.0);
  EXPECT_DOUBLE_EQ(meter.Mean(), WindowAverage::kMaxAmount);
  // A NaN or a negative value neither poisons nor lowers the sum.
  for (int i = 0; i < kWindow; ++i)
    meter.Add(i % 2 ? std::numeric_limits<double>::quiet_NaN() : -5.0);
  EXPECT_EQ(meter.Mean(), 0.0);
  for (int i = 0; i < kWindow; ++i)
    meter.Add(0.5);
  EXPECT_DOUBLE_EQ(meter.Mean(), 0.5);
  EXPECT_DOUBLE_EQ(meter.MaxMean(), WindowAverage::kMaxAmount);
}

TEST(StageMeter, AMeterTakesOnlyTheKindOfValueItWasSetUpFor)
{
  StageMeter flags;
  flags.Init(kRate, WindowAverage::kFlags);
  StageMeter amounts;
  amounts.Init(kRate, WindowAverage::kAmounts);
  StageMeter unmetered;
  unmetered.Init(0.0, WindowAverage::kFlags);
  for (int i = 0; i < kWindow; ++i)
  {
    flags.Add(1.0);
    amounts.AddFlag(true);
    unmetered.AddFlag(true);
  }
  EXPECT_EQ(flags.MaxMean(), 0.0);
  EXPECT_EQ(amounts.MaxMean(), 0.0);
  EXPECT_EQ(unmetered.MaxMean(), 0.0);
  flags.AddFlag(true);
  EXPECT_EQ(flags.Mean(), 1.0 / kWindow);
}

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
  EXPECT_NEAR(m.Mean(), sum / kWindow, WindowAverage::kAmountUnit / kWindow);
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

} // namespace stage_meter_test
