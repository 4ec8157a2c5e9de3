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

namespace {

// Above this s(u) comes so close to 1 that the curve's output may meet the ceiling: the C
// library's value is taken there.
constexpr double kNearOne = 1.0 - 0x1p-40;
// Below this "Exp"'s 1 - (1 - u)^e cancels too far for a vector pow's last unit.
constexpr double kExpCancels = 0x1p-10;

} // namespace

void ClipCurve::ProcessBlock(const ClipCurve& positive, const ClipCurve& negative, bool split, bool powerP,
                             bool powerN, double* x, uint8_t* clipped, double* amount, int n)
{
  const int mode = positive.mMode;
  if (n > kMaxBlock || (split && negative.mMode != mode))
  {
    // Not what a clip stage gives: one sample at a time.
    for (int i = 0; i < n; ++i)
    {
      const bool useNegative = split && !(x[i] > 0.0);
      bool c = false;
      double a = 0.0;
      if (useNegative ? powerN : powerP)
        x[i] = (useNegative ? negative : positive).Evaluate(x[i], useNegative, c, a);
      clipped[i] = c ? 1 : 0;
      amount[i] = std::fabs(a);
    }
    return;
  }
  const ClipCurve* curves[2] = {&positive, &negative};
  const bool powers[2] = {powerP, powerN};

  // Samples that pass, the hard clip, and samples beyond the ceiling are done here; the others
  // (u <= 1 on a soft curve) are gathered, in order, for their curve.
  int at[kMaxBlock];      // sample index
  double u[kMaxBlock];    // |x| / g
  double b[kMaxBlock];    // x / g
  uint8_t which[kMaxBlock]; // 0 positive, 1 negative curve
  int m = 0;
  const bool soft = mode >= kClipCurveTanh && mode <= kClipCurveClipAdv;
  for (int i = 0; i < n; ++i)
  {
    const int c = split && !(x[i] > 0.0) ? 1 : 0;
    clipped[i] = 0;
    amount[i] = 0.0;
    if (!powers[c])
      continue;
    const ClipCurve& curve = *curves[c];
    if (!soft)
    {
      bool isClipped = false;
      double a = 0.0;
      x[i] = curve.Evaluate(x[i], c == 1, isClipped, a);
      clipped[i] = isClipped ? 1 : 0;
      amount[i] = std::fabs(a);
      continue;
    }
    const double g = curve.mCeiling;
    const double bi = g > 0.0 ? x[i] / g : 0.0;
    const double ui = std::fabs(bi);
    if (ui > 1.0)
    {
      x[i] = Sign(bi) * g;
      clipped[i] = 1;
      continue;
    }
    at[m] = i;
    u[m] = ui;
    b[m] = bi;
    which[m] = static_cast<uint8_t>(c);
    ++m;
  }
  if (m == 0)
    return;

  const vectorkernels::Table& kernels = vectorkernels::Get();
  double s[kMaxBlock];
  double arg[kMaxBlock];
  switch (mode)
  {
    case kClipCurveTanh:
    {
      for (int j = 0; j < m; ++j)
        arg[j] = curves[which[j]]->mTanhSteepness * u[j];
      kernels.tanh(arg, s, m);
      for (int j = 0; j < m; ++j)
      {
        s[j] = s[j] / curves[which[j]]->mTanhNorm;
        if (!(s[j] < kNearOne))
          s[j] = curves[which[j]]->Shape(u[j], which[j] == 1);
      }
      break;
    }
    case kClipCurveSin:
    {
      for (int j = 0; j < m; ++j)
        arg[j] = curves[which[j]]->mSinW * u[j];
      kernels.sin(arg, s, m);
      for (int j = 0; j < m; ++j)
      {
        s[j] = std::min(1.0, s[j] / curves[which[j]]->mSinNorm);
        if (!(s[j] < kNearOne))
          s[j] = curves[which[j]]->Shape(u[j], which[j] == 1);
      }
      break;
    }
    case kClipCurveExp:
    {
      double exponent[kMaxBlock];
      for (int j = 0; j < m; ++j)
      {
        arg[j] = 1.0 - u[j];
        exponent[j] = curves[which[j]]->mExpExponent;
      }
      kernels.pow(arg, exponent, s, m);
      for (int j = 0; j < m; ++j)
      {
        s[j] = 1.0 - s[j];
        if (!(s[j] < kNearOne) || s[j] < kExpCancels)
          s[j] = curves[which[j]]->Shape(u[j], which[j] == 1);
      }
      break;
    }
    default: // "Clip Pro", "Clip Adv": the bisection of SolveBezierForX, bit for bit
    {
      // The control points of each curve, as Shape gives them to SolveBezierForX.
      BezierPoint p1[2];
      BezierPoint p2[2];
      for (int c = 0; c < 2; ++c)
      {
        const ClipCurve& curve = *curves[c];
        const double t = curve.mTone;
        if (mode == kClipCurveClipPro)
        {
          p1[c] = {1.0 - t, 1.0};
          p2[c] = {1.0 - t / 2.0, 1.0};
        }
        else
        {
          const PointSet& p = c == 1 ? curve.mNegativeSet : curve.mPositiveSet;
          p1[c] = {t * p.c, t * p.d};
          p2[c] = {t * p.a + 1.0 - t, t * p.b + 1.0 - t};
        }
      }
      // The ends are answered without bisecting; the rest bisect together.
      int inner[kMaxBlock];
      double x1[kMaxBlock];
      double x2[kMaxBlock];
      double tolerance[kMaxBlock];
      int k = 0;
      for (int j = 0; j < m; ++j)
      {
        if (u[j] == 0.0)
          s[j] = 0.0;
        else if (u[j] == 1.0)
          s[j] = 1.0;
        else
        {
          inner[k] = j;
          arg[k] = u[j];
          x1[k] = p1[which[j]].x;
          x2[k] = p2[which[j]].x;
          tolerance[k] = curves[which[j]]->mTolerance;
          ++k;
        }
      }
      double parameter[kMaxBlock];
      kernels.bezierBisect(arg, x1, x2, tolerance, parameter, k);
      for (int q = 0; q < k; ++q)
      {
        const int j = inner[q];
        s[j] = BezierCoordinate(parameter[q], 0.0, p1[which[j]].y, p2[which[j]].y, 1.0);
      }
      break;
    }
  }

  for (int j = 0; j < m; ++j)
  {
    const double sign = Sign(b[j]);
    x[at[j]] = sign * curves[which[j]]->mCeiling * s[j];
    amount[at[j]] = std::fabs(sign * s[j] - b[j]);
  }
}
