#pragma once
// Designs of the low-pass filters of the 2x stages a resampler is cascaded from: equiripple (Remez
// exchange) for the steep first stage, Kaiser-window half-band filters for the rest. They are
// designed when the first resampler needs them (and kept for the process), so no coefficient table
// is kept.
//
// A 2x stage runs its filter at its higher rate; every frequency below is a fraction of that rate.
// The first stage (between the base rate and twice it) carries the whole transition band, just
// below the base Nyquist frequency. Every later stage only has to keep the base band (up to the
// base Nyquist frequency) and reject its images around the stage's lower rate, a wide transition
// band that a short half-band filter covers; half of a half-band filter's taps are zero.

#include <vector>

namespace r8b {

// A linear-phase low-pass of odd length 2 * delay + 1, symmetric around tap `delay`, DC gain 1.
struct CDSPStageFilter
{
  std::vector<double> taps;
  int delay = 0; // in samples of the stage's higher rate
};

// Kaiser's window shape parameter for a stop band attenDb below the pass band (attenDb > 50).
double KaiserBeta(double attenDb);

// Kaiser's estimate of the taps a windowed filter needs for attenDb with a transition band of
// transitionWidth (a fraction of the sample rate).
double KaiserLength(double attenDb, double transitionWidth);

// Filter of the stage between the base rate and twice it. transBandPercent: the transition band in
// percent of the base band (0 to the base Nyquist frequency), placed just below the base Nyquist
// frequency, so the stop band starts there; attenDb: stop-band attenuation in dB. Equiripple, pass
// band within +-1e-5 (+-0.0001 dB); the shortest such filter whose stop band, evaluated on a fine
// grid, meets attenDb.
CDSPStageFilter DesignBaseStage(double transBandPercent, double attenDb);

// Half-band filter of stage `stage` >= 2, between 2^(stage - 1) and 2^stage times the base rate:
// pass band up to the base Nyquist frequency, stop band from the lower rate minus that. The centre
// tap is exactly 1/2 and every other even-distance tap exactly 0, so the 2x stages pass every other
// sample through unchanged.
CDSPStageFilter DesignHalfbandStage(int stage, double attenDb);

// [main-thread] The filter of stage `stage` >= 1 (DesignBaseStage for 1, DesignHalfbandStage
// above), designed once per process and kept: a design evaluates its stop band many times over, and
// every resampler of a cascade would otherwise repeat it. Thread-safe.
const CDSPStageFilter& GetStageFilter(int stage, double transBandPercent, double attenDb);

} // namespace r8b
