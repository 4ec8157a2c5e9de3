#include "dsp/LoudnessWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWindowSeconds = 0.4;      // momentary window
constexpr double kOverlap = 0.75;           // hop = 100 ms
constexpr double kLoudnessOffset = -0.691;  // BS.1770 offset of the K-weighted energy
constexpr double kSilentEnergy = 4.667e-15; // about -144 LUFS
constexpr double kSilentLufs = -144.0;

} // namespace

double EnergyToLoudness(double z)
{
  return z > kSilentEnergy ? 10.0 * std::log10(z) + kLoudnessOffset : kSilentLufs;
}

namespace {

int WindowLength(double sampleRate) { return std::max(static_cast<int>(kWindowSeconds * sampleRate), 1); }

} // namespace

void LoudnessWindow::Reserve(double sampleRate)
{
  const size_t length = static_cast<size_t>(WindowLength(sampleRate));
  if (mRing.size() != length && mSpare.size() != length)
    mSpare = UninitializedArray<double>(length);
}

// The ring in use is kept when it fits, else the reserved one is taken (or a new one made); the
// ring it replaces waits as the spare. Its contents need no clearing (see Reset).
void LoudnessWindow::Init(double sampleRate)
{
  mLength = WindowLength(sampleRate);
  mHopLength = std::max(static_cast<int>((1.0 - kOverlap) * mLength), 1);
  const size_t length = static_cast<size_t>(mLength);
  if (mRing.size() != length)
  {
    mRing.swap(mSpare);
    if (mRing.size() != length)
      mRing = UninitializedArray<double>(length);
  }
  Reset();
}

void LoudnessWindow::ReleaseSpare() { mSpare.reset(); }

// The ring needs no clearing: stored energies are subtracted only after the ring has filled again.
void LoudnessWindow::Reset()
{
  mPos = 0;
  mHopCounter = 0;
  mFilled = false;
  mSum = 0.0;
  mMean = 0.0;
  mMaxMean = 0.0;
}

bool LoudnessWindow::Add(double z)
{
  const bool wasFilled = mFilled;
  if (wasFilled)
    mSum -= mRing[static_cast<size_t>(mPos)];
  mRing[static_cast<size_t>(mPos)] = z;
  mSum += z;
  if (mSum < 0.0)
    mSum = 0.0;
  if (++mPos == mLength)
  {
    mPos = 0;
    mFilled = true;
  }

  bool hopComplete = false;
  if (++mHopCounter >= mHopLength)
  {
    mHopCounter = 0;
    hopComplete = true;
  }

  if (!wasFilled)
  {
    mMean = mSum / mLength;
    mMaxMean = mMean;
  }
  else
  {
    if (hopComplete)
      mMaxMean = std::max(mMaxMean, mMean);
    mMean = mSum / mLength;
  }
  return hopComplete;
}

void GatedIntegrator::Init()
{
  if (mEnergy.size() != static_cast<size_t>(kCapacity))
  {
    mEnergy = UninitializedArray<double>(kCapacity);
    mLoudness = UninitializedArray<double>(kCapacity);
  }
  Reset();
}

void GatedIntegrator::Reset()
{
  mPos = 0;
  mWrapped = false;
  mSum = 0.0;
  mIntegrated = kUnmeasuredLufs;
  mUngated = kUnmeasuredLufs;
}

void GatedIntegrator::Add(double z)
{
  const double loudness = EnergyToLoudness(z);
  if (loudness < kAbsoluteGateLufs || mEnergy.empty())
    return; // nothing new stored: the gated mean stays what it was

  if (mWrapped)
    mSum -= mEnergy[static_cast<size_t>(mPos)];
  mEnergy[static_cast<size_t>(mPos)] = z;
  mLoudness[static_cast<size_t>(mPos)] = loudness;
  mSum += z;
  if (++mPos == kCapacity)
  {
    mPos = 0;
    mWrapped = true;
  }

  const int n = Count();
  mUngated = EnergyToLoudness(mSum / n);
  const double threshold = mUngated + kRelativeGateLu;
  double gatedSum = 0.0;
  int gatedCount = 0;
  for (int i = 0; i < n; ++i)
  {
    if (mLoudness[static_cast<size_t>(i)] >= threshold)
    {
      gatedSum += mEnergy[static_cast<size_t>(i)];
      ++gatedCount;
    }
  }
  if (gatedCount > 0)
    mIntegrated = EnergyToLoudness(gatedSum / gatedCount);
}
