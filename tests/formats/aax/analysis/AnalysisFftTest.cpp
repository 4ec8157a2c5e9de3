/*
 * Checks AnalysisFft_Forward, an in-place complex FFT over separate real and imaginary arrays,
 * against a plain double-precision DFT for every power of two from 2 to 1024. A second test checks
 * that other sizes are refused and the arrays left untouched.
 */
#include "formats/aax/analysis/AnalysisFft.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Straightforward DFT in double precision.
std::vector<std::complex<double>> Dft(const std::vector<float>& re, const std::vector<float>& im)
{
  const size_t n = re.size();
  std::vector<std::complex<double>> out(n);
  for (size_t k = 0; k < n; ++k)
  {
    std::complex<double> sum(0.0, 0.0);
    for (size_t m = 0; m < n; ++m)
    {
      // Reducing k x m modulo n keeps the angle within one turn, so cos and sin stay accurate when
      // the product is large.
      const double angle = -2.0 * testutil::kPi * static_cast<double>((k * m) % n) / static_cast<double>(n);
      sum += std::complex<double>(re[m], im[m]) * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    out[k] = sum;
  }
  return out;
}

TEST(AnalysisFft, MatchesDirectDftForEverySupportedSize)
{
  for (int n = 2; n <= 1024; n *= 2)
  {
    const auto a = testutil::Noise(n, 1.0, 7 + n);
    const auto b = testutil::Noise(n, 1.0, 11 + n);
    std::vector<float> re(a.begin(), a.end()), im(b.begin(), b.end());
    const auto expected = Dft(re, im);
    ASSERT_EQ(AnalysisFft_Forward(re.data(), im.data(), n), 0);
    double maxError = 0.0;
    double maxValue = 0.0;
    for (int k = 0; k < n; ++k)
    {
      maxError = std::fmax(maxError, std::abs(std::complex<double>(re[k], im[k]) - expected[k]));
      maxValue = std::fmax(maxValue, std::abs(expected[k]));
    }
    // The bound is relative to the largest bin, since the absolute error grows with n and with the
    // data's scale.
    EXPECT_LT(maxError, 2e-5 * maxValue) << "n = " << n;
  }
}

TEST(AnalysisFft, RefusesSizesThatAreNotPowersOfTwoUpTo1024)
{
  for (int n : {-4, 0, 1, 3, 6, 1000, 2048})
  {
    // The arrays hold 4096 values, more than any size tried, so any write during a refusal shows
    // up as a changed value.
    std::vector<float> re(4096, 0.25f), im(4096, -0.5f);
    EXPECT_EQ(AnalysisFft_Forward(re.data(), im.data(), n), -1) << n;
    for (size_t i = 0; i < re.size(); ++i)
    {
      ASSERT_EQ(re[i], 0.25f);
      ASSERT_EQ(im[i], -0.5f);
    }
  }
}

} // namespace
