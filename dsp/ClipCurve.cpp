#include "dsp/ClipCurve.h"

#include "dsp/SolveBezierForX.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ceilings at or below this level silence the curve.
constexpr double kSilentCeilingDb = -144.0;

double Sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

} // namespace

void ClipCurve::SetCeiling(double ceilingDb, int mode, double tonePct)
{
  mMode = mode;
  mCeiling = ceilingDb <= kSilentCeilingDb ? 0.0 : std::pow(10.0, ceilingDb / 20.0);
  mNegCeiling = -mCeiling;
  mTone = tonePct / 100.0;
  // Only the constants of the mode in use: while a ramp moves this runs every sample.
  switch (mode)
  {
    case kClipCurveTanh:
      mTanhSteepness = std::pow(std::pow(10.0, 2.0 * mTone - 1.0), 1.1);
      mTanhNorm = std::tanh(mTanhSteepness);
      break;
    case kClipCurveSin:
      mSinW = std::max(1.0, 100.0 * mTone) * kPi / 200.0;
      mSinNorm = std::sin(mSinW);
      break;
    case kClipCurveExp:
      mExpExponent = std::pow(10.0, mTone);
      break;
    default:
      break;
  }
}

void ClipCurve::SetPointSets(const PointSet& positive, const PointSet& negative)
{
  mPositiveSet = positive;
  mNegativeSet = negative;
}

double ClipCurve::Shape(double u, bool negativeSet) const
{
  const double t = mTone;
  switch (mMode)
  {
    case kClipCurveTanh:
      return std::tanh(mTanhSteepness * u) / mTanhNorm;
    case kClipCurveSin:
      return std::min(1.0, std::sin(mSinW * u) / mSinNorm);
    case kClipCurveExp:
      return 1.0 - std::pow(1.0 - u, mExpExponent);
    case kClipCurveClipPro:
      return SolveBezierForX(u, {0.0, 0.0}, {1.0 - t, 1.0}, {1.0 - t / 2.0, 1.0}, {1.0, 1.0}, mTolerance);
    default: // kClipCurveClipAdv
    {
      const PointSet& p = negativeSet ? mNegativeSet : mPositiveSet;
      return SolveBezierForX(u, {0.0, 0.0}, {t * p.c, t * p.d}, {t * p.a + 1.0 - t, t * p.b + 1.0 - t},
                             {1.0, 1.0}, mTolerance);
    }
  }
}

double ClipCurve::Process(double x, bool negativeSet)
{
  if (mMode == kClipCurveHard)
  {
    const double y = std::clamp(x, mNegCeiling, mCeiling);
    mClipped = std::fabs(x) > mCeiling;
    mAmount = mClipped ? 0.0 : std::fabs(y - x);
    return y;
  }
  if (mMode < kClipCurveTanh || mMode > kClipCurveClipAdv)
  {
    mClipped = false;
    mAmount = 0.0;
    return x;
  }

  // A division rather than a product with 1/g: g times 1/g can fall one ulp short of 1, and a
  // sample exactly at the ceiling must give b = 1, so that every curve returns the ceiling itself.
  const double b = mCeiling > 0.0 ? x / mCeiling : 0.0;
  const double u = std::fabs(b);
  const double sign = Sign(b);
  if (u > 1.0)
  {
    mClipped = true;
    mAmount = 0.0;
    return sign * mCeiling;
  }
  const double s = Shape(u, negativeSet);
  mClipped = false;
  const double deviation = sign * s - b;
  mAmount = mMode == kClipCurveClipPro ? deviation : std::fabs(deviation);
  return sign * mCeiling * s;
}
