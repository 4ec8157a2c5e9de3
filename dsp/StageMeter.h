#pragma once
// How often and how much a clip stage works: a 400 ms moving mean of a per-sample value, its
// maximum, and the long-term mean of the 400 ms means taken every 100 ms while the meter runs.
//
// The window runs at the processing rate (at 256 x 48 kHz it spans 4.9 million values), so it
// stores its values compactly and keeps its running sum as an exact integer, which never drifts:
// - clip flags (0 or 1) are stored as bits; the sum is the count of ones, and every readout is
//   exactly that of a window of doubles;
// - amounts (non-negative) are stored in 16 bits as a whole number of units of kAmountUnit, each
//   rounded with its rounding error carried into the next value. The carried error telescopes: the
//   stored sum of any run of values differs from their true sum by at most one unit, whatever the
//   window length, so the mean is off by at most kAmountUnit / N (2e-7 at 48 kHz, 1e-9 at
//   256 x 48 kHz) and the maximum and long-term means by no more. Amounts above kMaxAmount count
//   as kMaxAmount; negative or NaN amounts count as 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Moving mean over the last N values with a block clock.
class WindowAverage
{
public:
  enum EValueKind
  {
    kFlags,   // 0 or 1, stored as bits; exact
    kAmounts, // non-negative, stored in units of kAmountUnit
  };

  static constexpr double kAmountUnit = 1.0 / 256.0;
  static constexpr int kMaxAmountUnits = 65535;
  static constexpr double kMaxAmount = kMaxAmountUnits * kAmountUnit; // 255.996...

  // [set-up] Sizes the ring (allocates) and resets.
  void Init(int length, int blockLength, EValueKind kind);
  // Constant time: the ring's stale contents are never read back (see Subtracted).
  void Reset();

  // [audio-thread] Adds one value to a kFlags window; returns true when a block completed with it.
  bool AddFlag(bool v)
  {
    uint64_t& word = mBits[mPos >> 6];
    const unsigned shift = mPos & 63u;
    const int64_t dropped = static_cast<int64_t>((word >> shift) & 1u);
    word = (word & ~(uint64_t{1} << shift)) | (uint64_t{v} << shift);
    return Advance(static_cast<int64_t>(v) - Subtracted(dropped));
  }

  // [audio-thread] Adds one value to a kAmounts window; returns true when a block completed with it.
  bool AddAmount(double v)
  {
    // In fixed point with kFractionBits below the unit; std::max puts NaN to the floor. Only the
    // carry depends on the previous value, through three integer operations.
    const double fixed = std::min(std::max(0.0, v * kFixedPerAmount), kMaxFixed);
    const int64_t rounded = static_cast<int64_t>(fixed) + kHalfUnit + mCarry;
    const int64_t stored = rounded >> kFractionBits;
    mCarry = (rounded & kFractionMask) - kHalfUnit;
    uint16_t& slot = mAmounts[mPos];
    const int64_t dropped = slot;
    slot = static_cast<uint16_t>(stored);
    return Advance(stored - Subtracted(dropped));
  }

  // [any-thread] sum / N; the sum is one integer read.
  double Mean() const { return static_cast<double>(mSum) * mUnit / mLength; }
  // Bytes of the ring.
  size_t GetMemoryBytes() const { return mBits.capacity() * sizeof(uint64_t) + mAmounts.capacity() * sizeof(uint16_t); }
  // Division by N keeps the order of the sums, so the largest mean is the largest sum over N.
  double MaxMean() const { return static_cast<double>(mMaxSum) * mUnit / mLength; }

private:
  // Amounts in fixed point: units with 40 fraction bits, so that the truncation of each value adds
  // less than 2^-14 units over a window of 2^26 values.
  static constexpr int kFractionBits = 40;
  static constexpr int64_t kFractionMask = (int64_t{1} << kFractionBits) - 1;
  static constexpr int64_t kHalfUnit = int64_t{1} << (kFractionBits - 1);
  static constexpr double kFixedPerAmount = static_cast<double>(int64_t{1} << kFractionBits) / kAmountUnit;
  // kMaxAmount has no fraction, so with any carry it rounds to kMaxAmountUnits and no further.
  static constexpr double kMaxFixed = static_cast<double>(int64_t{kMaxAmountUnits} << kFractionBits);

  // The slot's old value once the ring has filled, else 0: until then the slot holds a value from
  // before the last reset, or nothing.
  int64_t Subtracted(int64_t slotValue) const { return slotValue & mFilledMask; }

  bool Advance(int64_t change)
  {
    mSum += change;
    mMaxSum = std::max(mMaxSum, mSum);
    if (++mPos == mLength)
    {
      mPos = 0;
      mFilledMask = ~int64_t{0};
    }
    if (--mBlockRemaining > 0)
      return false;
    mBlockRemaining = mBlockLength;
    return true;
  }

  std::vector<uint64_t> mBits;    // kFlags: value i is bit i % 64 of word i / 64
  std::vector<uint16_t> mAmounts; // kAmounts: value in units
  double mUnit = 1.0;             // value of one unit of the sum
  unsigned mLength = 1;           // N
  unsigned mPos = 0;
  int64_t mFilledMask = 0;        // all ones once the ring has filled
  int64_t mSum = 0;               // in units
  int64_t mMaxSum = 0;
  int64_t mCarry = 0;             // kAmounts: rounding error carried to the next value, in fixed point
  int mBlockLength = 1;
  int mBlockRemaining = 1;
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
  size_t GetMemoryBytes() const { return mHistory.capacity() * sizeof(double); }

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
  // [set-up] Sizes the 400 ms window for a rate and the kind of value it takes, and the history
  // (allocates), then resets. A rate of 0 leaves the meter without storage; it then ignores
  // every value.
  void Init(double sampleRate, WindowAverage::EValueKind kind = WindowAverage::kAmounts);
  // [any-thread, under the DSP lock] Measurement reset: everything back to 0.
  void Reset();
  // [audio-thread] One clip flag; ignored unless the meter was set up for flags.
  void AddFlag(bool clipped)
  {
    if (mAcceptsFlags && mWindow.AddFlag(clipped) && mRun)
      mHistory.Add(mWindow.Mean());
  }
  // [audio-thread] One distortion amount; ignored unless the meter was set up for amounts.
  void Add(double v)
  {
    if (mAcceptsAmounts && mWindow.AddAmount(v) && mRun)
      mHistory.Add(mWindow.Mean());
  }
  // [audio-thread] While false the long-term mean holds; the 400 ms means keep running.
  void SetRun(bool run) { mRun = run; }

  double Mean() const { return mWindow.Mean(); }
  double MaxMean() const { return mWindow.MaxMean(); }
  double LongTermMean() const { return mHistory.Mean(); }
  // Bytes of the window's ring and the history.
  size_t GetMemoryBytes() const { return mWindow.GetMemoryBytes() + mHistory.GetMemoryBytes(); }

private:
  WindowAverage mWindow;
  GatedWindowAverage mHistory;
  bool mRun = false;
  bool mAcceptsFlags = false;
  bool mAcceptsAmounts = false;
};
