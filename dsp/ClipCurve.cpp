#include "dsp/ClipCurve.h"

#include "dsp/SolveBezierForX.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ceilings at or below this level silence the curve.
constexpr double kSilentCeilingDb = -144.0;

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
