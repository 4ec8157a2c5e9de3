#include "dsp/StageMeter.h"

#include <algorithm>

namespace {

// Sizes a ring for a new length, releasing the old storage first so that a rate change never
// holds both. The fill also touches every page now, at set-up, rather than on the audio thread.
template <class T>
void SizeRing(std::vector<T>& ring, size_t length)
{
  if (ring.size() == length)
    return;
  std::vector<T>().swap(ring);
  ring.assign(length, T{});
}

constexpr double kWindowSeconds = 0.4; // moving mean
constexpr double kBlockSeconds = 0.1;  // history step

} // namespace

void WindowAverage::Init(int length, int blockLength, EValueKind kind)
{
  mLength = static_cast<unsigned>(std::max(length, 1));
  mBlockLength = std::max(blockLength, 1);
  if (kind == kFlags)
  {
    mUnit = 1.0;
    SizeRing(mBits, (mLength + 63u) / 64u);
    std::vector<uint16_t>().swap(mAmounts);
  }
  else
  {
    mUnit = kAmountUnit;
    SizeRing(mAmounts, mLength);
    std::vector<uint64_t>().swap(mBits);
  }
  Reset();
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
  mBlockRemaining = mBlockLength;
}

void GatedWindowAverage::Init()
{
  mHistory.assign(kCapacity, 0.0);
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

void StageMeter::Init(double sampleRate, WindowAverage::EValueKind kind)
{
  const bool enabled = sampleRate > 0.0;
  mAcceptsFlags = enabled && kind == WindowAverage::kFlags;
  mAcceptsAmounts = enabled && kind == WindowAverage::kAmounts;
  if (enabled)
  {
    mWindow.Init(static_cast<int>(kWindowSeconds * sampleRate), static_cast<int>(kBlockSeconds * sampleRate), kind);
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
