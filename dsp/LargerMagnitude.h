#pragma once
// The larger magnitude of two samples, as std::fmax(|a|, |b|) gives it (a NaN loses to a number),
// without the library call that std::fmax costs in a per-sample path.

#include <cmath>

inline double LargerMagnitude(double a, double b)
{
  const double x = std::fabs(a);
  const double y = std::fabs(b);
  return x >= y || std::isnan(y) ? x : y;
}
