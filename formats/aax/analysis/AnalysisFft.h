#pragma once
// In-place complex FFT shared by the analysis engine's feature extractors.

constexpr int kAnalysisFftMaxSize = 1024;

// Forward transform of n points held as separate real and imaginary arrays: kernel e^(-2 pi i k m / n),
// no scaling, output in natural order. n must be a power of two from 2 to 1024; any other n returns -1
// and leaves the data untouched, success returns 0. Allocates nothing. [any-thread]
int AnalysisFft_Forward(float* pReal, float* pImag, int n);
