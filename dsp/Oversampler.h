#pragma once
// Oversampling for the clip path: for each factor 2, 4, ..., 256 an upsampler and a downsampler per
// channel with their buffers (a factor's "set"), built when a factor is first needed and kept while
// it may be needed again, so that switching between prepared factors only reselects them.
//
// Two phases keep every allocation away from the audio thread and out of the DSP lock:
// - Prepare(factor, rate, block size) builds the set, on any thread but the audio thread, while the
//   audio thread keeps using the set it has; it never touches the set in use.
// - Select(factor, rate, block size), under the DSP lock, makes a prepared set current and starts
//   it afresh: a pointer swap, as Prepare and Release leave every set they keep started.
// Release then frees, outside the lock, the sets nobody needs any more. Prepare, Select and Release
// must not run at the same time as each other (the plug-in serialises its reconfigurations); the
// audio thread only ever touches the current set.
//
// Starting a set: its history is cleared and GetLatency(factor) samples of silence are played
// through it. The resamplers withhold the start of their output while their filters fill, exactly
// that many samples up and down; with the start behind them, from the first block on each block
// comes out whole, delayed by the latency, the responses of its first samples complete.
//
// Use per block and channel c: copy nFrames <= block size samples into GetUpInput(c), Upsample(c,
// nFrames) -> factor * nFrames samples at GetUpOutput(c); the clip path writes them into
// GetProcessingBuffer(c); Downsample(c, factor * nFrames) -> nFrames samples at GetDownOutput(c),
// GetLatency(factor) base-rate samples later than they went in.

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
  ~Oversampler() = default;
  Oversampler(const Oversampler&) = delete;
  Oversampler& operator=(const Oversampler&) = delete;

  // True for 1, 2, 4, ..., kMaxFactor.
  static bool IsFactor(int factor) { return FactorIndex(factor) >= 0; }

  // [not the audio thread] Makes sure factor's set exists for sampleRate (base rate in Hz, > 0)
  // and blockSize (the most base-rate frames per block, >= 1), building it when not (allocates,
  // and touches every page of its buffers so that the audio thread never faults on them). Returns
  // at once when it exists; factor 1 needs no set. Returns false, building nothing, for values
  // out of range.
  bool Prepare(int factor, double sampleRate, int blockSize);

  // [DSP lock held] Makes factor's set prepared for sampleRate and blockSize current, started
  // afresh (only a set that played since Prepare or Release started it starts here: the latency's
  // worth of silence resampled); without such a set (or for factor 1, or a value that is no factor)
  // the current factor becomes 1: no resampling. Allocates nothing. Returns the factor now current.
  int Select(int factor, double sampleRate, int blockSize);

  // [not the audio thread, outside the DSP lock] Frees every set but the current one and
  // keepFactor's (for the current rate and block size); the kept one, when it played since it
  // started, is started afresh for the next Select.
  void Release(int keepFactor);

  // [not the audio thread] Frees everything; the current factor becomes 1.
  void FreeAll();

  int GetCurrentFactor() const { return mCurrentFactor; }
  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  // True when factor's set exists for these values (factor 1 always).
  bool IsPrepared(int factor, double sampleRate, int blockSize) const;

  // Delay of the round trip up and down by factor, in base-rate samples: the same for every rate
  // and block size. 0 for factor 1 and for anything that is no factor. Worked out from the filter
  // designs at the first call in the process (which may take a moment and allocates, so it belongs
  // to set-up: the plug-in makes it at construction); later calls only read. [any-thread]
  static int GetLatency(int factor);

  // [audio-thread] The buffers and steps of the block processing (see above). Channel 0 or 1;
  // nothing is processed (0 returned) while the current factor is 1.
  double* GetUpInput(int channel) { return mCurrent ? mCurrent->upInput[channel].Get() : nullptr; }
  double* GetProcessingBuffer(int channel) { return mCurrent ? mCurrent->processing[channel].Get() : nullptr; }
  int Upsample(int channel, int nFrames);
  int Downsample(int channel, int nSamples);
  const double* GetUpOutput(int channel) const { return mUpOutput[channel]; }
  const double* GetDownOutput(int channel) const { return mDownOutput[channel]; }

  // Bytes held by all sets.
  size_t GetMemoryBytes() const;

private:
  // One factor's resamplers and buffers, for one rate and block size.
  struct FactorSet
  {
    FactorSet(int factor, double sampleRate, int blockSize);
    bool Matches(double rate, int block) const { return rate == sampleRate && block == blockSize; }
    // Starts the set afresh: history cleared, the latency's worth of silence played through.
    void Restart();
    size_t GetMemoryBytes() const;

    int factor;
    double sampleRate;
    int blockSize;
    int latency;            // GetLatency(factor)
    bool restarted = false; // nothing played since the last Restart
    std::unique_ptr<r8b::CDSPResampler24_44k> up[kChannels];
    std::unique_ptr<r8b::CDSPResampler24_44k> down[kChannels];
    r8b::CDSPBuffer upInput[kChannels];    // block size each
    r8b::CDSPBuffer processing[kChannels]; // factor * block size each
  };

  static int FactorIndex(int factor); // 0 for 1, ..., 8 for 256; -1 for anything else
  static bool ValidSettings(double sampleRate, int blockSize);

  // Prepared sets; the current one is among them. A set prepared for other values than the one in
  // its slot waits in mStaged until Select swaps it in (the slot's set may be in use meanwhile).
  std::unique_ptr<FactorSet> mSets[kNumFactors];
  std::unique_ptr<FactorSet> mStaged[kNumFactors];
  FactorSet* mCurrent = nullptr;
  int mCurrentFactor = 1;
  double mSampleRate = 0.0; // of the last Select
  int mBlockSize = 0;
  double* mUpOutput[kChannels] = {};
  double* mDownOutput[kChannels] = {};
};

// Feeds the resampler one zero sample at a time until its first output appears and returns how many
// feeds came after the first (its delay in input samples), then clears it. Gives up after 2^22
// feeds.
int MeasureProcessorLatency(r8b::CDSPResampler& resampler);
