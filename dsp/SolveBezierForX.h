#pragma once
// Solving a cubic Bezier curve for y at a given x, as the "Clip Pro" and "Clip Adv" curves need.

struct BezierPoint
{
  double x;
  double y;
};

// One coordinate of the cubic Bezier with control values c0..c3 at the parameter s in [0, 1].
inline double BezierCoordinate(double s, double c0, double c1, double c2, double c3)
{
  const double r = 1.0 - s;
  return r * r * r * c0 + 3.0 * s * r * r * c1 + 3.0 * s * s * r * c2 + s * s * s * c3;
}

// y of the curve point from p0 to p3 whose x is the given x, found by bisecting the curve
// parameter until the curve's x lies within tolerance of x. x exactly 0 gives p0.y, exactly 1
// gives p3.y. With all control points in the unit square the curve's x never falls as the
// parameter grows, so the search always ends.
// [any-thread] Allocation-free; about 27 halvings for a tolerance of 1e-8 on the curves in use.
double SolveBezierForX(double x, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
                       const BezierPoint& p3, double tolerance);
