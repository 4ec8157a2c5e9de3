#pragma once
// Oversampling for the clip path: for every factor 1, 2, 4, ..., 256 an upsampler and a downsampler
// per channel, all prepared at set-up, so that a factor change only reselects them.
//
// Use per block and channel c: copy nFrames <= block size samples into GetUpInput(c), Upsample(c,
// nFrames) -> nUp samples at GetUpOutput(c); the clip path writes nUp samples into
// GetProcessingBuffer(c); Downsample(c, nUp) -> nDown samples at GetDownOutput(c). While the
// resamplers withhold their start, nUp and nDown fall short of factor * nFrames and nFrames; from
// then on they are exact. The round trip then delays by GetLatency(factor) base-rate samples.

#include <cstddef>
#include <memory>

#include "platform/r8b/CDSPBuffer.h"
#include "platform/r8b/CDSPResampler24_44k.h"

class Oversampler
{
public:
  static constexpr int kMaxFactor = 256;
  static constexpr int kNumFactors = 9; // 1, 2, 4, ..., 256
  static constexpr int kChannels = 2;

  Oversampler() = default;
  ~Oversampler() { FreeAll(); }
  Oversampler(const Oversampler&) = delete;
  Oversampler& operator=(const Oversampler&) = delete;

  // [main-thread] Builds resamplers for every factor from 1 to maxFactor, both channels, up and
  // down, their buffers, and measures each factor's latency. maxFactor: a power of two, 1 to 256;
  // sampleRate: base rate in Hz, > 0; blockSize: the most base-rate frames per block, >= 1.
  // Returns at once (changing nothing, not even the resamplers' state) when already built with
  // these values. Returns false, leaving the oversampler unbuilt, for values out of range.
  bool Build(int maxFactor, double sampleRate, int blockSize);

  // [main-thread] Sets the current factor (any value; one that was not built means factor 1's
  // resamplers). Takes effect at SelectFactor.
  void SetCurrentFactor(int factor) { mCurrentFactor = factor; }

  // [main-thread] Makes the current factor's resamplers current (factor 1's for a factor that was
  // not built) and clears every resampler of every factor. Allocates nothing.
  void SelectFactor();

  // [main-thread] Frees all resamplers and buffers; the oversampler is unbuilt.
  void FreeAll();

  bool IsBuilt() const { return mMaxFactor > 0; }
  int GetCurrentFactor() const { return mCurrentFactor; }
  int GetMaxFactor() const { return mMaxFactor; }
  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }

  // Measured delay of the round trip up and down by factor, in base-rate samples (L1, L2, ...,
  // L256); 0 for a factor that was not built.
  int GetLatency(int factor) const;

  // [audio-thread] The buffers and steps of the block processing (see above). Channel 0 or 1.
  double* GetUpInput(int channel) { return mUpInput[channel].Get(); }
  double* GetProcessingBuffer(int channel) { return mProcessing[channel].Get(); }
  int Upsample(int channel, int nFrames);
  int Downsample(int channel, int nSamples);
  const double* GetUpOutput(int channel) const { return mUpOutput[channel]; }
  const double* GetDownOutput(int channel) const { return mDownOutput[channel]; }

  // Bytes held by all resamplers and buffers.
  size_t GetMemoryBytes() const;

private:
  static int FactorIndex(int factor); // 0 for 1, ..., 8 for 256; -1 for anything else

  int mCurrentFactor = 1;
  int mMaxFactor = 0;
  double mSampleRate = 0.0;
  int mBlockSize = 0;
  int mUpChannels = 0;
  int mDownChannels = 0;

  std::unique_ptr<r8b::CDSPResampler24_44k> mUp[kNumFactors][kChannels];
  std::unique_ptr<r8b::CDSPResampler24_44k> mDown[kNumFactors][kChannels];
  r8b::CDSPResampler24_44k* mCurrentUp[kChannels] = {};
  r8b::CDSPResampler24_44k* mCurrentDown[kChannels] = {};

  r8b::CDSPBuffer mUpInput[kChannels];    // block size each
  r8b::CDSPBuffer mProcessing[kChannels]; // maximum factor * block size each
  double* mUpOutput[kChannels] = {};
  double* mDownOutput[kChannels] = {};

  int mLatency[kNumFactors] = {};
};

// Feeds the resampler one zero sample at a time until its first output appears and returns how many
// feeds came after the first (its delay in input samples), then clears it. Gives up after 2^22
// feeds.
int MeasureProcessorLatency(r8b::CDSPResampler& resampler);
