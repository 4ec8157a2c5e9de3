#pragma once
// The half-wave transfer curve of a clip stage: five soft curves below a ceiling and a hard clip.

#include "dsp/SolveBezierForX.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Curve modes, in the order of the "Clip curve" choices.
enum EClipCurveMode
{
  kClipCurveTanh = 0,
  kClipCurveSin = 1,
  kClipCurveExp = 2,
  kClipCurveClipPro = 3,
  kClipCurveClipAdv = 4,
  kClipCurveHard = 20, // finisher and safety stages
};

// One half-wave curve. Below the ceiling g the sample is shaped by the mode's curve s(u) of the
// normalised magnitude u = |x| / g (s(0) = 0, s(1) = 1); beyond it the output is the ceiling.
// Any mode other than the ones above passes samples through unchanged.
class ClipCurve
{
public:
  // Advanced points A, B, C, D of "Clip Adv", as fractions 0 to 1.
  struct PointSet
  {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
  };

  // [audio-thread] Sets mode, ceiling (dBFS; -144 or lower silences) and tone (0 to 100 %).
  void SetCeiling(double ceilingDb, int mode, double tonePct);
  // [audio-thread] The positive and the negative set of advanced points.
  void SetPointSets(const PointSet& positive, const PointSet& negative);
  // [audio-thread] Bisection tolerance of the "Clip Pro" and "Clip Adv" solver.
  void SetTolerance(double tolerance) { mTolerance = tolerance; }

  // [audio-thread] One sample; negativeSet selects the negative point set for "Clip Adv".
  // Sets Clipped() and Amount(). Inline: it runs per sample at the processing rate.
  double Process(double x, bool negativeSet) { return Evaluate(x, negativeSet, mClipped, mAmount); }

  // Most samples of one ProcessBlock call.
  static constexpr int kMaxBlock = 256;

  // [audio-thread] A stage's two curves over n <= kMaxBlock samples in place, as a clip stage
  // applies them: a sample goes through `negative` when split is set and it is not above 0, else
  // through `positive`, when that curve's power flag is set, with its own point set for "Clip Adv";
  // otherwise it passes unchanged. clipped[i] receives 1 when the sample was beyond the ceiling,
  // else 0, and amount[i] the magnitude of its amount (both 0 for a sample that passed). Both
  // curves must have the same mode.
  //
  // The same as Process on each sample, with one difference: "Tanh", "Sin" and "Exp" evaluate
  // their elementary function a vector of samples at a time (VectorKernels.h), which may differ
  // from the C library by a few units in the last place. Where that could show, the sample takes
  // the C library's value: wherever s(u) comes within 2^-40 of 1 (so that every sample at or near
  // the ceiling gives exactly what Process gives, the ceiling itself included), and for "Exp",
  // where s(u) = 1 - (1 - u)^e cancels, wherever s(u) is below 2^-10. Every other result is within
  // 1e-12 of Process's relative to its size (a few units of the function's value, over a quotient
  // or a difference at least 2^-10 of its terms, stay below 1e-12 and far below in practice: see
  // the tests). The hard clip and the Bezier curves are bit for bit those of Process.
  static void ProcessBlock(const ClipCurve& positive, const ClipCurve& negative, bool split, bool powerP,
                           bool powerN, double* x, uint8_t* clipped, double* amount, int n);

  // True when the last sample lay beyond the ceiling.
  bool Clipped() const { return mClipped; }
  // Deviation of the last sample from the straight line, in units of the ceiling ("Clip Pro"
  // keeps its sign; every other mode gives the magnitude). 0 for clipped samples.
  double Amount() const { return mAmount; }

  int Mode() const { return mMode; }
  double Ceiling() const { return mCeiling; }

private:
  static double Sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

  double Evaluate(double x, bool negativeSet, bool& clipped, double& amount) const
  {
    if (mMode == kClipCurveHard)
    {
      const double y = std::clamp(x, mNegCeiling, mCeiling);
      clipped = std::fabs(x) > mCeiling;
      amount = clipped ? 0.0 : std::fabs(y - x);
      return y;
    }
    if (mMode < kClipCurveTanh || mMode > kClipCurveClipAdv)
    {
      clipped = false;
      amount = 0.0;
      return x;
    }

    // A division rather than a product with 1/g: g times 1/g can fall one ulp short of 1, and a
    // sample exactly at the ceiling must give b = 1, so that every curve returns the ceiling itself.
    const double b = mCeiling > 0.0 ? x / mCeiling : 0.0;
    const double u = std::fabs(b);
    const double sign = Sign(b);
    if (u > 1.0)
    {
      clipped = true;
      amount = 0.0;
      return sign * mCeiling;
    }
    clipped = false;
    if (u < 1.0 && mCeiling > 0.0 && IsBezier() && IsStraight(Controls(negativeSet)))
    {
      // The curve is the line y = x: the sample itself (at the ceiling, the ceiling itself).
      amount = 0.0;
      return x;
    }
    const double s = Shape(u, negativeSet);
    const double deviation = sign * s - b;
    amount = mMode == kClipCurveClipPro ? deviation : std::fabs(deviation);
    return sign * mCeiling * s;
  }

  // The inner control points P1, P2 of "Clip Pro", or of "Clip Adv" with the given point set (the
  // curve runs from (0, 0) to (1, 1)).
  struct BezierControls
  {
    BezierPoint p1;
    BezierPoint p2;
  };
  bool IsBezier() const { return mMode == kClipCurveClipPro || mMode == kClipCurveClipAdv; }
  BezierControls Controls(bool negativeSet) const
  {
    const double t = mTone;
    if (mMode == kClipCurveClipPro)
      return {{1.0 - t, 1.0}, {1.0 - t / 2.0, 1.0}};
    const PointSet& p = negativeSet ? mNegativeSet : mPositiveSet;
    return {{t * p.c, t * p.d}, {t * p.a + 1.0 - t, t * p.b + 1.0 - t}};
  }
  // With both inner points on the diagonal the curve's y is its x at every parameter: the line
  // y = x ("Clip Pro" at tone 0, "Clip Adv" at tone 0 or with A = B and C = D), whose bisection
  // would only come within its tolerance of the input.
  static bool IsStraight(const BezierControls& c) { return c.p1.x == c.p1.y && c.p2.x == c.p2.y; }

  // s(u) for u in [0, 1].
  double Shape(double u, bool negativeSet) const;

  int mMode = -1;
  double mCeiling = 1.0;         // g
  double mNegCeiling = -1.0;     // -g
  double mTone = 0.0;            // t
  double mTanhSteepness = 1.0;   // k
  double mTanhNorm = 1.0;        // tanh(k)
  double mSinW = 1.0;            // w of "Sin"
  double mSinNorm = 1.0;         // sin(w)
  double mExpExponent = 1.0;     // 10^t
  PointSet mPositiveSet;
  PointSet mNegativeSet;
  double mTolerance = 1e-7;
  bool mClipped = false;
  double mAmount = 0.0;
};
