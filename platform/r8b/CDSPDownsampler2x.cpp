#include "platform/r8b/CDSPDownsampler2x.h"

#include <algorithm>
#include <cstring>

namespace r8b {

CDSPDownsampler2x::CDSPDownsampler2x(const CDSPStageFilter& filter, int maxInLen)
  : mDelay(filter.delay)
  , mDeinterleave(GetDeinterleave())
{
  // Output p (aligned) is sum over j of h[j] * x[2p + delay - j]; input 2(p + t) + s meets
  // tap delay - s - 2t.
  for (int s = 0; s < 2; ++s)
    mPhase[s] = MakePolyphaseBranch(filter.taps, mDelay - s, 1.0);
  mHistory = -std::min(mPhase[0].first, mPhase[1].first);
  for (int b = 0; b < 2; ++b)
    mFir[b] = GetFirBlock(mPhase[b].GetTaps() > 1 && mPhase[b].IsSymmetric());

  const int pairs = maxInLen / 2 + mDelay + mHistory + 8;
  mInput[0].Alloc(pairs);
  mInput[1].Alloc(pairs);
  Clear();
}

// Only the zero history pairs before the first input are read before they are written: every
// output reaches no further than the inputs taken so far.
void CDSPDownsampler2x::Clear()
{
  mInput[0].ClearFirst(mHistory);
  mInput[1].ClearFirst(mHistory);
  mPairBase = -mHistory;
  mNumIn = 0;
  mNextOut = 0;
}

int CDSPDownsampler2x::Process(const double* pIn, int len, double* pOut)
{
  if (len <= 0)
    return 0;

  // Split into even and odd inputs (by their index since the last Clear).
  double* even = mInput[0].Get();
  double* odd = mInput[1].Get();
  int k = 0;
  int64_t i = mNumIn;
  if (i & 1)
  {
    odd[(i >> 1) - mPairBase] = pIn[k++];
    ++i;
  }
  mDeinterleave(pIn + k, even + ((i >> 1) - mPairBase), odd + ((i >> 1) - mPairBase), len - k);
  mNumIn += len;

  // Output p needs input up to 2p + delay.
  const int64_t end = mNumIn - 1 - mDelay >= 0 ? ((mNumIn - 1 - mDelay) >> 1) + 1 : 0;
  const int count = static_cast<int>(std::max<int64_t>(0, end - mNextOut));
  if (count > 0)
  {
    for (int s = 0; s < 2; ++s)
    {
      const CDSPPolyphaseBranch& branch = mPhase[s];
      mFir[s](mInput[s].Get() + (mNextOut + branch.first - mPairBase), branch.coef.data(),
              branch.GetTaps(), pOut, count, s == 1);
    }
    mNextOut = end;

    // Keep the input pairs the next outputs still reach.
    const int64_t keep = mNextOut + std::min(mPhase[0].first, mPhase[1].first);
    if (keep > mPairBase)
    {
      const int64_t stored = ((mNumIn + 1) >> 1) - keep;
      for (int s = 0; s < 2; ++s)
        std::memmove(mInput[s].Get(), mInput[s].Get() + (keep - mPairBase),
                     static_cast<size_t>(std::max<int64_t>(0, stored)) * sizeof(double));
      mPairBase = keep;
    }
  }
  return count;
}

size_t CDSPDownsampler2x::GetMemoryBytes() const
{
  return mInput[0].GetMemoryBytes() + mInput[1].GetMemoryBytes() +
         (mPhase[0].coef.capacity() + mPhase[1].coef.capacity()) * sizeof(double);
}

} // namespace r8b
