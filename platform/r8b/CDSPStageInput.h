#pragma once
// The input history of one polyphase stream of a 2x stage, x[i] at index i from the stage's current
// base. For long filters it is held as shifted copies (see FirBlock.h) so that every vector read of
// the FIR kernel is aligned; short filters keep the single copy, since filling eight would cost more
// than the unaligned reads.

#include <cstddef>
#include <cstring>

#include "platform/r8b/CDSPBuffer.h"
#include "platform/r8b/CDSPPolyphaseBranch.h"
#include "platform/r8b/FirBlock.h"

namespace r8b {

class CDSPStageInput
{
public:
  static constexpr int kShiftedMinTaps = 32; // branches this long read shifted copies

  // capacity: samples held at most; longestBranch: taps of the longest branch reading them.
  void Alloc(int capacity, int longestBranch)
  {
    mShifted = longestBranch >= kShiftedMinTaps;
    mStride = (capacity + 7) & ~7;
    mBuffer.Alloc(mShifted ? kShiftedCopies * mStride : mStride);
    mFir[0] = GetFirBlock(false);
    mFir[1] = GetFirBlock(true);
    mFirShifted[0] = GetFirBlockShifted(false);
    mFirShifted[1] = GetFirBlockShifted(true);
  }

  void Clear() { mBuffer.Clear(); }

  // x[i] at index i (the first copy). Written directly only when not shifted.
  double* Get() { return mBuffer.Get(); }
  bool IsShifted() const { return mShifted; }

  // x[at, at + len) := pIn[0, len).
  void Write(int at, const double* pIn, int len)
  {
    if (mShifted)
      WriteShiftedCopies(mBuffer.Get(), mStride, at, pIn, len);
    else
      std::memcpy(mBuffer.Get() + at, pIn, static_cast<size_t>(len) * sizeof(double));
  }

  // x[0, len) := x[from, from + len).
  void Move(int from, int len)
  {
    if (mShifted)
      MoveShiftedCopies(mBuffer.Get(), mStride, from, len);
    else
      std::memmove(mBuffer.Get(), mBuffer.Get() + from, static_cast<size_t>(len) * sizeof(double));
  }

  // pOut[p] (+)= sum over the branch's taps t of coef[t] * x[start + p + t], p < count.
  void Filter(const CDSPPolyphaseBranch& branch, bool symmetric, int start, double* pOut, int count,
              bool accumulate) const
  {
    if (mShifted)
      mFirShifted[symmetric ? 1 : 0](mBuffer.Get(), mStride, start, branch.coef.data(), branch.GetTaps(), pOut, count,
                  accumulate);
    else
      mFir[symmetric ? 1 : 0](mBuffer.Get() + start, branch.coef.data(), branch.GetTaps(), pOut,
                              count, accumulate);
  }

  size_t GetMemoryBytes() const { return mBuffer.GetMemoryBytes(); }

private:
  CDSPBuffer mBuffer;
  int mStride = 0;
  bool mShifted = false;
  FirBlockFunc mFir[2] = {}; // plain, symmetric
  FirBlockShiftedFunc mFirShifted[2] = {}; // plain, symmetric
};

} // namespace r8b
