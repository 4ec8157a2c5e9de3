// The vector kernels of every instruction set this CPU runs: the elementary functions against the
// C library's, the Bezier bisection against the plain bisection.

#include "dsp/VectorKernels.h"

#include "BezierReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using cliptest::Pt;

namespace vector_kernels_test {

namespace {

std::vector<const vectorkernels::Table*> Tables()
{
  std::vector<const vectorkernels::Table*> tables = {&vectorkernels::GetSse2()};
  if (const auto* t = vectorkernels::GetAvx2())
    tables.push_back(t);
  if (const auto* t = vectorkernels::GetAvx512())
    tables.push_back(t);
  return tables;
}

// Units in the last place between two doubles of the same sign.
double Ulps(double a, double b)
{
  if (a == b)
    return 0.0;
  return std::fabs(a - b) / std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(a), std::fabs(b))) - 52);
}

// A dense grid over [from, to], with an odd count so no two kernels' vectors line up alike.
std::vector<double> Grid(double from, double to, int n)
{
  std::vector<double> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    x[static_cast<size_t>(i)] = from + (to - from) * (i + 0.30901699437494745 * (i % 5 != 0)) / (n - 1);
  return x;
}

// sin through the C library's at an argument within pi/2 of 0, where no C library needs to reduce
// it: some (mingw-w64's, on the x87's fsin) lose ten units in the last place and more near +-pi.
// sin(x) = sin(pi - x) there, with pi - x taken with pi to 106 bits.
double SinReference(double x)
{
  constexpr double kPiHigh = 3.141592653589793116;  // pi rounded
  constexpr double kPiLow = 1.2246467991473532e-16; // pi - kPiHigh
  const double a = std::fabs(x);
  if (a <= kPiHigh / 2)
    return std::sin(x);
  const double s = std::sin((kPiHigh - a) + kPiLow); // kPiHigh - a is exact
  return x < 0 ? -s : s;
}

struct UnaryCase
{
  const char* name;
  vectorkernels::UnaryFunc vectorkernels::Table::*kernel;
  double (*reference)(double);
  double from, to;
  double ulps;
};

} // namespace

// Over the arguments the curves and the shapers give them, within a few units in the last place of
// the C library: exp and pow within two (each is within one of the true value), tanh, sin and tan
// within five (SLEEF's within 3.5, xsimd's within two).
TEST(VectorKernels, ElementaryFunctionsAreWithinAFewUnitsOfTheCLibrary)
{
  const UnaryCase cases[] = {
    {"tanh", &vectorkernels::Table::tanh, [](double v) { return std::tanh(v); }, -13.0, 13.0, 5.0},
    {"sin", &vectorkernels::Table::sin, SinReference, -3.2, 3.2, 5.0},
    {"tan", &vectorkernels::Table::tan, [](double v) { return std::tan(v); }, -1.5, 1.5, 5.0},
    {"exp", &vectorkernels::Table::exp, [](double v) { return std::exp(v); }, -60.0, 60.0, 2.0},
  };
  for (const auto* table : Tables())
  {
    for (const UnaryCase& c : cases)
    {
      const std::vector<double> x = Grid(c.from, c.to, 100003);
      std::vector<double> y(x.size());
      (table->*c.kernel)(x.data(), y.data(), static_cast<int>(x.size()));
      double worst = 0.0;
      for (size_t i = 0; i < x.size(); ++i)
        worst = std::fmax(worst, Ulps(y[i], c.reference(x[i])));
      EXPECT_LE(worst, c.ulps) << table->isa << " " << c.name;
    }
    const std::vector<double> base = Grid(0.0, 1.0, 20011);
    const std::vector<double> exponent = Grid(1.0, 10.0, 20011);
    std::vector<double> y(base.size());
    table->pow(base.data(), exponent.data(), y.data(), static_cast<int>(base.size()));
    double worst = 0.0;
    for (size_t i = 0; i < base.size(); ++i)
      worst = std::fmax(worst, Ulps(y[i], std::pow(base[i], exponent[i])));
    EXPECT_LE(worst, 2.0) << table->isa << " pow";
    // Lengths that are no multiple of a vector, down to one, and none at all.
    for (int n : {0, 1, 3, 7, 13})
    {
      std::vector<double> out(16, -7.0);
      table->tanh(base.data(), out.data(), n);
      for (int i = 0; i < 16; ++i)
      {
        const double v = out[static_cast<size_t>(i)];
        if (i < n)
          EXPECT_LE(Ulps(v, std::tanh(base[static_cast<size_t>(i)])), 5.0);
        else
          EXPECT_EQ(v, -7.0); // nothing written past the end
      }
    }
  }
}

