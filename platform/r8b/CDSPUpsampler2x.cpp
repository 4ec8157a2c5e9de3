#include "platform/r8b/CDSPUpsampler2x.h"

#include <algorithm>
#include <cstring>

namespace r8b {

CDSPUpsampler2x::CDSPUpsampler2x(const CDSPStageFilter& filter, int maxInLen)
  : mDelay(filter.delay)
  , mInterleave(GetInterleave())
{
  // Output 2p + r (aligned) is 2 * sum over m of x[m] * h[2p + r + delay - 2m]; with m = p + t that
  // is branch r's tap t = 2 * h[r + delay - 2t].
  for (int r = 0; r < 2; ++r)
    mPhase[r] = MakePolyphaseBranch(filter.taps, r + mDelay, 2.0);
  mHistory = -std::min(mPhase[0].first, mPhase[1].first);
  for (int b = 0; b < 2; ++b)
  {
    mFir[b] = GetFirBlock(mPhase[b].GetTaps() > 1 && mPhase[b].IsSymmetric());
    mCopy[b] = mPhase[b].GetTaps() == 1 && mPhase[b].coef[0] == 1.0;
  }

  mInput.Alloc(maxInLen + 2 * mDelay + mHistory + 8);
  mPhaseOut[0].Alloc(maxInLen + 1);
  mPhaseOut[1].Alloc(maxInLen + 1);
  Clear();
}

// Only the zero history before the first input is read before it is written: every output reaches
// no further than the inputs taken so far, and the phase outputs are written before they are read.
void CDSPUpsampler2x::Clear()
{
  mInput.ClearFirst(mHistory);
  mInputBase = -mHistory;
  mNumIn = 0;
  mNextOut = 0;
}

int CDSPUpsampler2x::Process(const double* pIn, int len, double* pOut)
{
  if (len <= 0)
    return 0;
  std::memcpy(mInput.Get() + (mNumIn - mInputBase), pIn, static_cast<size_t>(len) * sizeof(double));
  mNumIn += len;

  // Output n needs input up to (n + delay) / 2, so every n below 2 * mNumIn - delay is ready.
  const int64_t ready = 2 * mNumIn - mDelay;
  const int64_t first = mNextOut;
  if (ready <= first)
    return 0;

  int counts[2];
  const double* phaseOut[2];
  for (int r = 0; r < 2; ++r)
  {
    // Outputs 2p + r in [first, ready).
    const int64_t pBegin = (first - r + 1) >> 1;
    const int64_t pEnd = ((ready - 1 - r) >> 1) + 1;
    counts[r] = static_cast<int>(std::max<int64_t>(0, pEnd - pBegin));
    const CDSPPolyphaseBranch& branch = mPhase[r];
    const double* x = mInput.Get() + (pBegin + branch.first - mInputBase);
    if (mCopy[r])
    {
      phaseOut[r] = x; // the inputs themselves
      continue;
    }
    mFir[r](x, branch.coef.data(), branch.GetTaps(), mPhaseOut[r].Get(), counts[r], false);
    phaseOut[r] = mPhaseOut[r].Get();
  }

  // Interleave, starting with the phase of the first output.
  const int r0 = static_cast<int>(first & 1);
  const double* a = phaseOut[r0];
  const double* b = phaseOut[1 - r0];
  mInterleave(a, b, pOut, counts[r0], counts[1 - r0]);
  mNextOut = ready;

  // Keep the inputs the next outputs still reach.
  int64_t keep = mNumIn;
  for (int r = 0; r < 2; ++r)
    keep = std::min(keep, ((mNextOut - r + 1) >> 1) + mPhase[r].first);
  if (keep > mInputBase)
  {
    const int64_t stored = mNumIn - keep;
    std::memmove(mInput.Get(), mInput.Get() + (keep - mInputBase),
                 static_cast<size_t>(stored) * sizeof(double));
    mInputBase = keep;
  }
  return static_cast<int>(ready - first);
}

size_t CDSPUpsampler2x::GetMemoryBytes() const
{
  return mInput.GetMemoryBytes() + mPhaseOut[0].GetMemoryBytes() + mPhaseOut[1].GetMemoryBytes() +
         (mPhase[0].coef.capacity() + mPhase[1].coef.capacity()) * sizeof(double);
}

} // namespace r8b
