// The 400 ms moving mean, its maximum and the long-term mean of the stage meters.

#include "dsp/StageMeter.h"
#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// The readouts of two meters.
struct Readouts
{
  double mean, maxMean, longTerm;
  bool operator==(const Readouts& o) const
  {
    return mean == o.mean && maxMean == o.maxMean && longTerm == o.longTerm;
  }
};

Readouts Read(const StageMeter& m) { return {m.Mean(), m.MaxMean(), m.LongTermMean()}; }

} // namespace

// While oversampling the amounts are stored per group of values: at every group's end the mean and
// the long-term mean are exactly those of the meter that stores every value, and the maximum is
// the largest of those group-end means.
TEST(StageMeter, GroupedAmountsReadLikeSingleValuesAtEveryGroupEnd)
{
  struct Case
  {
    double rate;
    int group;
    int samples;
  };
  for (const Case& c : {Case{1000.0, 4, 2000000}, Case{44100.0 * 2, 2, 1500000}, Case{48000.0 * 8, 8, 3000000}})
  {
    SCOPED_TRACE(c.rate);
    StageMeter grouped;
    grouped.Init(c.rate, WindowAverage::kAmounts, c.group);
    ASSERT_EQ(grouped.GroupSize(), c.group);
    StageMeter single;
    single.Init(c.rate, WindowAverage::kAmounts);
    ChangingSource source(23, false);
    double groupEndMax = 0.0;
    int mismatches = 0;
    for (int i = 0; i < c.samples && mismatches < 5; ++i)
    {
      if (ResetAt(i - i % c.group))
      {
        grouped.Reset();
        single.Reset();
        groupEndMax = 0.0;
      }
      const double v = source.Next();
      grouped.SetRun(RunAt(i));
      single.SetRun(RunAt(i));
      grouped.Add(v);
      single.Add(v);
      if ((i + 1) % c.group != 0)
        continue;
      groupEndMax = std::max(groupEndMax, single.Mean());
      if (!(Read(grouped) == Readouts{single.Mean(), groupEndMax, single.LongTermMean()}))
      {
        ++mismatches;
        ADD_FAILURE() << "sample " << i << ": mean " << grouped.Mean() << " vs " << single.Mean() << ", max "
                      << grouped.MaxMean() << " vs " << groupEndMax;
      }
      ASSERT_LE(grouped.MaxMean(), single.MaxMean());
    }
    EXPECT_GT(single.MaxMean(), 0.5);
  }
}

// A group size that does not divide the window or the block clock is not used: every value is
// stored.
TEST(StageMeter, GroupsThatDoNotDivideTheWindowFallBackToSingleValues)
{
  StageMeter m;
  m.Init(1000.0, WindowAverage::kAmounts, 3); // 400 values, blocks of 100
  EXPECT_EQ(m.GroupSize(), 1);
  m.Init(1000.0, WindowAverage::kFlags, 4);
  EXPECT_EQ(m.GroupSize(), 1);
  m.Init(1000.0, WindowAverage::kAmounts, 512);
  EXPECT_EQ(m.GroupSize(), 1);
}

// The block forms give exactly what the values one by one give, for blocks of any length, whole
// 64-value words or not, across block clocks, resets and pauses.
TEST(StageMeter, BlocksOfValuesReadAsTheValuesOneByOne)
{
  Random lengths(5);
  for (const double rate : {1000.0, 12345.0, 48000.0 * 4})
  {
    SCOPED_TRACE(rate);
    for (const auto kind : {WindowAverage::kFlags, WindowAverage::kAmounts})
    {
      StageMeter blocks, single;
      blocks.Init(rate, kind, 4);
      single.Init(rate, kind, 4);
      ChangingSource source(31, kind == WindowAverage::kFlags);
      std::vector<double> amounts;
      std::vector<uint8_t> flags;
      int at = 0;
      while (at < 1500000)
      {
        const int n = 1 + static_cast<int>(lengths.Next() % 700);
        amounts.resize(static_cast<size_t>(n));
        flags.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
        {
          amounts[static_cast<size_t>(k)] = source.Next();
          flags[static_cast<size_t>(k)] = amounts[static_cast<size_t>(k)] != 0.0 ? 1 : 0;
        }
        if (ResetAt(at - at % 1000))
        {
          blocks.Reset();
          single.Reset();
        }
        blocks.SetRun(RunAt(at));
        single.SetRun(RunAt(at));
        for (int k = 0; k < n; ++k)
        {
          if (kind == WindowAverage::kFlags)
            single.AddFlag(flags[static_cast<size_t>(k)] != 0);
          else
            single.Add(amounts[static_cast<size_t>(k)]);
        }
        if (kind == WindowAverage::kFlags)
          blocks.AddFlags(flags.data(), n);
        else
          blocks.AddAmounts(amounts.data(), n);
        ASSERT_TRUE(Read(blocks) == Read(single)) << "after value " << at + n << ": mean " << blocks.Mean()
                                                  << " vs " << single.Mean() << ", max " << blocks.MaxMean()
                                                  << " vs " << single.MaxMean();
        at += n;
      }
      EXPECT_GT(single.MaxMean(), 0.3);
    }
  }
}

// Storage readied outside the audio thread is taken over without allocating, whether the rate
// grows or shrinks.
TEST(StageMeter, ReservedStorageIsTakenWithoutAllocating)
{
  StageMeter flags, amounts;
  flags.Init(48000.0, WindowAverage::kFlags);
  amounts.Init(48000.0, WindowAverage::kAmounts);
  for (const int factor : {8, 256, 2, 1})
  {
    flags.Reserve(48000.0 * factor, WindowAverage::kFlags);
    amounts.Reserve(48000.0 * factor, WindowAverage::kAmounts, factor);
    size_t allocations = 0;
    {
      testutil::CountAllocations counter;
      flags.Init(48000.0 * factor, WindowAverage::kFlags);
      amounts.Init(48000.0 * factor, WindowAverage::kAmounts, factor);
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u) << "factor " << factor;
    EXPECT_EQ(amounts.GroupSize(), factor);
    flags.ReleaseSpare();
    amounts.ReleaseSpare();
  }
  // The amounts of 256 x 48 kHz in groups: a small fraction of one 16-bit value per amount.
  amounts.Init(48000.0 * 256, WindowAverage::kAmounts, 256);
  amounts.ReleaseSpare();
  EXPECT_LT(amounts.GetMemoryBytes(), 400000u);
}

} // namespace stage_meter_test
