#pragma once
// Sample-rate converter for power-of-two ratios (up or down by 1, 2, 4, ..., 256), linear phase.
//
// Design: a cascade of 2x stages. The stage next to the lower rate carries the whole transition
// band: an equiripple low-pass whose stop band starts at the lower rate's Nyquist frequency (for a
// 9 % transition band and 136.32 dB: 325 taps at twice the lower rate). Every further stage is a short Kaiser-window
// half-band filter (39, 27, then 23 taps), since it only has to keep the base band and reject
// images around its own lower rate. Each stage is polyphase, so no zero-stuffed sample and no zero
// half-band tap is ever multiplied. A downsampler runs the same stages in reverse order, so up and
// down by the same factor delay the signal by the same amount. A call is run through the cascade in
// chunks of a few thousand high-rate samples, so the stages' intermediate signals stay in the cache
// and only the final output is held at full length.
//
// Timing: the output is aligned with the input (its first sample is the input's first instant), so
// the first outputs are withheld while the filters fill. An upsampler by k of total delay D (in
// output samples) gives k * N - D outputs after N inputs; a downsampler by k of total delay D (in
// input samples) gives ceil((N - D) / k) outputs after N inputs, its first after D + 1 inputs.
// After the start each call of n inputs gives exactly k * n (up) or n / k (down, n a multiple of k
// past a start at a multiple of k) outputs. Up then down by k therefore delays by floor(2D / k)
// low-rate samples, a whole number, with a symmetric (linear-phase) response around it.
//
// Ratio 1 passes the input through untouched (process returns the input pointer).
// Any other ratio, a minimum-phase request or out-of-range design values make an invalid resampler
// (IsValid false) whose process passes nothing.

#include <cstddef>
#include <vector>

#include "platform/r8b/CDSPDownsampler2x.h"
#include "platform/r8b/CDSPUpsampler2x.h"

namespace r8b {

enum EDSPFilterPhaseResponse
{
  kLinearPhase,
  kMinimumPhase // not offered: refused as invalid
};

class CDSPResampler
{
public:
  static constexpr int kMaxLog2Ratio = 8; // ratios up to 256 either way

  // srcSampleRate, dstSampleRate: Hz, > 0; dst / src must be 2^s with -8 <= s <= 8.
  // maxInLen: the most samples one process call takes (input rate), >= 1.
  // reqTransBand: the transition band in percent of the spectral space of the lower rate (0 to its
  //   Nyquist frequency), placed just below that Nyquist frequency: the pass band ends at
  //   (100 - reqTransBand) percent of it, the stop band starts at it. 0.5 to 45.
  // reqAtten: stop-band attenuation in dB (images when upsampling, aliases when downsampling),
  //   50 to 200.
  // reqPhase: kLinearPhase.
  CDSPResampler(double srcSampleRate, double dstSampleRate, int maxInLen, double reqTransBand,
                double reqAtten, EDSPFilterPhaseResponse reqPhase);

  CDSPResampler(const CDSPResampler&) = delete;
  CDSPResampler& operator=(const CDSPResampler&) = delete;

  // [audio-thread] Converts l samples (0 <= l <= maxInLen) at ip0. op0 is set to the output: the
  // resampler's own buffer, valid until the next call (or ip0 itself at ratio 1). Returns the
  // number of output samples produced, 0 while the start is withheld, for an invalid resampler and
  // for l > maxInLen.
  int process(double* ip0, int l, double*& op0);

  // [audio-thread] Forgets all history: back to the state after construction. Constant time in
  // the buffer lengths (only the zero history the filters read is written).
  void clear();

  // Input samples taken, after construction or clear, before the one with which the first output
  // appears (0 at ratio 1): feeding single samples, the first output comes with input number
  // GetInLenBeforeOutput() + 1.
  int GetInLenBeforeOutput() const { return mInLenBeforeOutput; }

  bool IsValid() const { return mValid; }
  // Output samples per input sample (2^s).
  double GetRatio() const { return mRatio; }
  int GetMaxInLen() const { return mMaxInLen; }
  // The most output samples one process call gives.
  int GetMaxOutLen() const;
  // Bytes held by buffers and coefficients.
  size_t GetMemoryBytes() const;

private:
  static constexpr int kChunkHighRate = 4096; // high-rate samples per chunk through the cascade
  static constexpr int kChunkMinLowRate = 64; // but at least a full vector block of the first stage

  bool mValid = false;
  double mRatio = 1.0;
  int mLog2Ratio = 0; // s: > 0 upsampling, < 0 downsampling
  int mMaxInLen = 0;
  int mChunk = 0;                       // input samples per chunk
  int mInLenBeforeOutput = 0;
  std::vector<CDSPUpsampler2x> mUp;     // lowest rate first
  std::vector<CDSPDownsampler2x> mDown; // highest rate first
  std::vector<CDSPBuffer> mStageOut;    // outputs of every stage but the last, one chunk long
  CDSPBuffer mOutput;                   // the whole output of one call
};

} // namespace r8b
