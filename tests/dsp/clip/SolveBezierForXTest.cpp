// The curve solver against the plain bisection it must reproduce, on a dense grid.

#include "dsp/SolveBezierForX.h"

#include "BezierReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using cliptest::Pt;

namespace {

// Accumulated over every CompareOnGrid call of a test; the tests require exact to equal count, so
// any bit difference fails even within maxError.
struct Comparison
{
  double maxError = 0.0;
  long count = 0;
  long exact = 0;
};

// Checks points + 1 inputs from 0 to 1; the ends default to (0,0) and (1,1).
void CompareOnGrid(Pt p1, Pt p2, double tolerance, int points, Comparison& result, Pt p0 = {0, 0}, Pt p3 = {1, 1})
{
  for (int i = 0; i <= points; ++i)
  {
    // A uniform grid plus an irrational offset, so the inputs are not all dyadic.
    double x = (i + 0.41421356237309515 * (i % 7 != 0)) / points;
    // The offset can push the last point past 1: with 4000 points, i = 4000 gives 4000 % 7 = 3, so
    // x = 4000.414/4000, clamped here.
    if (x > 1.0)
      x = 1.0;
    const double expected = cliptest::ReferenceBisection(x, p0, p1, p2, p3, tolerance).y;
    const double y = SolveBezierForX(x, {p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}, tolerance);
    result.maxError = std::fmax(result.maxError, std::fabs(y - expected));
    result.exact += y == expected;
    ++result.count;
  }
}

} // namespace

TEST(SolveBezierForX, MatchesThePlainBisectionOnEveryClipProCurve)
{
  Comparison c;
  // tone 0 puts both inner control points at (1,1); tone 100 moves them to (0,1) and (0.5,1).
  for (int tone = 0; tone <= 100; ++tone)
  {
    const double t = tone / 100.0;
    for (double tolerance : {1e-8, 1e-7})
      CompareOnGrid({1 - t, 1}, {1 - t / 2, 1}, tolerance, 4000, c);
  }
  EXPECT_LE(c.maxError, 1e-9);
  EXPECT_EQ(c.exact, c.count) << "results differing in any bit: " << c.count - c.exact;
}

TEST(SolveBezierForX, MatchesThePlainBisectionOnRandomClipAdvCurves)
{
  Comparison c;
  uint64_t state = 12345;
  // A 64-bit linear congruential step; the 53 bits left after the shift are scaled into [0, 1).
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int set = 0; set < 300; ++set)
  {
    // t = 1 keeps the random inner points as drawn; smaller t pulls p1 toward (0,0) and p2 toward
    // (1,1).
    const double t = set % 10 == 0 ? 1.0 : next();
    const double a = next(), b = next(), cc = next(), d = next();
    CompareOnGrid({t * cc, t * d}, {t * a + 1 - t, t * b + 1 - t}, 1e-8, 2000, c);
  }
  EXPECT_LE(c.maxError, 1e-9);
  EXPECT_EQ(c.exact, c.count) << "results differing in any bit: " << c.count - c.exact;
}

TEST(SolveBezierForX, MatchesThePlainBisectionOnCurvesWithOtherEnds)
{
  Comparison c;
  // End x values outside [0, 1] while the grid stays inside it.
  CompareOnGrid({0.2, 0.9}, {0.5, 1.1}, 1e-8, 3000, c, {-0.25, 0.1}, {1.5, 0.7});
  CompareOnGrid({0.1, 0.3}, {0.95, 0.2}, 1e-8, 3000, c, {0, 0.5}, {1, 0.25}); // other y ends only
  EXPECT_LE(c.maxError, 1e-9);
  EXPECT_EQ(c.exact, c.count);
}

TEST(SolveBezierForX, EndpointsReturnTheEndValuesExactly)
{
  EXPECT_EQ(SolveBezierForX(0.0, {0, 0.25}, {0.3, 0.9}, {0.6, 0.1}, {1, 0.75}, 1e-8), 0.25);
  EXPECT_EQ(SolveBezierForX(1.0, {0, 0.25}, {0.3, 0.9}, {0.6, 0.1}, {1, 0.75}, 1e-8), 0.75);
}

TEST(SolveBezierForX, ResultLiesOnTheCurveWithinTheTolerance)
{
  const Pt p0{0, 0}, p1{0.1, 0.8}, p2{0.4, 1.0}, p3{1, 1};
  // x runs from 0.001 to 0.999, so the exact endpoints are left to the test above.
  for (double tolerance : {1e-4, 1e-8})
    for (int i = 1; i < 1000; ++i)
    {
      const double x = i / 1000.0;
      const double y = SolveBezierForX(x, {p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}, tolerance);
      const cliptest::Range r = cliptest::AdmissibleY(x, p0, p1, p2, p3, tolerance);
      EXPECT_GE(y, r.lo - 1e-12) << x;
      EXPECT_LE(y, r.hi + 1e-12) << x;
    }
}

TEST(SolveBezierForX, EndsOnCurvesWhoseXFoldsBack)
{
  // Control points out of order in x: X(s) is not monotonic but still runs from 0 to 1.
  for (int i = 1; i < 100; ++i)
  {
    const double x = i / 100.0;
    // X(s) folds back here, so one x can have several parameters; only a finite y is asserted.
    const double y = SolveBezierForX(x, {0, 0}, {0.9, 0.2}, {0.1, 0.8}, {1, 1}, 1e-8);
    EXPECT_TRUE(std::isfinite(y));
  }
}
