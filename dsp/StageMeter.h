#pragma once
// How often and how much a clip stage works: a 400 ms moving mean of a per-sample value, its
// maximum, and the long-term mean of the 400 ms means taken every 100 ms while the meter runs.
//
// The window runs at the processing rate (at 256 x 48 kHz it spans 4.9 million values), so it
// stores its values compactly and keeps its running sum as an exact integer, which never drifts:
// - clip flags (0 or 1) are stored as bits; the sum is the count of ones, and every readout is
//   exactly that of a window of doubles;
// - amounts (non-negative) are counted in whole units of kAmountUnit, each value rounded with its
//   rounding error carried into the next one. The carried error telescopes: the counted sum of any
//   run of values differs from their true sum by at most one unit, whatever the window length, so
//   the mean is off by at most kAmountUnit / N (2e-7 at 48 kHz, 1e-9 at 256 x 48 kHz) and the
//   maximum and long-term means by no more. Amounts above kMaxAmount count as kMaxAmount; negative
//   or NaN amounts count as 0.
//   While oversampling by k the amounts are stored per group of k consecutive values (one base-rate
//   sample's worth) as the group's sum of units, which is exactly the sum of the values' own
//   units: the window (400 ms) and the block clock (100 ms) are whole numbers of groups, so the
//   mean at every group's end, and with it every long-term mean, is the one of a window of single
//   values. The maximum mean is taken at the groups' ends: it may miss a higher mean reached
//   inside a group and then lost within it (by at most half a group's values, 1 / (0.8 x base
//   rate) of the largest amount: 2.6e-5 at 48 kHz). Storing 4.9 million amounts would take 10 MB
//   per meter; the groups take 77 kB.

#include "dsp/UninitializedArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Moving mean over the last N values with a block clock.
class WindowAverage
{
public:
  enum EValueKind
  {
    kFlags,   // 0 or 1, stored as bits; exact
    kAmounts, // non-negative, counted in units of kAmountUnit, stored per group of values
  };

  static constexpr double kAmountUnit = 1.0 / 256.0;
  static constexpr int kMaxAmountUnits = 65535;
  static constexpr double kMaxAmount = kMaxAmountUnits * kAmountUnit; // 255.996...
  // Most values in one group of amounts.
  static constexpr int kMaxGroupSize = 256;

  // The group size Init uses for these values: groupSize when it is 1 to kMaxGroupSize and
  // divides both length and blockLength, else 1. Flags always use 1.
  static int GroupSizeFor(int length, int blockLength, EValueKind kind, int groupSize);

  // [not the audio thread] Readies a ring for Init with these values, when the ring in use does not
  // fit them, as a spare that nothing else touches: Init then takes it without allocating.
  void Reserve(int length, int blockLength, EValueKind kind, int groupSize = 1);
  // [set-up] A window of length values with a block clock of blockLength values; amounts in groups
  // of groupSize values (see GroupSizeFor). Takes the reserved ring when it fits, keeps the ring in
  // use when it fits, else allocates; then resets. The replaced ring stays as the spare.
  void Init(int length, int blockLength, EValueKind kind, int groupSize = 1);
  // [not the audio thread] Frees the spare ring.
  void ReleaseSpare();
  // [not the audio thread] Frees the spare ring unless it is the one Init would take for these
  // values.
  void ReleaseSpareUnlessFor(int length, int blockLength, EValueKind kind, int groupSize = 1);
  // True when Init with these values allocates nothing: the ring in use or the spare fits them.
  bool IsReadyFor(int length, int blockLength, EValueKind kind, int groupSize = 1) const;
  // Constant time: the ring's stale contents are never read back (see Dropped).
  void Reset();

  // [audio-thread] Adds one value to a kFlags window; returns true when a block completed with it.
  bool AddFlag(bool v)
  {
    uint64_t& word = mBits[mPos >> 6];
    const unsigned shift = mPos & 63u;
    // Until the ring has filled, a word's earlier contents are never needed (nor set).
    if (mFilledMask == 0 && shift == 0)
      word = 0;
    const int64_t dropped = static_cast<int64_t>((word >> shift) & 1u) & mFilledMask;
    word = (word & ~(uint64_t{1} << shift)) | (uint64_t{v} << shift);
    return Advance(static_cast<int64_t>(v) - dropped);
  }

