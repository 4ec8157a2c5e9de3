#pragma once
// The one inner loop of every resampler stage: a block of outputs of a short FIR, each output the dot
// product of the coefficients with the input starting one sample further on.

namespace r8b {

// pOut[p] = (accumulate ? pOut[p] : 0) + sum over t < taps of pCoef[t] * pX[p + t], for p < count.
// Reads pX[0, count + taps - 1). Any alignment.
using FirBlockFunc = void (*)(const double* pX, const double* pCoef, int taps, double* pOut,
                              int count, bool accumulate);

// The fastest version this CPU runs (AVX2 with fused multiply-add, else plain x86-64 SSE2).
FirBlockFunc GetFirBlock();

// The portable version, for comparison.
void FirBlockGeneric(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                     bool accumulate);

} // namespace r8b
