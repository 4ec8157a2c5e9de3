#include "dsp/SolveBezierForX.h"

#include <cmath>

double SolveBezierForX(double x, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
                       const BezierPoint& p3, double tolerance)
{
  if (x == 0.0)
    return p0.y;
  if (x == 1.0)
    return p3.y;

  // Bisection over the curve parameter. Each halving costs one cubic and its direction is a coin
  // toss for the branch predictor, so the interval is narrowed with selects instead of branches:
  // the visited parameters, and so the result, are exactly those of the plain branching loop.
  double s = 0.5;
  double lo = 0.0;
  double hi = 1.0;
  double curveX = 0.125 * p0.x + 0.375 * p1.x + 0.375 * p2.x + 0.125 * p3.x;
  while (std::fabs(x - curveX) > tolerance)
  {
    const bool right = x > curveX;
    lo = right ? s : lo;
    hi = right ? hi : s;
    s = (lo + hi) * 0.5;
    curveX = BezierCoordinate(s, p0.x, p1.x, p2.x, p3.x);
  }
  return BezierCoordinate(s, p0.y, p1.y, p2.y, p3.y);
}