  // [audio-thread] Adds one value to a kAmounts window; returns true when a block completed with it.
  bool AddAmount(double v)
  {
    mGroupFixed += ToFixed(v);
    return ++mInGroup == mGroupSize && CommitGroup();
  }

  // [audio-thread] The same as AddFlag (nonzero bytes are set flags) or AddAmount for each of count
  // values, count <= ValuesToBlockEnd(); returns true when a block completed with the last value.
  bool AddFlags(const uint8_t* pFlags, int count);
  bool AddAmounts(const double* pAmounts, int count);
  // Values until the block clock completes, counting the value that completes it.
  int ValuesToBlockEnd() const { return (mBlockRemaining - 1) * mGroupSize + (mGroupSize - mInGroup); }

  // [any-thread] sum / N; the sum is one integer read.
  double Mean() const { return static_cast<double>(mSum) * mUnit / mLength; }
  // Division by N keeps the order of the sums, so the largest mean is the largest sum over N.
  double MaxMean() const { return static_cast<double>(mMaxSum) * mUnit / mLength; }
  int GroupSize() const { return mGroupSize; }
  // Bytes of the ring and the spare.
  size_t GetMemoryBytes() const
  {
    return (mBits.size() + mSpareBits.size()) * sizeof(uint64_t)
           + (mGroups.size() + mSpareGroups.size()) * sizeof(uint32_t);
  }

private:
  // Amounts in fixed point: units with 40 fraction bits, so that the truncation of each value adds
  // less than 2^-14 units over a window of 2^26 values. A group's sum of at most 256 values stays
  // below 2^64 even with the carry.
  static constexpr int kFractionBits = 40;
  static constexpr int64_t kFractionMask = (int64_t{1} << kFractionBits) - 1;
  static constexpr int64_t kHalfUnit = int64_t{1} << (kFractionBits - 1);
  static constexpr double kFixedPerAmount = static_cast<double>(int64_t{1} << kFractionBits) / kAmountUnit;
  // kMaxAmount has no fraction, so with any carry it rounds to kMaxAmountUnits and no further.
  static constexpr double kMaxFixed = static_cast<double>(int64_t{kMaxAmountUnits} << kFractionBits);

  // std::max puts NaN to the floor.
  static uint64_t ToFixed(double v)
  {
    return static_cast<uint64_t>(static_cast<int64_t>(std::min(std::max(0.0, v * kFixedPerAmount), kMaxFixed)));
  }

  // The group's units, rounded with the carried error: summing the fixed values first and rounding
  // once gives the same units and carry as rounding each value with the carry, since each value's
  // units times 2^40 are its fixed value plus the carry in minus the carry out.
  bool CommitGroup()
  {
    const uint64_t rounded = mGroupFixed + static_cast<uint64_t>(kHalfUnit + mCarry);
    const int64_t stored = static_cast<int64_t>(rounded >> kFractionBits);
    mCarry = static_cast<int64_t>(rounded & static_cast<uint64_t>(kFractionMask)) - kHalfUnit;
    mGroupFixed = 0;
    mInGroup = 0;
    uint32_t& slot = mGroups[mPos];
    const int64_t dropped = Dropped(slot);
    slot = static_cast<uint32_t>(stored);
    return Advance(stored - dropped);
  }

  // The slot's old value once the ring has filled, else 0: until then the slot holds a value from
  // before the last reset, or nothing at all, and is not read.
  template <class T>
  int64_t Dropped(const T& slot) const
  {
    return mFilledMask != 0 ? static_cast<int64_t>(slot) : 0;
  }

  bool Advance(int64_t change)
  {
    mSum += change;
    mMaxSum = std::max(mMaxSum, mSum);
    if (++mPos == mSlots)
    {
      mPos = 0;
      mFilledMask = ~int64_t{0};
    }
    if (--mBlockRemaining > 0)
      return false;
    mBlockRemaining = mBlockSlots;
    return true;
  }

  // count flags (bit k of bits the k-th; the bits above count clear) from mPos on, all inside mPos's
  // word and the ring, none of them completing a block.
  void AddFlagBits(uint64_t bits, unsigned count);
  // Bit b set for each nonzero byte b of 64.
  static uint64_t PackFlags(const uint8_t* pFlags);
  // Words (flags) or groups (amounts) of the ring for these values.
  static size_t RingSize(int length, int blockLength, EValueKind kind, int groupSize);
  // Amounts converted to fixed point per call of the vector kernel.
  static constexpr int kFixedChunk = 256;

