#pragma once
// One polyphase branch of a 2x stage's filter: the taps that meet one output phase (upsampling) or
// one input phase (downsampling), as a dot product over consecutive low-rate samples.

#include <algorithm>
#include <vector>

namespace r8b {

struct CDSPPolyphaseBranch
{
  std::vector<double> coef; // coef[i] multiplies low-rate sample p + first + i for output p
  int first = 0; // offset of the first tap, in low-rate samples (<= 0 for a causal history)

  int GetTaps() const { return static_cast<int>(coef.size()); }
  // True when the coefficients read the same backwards (every branch of a symmetric filter does).
  bool IsSymmetric() const { return std::equal(coef.begin(), coef.end(), coef.rbegin()); }
  int GetLast() const { return first + GetTaps() - 1; }
};

// The branch whose tap t (for low-rate sample p + t) is gain * taps[offset - 2t], over every t that
// indexes the filter, with the zero taps at either end left out.
inline CDSPPolyphaseBranch MakePolyphaseBranch(const std::vector<double>& taps, int offset,
                                               double gain)
{
  const int size = static_cast<int>(taps.size());
  // offset - 2t in [0, size - 1]  <=>  t in [ceil((offset - size + 1) / 2), floor(offset / 2)].
  int lo = -((size - 1 - offset) >> 1);
  int hi = offset >> 1;
  auto tap = [&](int t) {
    return taps[static_cast<size_t>(offset - 2 * t)];
  };
  while (lo < hi && tap(lo) == 0.0)
    ++lo;
  while (hi > lo && tap(hi) == 0.0)
    --hi;
  CDSPPolyphaseBranch branch;
  branch.first = lo;
  for (int t = lo; t <= hi; ++t)
    branch.coef.push_back(gain * tap(t));
  return branch;
}

} // namespace r8b
