#include "dsp/KWeightingBiquad.h"

#include "dsp/DesignFrequency.h"

#include <cmath>

const KWeightingBiquad::Design KWeightingBiquad::kHighShelf = {1681.974450955532, 0.70717523695542, 1.58486470113086,
                                                               1.25872093023256, 1.0};
const KWeightingBiquad::Design KWeightingBiquad::kHighPass = {38.13547087611304, 0.50032703732504, 1.00499489871469,
                                                              0.0, 0.0};

void KWeightingBiquad::SetUp(const Design& design, double sampleRate)
{
  constexpr double kPi = 3.14159265358979323846;
  // At rates below twice its corner (about 3.4 kHz for the shelf) the design stops below the
  // Nyquist frequency: the meter reads something, finite, where BS.1770 defines nothing.
  const double k = std::tan(kPi * DesignFrequencyBelowNyquist(design.f0Hz, sampleRate) / sampleRate);
  const double kq = k / design.q;
  const double k2 = k * k;
  const double a0 = 1.0 + kq + k2;
  mB0 = (design.vl * k2 + design.vb * kq + design.vh) / a0;
  mB1 = 2.0 * (design.vl * k2 - design.vh) / a0;
  mB2 = (design.vl * k2 - design.vb * kq + design.vh) / a0;
  mA1 = 2.0 * (k2 - 1.0) / a0;
  mA2 = (k2 - kq + 1.0) / a0;
  Reset();
}
