#pragma once
// The one inner loop of every resampler stage: a block of outputs of a short FIR, each output the dot
// product of the coefficients with the input starting one sample further on.

namespace r8b {

// pOut[p] = (accumulate ? pOut[p] : 0) + sum over t < taps of pCoef[t] * pX[p + t], for p < count.
// Reads pX[0, count + taps - 1). Any alignment.
using FirBlockFunc = void (*)(const double* pX, const double* pCoef, int taps, double* pOut,
                              int count, bool accumulate);

// The fastest version this CPU runs (AVX-512, else AVX2 with fused multiply-add, else plain x86-64
// SSE2). With symmetric true, for coefficients that read the same backwards (pCoef[t] ==
// pCoef[taps - 1 - t]): it adds the two inputs that meet one coefficient before multiplying, which
// halves the multiplies and moves the other half of the work to the adders.
FirBlockFunc GetFirBlock(bool symmetric = false);

// The portable version, for comparison.
void FirBlockGeneric(const double* pX, const double* pCoef, int taps, double* pOut, int count,
                     bool accumulate);

// Long filters read their input from kShiftedCopies copies of it, copy s holding x[i + s] at i (copy
// s at pCopies + s * stride; pCopies 64-byte aligned, stride a multiple of 8), so that the eight
// inputs from any v on are one aligned read: copy v % 8 at v - v % 8. Unaligned reads that straddle
// cache lines cost the vector kernels about half their speed.
constexpr int kShiftedCopies = 8;

// pOut[p] = (accumulate ? pOut[p] : 0) + sum over t < taps of pCoef[t] * x[start + p + t], for
// p < count, x held as shifted copies; start >= 0.
using FirBlockShiftedFunc = void (*)(const double* pCopies, int stride, int start,
                                     const double* pCoef, int taps, double* pOut, int count,
                                     bool accumulate);
// With symmetric true, for coefficients that read the same backwards and taps >= 32 (the AVX-512
// version then adds the input pairs first; the others ignore it).
FirBlockShiftedFunc GetFirBlockShifted(bool symmetric = false);

// Writes len samples as x[at, at + len) into the shifted copies (every copy that holds them).
void WriteShiftedCopies(double* pCopies, int stride, int at, const double* pIn, int len);

// Moves x[from, from + len) to x[0, len) in every copy.
void MoveShiftedCopies(double* pCopies, int stride, int from, int len);

} // namespace r8b
