#pragma once
// The inner loops of the resampler stages, each in the fastest version this CPU runs (chosen when a
// stage is built): blocks of FIR outputs, each the dot product of the coefficients with the input
// starting one sample further on; and the interleaving and splitting of the two polyphase streams.

namespace r8b {

// pOut[p] = (accumulate ? pOut[p] : 0) + sum over t < taps of pCoef[t] * pX[p + t], for p < count.
// Reads pX[0, count + taps - 1). Any alignment.
using FirBlockFunc = void (*)(const double* pX, const double* pCoef, int taps, double* pOut,
                              int count, bool accumulate);

// The fastest version this CPU runs (AVX-512, else AVX2 with fused multiply-add, else plain x86-64
// SSE2). With symmetric true, for coefficients that read the same backwards (pCoef[t] ==
// pCoef[taps - 1 - t]): it adds the two inputs that meet one coefficient before multiplying, which
// halves the multiplies and moves the other half of the work to the adders; with AVX-512 and 32
// taps or more it also keeps most of its input in registers (see FirBlock.cpp).
FirBlockFunc GetFirBlock(bool symmetric = false);

// pOut[2i] = pA[i] for i < countA, pOut[2i + 1] = pB[i] for i < countB (countA - countB is 0 or 1).
using InterleaveFunc = void (*)(const double* pA, const double* pB, double* pOut, int countA,
                                int countB);
InterleaveFunc GetInterleave();

// pA[i] = pIn[2i], pB[i] = pIn[2i + 1], for 2i (+ 1) < len.
using DeinterleaveFunc = void (*)(const double* pIn, double* pA, double* pB, int len);
DeinterleaveFunc GetDeinterleave();

// The portable version, for comparison.
void FirBlockGeneric(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                     bool accumulate);

} // namespace r8b
