// The larger magnitude matches std::fmax of the magnitudes, NaN cases included.

#include "dsp/LargerMagnitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// Both signs of zero, infinity and NaN, in every ordered pair.
TEST(LargerMagnitude, MatchesFmaxOfTheMagnitudesBitForBit)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1e-300, -0.25, 0.25, 0.5, -3.0, inf, -inf, nan, -nan};
  for (double a : values)
  {
    for (double b : values)
    {
      const double expected = std::fmax(std::fabs(a), std::fabs(b));
      const double got = LargerMagnitude(a, b);
      // fmax drops a single NaN operand, so expected is NaN only when both are NaN; then only
      // NaN-ness is checked.
      if (std::isnan(expected))
      {
        EXPECT_TRUE(std::isnan(got)) << a << ", " << b;
        continue;
      }
      // memcmp separates +0 from -0, which == would not.
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << a << ", " << b << ": " << got;
    }
  }
}
