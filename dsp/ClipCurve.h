#pragma once
// The half-wave transfer curve of a clip stage: five soft curves below a ceiling and a hard clip.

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
  // Sets Clipped() and Amount().
  double Process(double x, bool negativeSet);

  // True when the last sample lay beyond the ceiling.
  bool Clipped() const { return mClipped; }
  // Deviation of the last sample from the straight line, in units of the ceiling ("Clip Pro"
  // keeps its sign; every other mode gives the magnitude). 0 for clipped samples.
  double Amount() const { return mAmount; }

  int Mode() const { return mMode; }
  double Ceiling() const { return mCeiling; }

private:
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
