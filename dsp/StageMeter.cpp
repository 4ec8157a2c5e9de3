#include "dsp/StageMeter.h"

#include <algorithm>

namespace {

constexpr double kWindowSeconds = 0.4; // moving mean
constexpr double kBlockSeconds = 0.1;  // history step

} // namespace

void WindowAverage::Init(int length, int blockLength)
{
  mLength = std::max(length, 1);
  mBlockLength = std::max(blockLength, 1);
  mRing.assign(static_cast<size_t>(mLength), 0.0);
  Reset();
}

// The ring is not cleared: no stored value is read back before it has been overwritten, since
// values are subtracted only once the ring has filled again. The reset takes constant time.
void WindowAverage::Reset()
{
  mPos = 0;
  mFilled = false;
  mSum = 0.0;
  mMean = 0.0;
  mMaxMean = 0.0;
  mBlockCounter = 0;
}

bool WindowAverage::Add(double v)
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
  if (++mBlockCounter >= mBlockLength)
  {
    mBlockCounter = 0;
    return true;
  }
  return false;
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

void StageMeter::Init(double sampleRate)
{
  mEnabled = sampleRate > 0.0;
  if (mEnabled)
  {
    mWindow.Init(static_cast<int>(kWindowSeconds * sampleRate), static_cast<int>(kBlockSeconds * sampleRate));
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
