#include "dsp/SolveBezierForX.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define SHEERCUT_BEZIER_SSE2 1
#endif

namespace {

// Halvings after which the parameter no longer changes in double precision; a guard only, the
// tolerances in use end the search after about 30.
constexpr int kMaxHalvings = 64;

// The bisection as stated: keep [lo, hi] around the point where the curve's x meets x, test its
// middle s, stop once X(s) is within tolerance of x.
double Bisect(double x, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2, const BezierPoint& p3,
              double tolerance)
{
  double s = 0.5;
  double lo = 0.0;
  double hi = 1.0;
  double xs = 0.125 * p0.x + 0.375 * p1.x + 0.375 * p2.x + 0.125 * p3.x;
  for (int halvings = 0; halvings < kMaxHalvings && std::fabs(x - xs) > tolerance; ++halvings)
  {
    if (x > xs)
      lo = s;
    else
      hi = s;
    s = (lo + hi) / 2.0;
    xs = BezierCoordinate(s, p0.x, p1.x, p2.x, p3.x);
  }
  return s;
}

#ifdef SHEERCUT_BEZIER_SSE2

// The curve's x at two parameters, for a curve from x = 0 to x = 1. Term for term as
// BezierCoordinate: the dropped products are exactly 0 and s^3, so the values are identical.
inline __m128d CurveX(__m128d s, __m128d x1x3, __m128d x2x3)
{
  const __m128d three = _mm_set1_pd(3.0);
  const __m128d r = _mm_sub_pd(_mm_set1_pd(1.0), s);
  const __m128d s3 = _mm_mul_pd(three, s);
  const __m128d t1 = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(s3, r), r), x1x3);
  const __m128d t2 = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(s3, s), r), x2x3);
  const __m128d t3 = _mm_mul_pd(_mm_mul_pd(s, s), s);
  return _mm_add_pd(_mm_add_pd(t1, t2), t3);
}

// mask ? a : b, mask all ones or all zeros in both lanes.
inline __m128d Select(__m128d mask, __m128d a, __m128d b)
{
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// Both lanes := lane 0 or lane 1 of v.
inline __m128d Low(__m128d v) { return _mm_unpacklo_pd(v, v); }
inline __m128d High(__m128d v) { return _mm_unpackhi_pd(v, v); }

// The same bisection, three halvings per step, for a curve from x = 0 to x = 1.
//
// Each halving needs the cubic at the new middle, and which middle comes next depends on that
// cubic: the cost is a chain of dependent evaluations. Each step evaluates all 14 middles the
// next three halvings could visit (s -/+ d, their successors, and theirs; two per vector, all
// independent of each other), then takes the three halvings by selection, without branches:
// their direction is a coin toss for a branch predictor. The middles visited and the tests made
// are those of Bisect: every middle is a dyadic fraction, exact in double, so s + k d equals
// (lo + hi) / 2 there, and each cubic is evaluated term for term as in Bisect.
double BisectThreeAtATime(double x, double x1, double x2, double tolerance)
{
  const __m128d vx1 = _mm_set1_pd(x1);
  const __m128d vx2 = _mm_set1_pd(x2);
  const __m128d vx = _mm_set1_pd(x);
  __m128d s = _mm_set1_pd(0.5); // the current middle in both lanes
  double d = 0.25;              // distance from s to the next middle
  double xs = 0.125 * 0.0 + 0.375 * x1 + 0.375 * x2 + 0.125 * 1.0;
  for (int halvings = 0; halvings < kMaxHalvings; halvings += 3)
  {
    if (std::fabs(x - xs) <= tolerance)
      break;
    // Offsets of the candidates from s, in units of d / 4, left to right within each vector.
    const double q = 0.25 * d;
    const __m128d c = _mm_add_pd(s, _mm_set_pd(4 * q, -4 * q));
    const __m128d gL = _mm_add_pd(s, _mm_set_pd(-2 * q, -6 * q));
    const __m128d gR = _mm_add_pd(s, _mm_set_pd(6 * q, 2 * q));
    const __m128d ggLL = _mm_add_pd(s, _mm_set_pd(-5 * q, -7 * q));
    const __m128d ggLR = _mm_add_pd(s, _mm_set_pd(-1 * q, -3 * q));
    const __m128d ggRL = _mm_add_pd(s, _mm_set_pd(3 * q, 1 * q));
    const __m128d ggRR = _mm_add_pd(s, _mm_set_pd(7 * q, 5 * q));
    const __m128d xC = CurveX(c, vx1, vx2);
    const __m128d xGL = CurveX(gL, vx1, vx2);
    const __m128d xGR = CurveX(gR, vx1, vx2);
    const __m128d xGGLL = CurveX(ggLL, vx1, vx2);
    const __m128d xGGLR = CurveX(ggLR, vx1, vx2);
    const __m128d xGGRL = CurveX(ggRL, vx1, vx2);
    const __m128d xGGRR = CurveX(ggRR, vx1, vx2);

    // First halving: right when x > X(s).
    const __m128d right1 = _mm_cmpgt_pd(vx, _mm_set1_pd(xs));
    const __m128d s1 = Select(right1, High(c), Low(c));
    const __m128d x1s = Select(right1, High(xC), Low(xC));
    if (std::fabs(x - _mm_cvtsd_f64(x1s)) <= tolerance)
    {
      s = s1;
      break;
    }
    const __m128d g = Select(right1, gR, gL);
    const __m128d xG = Select(right1, xGR, xGL);
    const __m128d ggA = Select(right1, ggRL, ggLL);
    const __m128d ggB = Select(right1, ggRR, ggLR);
    const __m128d xGGA = Select(right1, xGGRL, xGGLL);
    const __m128d xGGB = Select(right1, xGGRR, xGGLR);

    // Second halving.
    const __m128d right2 = _mm_cmpgt_pd(vx, x1s);
    const __m128d s2 = Select(right2, High(g), Low(g));
    const __m128d x2s = Select(right2, High(xG), Low(xG));
    if (std::fabs(x - _mm_cvtsd_f64(x2s)) <= tolerance)
    {
      s = s2;
      break;
    }
    const __m128d gg = Select(right2, ggB, ggA);
    const __m128d xGG = Select(right2, xGGB, xGGA);

    // Third halving.
    const __m128d right3 = _mm_cmpgt_pd(vx, x2s);
    s = Select(right3, High(gg), Low(gg));
    xs = _mm_cvtsd_f64(Select(right3, High(xGG), Low(xGG)));
    d = 0.125 * d;
  }
  return _mm_cvtsd_f64(s);
}

#endif

} // namespace

double SolveBezierForX(double x, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
                       const BezierPoint& p3, double tolerance)
{
  if (x == 0.0)
    return p0.y;
  if (x == 1.0)
    return p3.y;
#ifdef SHEERCUT_BEZIER_SSE2
  const double s = p0.x == 0.0 && p3.x == 1.0 ? BisectThreeAtATime(x, p1.x, p2.x, tolerance)
                                              : Bisect(x, p0, p1, p2, p3, tolerance);
#else
  const double s = Bisect(x, p0, p1, p2, p3, tolerance);
#endif
  return BezierCoordinate(s, p0.y, p1.y, p2.y, p3.y);
}