// The bisection stops on exactly the parameter of the plain bisection, for the curves of "Clip
// Pro" at every tone and random "Clip Adv" curves, on a dense grid of inputs.
TEST(VectorKernels, BezierBisectionStopsWhereThePlainBisectionStops)
{
  struct Curve
  {
    Pt p1, p2;
    double tolerance;
  };
  std::vector<Curve> curves;
  for (int tone = 0; tone <= 100; tone += 5)
    curves.push_back({{1 - tone / 100.0, 1}, {1 - tone / 200.0, 1}, tone % 2 ? 1e-7 : 1e-8});
  uint64_t state = 99;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int k = 0; k < 30; ++k)
  {
    const double t = next();
    const double a = next(), b = next(), c = next(), d = next();
    curves.push_back({{t * c, t * d}, {t * a + 1.0 - t, t * b + 1.0 - t}, 1e-8});
  }
  for (const auto* table : Tables())
  {
    long mismatches = 0;
    for (const Curve& curve : curves)
    {
      std::vector<double> x = Grid(1e-9, 1.0 - 1e-9, 2001);
      x.push_back(1e-300);
      x.push_back(std::nextafter(1.0, 0.0));
      const size_t n = x.size();
      const std::vector<double> x1(n, curve.p1.x), x2(n, curve.p2.x), tolerance(n, curve.tolerance);
      std::vector<double> s(n);
      table->bezierBisect(x.data(), x1.data(), x2.data(), tolerance.data(), s.data(), static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
      {
        const double expected =
          cliptest::ReferenceBisection(x[i], {0, 0}, curve.p1, curve.p2, {1, 1}, curve.tolerance).s;
        if (s[i] != expected && ++mismatches < 5)
          ADD_FAILURE() << table->isa << ": x " << x[i] << " s " << s[i] << " expected " << expected;
      }
    }
    EXPECT_EQ(mismatches, 0) << table->isa;
  }
}

