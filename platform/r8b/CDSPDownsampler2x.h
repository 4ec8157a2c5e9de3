#pragma once
// One 2x downsampling stage: a linear-phase low-pass evaluated only at the kept instants, as two
// polyphase branches over the even and the odd input samples. Its output is aligned with its input:
// output m is input 2m's instant. To achieve that it withholds its outputs until its first `delay`
// inputs have passed: after N inputs in all it has given ceil((N - delay) / 2) outputs, so a call
// of an even number n of inputs past that start gives exactly n / 2.

#include <cstddef>
#include <cstdint>

#include "platform/r8b/CDSPBuffer.h"
#include "platform/r8b/CDSPFilterDesign.h"
#include "platform/r8b/CDSPPolyphaseBranch.h"
#include "platform/r8b/FirBlock.h"

namespace r8b {

class CDSPDownsampler2x
{
public:
  // filter: the stage's low-pass at the input rate (DC gain 1). maxInLen: the most input samples
  // one Process call takes, >= 1.
  CDSPDownsampler2x(const CDSPStageFilter& filter, int maxInLen);

  // [audio-thread] Takes len <= maxInLen samples and writes at most len / 2 + 1 outputs to pOut.
  // Returns the number of output samples.
  int Process(const double* pIn, int len, double* pOut);

  // [audio-thread] Back to the state after construction. Constant time in the buffer length.
  void Clear();

  // Delay of the filter in samples of the higher rate.
  int GetDelay() const { return mDelay; }

  size_t GetMemoryBytes() const;

private:
  CDSPPolyphaseBranch mPhase[2]; // input phases 0 (even inputs) and 1 (odd inputs)
  int mDelay = 0;                // inputs that pass before the first output
  int mHistory = 0; // zero input pairs before the first one that the branches reach back to
  FirBlockFunc mFir[2] = {}; // per branch: the symmetric kernel where it applies
  DeinterleaveFunc mDeinterleave = nullptr;
  CDSPBuffer mInput[2]; // even and odd inputs, pair index from mPairBase on
  int64_t mPairBase = 0;
  int64_t mNumIn = 0;   // input samples taken since the last Clear
  int64_t mNextOut = 0; // index of the next output in the aligned output stream
};

} // namespace r8b
