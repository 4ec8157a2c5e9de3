// The FIR kernels against a plain dot product: both variants this CPU runs (plain and symmetric),
// across lengths (short ones and the long ones that take the sliding-window kernel), output counts
// that do and do not fill whole vector blocks, odd start positions and accumulation.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/r8b/FirBlock.h"
#include "util/Signals.h"

namespace {

// Random taps seeded by the tap count, so each length gets its own set; the symmetric variant
// copies the first half onto the mirrored positions so that c[taps - 1 - t] == c[t], and with an
// odd count the middle tap stays unpaired.
std::vector<double> Coefficients(int taps, bool symmetric)
{
  std::vector<double> c = testutil::Noise(taps, 1.0, static_cast<uint64_t>(taps) + 17);
  if (symmetric)
    for (int t = 0; t < taps / 2; ++t)
      c[static_cast<size_t>(taps - 1 - t)] = c[static_cast<size_t>(t)];
  return c;
}

// Output p must equal the sum over t of c[t] * x[start + p + t]. The largest case reads up to 13 +
// 333 + 164 - 1 = 509 samples, well inside the 1024 of x.
TEST(FirBlock, EveryKernelMatchesAPlainDotProduct)
{
  const int kTaps[] = {1, 2, 3, 12, 20, 31, 32, 33, 64, 81, 163, 164};
  const int kCounts[] = {0, 1, 7, 8, 9, 63, 64, 65, 130, 333};
  const int kStarts[] = {0, 1, 5, 8, 13};
  const std::vector<double> x = testutil::Noise(1024, 1.0, 99);

  for (bool symmetric : {false, true})
  {
    // The kernel is picked once per variant, so every tap count, output count, start offset and
    // accumulate flag below runs through the same function.
    const r8b::FirBlockFunc plain = r8b::GetFirBlock(symmetric);
    for (int taps : kTaps)
    {
      const std::vector<double> c = Coefficients(taps, symmetric);
      for (int count : kCounts)
        for (int start : kStarts)
          for (bool accumulate : {false, true})
          {
            // Prefilled with 0.25: with accumulate the kernel must add its sum to what is already
            // there, without it overwrite it.
            std::vector<double> expected(static_cast<size_t>(count), 0.25);
            for (int p = 0; p < count; ++p)
            {
              double sum = 0.0;
              for (int t = 0; t < taps; ++t)
                sum += c[static_cast<size_t>(t)] * x[static_cast<size_t>(start + p + t)];
              expected[static_cast<size_t>(p)] = (accumulate ? 0.25 : 0.0) + sum;
            }
            // One slot more than count, also 0.25, to catch a write past the last output; with
            // count 0 only that slot exists.
            std::vector<double> a(static_cast<size_t>(count) + 1, 0.25);
            plain(x.data() + start, c.data(), taps, a.data(), count, accumulate);
            for (int p = 0; p < count; ++p)
            {
              ASSERT_NEAR(a[static_cast<size_t>(p)], expected[static_cast<size_t>(p)], 1e-12)
                  << "symmetric " << symmetric << ", taps " << taps << ", count " << count
                  << ", start " << start << ", p " << p;
            }
            EXPECT_EQ(a[static_cast<size_t>(count)], 0.25); // nothing written past the end
          }
    }
  }
}

// The dispatched kernel and FirBlockGeneric are fed the same 41 taps from offset 3; the 1e-13
// tolerance leaves room for a different summation order.
TEST(FirBlock, PortableKernelMatchesTooOnThisMachine)
{
  const std::vector<double> x = testutil::Noise(300, 1.0, 5);
  const std::vector<double> c = Coefficients(41, false);
  std::vector<double> fast(200), portable(200);
  r8b::GetFirBlock(false)(x.data() + 3, c.data(), 41, fast.data(), 200, false);
  r8b::FirBlockGeneric(x.data() + 3, c.data(), 41, portable.data(), 200, false);
  for (size_t p = 0; p < fast.size(); ++p)
    EXPECT_NEAR(fast[p], portable[p], 1e-13);
}

} // namespace

namespace {

// Interleave writes a to even slots and b to odd ones; countA is countB or countB + 1, so an odd
// total ends on a sample of a, and the extra 0.5 slot catches overruns.
TEST(FirBlock, InterleavingAndSplittingKeepEverySampleInPlace)
{
  const std::vector<double> a = testutil::Noise(100, 1.0, 1);
  const std::vector<double> b = testutil::Noise(100, 1.0, 2);
  for (int countB : {0, 1, 7, 8, 16, 17, 33, 64, 99})
    for (int countA : {countB, countB + 1})
    {
      std::vector<double> out(static_cast<size_t>(countA + countB + 1), 0.5);
      r8b::GetInterleave()(a.data(), b.data(), out.data(), countA, countB);
      for (int i = 0; i < countA; ++i)
        ASSERT_EQ(out[static_cast<size_t>(2 * i)], a[static_cast<size_t>(i)])
            << countA << " " << countB;
      for (int i = 0; i < countB; ++i)
        ASSERT_EQ(out[static_cast<size_t>(2 * i + 1)], b[static_cast<size_t>(i)])
            << countA << " " << countB;
      EXPECT_EQ(out.back(), 0.5);

      // Deinterleave splits len samples into ceil(len / 2) even and floor(len / 2) odd ones:
      // countA 8 and countB 7 give len 15, 8 back to even and 7 to odd.
      const int len = countA + countB;
      std::vector<double> even(static_cast<size_t>(countA + 1), 0.5),
          odd(static_cast<size_t>(countB + 1), 0.5);
      r8b::GetDeinterleave()(out.data(), even.data(), odd.data(), len);
      for (int i = 0; i < countA; ++i)
        ASSERT_EQ(even[static_cast<size_t>(i)], a[static_cast<size_t>(i)]) << len;
      for (int i = 0; i < countB; ++i)
        ASSERT_EQ(odd[static_cast<size_t>(i)], b[static_cast<size_t>(i)]) << len;
      EXPECT_EQ(even.back(), 0.5);
      EXPECT_EQ(odd.back(), 0.5);
    }
}

} // namespace
