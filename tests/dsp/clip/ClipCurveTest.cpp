// The half-wave curves against their formulas, evaluated here.

#include "dsp/ClipCurve.h"

#include "BezierReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using cliptest::Pt;

namespace {

// Used to check the sine curve's smallest-arc case, where w is pi / 200.
constexpr double kPi = 3.14159265358979323846;
// The solver tolerance in x given to every curve. The Bezier checks allow a few of these, not
// rounding error alone.
constexpr double kTol = 1e-8;

// Decibels to linear gain: -6 gives about 0.501, 0 gives 1 and +3 gives about 1.413.
double Db(double db) { return std::pow(10.0, db / 20.0); }

// s(u) of the smooth curves, straight from their definitions.
double TanhCurve(double u, double t)
{
  // k runs from 10^-1.1 at t = 0, through 1 at t = 0.5, to 10^1.1 at t = 1. Dividing by tanh(k)
  // makes s(1) = 1, so the curve meets the ceiling.
  const double k = std::pow(10.0, 1.1 * (2 * t - 1));
  return std::tanh(k * u) / std::tanh(k);
}
double SinCurve(double u, double t)
{
  // The tone percentage is held at 1 or more, so any t * 100 of 1 or less gives w = pi / 200; t =
  // 1 gives w = pi / 2. The min keeps s no higher than 1.
  const double w = (t * 100 > 1 ? t * 100 : 1) / 200 * kPi;
  return std::min(1.0, std::sin(w * u) / std::sin(w));
}
// The exponent is 10^t: t = 0 gives 1 - (1 - u) = u, the straight line, and t = 1 gives 1 - (1 -
// u)^10.
double ExpCurve(double u, double t) { return 1 - std::pow(1 - u, std::pow(10.0, t)); }

// Both point sets default to an empty initializer, which only the Bezier modes read.
ClipCurve MakeCurve(int mode, double ceilingDb, double tonePct, ClipCurve::PointSet pos = {},
                    ClipCurve::PointSet neg = {})
{
  ClipCurve c;
  c.SetCeiling(ceilingDb, mode, tonePct);
  c.SetPointSets(pos, neg);
  c.SetTolerance(kTol);
  return c;
}

// Yields 301 inputs from -1.5 g to 1.5 g in steps of 0.01 g, with both signs, zero and the ceiling
// itself. One tiny input and one just inside the negative ceiling are added.
std::vector<double> Inputs(double g)
{
  std::vector<double> xs;
  for (int i = -150; i <= 150; ++i)
    xs.push_back(g * i / 100.0);
  xs.push_back(g * 0.0001);
  xs.push_back(-g * 0.9999);
  return xs;
}

struct SmoothCase
{
  int mode;
  double (*curve)(double, double);
};

} // namespace

// The curves work on b = x / g. Beyond the ceiling the output is the signed ceiling, the flag is
// set and the amount is 0. Within it the output is g * s(|b|) with x's sign, and the amount is |s
// - |b|| in normalised units.
TEST(ClipCurve, SmoothCurvesFollowTheirFormulasBelowAndLimitAboveTheCeiling)
{
  const SmoothCase cases[] = {{kClipCurveTanh, TanhCurve}, {kClipCurveSin, SinCurve}, {kClipCurveExp, ExpCurve}};
  for (const SmoothCase& sc : cases)
    for (double ceilingDb : {-18.0, -6.0, 0.0, 3.0})
      for (double tone : {0.0, 0.5, 1.0, 10.0, 33.0, 50.0, 75.0, 99.0, 100.0})
      {
        ClipCurve c = MakeCurve(sc.mode, ceilingDb, tone);
        const double g = Db(ceilingDb);
        for (double x : Inputs(g))
        {
          SCOPED_TRACE(testing::Message() << "mode " << sc.mode << " ceiling " << ceilingDb << " tone " << tone
                                          << " x " << x);
          const double y = c.Process(x, false);
          const double b = x / g;
          if (std::fabs(b) > 1)
          {
            EXPECT_EQ(y, std::copysign(g, x));
            EXPECT_TRUE(c.Clipped());
            EXPECT_EQ(c.Amount(), 0.0);
          }
          else
          {
            // Converts the percentage to t in [0, 1], as the curve is given it.
            const double s = sc.curve(std::fabs(b), tone / 100);
            const double expected = std::copysign(g * s, x);
            EXPECT_NEAR(y, expected, 1e-12 * g);
            EXPECT_FALSE(c.Clipped());
            EXPECT_NEAR(c.Amount(), std::fabs(std::copysign(s, x) - b), 1e-12);
          }
        }
      }
}