// The solver skips halvings on the strength of an estimate and a window it checks; whatever the
// estimate, it must stop where the plain loop stops. Curves whose x runs flat at an end or in the
// middle (where Newton's estimate is poor), inputs a tolerance away from the middles the plain loop
// tests (where a stop is decided by the last unit), inputs near 0 and 1, and both tolerances.
TEST(VectorKernels, BezierBisectionStopsWhereThePlainBisectionStopsOnHardCurvesAndInputs)
{
  struct Curve
  {
    double x1, x2;
  };
  const Curve curves[] = {
    {0.0, 1.0},   // "Clip Adv" at tone 0: flat at both ends
    {0.0, 0.5},   // "Clip Pro" at tone 100 %: flat at 0
    {1.0, 0.0},   // flat in the middle
    {1.0, 1.0},   // "Clip Pro" at tone 0: flat at 1
    {0.0, 0.0},   // steep at 0, flat at 1
    {1.0 / 3, 2.0 / 3}, // the straight line
    {0.97, 0.03},
    {1e-9, 1.0 - 1e-9},
  };
  std::vector<double> inputs;
  for (double v = 1e-300; v < 0.5; v *= 3.7)
  {
    inputs.push_back(v);
    if (1.0 - v < 1.0)
      inputs.push_back(1.0 - v);
  }
  for (double v : Grid(1e-6, 1.0 - 1e-6, 4001))
    inputs.push_back(v);
  for (const auto* table : Tables())
    for (const Curve& curve : curves)
      for (const double tolerance : {1e-8, 1e-7})
      {
        // X at the middles of the first 30 levels along a few paths, one tolerance away and a
        // unit to either side of that.
        std::vector<double> x = inputs;
        for (double target : {0.1234567, 0.5, 0.75, 0.9990001, 0.003})
        {
          double lo = 0.0, hi = 1.0;
          for (int level = 0; level < 30; ++level)
          {
            const double middle = (lo + hi) / 2;
            const double at = cliptest::Cubic(middle, 0.0, curve.x1, curve.x2, 1.0);
            for (double offset : {-tolerance, tolerance, 0.0})
              for (double v : {std::nextafter(at + offset, 0.0), at + offset, std::nextafter(at + offset, 1.0)})
                if (v > 0.0 && v < 1.0)
                  x.push_back(v);
            (middle < target ? lo : hi) = middle;
          }
        }
        const size_t n = x.size();
        const std::vector<double> x1(n, curve.x1), x2(n, curve.x2), tolerances(n, tolerance);
        std::vector<double> s(n);
        table->bezierBisect(x.data(), x1.data(), x2.data(), tolerances.data(), s.data(), static_cast<int>(n));
        long mismatches = 0;
        for (size_t i = 0; i < n; ++i)
        {
          const double expected =
            cliptest::ReferenceBisection(x[i], {0, 0}, {curve.x1, 0}, {curve.x2, 1}, {1, 1}, tolerance).s;
          if (s[i] != expected && ++mismatches < 5)
            ADD_FAILURE() << table->isa << ": curve " << curve.x1 << ", " << curve.x2 << " x " << x[i] << " s "
                          << s[i] << " expected " << expected;
        }
        EXPECT_EQ(mismatches, 0) << table->isa;
      }
}

// The tube's sigmoid against its formula with the C library's functions: within 1e-12 of it,
// relative, wherever the kernel does not leave the sample to the C library, over the fed-back
// inputs the shaper sees (down to where the sigmoid's difference of exponentials cancels) and the
// ramps' ranges; and a sample is left to the C library only where that difference cancels.
TEST(VectorKernels, TubeSigmoidIsWithin1e12OfTheCLibraryWhereItTakesNoFallback)
{
  struct Parts
  {
    double rising, falling, b;
  };
  auto reference = [](double e, double v, double l, double dr) {
    const double r = 3.705064 * std::tanh(1.6788040181225603 * e);
    const double rising = std::exp(0.25 * r * (v - l));
    const double falling = std::exp(-1.2 * r);
    const double a = (rising - falling) / (std::exp(r * (9.0 - l - dr) / 9.0) + std::exp(-r)) / 3.705064;
    return Parts{rising, falling, a * 2.371373705661655 * 0.48752849010338634};
  };
  std::vector<double> e;
  for (double m = 1e-9; m < 4.0; m *= 1.01)
  {
    e.push_back(m);
    e.push_back(-m);
  }
  for (double m : Grid(-4.0, 4.0, 2001))
    e.push_back(m);
  const size_t n = e.size();
  for (const auto* table : Tables())
    for (double v : {0.0, 1.7, 4.0})
      for (double l : {0.0, 0.4, 3.0, 11.0, 28.0})
        for (double dr : {-0.7, 0.0, 0.3})
        {
          const std::vector<double> vs(n, v), ls(n, l), drs(n, dr);
          std::vector<double> b(n);
          std::vector<uint8_t> fallback(n);
          table->tube(e.data(), 1e-30, vs.data(), ls.data(), drs.data(), b.data(), fallback.data(),
                      static_cast<int>(n));
          long errors = 0;
          for (size_t i = 0; i < n; ++i)
          {
            const Parts expected = reference(e[i], v, l, dr);
            const bool cancels = std::fabs(expected.rising - expected.falling) * 512.0 < expected.rising + expected.falling;
            const bool ok = fallback[i] ? cancels : std::fabs(b[i] - expected.b) <= 1e-12 * std::fabs(expected.b);
            if (!ok && ++errors < 5)
              ADD_FAILURE() << table->isa << ": e " << e[i] << " v " << v << " l " << l << " dr " << dr << " b "
                            << b[i] << " expected " << expected.b << " fallback " << int(fallback[i]);
          }
        }
}

