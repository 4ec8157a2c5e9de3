#pragma once
// Reference solvers for the "Clip Pro" / "Clip Adv" Bezier curves, written from the curve's
// definition, independent of dsp/SolveBezierForX.

#include <cmath>

namespace cliptest {

struct Pt
{
  double x, y;
};

// X(s) = (1-s)^3 x0 + 3s(1-s)^2 x1 + 3s^2(1-s) x2 + s^3 x3.
inline double Cubic(double s, double c0, double c1, double c2, double c3)
{
  return (1 - s) * (1 - s) * (1 - s) * c0 + 3 * s * (1 - s) * (1 - s) * c1 + 3 * s * s * (1 - s) * c2 + s * s * s * c3;
}

inline long double CubicL(long double s, long double c0, long double c1, long double c2, long double c3)
{
  const long double r = 1.0L - s;
  return r * r * r * c0 + 3.0L * s * r * r * c1 + 3.0L * s * s * r * c2 + s * s * s * c3;
}

// The plain bisection: halve [lo, hi] around s until |x - X(s)| <= tolerance, then y = Y(s).
struct BisectionResult
{
  double s;
  double y;
};
inline BisectionResult ReferenceBisection(double x, Pt p0, Pt p1, Pt p2, Pt p3, double tolerance)
{
  if (x == 0.0)
    return {0.0, p0.y};
  if (x == 1.0)
    return {1.0, p3.y};
  double s = 0.5, lo = 0.0, hi = 1.0;
  double X = 0.125 * p0.x + 0.375 * p1.x + 0.375 * p2.x + 0.125 * p3.x;
  while (std::fabs(x - X) > tolerance)
  {
    if (x > X)
      lo = s;
    else
      hi = s;
    s = (lo + hi) / 2;
    X = Cubic(s, p0.x, p1.x, p2.x, p3.x);
  }
  return {s, Cubic(s, p0.y, p1.y, p2.y, p3.y)};
}

// The parameter where a non-decreasing X reaches x, to long double precision.
inline long double InverseX(long double x, Pt p0, Pt p1, Pt p2, Pt p3)
{
  long double lo = 0.0L, hi = 1.0L;
  for (int i = 0; i < 80; ++i)
  {
    const long double mid = (lo + hi) / 2;
    if (CubicL(mid, p0.x, p1.x, p2.x, p3.x) < x)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

// The range of Y over all parameters whose X lies within tolerance of x: any correct solver's
// answer must fall inside it.
struct Range
{
  double lo, hi;
};
inline Range AdmissibleY(double x, Pt p0, Pt p1, Pt p2, Pt p3, double tolerance)
{
  const long double sa = InverseX(static_cast<long double>(x) - tolerance, p0, p1, p2, p3);
  const long double sb = InverseX(static_cast<long double>(x) + tolerance, p0, p1, p2, p3);
  Range r{1e300, -1e300};
  for (int i = 0; i <= 64; ++i)
  {
    const long double s = sa + (sb - sa) * i / 64;
    const double y = static_cast<double>(CubicL(s, p0.y, p1.y, p2.y, p3.y));
    r.lo = std::fmin(r.lo, y);
    r.hi = std::fmax(r.hi, y);
  }
  return r;
}

} // namespace cliptest
