#include "dsp/StageMeter.h"

#include "dsp/VectorKernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double kWindowSeconds = 0.4; // moving mean
constexpr double kBlockSeconds = 0.1;  // history step

size_t FlagWords(unsigned length) { return (length + 63u) / 64u; }

int WindowLength(double sampleRate) { return static_cast<int>(kWindowSeconds * sampleRate); }
int BlockLength(double sampleRate) { return static_cast<int>(kBlockSeconds * sampleRate); }

} // namespace

int WindowAverage::GroupSizeFor(int length, int blockLength, EValueKind kind, int groupSize)
{
  if (kind == kFlags || groupSize < 1 || groupSize > kMaxGroupSize)
    return 1;
  length = std::max(length, 1);
  blockLength = std::max(blockLength, 1);
  return length % groupSize == 0 && blockLength % groupSize == 0 ? groupSize : 1;
}

size_t WindowAverage::RingSize(int length, int blockLength, EValueKind kind, int groupSize)
{
  const unsigned values = static_cast<unsigned>(std::max(length, 1));
  if (kind == kFlags)
    return FlagWords(values);
  return values / static_cast<unsigned>(GroupSizeFor(length, blockLength, kind, groupSize));
}

void WindowAverage::Reserve(int length, int blockLength, EValueKind kind, int groupSize)
{
  const size_t size = RingSize(length, blockLength, kind, groupSize);
  if (kind == kFlags)
  {
    if (mBits.size() != size && mSpareBits.size() != size)
      mSpareBits = UninitializedArray<uint64_t>(size);
  }
  else
  {
    if (mGroups.size() != size && mSpareGroups.size() != size)
      mSpareGroups = UninitializedArray<uint32_t>(size);
  }
}

bool WindowAverage::IsReadyFor(int length, int blockLength, EValueKind kind, int groupSize) const
{
  const size_t size = RingSize(length, blockLength, kind, groupSize);
  if (kind == kFlags)
    return mBits.size() == size || mSpareBits.size() == size;
  return mGroups.size() == size || mSpareGroups.size() == size;
}

void WindowAverage::ReleaseSpareUnlessFor(int length, int blockLength, EValueKind kind, int groupSize)
{
  const size_t size = RingSize(length, blockLength, kind, groupSize);
  if (kind != kFlags || mSpareBits.size() != size)
    mSpareBits.reset();
  if (kind != kAmounts || mSpareGroups.size() != size)
    mSpareGroups.reset();
}

void WindowAverage::Init(int length, int blockLength, EValueKind kind, int groupSize)
{
  mLength = static_cast<unsigned>(std::max(length, 1));
  mGroupSize = GroupSizeFor(length, blockLength, kind, groupSize);
  mSlots = mLength / static_cast<unsigned>(mGroupSize);
  mBlockSlots = std::max(blockLength, 1) / mGroupSize;
  // Each ring is sized exactly: the one in use when it fits, else the reserved one, else a new
  // one; the one it replaces waits as the spare. The ring of the other kind goes to the spare too.
  auto take = [](auto& ring, auto& spare, size_t size) {
    if (ring.size() == size)
      return;
    ring.swap(spare);
    if (ring.size() != size)
      ring = std::decay_t<decltype(ring)>(size);
  };
  if (kind == kFlags)
  {
    mUnit = 1.0;
    take(mBits, mSpareBits, FlagWords(mLength));
    if (!mGroups.empty())
      mGroups.swap(mSpareGroups);
  }
  else
  {
    mUnit = kAmountUnit;
    take(mGroups, mSpareGroups, mSlots);
    if (!mBits.empty())
      mBits.swap(mSpareBits);
  }
  Reset();
}

void WindowAverage::ReleaseSpare()
{
  mSpareBits.reset();
  mSpareGroups.reset();
}

// The ring is not cleared: no stored value is read back before it has been overwritten, since
// values are subtracted only once the ring has filled again. The reset takes constant time.
void WindowAverage::Reset()
{
  mPos = 0;
  mFilledMask = 0;
  mSum = 0;
  mMaxSum = 0;
  mCarry = 0;
  mGroupFixed = 0;
  mInGroup = 0;
  mBlockRemaining = mBlockSlots;
}

uint64_t WindowAverage::PackFlags(const uint8_t* pFlags)
{
#if defined(__SSE2__)
  // Sixteen flags at a time: the sign bits of their bytes' comparisons with zero.
  uint64_t bits = 0;
  const __m128i zero = _mm_setzero_si128();
  for (int b = 0; b < 64; b += 16)
  {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pFlags + b));
    const unsigned clear = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    bits |= static_cast<uint64_t>(~clear & 0xffffu) << b;
  }
  return bits;
