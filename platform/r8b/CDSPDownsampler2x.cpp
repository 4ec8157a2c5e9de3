#include "platform/r8b/CDSPDownsampler2x.h"

#include <algorithm>
#include <cstring>

namespace r8b {

CDSPDownsampler2x::CDSPDownsampler2x(const CDSPStageFilter& filter, int maxInLen)
  : mDelay(filter.delay)
{
  // Output p (aligned) is sum over j of h[j] * x[2p + delay - j]; input 2(p + t) + s meets
  // tap delay - s - 2t.
  for (int s = 0; s < 2; ++s)
    mPhase[s] = MakePolyphaseBranch(filter.taps, mDelay - s, 1.0);
  mHistory = -std::min(mPhase[0].first, mPhase[1].first);
  for (int b = 0; b < 2; ++b)
    mSymmetric[b] = mPhase[b].GetTaps() > 1 && mPhase[b].IsSymmetric();

  const int pairs = maxInLen / 2 + mDelay + mHistory + 8;
  const int longest = std::max(mPhase[0].GetTaps(), mPhase[1].GetTaps());
  mInput[0].Alloc(pairs, longest);
  mInput[1].Alloc(pairs, longest);
  mSplit[0].Alloc(maxInLen / 2 + 1);
  mSplit[1].Alloc(maxInLen / 2 + 1);
  Clear();
}

void CDSPDownsampler2x::Clear()
{
  mInput[0].Clear();
  mInput[1].Clear();
  mPairBase = -mHistory;
  mNumIn = 0;
  mNextOut = 0;
}

int CDSPDownsampler2x::Process(const double* pIn, int len, double* pOut)
{
  if (len <= 0)
    return 0;

  // Split into even and odd inputs (by their index since the last Clear), then store each stream.
  const int64_t firstEven = (mNumIn + 1) >> 1; // pair index of this call's first even input
  const int64_t firstOdd = mNumIn >> 1;
  const int countEven = static_cast<int>(((mNumIn + len + 1) >> 1) - firstEven);
  const int countOdd = static_cast<int>(((mNumIn + len) >> 1) - firstOdd);
  // Short branches keep one copy of each stream: split straight into it.
  const bool direct = !mInput[0].IsShifted() && !mInput[1].IsShifted();
  double* even = direct ? mInput[0].Get() + (firstEven - mPairBase) : mSplit[0].Get();
  double* odd = direct ? mInput[1].Get() + (firstOdd - mPairBase) : mSplit[1].Get();
  const int k0 = static_cast<int>(mNumIn & 1); // the first input is odd
  if (k0)
    odd[0] = pIn[0];
  for (int k = k0, e = 0; k < len; k += 2, ++e)
  {
    even[e] = pIn[k];
    if (k + 1 < len)
      odd[e + k0] = pIn[k + 1];
  }
  if (!direct)
  {
    mInput[0].Write(static_cast<int>(firstEven - mPairBase), even, countEven);
    mInput[1].Write(static_cast<int>(firstOdd - mPairBase), odd, countOdd);
  }
  mNumIn += len;

  // Output p needs input up to 2p + delay.
  const int64_t end = mNumIn - 1 - mDelay >= 0 ? ((mNumIn - 1 - mDelay) >> 1) + 1 : 0;
  const int count = static_cast<int>(std::max<int64_t>(0, end - mNextOut));
  if (count > 0)
  {
    for (int s = 0; s < 2; ++s)
    {
      const CDSPPolyphaseBranch& branch = mPhase[s];
      mInput[s].Filter(branch, mSymmetric[s], static_cast<int>(mNextOut + branch.first - mPairBase),
                       pOut, count, s == 1);
    }
    mNextOut = end;

    // Keep the input pairs the next outputs still reach.
    const int64_t keep = mNextOut + std::min(mPhase[0].first, mPhase[1].first);
    if (keep > mPairBase)
    {
      const int64_t stored = ((mNumIn + 1) >> 1) - keep;
      for (int s = 0; s < 2; ++s)
        mInput[s].Move(static_cast<int>(keep - mPairBase), static_cast<int>(std::max<int64_t>(0, stored)));
      mPairBase = keep;
    }
  }
  return count;
}

size_t CDSPDownsampler2x::GetMemoryBytes() const
{
  return mInput[0].GetMemoryBytes() + mInput[1].GetMemoryBytes() + mSplit[0].GetMemoryBytes() +
         mSplit[1].GetMemoryBytes() +
         (mPhase[0].coef.capacity() + mPhase[1].coef.capacity()) * sizeof(double);
}

} // namespace r8b