TEST(ClipCurve, EveryCurveMeetsTheCeilingExactlyAndClipsJustAboveIt)
{
  // Every mode these tests use, Bezier ones included. The point sets are off the diagonal, so the
  // solver runs.
  for (int mode : {0, 1, 2, 3, 4, 20})
    for (double ceilingDb : {-12.0, -0.3, 0.0, 3.0})
      for (double tone : {0.0, 40.0, 100.0})
      {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " ceiling " << ceilingDb << " tone " << tone);
        ClipCurve c = MakeCurve(mode, ceilingDb, tone, {0.2, 0.9, 0.3, 0.6}, {0.7, 0.8, 0.1, 0.2});
        const double g = Db(ceilingDb);
        for (bool negativeSet : {false, true})
        {
          // Exactly at the ceiling the curve gives the ceiling and reports no clip: only larger
          // magnitudes clip.
          EXPECT_DOUBLE_EQ(c.Process(g, negativeSet), g);
          EXPECT_FALSE(c.Clipped());
          EXPECT_DOUBLE_EQ(c.Process(-g, negativeSet), -g);
          EXPECT_FALSE(c.Clipped());

          // The next double above g: the smallest input that must clip.
          const double above = std::nextafter(g, 10.0);
          EXPECT_EQ(c.Process(above, negativeSet), g);
          EXPECT_TRUE(c.Clipped());
          EXPECT_EQ(c.Amount(), 0.0);
          EXPECT_EQ(c.Process(-above, negativeSet), -g);
          EXPECT_TRUE(c.Clipped());

          // Zero maps to zero and clears the flag left by the clipped sample before it.
          EXPECT_EQ(c.Process(0.0, negativeSet), 0.0);
          EXPECT_FALSE(c.Clipped());
          EXPECT_EQ(c.Amount(), 0.0);
        }
      }
}

// At tone 0 each of these modes degenerates to y = x. For the Bezier modes this is only within the
// solver tolerance, hence 2 * kTol.
TEST(ClipCurve, ToneZeroIsTheStraightLineForExpClipProAndClipAdv)
{
  for (int mode : {kClipCurveExp, kClipCurveClipPro, kClipCurveClipAdv})
  {
    ClipCurve c = MakeCurve(mode, -3.0, 0.0, {0.9, 0.1, 0.8, 0.3}, {0.2, 0.2, 0.2, 0.2});
    for (double x : Inputs(Db(-3.0)))
    {
      if (std::fabs(x) <= Db(-3.0))
      {
        EXPECT_NEAR(c.Process(x, false), x, 2 * kTol) << "mode " << mode << " x " << x;
      }
    }
  }
}

TEST(ClipCurve, SinAtOnePercentOrLessUsesTheSmallestArc)
{
  // w = pi / 200: sin(w u) / sin(w) departs from u by less than 5e-5.
  for (double tone : {0.0, 0.4, 1.0})
  {
    ClipCurve c = MakeCurve(kClipCurveSin, 0.0, tone);
    for (double u = 0.0; u <= 1.0; u += 0.01)
    {
      const double w = kPi / 200;
      EXPECT_NEAR(c.Process(u, false), std::sin(w * u) / std::sin(w), 1e-15);
      EXPECT_NEAR(c.Process(u, false), u, 5e-5);
    }
  }
}