// The tube's DC tracker and output against the serial recursion they stand in for: every tracker
// value within 1e-13 of the recursion's scale (its own size, decaying as the recursion forgets, or
// the size of what it takes in; the two differ by some parts in 1e15 while it takes input, and
// their roundings add up over the thousands of samples it only decays in silence), over blocks of
// any length with the tracker carried between them, loud and quiet stretches, a sign that flips at
// once; in the silence it reaches the floor where the recursion does and is 0 from there on, never
// below the floor otherwise.
TEST(VectorKernels, TubeOutputFollowsTheSerialTrackerAndItsFloor)
{
  constexpr double kKeep = 0.97, kTake = 0.03, kFloor = 1e-30;
  std::vector<double> b;
  for (double level : {0.5, 1e-3, 7.0})
    for (double v : Grid(-level, level, 1999))
      b.push_back(v * v / level - 0.2 * level); // a DC part for the tracker to follow
  b.insert(b.end(), 300, 4.0);
  b.insert(b.end(), 300, -4.0);
  const size_t signal = b.size();
  b.insert(b.end(), 3000, 0.0);
  std::vector<double> x = Grid(-1.0, 1.0, static_cast<int>(b.size()));
  const double dd = 0.36, gain = 1.5;

  // The recursion, sample by sample, and the scale it is held to.
  std::vector<double> dc(b.size()), scale(b.size()), y(b.size());
  double state = 0.0, envelope = 0.0;
  size_t floorReached = 0;
  for (size_t i = 0; i < b.size(); ++i)
  {
    const double next = kKeep * state + kTake * b[i];
    state = std::fabs(next) < kFloor ? 0.0 : next;
    if (state == 0.0 && i >= signal && floorReached == 0)
      floorReached = i;
    dc[i] = state;
    envelope = std::max({kKeep * envelope, std::fabs(state), std::fabs(kTake * b[i])});
    scale[i] = envelope;
    y[i] = (x[i] + dd * (b[i] - state - x[i])) * gain;
  }
  ASSERT_GT(floorReached, signal + 1000);

  for (const auto* table : Tables())
  {
    std::vector<double> out = x, amount(x.size());
    double carried = 0.0;
    for (size_t at = 0, n = 1; at < x.size(); at += n, n = n % 37 + 1)
    {
      n = std::min(n, x.size() - at);
      carried = table->tubeOutput(out.data() + at, b.data() + at, out.data() + at, amount.data() + at,
                                  static_cast<int>(n), carried, dd, gain, kKeep, kTake, kFloor);
      // The tracker's value at the block's end, against the recursion's.
      const size_t last = at + n - 1;
      ASSERT_LE(std::fabs(carried - dc[last]), 1e-13 * scale[last]) << table->isa << " sample " << last;
      ASSERT_TRUE(carried == 0.0 || std::fabs(carried) >= kFloor) << table->isa << " sample " << last;
      if (last >= floorReached)
      {
        ASSERT_EQ(carried, 0.0) << table->isa << " sample " << last;
      }
    }
    for (size_t i = 0; i < x.size(); ++i)
    {
      ASSERT_EQ(amount[i], out[i] - x[i]) << table->isa << " sample " << i;
      ASSERT_LE(std::fabs(out[i] - y[i]), 1e-13 * gain * (std::fabs(x[i]) + dd * (std::fabs(b[i]) + scale[i] + std::fabs(x[i]))))
        << table->isa << " sample " << i;
      if (i >= floorReached)
      {
        ASSERT_EQ(out[i], y[i]) << table->isa << " sample " << i;
      }
    }
  }
}

