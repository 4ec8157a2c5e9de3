#pragma once
// One 2x upsampling stage: zero-stuffing and a linear-phase low-pass, computed as two polyphase
// branches (one per output phase) so that no zero is ever multiplied. Its output is aligned with
// its input: output 2m is input m's instant. To achieve that it withholds its first `delay`
// outputs, so the first call of n inputs gives 2n - delay outputs (none while that is not positive)
// and every later call exactly 2n.

#include <cstddef>
#include <cstdint>

#include "platform/r8b/CDSPBuffer.h"
#include "platform/r8b/CDSPFilterDesign.h"
#include "platform/r8b/CDSPPolyphaseBranch.h"
#include "platform/r8b/FirBlock.h"

namespace r8b {

class CDSPUpsampler2x
{
public:
  // filter: the stage's low-pass at the output rate (DC gain 1; the stage adds the gain of 2 that
  // zero-stuffing takes away). maxInLen: the most input samples one Process call takes, >= 1.
  CDSPUpsampler2x(const CDSPStageFilter& filter, int maxInLen);

  // [audio-thread] Takes len <= maxInLen samples and writes at most 2 * len outputs to pOut.
  // Returns the number of output samples.
  int Process(const double* pIn, int len, double* pOut);

  // [audio-thread] Back to the state after construction. Constant time in the buffer length.
  void Clear();

  // Delay of the filter in samples of the higher rate.
  int GetDelay() const { return mDelay; }

  size_t GetMemoryBytes() const;

private:
  CDSPPolyphaseBranch mPhase[2]; // output phases 0 (even outputs) and 1 (odd outputs)
  int mDelay = 0;                // withheld outputs
  int mHistory = 0;              // zero inputs before the first one that the branches reach back to
  FirBlockFunc mFir[2] = {};     // per branch: the symmetric kernel where it applies
  bool mCopy[2] = {};            // per branch: a single tap of 1 (the half-band's plain phase)
  InterleaveFunc mInterleave = nullptr;
  CDSPBuffer mInput; // input samples from absolute index mInputBase on
  CDSPBuffer mPhaseOut[2];
  int64_t mInputBase = 0;
  int64_t mNumIn = 0;   // input samples taken since the last Clear
  int64_t mNextOut = 0; // index of the next output in the aligned output stream
};

} // namespace r8b
