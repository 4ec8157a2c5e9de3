#pragma once
// The per-sample arithmetic of the clip curves and the saturators over arrays, each in the fastest
// version this CPU runs (AVX-512, else AVX2 with FMA, else plain x86-64 SSE2), chosen once when
// first asked for, as the resampler's FIR kernels are.
//
// The elementary functions are SLEEF's vectorised ones: exp and pow within one unit in the last
// place of the correctly rounded result, tanh, sin and tan within 3.5 (the faster of SLEEF's two
// accuracies), while the C library's are within one: the two differ by a few units in the last
// place at most (parts in 1e15). Callers that need the C library's very value somewhere (at a
// curve's ceiling) take it there themselves.
//
// The Bezier bisection stops where SolveBezierForX's stops, bit for bit: it takes the halvings
// whose outcome is not yet certain with the same arithmetic, and skips those an estimate of the
// root (checked on the curve) proves foregone.
//
// Any n >= 0; arrays need no alignment; outputs may be the inputs.

#include <cstdint>

namespace vectorkernels {

// Where s(u) comes this close to 1 the C library's value is taken (see ClipCurve::ProcessBlock).
constexpr double kCurveNearOne = 1.0 - 0x1p-40;
// Below this "Exp"'s 1 - (1 - u)^e cancels too far for a vector pow's last unit.
constexpr double kExpCancels = 0x1p-10;
// The tube's constants (TubeShaper.cpp uses the same).
constexpr double kTubeRange = 3.705064;          // limit of the sigmoid drive r
constexpr double kTubeInputSlope = 1.6788040181225603;
constexpr double kTubeScale1 = 2.371373705661655; // output scaling, applied as two factors
constexpr double kTubeScale2 = 0.48752849010338634;
// The tube's sigmoid numerator is a difference of two exponentials, which the kernel takes times
// exp(r): exp(x + r) for each argument x. Where the two nearly cancel, x + r lies within 0.75 of
// 0 (both x are near -1.2 r, |r| < 3.71), so its rounding adds under half a unit in the last place
// to each; the kernel's exponential (its own where the instruction set has fused products, else
// SLEEF's or xsimd's) is within one unit of the exact value, the C library's too. The
// two differ by under 2^-51 of the exponentials' sum, so by under 1e-12 of the numerator,
// relative, wherever it keeps at least 1/1024 of the sum (2^-51 * 1024 is 4.5e-13; the other
// terms add parts in 1e-15).
constexpr double kTubeCancellation = 1024.0;

// out[i] = f(x[i]).
using UnaryFunc = void (*)(const double* pX, double* pOut, int n);
// out[i] = pow(x[i], y[i]).
using PowFunc = void (*)(const double* pX, const double* pY, double* pOut, int n);
// out[i] = the parameter s at which the bisection of SolveBezierForX stops for x[i] on the curve
// from (0, .) to (1, .) with inner control abscissae x1[i], x2[i] and tolerance tolerance[i].
// x[i] is neither 0 nor 1 (SolveBezierForX answers those without bisecting).
using BezierBisectFunc = void (*)(const double* pX, const double* pX1, const double* pX2, const double* pTolerance,
                                  double* pOut, int n);

// A clip stage's two soft curves ("Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv"), as the curve
// kernel takes them: index 0 the positive curve, 1 the negative one.
struct CurvePair
{
  int mode;             // 0 to 4 (EClipCurveMode)
  bool split;           // the negative curve takes samples that are not above 0
  bool power[2];        // the curve is applied (else its samples pass)
  double ceiling[2];    // g
  double shape[2];      // "Tanh": k; "Sin": w; "Exp": the exponent 10^t; Bezier: P1.x
  double norm[2];       // "Tanh": 1 / tanh(k); "Sin": 1 / sin(w); Bezier: P2.x
  double y1[2], y2[2];  // Bezier: P1.y, P2.y
  double tolerance[2];  // Bezier: the bisection's tolerance
  bool straight[2];     // Bezier: P1 and P2 on the diagonal, the line y = x (ClipCurve::IsStraight)
};

// The curves over n samples, in place, as ClipCurve::ProcessBlock specifies them: clipped[i] 1
// or 0, amount[i] the magnitude of the amount. fallback[i] is set to 1 where the elementary
// function's value must be the C library's (s(u) within 2^-40 of 1; for "Exp" also below 2^-10):
// such a sample keeps its input, for the caller to compute. The Bezier curves are exact and set no
// fallback; on a straight one a sample below the ceiling keeps its input, as ClipCurve gives it.
// Returns whether any fallback[i] was set.
using CurvesFunc = bool (*)(const CurvePair& pair, double* pX, uint8_t* pClipped, double* pAmount, uint8_t* pFallback,
                            int n);

// out[i] = the integer part of x[i] * scale, limited to [0, limit] (a NaN counts as 0) first:
// std::min(std::max(0.0, x * scale), limit), truncated. limit below 2^63.
using FixedFunc = void (*)(const double* pX, double scale, double limit, uint64_t* pOut, int n);

// The tube shaper's sigmoid for n samples (see TubeShaper): from the fed-back input e[i] (taken
// as 0 where its magnitude is below floor) and the bias, level and drift ramps' values v[i], l[i],
// dr[i], the shaped component b[i] (before the DC tracker), its elementary functions a vector at a
// time: the tanh and three exponentials, the sigmoid's numerator and denominator both taken times
// exp(r) (its fourth exponential, exp(-r), becomes 1). An input taken as 0 gives b[i] = 0, as the
// sigmoid does. fallback[i] is set to 1 where the C library's value must be taken: where the
// sigmoid's numerator, a difference of two exponentials, keeps less than 1/kTubeCancellation of
// their sum, and wherever a value is not finite. The caller recomputes those samples. Returns
// whether any fallback[i] was set.
using TubeFunc = bool (*)(const double* pE, double floor, const double* pV, const double* pL, const double* pDr,
                          double* pB, uint8_t* pFallback, int n);

// The tube shaper's DC tracker and output for n samples (see TubeShaper): per sample
//   dc := keep * dc + take * b[i], set to 0 where its magnitude is below floor,
//   y[i] = (x[i] + dd * (b[i] - dc - x[i])) * gain,  amount[i] = y[i] - x[i],
// from dc = the given start; returns the last dc. The tracker goes a vector at a time, as a
// prefix sum of the vector's take * b[i] with the powers of keep (0 < keep < 1), and so rounds
// otherwise than the serial recursion: the two differ by a few units in the last place of the
// tracker's size while it takes input, by some parts in 1e14 after thousands of samples in which
// it only decays (each rounding of the recursion adds up then). A vector in which the tracker
// comes below floor (other than to 0) runs serially, the floor applied at each sample as the
// recursion applies it. The output's arithmetic is the per-sample code's.
using TubeOutputFunc = double (*)(const double* pX, const double* pB, double* pY, double* pAmount, int n, double dc,
                                  double dd, double gain, double keep, double take, double floor);

// Both channels' three-band crossovers as lanes of second-order sections (see Crossover3Band):
// level 1 splits each input at f1 (lanes: low-pass left, high-pass left, low-pass right, high-pass
// right), level 2 splits those at f2 (lanes: the low band's all-pass pair on the low-pass, then
// the low- and high-pass on the high-pass, left then right). Each lane runs `sections` sections in
// a row; their coefficients and states (the biquad's x1, x2, y1, y2) per section and lane.
struct CrossoverLanes
{
  static constexpr int kMaxSections = 4;
  struct Section1
  {
    double b0[4], b1[4], b2[4], a1[4], a2[4];
    double x1[4], x2[4], y1[4], y2[4];
  };
  struct Section2
  {
    double b0[8], b1[8], b2[8], a1[8], a2[8];
    double x1[8], x2[8], y1[8], y2[8];
  };
  int sections;
  Section1 level1[kMaxSections];
  Section2 level2[kMaxSections];
};

// n samples of the left and right inputs through the crossovers: bands[0..2] low, mid and high
// of the left channel, bands[3..5] of the right, the sections' states updated. Every operation is
// Biquad::Process's, in its order, so the bands are bit for bit those of Crossover3Band::Split.
using CrossoverFunc = void (*)(CrossoverLanes& lanes, const double* pLeft, const double* pRight,
                               double* const* pBands, int n);

// The gains and the mix around a clip stage's two channels (see ProcessStageSample), elementwise:
//   gain:  gained[c][i] = in[c][i] * level[i]; larger[i] = the larger magnitude of the two
//          (LargerMagnitude's: a NaN loses to a number);
//   mix:   mixed[c][i] = mix[i] * mixed[c][i] + (1 - mix[i]) * dry[c][i];
//          out[c][i] = (divisor ? mixed[c][i] / divisor[i] : mixed[c][i]) * level[i].
// Operation for operation as the per-sample code, so bit for bit the same.
using StageGainFunc = void (*)(const double* pInL, const double* pInR, const double* pLevel, double* pGainedL,
                               double* pGainedR, double* pLarger, int n);
using StageMixFunc = void (*)(const double* pMix, const double* pDryL, const double* pDryR, double* pMixedL,
                              double* pMixedR, const double* pDivisor, const double* pLevel, double* pOutL,
                              double* pOutR, int n);
// out[i] = the larger magnitude of a[i] and b[i] (LargerMagnitude's).
using LargerMagnitudeFunc = void (*)(const double* pA, const double* pB, double* pOut, int n);
// The running maximum m = x[i] > m ? x[i] : m over the array from m = start, of magnitudes
// (values >= +0, or NaN, which never wins) and a start that is no NaN: the order of the comparisons
// then does not matter, and the lanes' maxima combined give the serial result exactly.
using MaximumFunc = double (*)(const double* pX, int n, double start);

struct Table
{
  const char* isa;
  UnaryFunc tanh;
  UnaryFunc sin;
  UnaryFunc tan;
  UnaryFunc exp;
  PowFunc pow;
  BezierBisectFunc bezierBisect;
  CurvesFunc curves;
  FixedFunc toFixed;
  TubeFunc tube;
  TubeOutputFunc tubeOutput;
  CrossoverFunc crossover;
  StageGainFunc stageGain;
  StageMixFunc stageMix;
  LargerMagnitudeFunc largerMagnitude;
  MaximumFunc maximum;
};

// [any-thread] The table for this CPU.
const Table& Get();

// The tables of each instruction set, for comparing them in tests; null where this CPU lacks it.
const Table* GetAvx512();
const Table* GetAvx2();
const Table& GetSse2();

} // namespace vectorkernels
