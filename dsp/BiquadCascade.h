#pragma once
// A chain of up to sixteen second-order sections, run in pairs. Setup with order index n gives
// pairs 0..n the quality factors of a Butterworth filter of order 2(n + 1), each factor used by two
// consecutive sections, so Process with the same n is a Linkwitz-Riley filter of order 4(n + 1):
// n = 0 is 24 dB per octave, n = 1 is 48 dB per octave.
//
// Contract: no allocation anywhere; Reset returns to the constructed state (coefficients and
// state zero); Setup redesigns without touching the running state; Process never allocates.
// Latency: 0 samples.

#include "dsp/Biquad.h"

#include <array>
#include <cstddef>

class BiquadCascade
{
public:
  static constexpr int kNumSections = 16;
  static constexpr int kMaxOrderIndex = kNumSections / 2 - 1;

  BiquadCascade() { Reset(); }

  // Zeroes every section's coefficients and state.
  void Reset();
  // Zeroes every section's state; the designed response stays.
  void ClearState();

  // Designs all sixteen sections for a corner at freqHz; n (0..7, clamped) selects the order.
  // Sections beyond pair n get a plain Butterworth second-order design and are not run.
  void Setup(Biquad::EType type, double freqHz, int n, double sampleRate);

  // [audio-thread] Runs section pairs 0..n (n clamped to 0..7).
  double Process(double x, int n)
  {
    const int last = n < 0 ? 0 : (n > kMaxOrderIndex ? kMaxOrderIndex : n);
    double y = x;
    for (int k = 0; k <= last; ++k)
      y = mSections[2 * k + 1].Process(mSections[2 * k].Process(y));
    return y;
  }

  const Biquad& GetSection(int index) const { return mSections[static_cast<std::size_t>(index)]; }
  Biquad& GetSection(int index) { return mSections[static_cast<std::size_t>(index)]; }

private:
  std::array<Biquad, kNumSections> mSections;
};
