#pragma once
// The per-sample arithmetic of the clip curves and the saturators over arrays, each in the fastest
// version this CPU runs (AVX-512, else AVX2 with FMA, else plain x86-64 SSE2), chosen once when
// first asked for, as the resampler's FIR kernels are.
//
// The elementary functions are SLEEF's vectorised ones: within one unit in the last place of the
// correctly rounded result, as the C library's are, so the two differ by at most a unit or two in
// the last place (a few parts in 1e16). Callers that need the C library's very value somewhere
// (at a curve's ceiling) take it there themselves.
//
// The Bezier bisection is the exact arithmetic of SolveBezierForX, a number of samples at a time
// (one per vector lane), so its results are bit for bit the same.
//
// Any n >= 0; arrays need no alignment; outputs may be the inputs.

namespace vectorkernels {

// out[i] = f(x[i]).
using UnaryFunc = void (*)(const double* pX, double* pOut, int n);
// out[i] = pow(x[i], y[i]).
using PowFunc = void (*)(const double* pX, const double* pY, double* pOut, int n);
// out[i] = the parameter s at which the bisection of SolveBezierForX stops for x[i] on the curve
// from (0, .) to (1, .) with inner control abscissae x1[i], x2[i] and tolerance tolerance[i].
// x[i] is neither 0 nor 1 (SolveBezierForX answers those without bisecting).
using BezierBisectFunc = void (*)(const double* pX, const double* pX1, const double* pX2, const double* pTolerance,
                                  double* pOut, int n);

struct Table
{
  const char* isa;
  UnaryFunc tanh;
  UnaryFunc sin;
  UnaryFunc tan;
  UnaryFunc exp;
  PowFunc pow;
  BezierBisectFunc bezierBisect;
};

// [any-thread] The table for this CPU.
const Table& Get();

// The tables of each instruction set, for comparing them in tests; null where this CPU lacks it.
const Table* GetAvx512();
const Table* GetAvx2();
const Table& GetSse2();

} // namespace vectorkernels
