#include "dsp/Oversampler.h"

namespace {

// Base-rate samples of the round trip at factor k, from the downsampler's delay in high-rate
// samples: up and down delay alike, so the round trip is twice that delay, over k.
int RoundTripFromDownsamplerDelay(int measured, int factor)
{
  return measured / (factor / 2);
}

} // namespace

int Oversampler::FactorIndex(int factor)
{
  for (int index = 0; index < kNumFactors; ++index)
    if (factor == 1 << index)
      return index;
  return -1;
}

bool Oversampler::Build(int maxFactor, double sampleRate, int blockSize)
{
  if (IsBuilt() && maxFactor == mMaxFactor && sampleRate == mSampleRate &&
      blockSize == mBlockSize && mUpChannels == kChannels && mDownChannels == kChannels)
    return true;

  FreeAll();
  if (FactorIndex(maxFactor) < 0 || !(sampleRate > 0.0) || blockSize < 1)
    return false;

  mMaxFactor = maxFactor;
  mSampleRate = sampleRate;
  mBlockSize = blockSize;
  mUpChannels = kChannels;
  mDownChannels = kChannels;

  for (int c = 0; c < kChannels; ++c)
  {
    mUpInput[c].Alloc(blockSize);
    mProcessing[c].Alloc(maxFactor * blockSize);
  }

  const int maxIndex = FactorIndex(maxFactor);
  for (int index = 0; index <= maxIndex; ++index)
  {
    const int factor = 1 << index;
    for (int c = 0; c < kChannels; ++c)
    {
      mUp[index][c] =
          std::make_unique<r8b::CDSPResampler24_44k>(sampleRate, factor * sampleRate, blockSize);
      mDown[index][c] = std::make_unique<r8b::CDSPResampler24_44k>(factor * sampleRate, sampleRate,
                                                                   maxFactor * blockSize);
      mUp[index][c]->clear();
      mDown[index][c]->clear();
    }
  }

  mLatency[0] = 0;
  for (int index = 1; index <= maxIndex; ++index)
    mLatency[index] =
        RoundTripFromDownsamplerDelay(MeasureProcessorLatency(*mDown[index][0]), 1 << index);

  for (int c = 0; c < kChannels; ++c)
  {
    mCurrentUp[c] = mUp[0][c].get();
    mCurrentDown[c] = mDown[0][c].get();
  }
  return true;
}

void Oversampler::SelectFactor()
{
  if (!IsBuilt())
    return;
  int index = FactorIndex(mCurrentFactor);
  if (index < 0 || mCurrentFactor > mMaxFactor)
    index = 0;
  for (int c = 0; c < kChannels; ++c)
  {
    mCurrentUp[c] = mUp[index][c].get();
    mCurrentDown[c] = mDown[index][c].get();
  }
  for (int i = 0; i < kNumFactors; ++i)
    for (int c = 0; c < kChannels; ++c)
    {
      if (mUp[i][c])
        mUp[i][c]->clear();
      if (mDown[i][c])
        mDown[i][c]->clear();
    }
}

void Oversampler::FreeAll()
{
  for (int i = 0; i < kNumFactors; ++i)
  {
    mLatency[i] = 0;
    for (int c = 0; c < kChannels; ++c)
    {
      mUp[i][c].reset();
      mDown[i][c].reset();
    }
  }
  for (int c = 0; c < kChannels; ++c)
  {
    mUpInput[c].Free();
    mProcessing[c].Free();
    mCurrentUp[c] = nullptr;
    mCurrentDown[c] = nullptr;
    mUpOutput[c] = nullptr;
    mDownOutput[c] = nullptr;
  }
  mMaxFactor = 0;
  mSampleRate = 0.0;
  mBlockSize = 0;
  mUpChannels = 0;
  mDownChannels = 0;
}

int Oversampler::GetLatency(int factor) const
{
  const int index = FactorIndex(factor);
  return index < 0 || factor > mMaxFactor ? 0 : mLatency[index];
}

int Oversampler::Upsample(int channel, int nFrames)
{
  if (channel < 0 || channel >= mUpChannels || !mCurrentUp[channel] || nFrames > mBlockSize)
    return 0;
  return mCurrentUp[channel]->process(mUpInput[channel].Get(), nFrames, mUpOutput[channel]);
}

int Oversampler::Downsample(int channel, int nSamples)
{
  if (channel < 0 || channel >= mDownChannels || !mCurrentDown[channel] ||
      nSamples > mMaxFactor * mBlockSize)
    return 0;
  return mCurrentDown[channel]->process(mProcessing[channel].Get(), nSamples, mDownOutput[channel]);
}

size_t Oversampler::GetMemoryBytes() const
{
  size_t bytes = sizeof(*this);
  for (int c = 0; c < kChannels; ++c)
  {
    bytes += mUpInput[c].GetMemoryBytes() + mProcessing[c].GetMemoryBytes();
    for (int i = 0; i < kNumFactors; ++i)
    {
      if (mUp[i][c])
        bytes += mUp[i][c]->GetMemoryBytes();
      if (mDown[i][c])
        bytes += mDown[i][c]->GetMemoryBytes();
    }
  }
  return bytes;
}

int MeasureProcessorLatency(r8b::CDSPResampler& resampler)
{
  double zero = 0.0;
  double* out = nullptr;
  int count = 0;
  int produced = resampler.process(&zero, 1, out);
  while (produced == 0 && count < (1 << 22))
  {
    produced = resampler.process(&zero, 1, out);
    ++count;
  }
  resampler.clear();
  return count;
}