#else
  uint64_t bits = 0;
  for (int b = 0; b < 64; ++b)
    bits |= static_cast<uint64_t>(pFlags[b] != 0) << b;
  return bits;
#endif
}

namespace {

// For the four flag steps of a nibble of new flags b and dropped flags d (index b * 16 + d): the
// change of the sum, and the largest change after any of its first one to four steps.
struct NibbleSteps
{
  int8_t change[256];
  int8_t peak[256];
};

constexpr NibbleSteps MakeNibbleSteps()
{
  NibbleSteps steps{};
  for (int b = 0; b < 16; ++b)
    for (int d = 0; d < 16; ++d)
    {
      int sum = 0;
      int peak = -4;
      for (int i = 0; i < 4; ++i)
      {
        sum += ((b >> i) & 1) - ((d >> i) & 1);
        peak = sum > peak ? sum : peak;
      }
      steps.change[b * 16 + d] = static_cast<int8_t>(sum);
      steps.peak[b * 16 + d] = static_cast<int8_t>(peak);
    }
  return steps;
}

constexpr NibbleSteps kNibbleSteps = MakeNibbleSteps();

} // namespace

void WindowAverage::AddFlagBits(uint64_t bits, unsigned count)
{
  const unsigned shift = mPos & 63u;
  uint64_t& word = mBits[mPos >> 6];
  // Until the ring has filled, a word's earlier contents are never needed (nor set).
  if (mFilledMask == 0 && shift == 0)
    word = 0;
  const uint64_t mask = (count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1) << shift;
  const uint64_t dropped = ((word & mask) >> shift) & static_cast<uint64_t>(mFilledMask);
  // Inside the run the sum never exceeds its start plus the flags set where the dropped ones are
  // clear: only when that can pass the maximum is the largest sum after each step needed, which
  // the steps of each nibble give four at a time (steps past count change nothing).
  if (mSum + __builtin_popcountll(bits & ~dropped) > mMaxSum)
  {
    int64_t sum = mSum;
    int64_t most = mMaxSum;
    for (unsigned at = 0; at < count; at += 4)
    {
      const unsigned index = static_cast<unsigned>(((bits >> at) & 15u) << 4 | ((dropped >> at) & 15u));
      most = std::max(most, sum + kNibbleSteps.peak[index]);
      sum += kNibbleSteps.change[index];
    }
    mMaxSum = most;
  }
  mSum += __builtin_popcountll(bits) - __builtin_popcountll(dropped);
  word = (word & ~mask) | (bits << shift);
  mPos += count;
  if (mPos == mSlots)
  {
    mPos = 0;
    mFilledMask = ~int64_t{0};
  }
}

bool WindowAverage::AddFlags(const uint8_t* pFlags, int count)
{
  bool completed = false;
  int i = 0;
  while (i < count)
  {
    // The flags up to the end of mPos's word, the ring or the block, whichever comes first.
    const unsigned room = std::min({64u - (mPos & 63u), mSlots - mPos, static_cast<unsigned>(mBlockRemaining)});
    const unsigned take = std::min(room, static_cast<unsigned>(count - i));
    uint64_t bits = 0;
    if (take == 64)
    {
      bits = PackFlags(pFlags + i);
    }
    else
    {
      uint8_t padded[64] = {};
      std::copy(pFlags + i, pFlags + i + take, padded);
      bits = PackFlags(padded);
    }
    AddFlagBits(bits, take);
    i += static_cast<int>(take);
    mBlockRemaining -= static_cast<int>(take);
    completed = mBlockRemaining == 0;
    if (completed)
      mBlockRemaining = mBlockSlots;
  }
  return completed;
}