TEST(ClipCurve, TanhSteepnessFollowsTone)
{
  // t = 0.5 gives k = 1: s(u) = tanh(u) / tanh(1).
  ClipCurve c = MakeCurve(kClipCurveTanh, 0.0, 50.0);
  EXPECT_NEAR(c.Process(0.5, false), std::tanh(0.5) / std::tanh(1.0), 1e-15);
  // t = 1 gives k = 10^1.1.
  ClipCurve steep = MakeCurve(kClipCurveTanh, 0.0, 100.0);
  const double k = std::pow(10.0, 1.1);
  EXPECT_NEAR(steep.Process(0.1, false), std::tanh(0.1 * k) / std::tanh(k), 1e-15);
}

namespace {

// Checks that y is what a solver that met the tolerance in x could return for this curve.
void ExpectOnBezier(double y, double u, Pt p0, Pt p1, Pt p2, Pt p3, const char* what)
{
  // The 1e-12 slack covers rounding between the long double reference and the double solver.
  const cliptest::Range r = cliptest::AdmissibleY(u, p0, p1, p2, p3, kTol);
  EXPECT_GE(y, r.lo - 1e-12) << what << " u " << u;
  EXPECT_LE(y, r.hi + 1e-12) << what << " u " << u;
}

} // namespace

// Clip Pro's normalised control points are (0,0), (1-t,1), (1-t/2,1) and (1,1); at tone 50 these
// are (0.5,1) and (0.75,1). Outputs are divided by g to land on that unit curve.
TEST(ClipCurve, ClipProLiesOnItsBezierWithinTheSolverTolerance)
{
  for (double tone : {5.0, 25.0, 50.0, 80.0, 100.0})
    for (double ceilingDb : {-6.0, 0.0})
    {
      const double g = Db(ceilingDb);
      const double t = tone / 100;
      ClipCurve c = MakeCurve(kClipCurveClipPro, ceilingDb, tone);
      for (int i = 1; i < 400; ++i)
      {
        const double u = i / 400.0;
        const double y = c.Process(u * g, false) / g;
        ExpectOnBezier(y, u, {0, 0}, {1 - t, 1}, {1 - t / 2, 1}, {1, 1}, "Clip Pro");
        // The signed amount: the curve lies above the line for positive and below it for negative input.
        EXPECT_NEAR(c.Amount(), y - u, 1e-12);
        const double yn = c.Process(-u * g, false) / g;
        // The curve is odd: a negative input gives the mirrored output and the amount with the
        // opposite sign.
        EXPECT_NEAR(yn, -y, 1e-15);
        EXPECT_NEAR(c.Amount(), -(y - u), 1e-12);
      }
    }
}

// Clip Adv's inner points are p1 = t(c, d) and p2 = t(a, b) + (1 - t). At tone 60 the positive set
// gives p1 = (0.12, 0.36) and p2 = (0.58, 0.82).
TEST(ClipCurve, ClipAdvLiesOnTheBezierOfTheSelectedPointSet)
{
  const ClipCurve::PointSet pos{0.3, 0.7, 0.2, 0.6};
  const ClipCurve::PointSet neg{0.9, 0.95, 0.05, 0.1};
  for (double tone : {20.0, 60.0, 100.0})
  {
    const double t = tone / 100;
    ClipCurve c = MakeCurve(kClipCurveClipAdv, 0.0, tone, pos, neg);
    for (bool negativeSet : {false, true})
    {
      const ClipCurve::PointSet& p = negativeSet ? neg : pos;
      const Pt p1{t * p.c, t * p.d};
      const Pt p2{t * p.a + 1 - t, t * p.b + 1 - t};
      for (int i = 1; i < 300; ++i)
      {
        const double u = i / 300.0;
        // Each set is driven by inputs of its own sign, and the output's magnitude is checked
        // against that set's curve.
        const double y = c.Process(negativeSet ? -u : u, negativeSet);
        ExpectOnBezier(std::fabs(y), u, {0, 0}, p1, p2, {1, 1}, negativeSet ? "negative set" : "positive set");
        // Unlike Clip Pro, the amount is checked here as a magnitude.
        EXPECT_NEAR(c.Amount(), std::fabs(std::fabs(y) - u), 1e-12);
      }
    }
  }
}

