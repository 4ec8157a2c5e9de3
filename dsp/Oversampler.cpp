#include "dsp/Oversampler.h"

#include <algorithm>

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

bool Oversampler::ValidSettings(double sampleRate, int blockSize)
{
  return sampleRate > 0.0 && blockSize >= 1;
}

Oversampler::FactorSet::FactorSet(int factor_, double sampleRate_, int blockSize_)
  : factor(factor_)
  , sampleRate(sampleRate_)
  , blockSize(blockSize_)
  , latency(GetLatency(factor_))
{
  for (int c = 0; c < kChannels; ++c)
  {
    up[c] = std::make_unique<r8b::CDSPResampler24_44k>(sampleRate, factor * sampleRate, blockSize);
    down[c] = std::make_unique<r8b::CDSPResampler24_44k>(factor * sampleRate, sampleRate, factor * blockSize);
    upInput[c].Alloc(blockSize);
    processing[c].Alloc(factor * blockSize);
  }
  Restart();
}

void Oversampler::FactorSet::Restart()
{
  for (int c = 0; c < kChannels; ++c)
  {
    up[c]->clear();
    down[c]->clear();
    double* silence = upInput[c].Get();
    std::fill(silence, silence + blockSize, 0.0);
    for (int fed = 0; fed < latency; fed += blockSize)
    {
      double* upOutput = nullptr;
      const int nUp = up[c]->process(silence, std::min(blockSize, latency - fed), upOutput);
      std::copy(upOutput, upOutput + nUp, processing[c].Get());
      double* downOutput = nullptr;
      down[c]->process(processing[c].Get(), nUp, downOutput);
    }
  }
  restarted = true;
}

size_t Oversampler::FactorSet::GetMemoryBytes() const
{
  size_t bytes = sizeof(*this);
  for (int c = 0; c < kChannels; ++c)
    bytes += up[c]->GetMemoryBytes() + down[c]->GetMemoryBytes() + upInput[c].GetMemoryBytes()
             + processing[c].GetMemoryBytes();
  return bytes;
}

bool Oversampler::Prepare(int factor, double sampleRate, int blockSize)
{
  const int index = FactorIndex(factor);
  if (index < 0 || !ValidSettings(sampleRate, blockSize))
    return false;
  if (index == 0 || IsPrepared(factor, sampleRate, blockSize))
    return true;
  auto set = std::make_unique<FactorSet>(factor, sampleRate, blockSize);
  // A slot whose set is not in use takes the new one at once; otherwise it waits for Select.
  if (!mSets[index] || mSets[index].get() != mCurrent)
    mSets[index] = std::move(set);
  else
    mStaged[index] = std::move(set);
  return true;
}

bool Oversampler::IsPrepared(int factor, double sampleRate, int blockSize) const
{
  const int index = FactorIndex(factor);
  if (index < 0)
    return false;
  if (index == 0)
    return true;
  return (mSets[index] && mSets[index]->Matches(sampleRate, blockSize))
         || (mStaged[index] && mStaged[index]->Matches(sampleRate, blockSize));
}

int Oversampler::Select(int factor, double sampleRate, int blockSize)
{
  mSampleRate = sampleRate;
  mBlockSize = blockSize;
  const int index = FactorIndex(factor);
  FactorSet* set = nullptr;
  if (index > 0)
  {
    if (mStaged[index] && mStaged[index]->Matches(sampleRate, blockSize))
      mSets[index].swap(mStaged[index]); // the replaced set waits in mStaged for Release
    if (mSets[index] && mSets[index]->Matches(sampleRate, blockSize))
      set = mSets[index].get();
  }
  mCurrent = set;
  mCurrentFactor = set ? factor : 1;
  for (int c = 0; c < kChannels; ++c)
  {
    mUpOutput[c] = nullptr;
    mDownOutput[c] = nullptr;
  }
  if (set)
  {
    // Only a set that played since it last started starts here; Prepare and Release start the
    // others outside the lock.
    if (!set->restarted)
      set->Restart();
    set->restarted = false;
  }
  return mCurrentFactor;
}

void Oversampler::Release(int keepFactor)
{
  const int keep = FactorIndex(keepFactor);
  for (int index = 0; index < kNumFactors; ++index)
  {
    mStaged[index].reset();
    FactorSet* set = mSets[index].get();
    if (!set || set == mCurrent)
      continue;
    if (index != keep || !set->Matches(mSampleRate, mBlockSize))
      mSets[index].reset();
    else if (!set->restarted)
      set->Restart(); // it played while it was current
  }
}

void Oversampler::FreeAll()
{
  mCurrent = nullptr;
  mCurrentFactor = 1;
  for (int index = 0; index < kNumFactors; ++index)
  {
    mSets[index].reset();
    mStaged[index].reset();
  }
  for (int c = 0; c < kChannels; ++c)
  {
    mUpOutput[c] = nullptr;
    mDownOutput[c] = nullptr;
  }
}

int Oversampler::GetLatency(int factor)
{
  // Every factor's, worked out once per process from one downsampler each at a nominal rate (the
  // delay does not depend on the rate); later calls only read them, from any thread.
  static const struct Latencies
  {
    int values[kNumFactors] = {};
    Latencies()
    {
      for (int index = 1; index < kNumFactors; ++index)
      {
        const int k = 1 << index;
        const r8b::CDSPResampler24_44k down(k * 48000.0, 48000.0, 1);
        values[index] = RoundTripFromDownsamplerDelay(down.GetInLenBeforeOutput(), k);
      }
    }
  } latencies;
  const int index = FactorIndex(factor);
  return index <= 0 ? 0 : latencies.values[index];
}

int Oversampler::Upsample(int channel, int nFrames)
{
  if (!mCurrent || channel < 0 || channel >= kChannels || nFrames > mCurrent->blockSize)
    return 0;
  return mCurrent->up[channel]->process(mCurrent->upInput[channel].Get(), nFrames, mUpOutput[channel]);
}

int Oversampler::Downsample(int channel, int nSamples)
{
  if (!mCurrent || channel < 0 || channel >= kChannels || nSamples > mCurrentFactor * mCurrent->blockSize)
    return 0;
  return mCurrent->down[channel]->process(mCurrent->processing[channel].Get(), nSamples, mDownOutput[channel]);
}

size_t Oversampler::GetMemoryBytes() const
{
  size_t bytes = sizeof(*this);
  for (int index = 0; index < kNumFactors; ++index)
  {
    if (mSets[index])
      bytes += mSets[index]->GetMemoryBytes();
    if (mStaged[index])
      bytes += mStaged[index]->GetMemoryBytes();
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
