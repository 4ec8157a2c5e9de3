#include "dsp/ClipCurve.h"

#include "dsp/SolveBezierForX.h"
#include "dsp/VectorKernels.h"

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
  switch (mMode)
  {
    case kClipCurveTanh:
      return std::tanh(mTanhSteepness * u) / mTanhNorm;
    case kClipCurveSin:
      return std::min(1.0, std::sin(mSinW * u) / mSinNorm);
    case kClipCurveExp:
      return 1.0 - std::pow(1.0 - u, mExpExponent);
    default: // kClipCurveClipPro, kClipCurveClipAdv
    {
      const BezierControls c = Controls(negativeSet);
      return SolveBezierForX(u, {0.0, 0.0}, c.p1, c.p2, {1.0, 1.0}, mTolerance);
    }
  }
}

void ClipCurve::ProcessBlock(const ClipCurve& positive, const ClipCurve& negative, bool split, bool powerP,
                             bool powerN, double* x, uint8_t* clipped, double* amount, int n)
{
  const int mode = positive.mMode;
  const ClipCurve* curves[2] = {&positive, &negative};
  const bool powers[2] = {powerP, powerN};
  const bool soft = mode >= kClipCurveTanh && mode <= kClipCurveClipAdv;
  if (!soft || n > kMaxBlock || (split && negative.mMode != mode))
  {
    // The hard clip (or what no clip stage asks for): one sample at a time.
    for (int i = 0; i < n; ++i)
    {
      const int c = split && !(x[i] > 0.0) ? 1 : 0;
      bool isClipped = false;
      double a = 0.0;
      if (powers[c])
        x[i] = curves[c]->Evaluate(x[i], c == 1, isClipped, a);
      clipped[i] = isClipped ? 1 : 0;
      amount[i] = std::fabs(a);
    }
    return;
  }

  // The soft curves a vector of samples at a time; where the C library's value must stand, the
  // sample is evaluated again on its own.
  vectorkernels::CurvePair pair;
  pair.mode = mode;
  pair.split = split;
  for (int c = 0; c < 2; ++c)
  {
    const ClipCurve& curve = *curves[c];
    pair.power[c] = powers[c];
    pair.ceiling[c] = curve.mCeiling;
    pair.y1[c] = pair.y2[c] = 0.0;
    pair.straight[c] = false;
    pair.tolerance[c] = curve.mTolerance;
    switch (mode)
    {
      case kClipCurveTanh:
        pair.shape[c] = curve.mTanhSteepness;
        pair.norm[c] = 1.0 / curve.mTanhNorm;
        break;
      case kClipCurveSin:
        pair.shape[c] = curve.mSinW;
        pair.norm[c] = 1.0 / curve.mSinNorm;
        break;
      case kClipCurveExp:
        pair.shape[c] = curve.mExpExponent;
        pair.norm[c] = 0.0;
        break;
      default: // the control points as Shape hands them to SolveBezierForX
      {
        const BezierControls controls = curve.Controls(c == 1);
        pair.shape[c] = controls.p1.x;
        pair.y1[c] = controls.p1.y;
        pair.norm[c] = controls.p2.x;
        pair.y2[c] = controls.p2.y;
        pair.straight[c] = IsStraight(controls);
        break;
      }
    }
  }
  uint8_t fallback[kMaxBlock];
  if (!vectorkernels::Get().curves(pair, x, clipped, amount, fallback, n))
    return;
  for (int i = 0; i < n; ++i)
  {
    if (!fallback[i])
      continue;
    const int c = split && !(x[i] > 0.0) ? 1 : 0; // the sample kept its input
    bool isClipped = false;
    double a = 0.0;
    x[i] = curves[c]->Evaluate(x[i], c == 1, isClipped, a);
    amount[i] = std::fabs(a);
  }
}