TEST(ClipCurve, ClipAdvWithCentredPointsAtFullToneIsTheStraightLine)
{
  // Points all 0.5 at t = 1 put both inner points at (0.5, 0.5), on the diagonal.
  ClipCurve c = MakeCurve(kClipCurveClipAdv, 0.0, 100.0, {0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5});
  for (int i = -100; i <= 100; ++i)
    EXPECT_NEAR(c.Process(i / 100.0, false), i / 100.0, 2 * kTol);
}

// With both inner control points on the diagonal a Bezier curve is the line y = x: below the
// ceiling the sample comes back itself (not a bisection's point within the tolerance of it), at
// the ceiling the ceiling, beyond it the ceiling; a silent ceiling still silences. A curve a step
// off the diagonal is solved as before.
TEST(ClipCurve, BezierCurvesOnTheDiagonalGiveBackTheInputItself)
{
  struct Straight
  {
    const char* name;
    int mode;
    double tone;
    ClipCurve::PointSet points;
  };
  // With A = B and C = D, both inner points stay on the diagonal at any tone. At tone 0 they fall
  // to (0,0) and (1,1) whatever the set.
  const Straight cases[] = {
    {"Clip Pro at tone 0", kClipCurveClipPro, 0.0, {}},
    {"Clip Adv at tone 0", kClipCurveClipAdv, 0.0, {0.9, 0.1, 0.8, 0.3}},
    {"Clip Adv at full tone, A = B, C = D", kClipCurveClipAdv, 100.0, {0.3, 0.3, 0.8, 0.8}},
    {"Clip Adv at 37 %, A = B, C = D", kClipCurveClipAdv, 37.0, {0.6, 0.6, 0.25, 0.25}},
  };
  for (const Straight& sc : cases)
    for (double ceilingDb : {-6.0, 0.0, 3.0})
    {
      SCOPED_TRACE(testing::Message() << sc.name << ", ceiling " << ceilingDb);
      ClipCurve c = MakeCurve(sc.mode, ceilingDb, sc.tone, sc.points, sc.points);
      const double g = Db(ceilingDb);
      std::vector<double> xs = Inputs(g);
      // Adds, with both signs, the largest double below g, a value 1e-9 below g in relative terms,
      // a tiny normal number and zero.
      for (double v : {std::nextafter(g, 0.0), g * (1 - 1e-9), 1e-300, 0.0})
      {
        xs.push_back(v);
        xs.push_back(-v);
      }
      for (double x : xs)
        for (bool negativeSet : {false, true})
        {
          const double y = c.Process(x, negativeSet);
          // Strictly below the ceiling; at exactly g the else branch's expected value equals x
          // anyway.
          if (std::fabs(x) < g)
          {
            EXPECT_EQ(y, x) << "x " << x;
            EXPECT_FALSE(c.Clipped());
          }
          else
          {
            EXPECT_EQ(y, std::copysign(g, x)) << "x " << x;
          }
          EXPECT_EQ(c.Amount(), 0.0) << "x " << x;
        }
      // -144 dB makes g about 6.3e-8, so an input of 0.5 comes out as 0.
      ClipCurve silent = MakeCurve(sc.mode, -144.0, sc.tone, sc.points, sc.points);
      EXPECT_EQ(silent.Process(0.5, false), 0.0);
    }

  // D = 0.26 against C = 0.25 lifts p1 from (0.0925, 0.0925) to (0.0925, 0.0962). The curve is
  // then no longer straight.
  const double t = 0.37;
  const ClipCurve::PointSet offDiagonal{0.6, 0.6, 0.25, 0.26};
  ClipCurve c = MakeCurve(kClipCurveClipAdv, 0.0, 100 * t, offDiagonal, offDiagonal);
  int differing = 0;
  for (int i = 1; i < 300; ++i)
  {
    const double u = i / 300.0;
    const double y = c.Process(u, false);
    ExpectOnBezier(y, u, {0, 0}, {t * 0.25, t * 0.26}, {t * 0.6 + 1 - t, t * 0.6 + 1 - t}, {1, 1}, "off the diagonal");
    differing += std::fabs(y - u) > 4 * kTol;
  }
  // More than 100 of the 299 samples must differ from u by over 4 kTol. This shows the solver, not
  // the straight-line path, produced them.
  EXPECT_GT(differing, 100);
}

