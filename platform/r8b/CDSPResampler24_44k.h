#pragma once
// The resampler the oversampler uses: the design parameters fixed for 24-bit audio at 44.1 kHz and
// above.

#include "platform/r8b/CDSPResampler.h"

namespace r8b {

class CDSPResampler24_44k : public CDSPResampler
{
public:
  static constexpr double kTransBandPercent = 9.0; // pass band flat to 91 % of the lower Nyquist
  static constexpr double kStopBandDb = 136.32;    // images and aliases 136 dB down

  // srcSampleRate, dstSampleRate: Hz, their ratio a power of two from 1/256 to 256.
  // maxInLen: the most samples one process call takes, >= 1.
  CDSPResampler24_44k(double srcSampleRate, double dstSampleRate, int maxInLen)
    : CDSPResampler(srcSampleRate, dstSampleRate, maxInLen, kTransBandPercent, kStopBandDb,
                    kLinearPhase)
  {
  }
};

} // namespace r8b
