/*
 * Each window table is computed once, into a function-local static, and the pointer stays valid
 * for the life of the process.
 */
#include "formats/aax/analysis/AnalysisWindows.h"

#include <array>
#include <cmath>

namespace {

template <int N>
std::array<float, N> MakeHalfSampleHamming()
{
  constexpr double kTwoPi = 6.283185307179586476925;
  std::array<float, N> w{};
  for (int n = 0; n < N; ++n)
    w[static_cast<size_t>(n)] = static_cast<float>(0.54 - 0.46 * std::cos(kTwoPi * (n + 0.5) / N));
  return w;
}

} // namespace

const float* AnalysisWindow_Hamming512()
{
  // A function-local static is initialised once even if first calls race, and the first call
  // computes all 512 cosines.
  static const std::array<float, 512> kWindow = MakeHalfSampleHamming<512>();
  return kWindow.data();
}

const float* AnalysisWindow_Hamming1024()
{
  static const std::array<float, 1024> kWindow = MakeHalfSampleHamming<1024>();
  return kWindow.data();
}