TEST(ClipCurve, HardClipLimitsToTheCeilingAndPassesSmallerSamples)
{
  ClipCurve c = MakeCurve(kClipCurveHard, 3.0, 100.0);
  const double g = Db(3.0);
  // The inputs straddle g = 1.413: g itself passes and g + 1e-12 clips. The hard clip's amount is
  // always 0.
  for (double x : {-5.0, -g - 1e-9, -1.2, -0.3, 0.0, 0.7, 1.41, g, g + 1e-12, 2.0})
  {
    const double y = c.Process(x, false);
    if (std::fabs(x) > g)
    {
      EXPECT_EQ(y, std::copysign(g, x));
      EXPECT_TRUE(c.Clipped());
    }
    else
    {
      EXPECT_EQ(y, x);
      EXPECT_FALSE(c.Clipped());
    }
    EXPECT_EQ(c.Amount(), 0.0);
  }
}

TEST(ClipCurve, UnknownModesAndTheUnsetCurvePassSamplesThrough)
{
  ClipCurve unset;
  EXPECT_EQ(unset.Process(7.5, false), 7.5);
  // These modes sit next to the valid ones, 0 to 4 and 20; like a curve never set up, they pass
  // samples unchanged.
  for (int mode : {-1, 5, 19, 21})
  {
    ClipCurve c = MakeCurve(mode, -20.0, 50.0);
    EXPECT_EQ(c.Process(3.0, false), 3.0);
    EXPECT_FALSE(c.Clipped());
    EXPECT_EQ(c.Amount(), 0.0);
  }
}

TEST(ClipCurve, SilentCeilingGivesSilence)
{
  ClipCurve c = MakeCurve(kClipCurveTanh, -144.0, 50.0);
  EXPECT_EQ(c.Process(0.5, false), 0.0);
  // Checks only that the amount at a near-zero ceiling is a finite number.
  EXPECT_TRUE(std::isfinite(c.Amount()));
}

TEST(ClipCurve, SwitchingModesOnOneCurveMatchesFreshCurves)
{
  // One curve is taken through a mode sequence that revisits 2 and 0, with a tone that differs per
  // mode and round. Every output must equal a freshly built curve's, so no state from an earlier
  // mode may carry over.
  ClipCurve reused;
  reused.SetPointSets({0.4, 0.6, 0.2, 0.7}, {0.4, 0.6, 0.2, 0.7});
  reused.SetTolerance(kTol);
  for (int round = 0; round < 2; ++round)
    for (int mode : {0, 1, 2, 3, 4, 20, 2, 0})
    {
      const double tone = 20.0 + 10.0 * mode + round;
      reused.SetCeiling(-4.0, mode, tone);
      ClipCurve fresh = MakeCurve(mode, -4.0, tone, {0.4, 0.6, 0.2, 0.7}, {0.4, 0.6, 0.2, 0.7});
      for (int i = -12; i <= 12; ++i)
        EXPECT_EQ(reused.Process(i / 10.0, false), fresh.Process(i / 10.0, false)) << "mode " << mode;
    }
}