// The conversion to fixed point, against its scalar definition, at and beyond its limits.
TEST(VectorKernels, FixedPointIsTheLimitedTruncatedProduct)
{
  std::vector<double> x = Grid(-2.0, 300.0, 1001);
  for (double v : {0.0, -0.0, std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 255.99, 256.0, 1e-300})
    x.push_back(v);
  const double scale = 0x1p48;
  const double limit = 65535.0 * 0x1p40;
  for (const auto* table : Tables())
  {
    std::vector<uint64_t> out(x.size());
    table->toFixed(x.data(), scale, limit, out.data(), static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
    {
      const double expected = std::min(std::max(0.0, x[i] * scale), limit);
      EXPECT_EQ(out[i], static_cast<uint64_t>(static_cast<int64_t>(expected))) << table->isa << " " << x[i];
    }
  }
}

// The stage's gains and mix and the larger magnitude, against the per-sample expressions they
// replace, bit for bit, NaN and infinities included.
TEST(VectorKernels, StageArithmeticIsThePerSampleArithmetic)
{
  const int n = 203;
  std::vector<double> a = Grid(-3.0, 3.0, n), b = Grid(2.0, -1.5, n), level = Grid(0.1, 4.0, n);
  std::vector<double> mix = Grid(0.0, 1.0, n), dryL = Grid(-1.0, 1.0, n), dryR = Grid(1.0, -0.3, n);
  a[5] = std::nan("");
  b[6] = std::nan("");
  a[7] = b[7] = std::nan("");
  a[8] = HUGE_VAL;
  b[9] = -HUGE_VAL;
  a[10] = -0.0;
  auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
  auto larger = [](double x, double y) {
    const double p = std::fabs(x);
    const double q = std::fabs(y);
    return p >= q || std::isnan(q) ? p : q;
  };
  for (const auto* table : Tables())
  {
    std::vector<double> gainedL(n), gainedR(n), big(n);
    table->stageGain(a.data(), b.data(), level.data(), gainedL.data(), gainedR.data(), big.data(), n);
    std::vector<double> both(n);
    table->largerMagnitude(a.data(), b.data(), both.data(), n);
    for (int divided = 0; divided < 2; ++divided)
    {
      std::vector<double> mixedL = a, mixedR = b, outL(n), outR(n);
      table->stageMix(mix.data(), dryL.data(), dryR.data(), mixedL.data(), mixedR.data(),
                      divided ? level.data() : nullptr, level.data(), outL.data(), outR.data(), n);
      for (int i = 0; i < n; ++i)
      {
        const size_t k = static_cast<size_t>(i);
        const double l = mix[k] * a[k] + (1.0 - mix[k]) * dryL[k];
        const double r = mix[k] * b[k] + (1.0 - mix[k]) * dryR[k];
        EXPECT_TRUE(same(mixedL[k], l) && same(mixedR[k], r)) << table->isa << " " << i;
        EXPECT_TRUE(same(outL[k], (divided ? l / level[k] : l) * level[k])) << table->isa << " " << i;
        EXPECT_TRUE(same(outR[k], (divided ? r / level[k] : r) * level[k])) << table->isa << " " << i;
      }
    }
    for (int i = 0; i < n; ++i)
    {
      const size_t k = static_cast<size_t>(i);
      EXPECT_TRUE(same(gainedL[k], a[k] * level[k]) && same(gainedR[k], b[k] * level[k])) << table->isa << " " << i;
      EXPECT_TRUE(same(big[k], larger(gainedL[k], gainedR[k]))) << table->isa << " " << i;
      EXPECT_TRUE(same(both[k], larger(a[k], b[k]))) << table->isa << " " << i;
    }
  }
}

} // namespace vector_kernels_test