  // The rings are written before they are read, so they start unset: a ring costs no time until
  // it fills.
  UninitializedArray<uint64_t> mBits;      // kFlags: value i is bit i % 64 of word i / 64
  UninitializedArray<uint32_t> mGroups;    // kAmounts: units per group
  UninitializedArray<uint64_t> mSpareBits; // the reserved or the replaced ring
  UninitializedArray<uint32_t> mSpareGroups;
  double mUnit = 1.0;               // value of one unit of the sum
  unsigned mLength = 1;             // N, in values
  unsigned mSlots = 1;              // N / group size: bits or groups in the ring
  unsigned mPos = 0;                // slot
  int64_t mFilledMask = 0;          // all ones once the ring has filled
  int64_t mSum = 0;                 // in units
  int64_t mMaxSum = 0;
  int64_t mCarry = 0;               // kAmounts: rounding error carried to the next group, in fixed point
  uint64_t mGroupFixed = 0;         // kAmounts: fixed-point sum of the group's values so far
  int mGroupSize = 1;
  int mInGroup = 0;                 // values of the current group so far
  int mBlockSlots = 1;              // block length in slots
  int mBlockRemaining = 1;          // slots
};

// Mean of up to kCapacity stored values; the oldest is replaced once it is full.
class GatedWindowAverage
{
public:
  // One hour of 100 ms blocks.
  static constexpr int kCapacity = 36000;

  // [set-up] Allocates (the first time only) and resets.
  void Init();
  void Reset();
  // [audio-thread]
  void Add(double v);

  double Mean() const { return mMean; }
  int Count() const { return mWrapped ? kCapacity : mPos; }
  size_t GetMemoryBytes() const { return mHistory.size() * sizeof(double); }

private:
  UninitializedArray<double> mHistory; // written before it is read
  int mPos = 0;
  bool mWrapped = false;
  double mSum = 0.0;
  double mMean = 0.0;
};

class StageMeter
{
public:
  // [not the audio thread] Readies storage for Init with these values (see WindowAverage::Reserve).
  void Reserve(double sampleRate, WindowAverage::EValueKind kind = WindowAverage::kAmounts, int groupSize = 1);
  // [set-up] Sizes the 400 ms window for a rate and the kind of value it takes (amounts stored per
  // group of groupSize values, the oversampling factor, where the window allows it), and the
  // history (the first time), then resets. Allocates only what Reserve did not ready. A rate of 0
  // leaves the meter without storage; it then ignores every value.
  void Init(double sampleRate, WindowAverage::EValueKind kind = WindowAverage::kAmounts, int groupSize = 1);
  // [not the audio thread] Frees what the last Init replaced.
  void ReleaseSpare() { mWindow.ReleaseSpare(); }
  // [not the audio thread] The same, except what Init at this rate would take.
  void ReleaseSpareUnlessFor(double sampleRate, WindowAverage::EValueKind kind, int groupSize = 1);
  // True when Init at this rate allocates nothing.
  bool IsReadyFor(double sampleRate, WindowAverage::EValueKind kind, int groupSize = 1) const;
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
  // [audio-thread] The same as AddFlag (nonzero bytes are set flags) or Add for each of count values.
  void AddFlags(const uint8_t* pFlags, int count);
  void AddAmounts(const double* pAmounts, int count);
  // [audio-thread] While false the long-term mean holds; the 400 ms means keep running.
  void SetRun(bool run) { mRun = run; }

  double Mean() const { return mWindow.Mean(); }
  double MaxMean() const { return mWindow.MaxMean(); }
  double LongTermMean() const { return mHistory.Mean(); }
  int GroupSize() const { return mWindow.GroupSize(); }
  // Bytes of the window's ring and the history.
  size_t GetMemoryBytes() const { return mWindow.GetMemoryBytes() + mHistory.GetMemoryBytes(); }

private:
  WindowAverage mWindow;
  GatedWindowAverage mHistory;
  bool mRun = false;
  bool mAcceptsFlags = false;
  bool mAcceptsAmounts = false;
};
