#pragma once
// The 44100 Hz prototype is too long (28225 taps at 7.056 MHz) for a windowed sinc to reach both its
// transition and its -95 dB stop band. It is built in two stages instead: a core filter at 144 kHz,
// optimised for the response (weighted least squares, Lawson iterations on the stop band), upsampled
// by 49 and smoothed by a short windowed-sinc kernel that removes the core's images above 135.8 kHz.
// Length: (569 - 1) x 49 + 393 = 28225 taps.
//
// The core's coefficients come from generator/DesignPrototype44100Core.cpp.

constexpr int kPrototype44100CoreTaps = 569;
constexpr int kPrototype44100CoreStep = 49; // 7056000 Hz / 144000 Hz
constexpr int kPrototype44100KernelTaps = 393;
constexpr double kPrototype44100KernelCutoffHz = 72000.0; // half the core rate
constexpr double kPrototype44100KernelBeta = 11.0;        // images of the core below -95 dB
static_assert((kPrototype44100CoreTaps - 1) * kPrototype44100CoreStep + kPrototype44100KernelTaps == 28225,
              "the two stages make up the prototype's length");

// The core's zero-phase cosine coefficients: H(f) = a[0] + sum a[q] cos(2 pi f q / 144000), so the
// core's taps are a[0] in the middle and a[q] / 2 at q taps on either side.
constexpr int kPrototype44100CoreCosines = (kPrototype44100CoreTaps + 1) / 2;
extern const double kPrototype44100Core[kPrototype44100CoreCosines];

// Design parameters the generator used for the core.
constexpr double kPrototype44100CorePassEdgeHz = 6890.0;
constexpr double kPrototype44100CoreStopEdgeHz = 8110.0;
constexpr double kPrototype44100CoreStopWeight = 10000.0;
constexpr int kPrototype44100CoreLawsonIterations = 60;

// Builds the 28225 taps from the core and the kernel (not normalised).
void AnalysisPrototype44100_Assemble(const double* pCore, double* pTaps);