bool WindowAverage::AddAmounts(const double* pAmounts, int count)
{
  bool completed = false;
  for (int at = 0; at < count; at += kFixedChunk)
  {
    // The fixed-point values a vector at a time, then summed group by group.
    const int chunk = std::min(kFixedChunk, count - at);
    uint64_t fixed[kFixedChunk];
    vectorkernels::Get().toFixed(pAmounts + at, kFixedPerAmount, kMaxFixed, fixed, chunk);
    int i = 0;
    while (i < chunk)
    {
      // Whole groups that neither wrap the ring nor complete a block: CommitGroup's steps on
      // copies that live in registers (the ring could alias the members).
      const int group = mGroupSize;
      const int groups = mInGroup != 0 ? 0
                                       : std::min({(chunk - i) / group, static_cast<int>(mSlots - mPos) - 1,
                                                   mBlockRemaining - 1});
      if (groups > 0)
      {
        int64_t sum = mSum;
        int64_t most = mMaxSum;
        int64_t carry = mCarry;
        const int64_t filled = mFilledMask;
        uint32_t* slot = &mGroups[mPos];
        for (int g = 0; g < groups; ++g, i += group)
        {
          uint64_t groupFixed = 0;
          for (int k = 0; k < group; ++k)
            groupFixed += fixed[i + k];
          const uint64_t rounded = groupFixed + static_cast<uint64_t>(kHalfUnit + carry);
          const int64_t stored = static_cast<int64_t>(rounded >> kFractionBits);
          carry = static_cast<int64_t>(rounded & static_cast<uint64_t>(kFractionMask)) - kHalfUnit;
          const int64_t dropped = static_cast<int64_t>(slot[g]) & filled;
          slot[g] = static_cast<uint32_t>(stored);
          sum += stored - dropped;
          most = std::max(most, sum);
        }
        mSum = sum;
        mMaxSum = most;
        mCarry = carry;
        mPos += static_cast<unsigned>(groups);
        mBlockRemaining -= groups;
        continue;
      }
      const int take = std::min(chunk - i, mGroupSize - mInGroup);
      uint64_t sum = 0;
      for (int k = 0; k < take; ++k)
        sum += fixed[i + k];
      mGroupFixed += sum;
      mInGroup += take;
      i += take;
      if (mInGroup == mGroupSize)
        completed = CommitGroup();
    }
  }
  return completed;
}

void GatedWindowAverage::Init()
{
  if (mHistory.size() != static_cast<size_t>(kCapacity))
    mHistory = UninitializedArray<double>(kCapacity);
  Reset();
}

void GatedWindowAverage::Reset()
{
  mPos = 0;
  mWrapped = false;
  mSum = 0.0;
  mMean = 0.0;
}

void GatedWindowAverage::Add(double v)
{
  if (mHistory.empty())
    return;
  if (mWrapped)
    mSum -= mHistory[static_cast<size_t>(mPos)];
  mHistory[static_cast<size_t>(mPos)] = v;
  mSum += v;
  if (++mPos == kCapacity)
  {
    mPos = 0;
    mWrapped = true;
  }
  mMean = mSum / Count();
}

void StageMeter::Reserve(double sampleRate, WindowAverage::EValueKind kind, int groupSize)
{
  if (sampleRate > 0.0)
    mWindow.Reserve(WindowLength(sampleRate), BlockLength(sampleRate), kind, groupSize);
}

void StageMeter::ReleaseSpareUnlessFor(double sampleRate, WindowAverage::EValueKind kind, int groupSize)
{
  if (sampleRate > 0.0)
    mWindow.ReleaseSpareUnlessFor(WindowLength(sampleRate), BlockLength(sampleRate), kind, groupSize);
  else
    mWindow.ReleaseSpare();
}

bool StageMeter::IsReadyFor(double sampleRate, WindowAverage::EValueKind kind, int groupSize) const
{
  return !(sampleRate > 0.0) || mWindow.IsReadyFor(WindowLength(sampleRate), BlockLength(sampleRate), kind, groupSize);
}

void StageMeter::Init(double sampleRate, WindowAverage::EValueKind kind, int groupSize)
{
  const bool enabled = sampleRate > 0.0;
  mAcceptsFlags = enabled && kind == WindowAverage::kFlags;
  mAcceptsAmounts = enabled && kind == WindowAverage::kAmounts;
  if (enabled)
  {
    mWindow.Init(WindowLength(sampleRate), BlockLength(sampleRate), kind, groupSize);
    mHistory.Init();
  }
  else
  {
    mWindow = WindowAverage();
    mHistory = GatedWindowAverage();
  }
  Reset();
}

void StageMeter::Reset()
{
  mWindow.Reset();
  mHistory.Reset();
}

void StageMeter::AddFlags(const uint8_t* pFlags, int count)
{
  if (!mAcceptsFlags)
    return;
  while (count > 0)
  {
    const int n = std::min(count, mWindow.ValuesToBlockEnd());
    if (mWindow.AddFlags(pFlags, n) && mRun)
      mHistory.Add(mWindow.Mean());
    pFlags += n;
    count -= n;
  }
}

void StageMeter::AddAmounts(const double* pAmounts, int count)
{
  if (!mAcceptsAmounts)
    return;
  while (count > 0)
  {
    const int n = std::min(count, mWindow.ValuesToBlockEnd());
    if (mWindow.AddAmounts(pAmounts, n) && mRun)
      mHistory.Add(mWindow.Mean());
    pAmounts += n;
    count -= n;
  }
}
