/*
 * Turns each sample into input plus a shaped, smoothed part. The input plus the fed-back state
 * forms e. A bias/level/drift-weighted function of e is scaled by drive cubed, has its DC tracked
 * out, is clamped to ±0.5 and passes three cascaded two-point averages. It is then added to the
 * input and scaled by the compensation and the drive gain. Start resets the state and SetFlavour
 * sets flavour, feedback and compensation. Compensation follows SetFlavour's d, while the gain
 * follows each Process call's d.
 */
#include "dsp/TapeShaper.h"

#include "dsp/SaturatorState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTapeBias = 0.0;
constexpr double kTapeClamp = 0.5;               // limit of the shaped component
// At d = 1 this gives 2^(-1.737), about 0.30.
constexpr double kTapeCompensationDb = -10.42;   // 2^(-10.42 d / 6): about -10.4 dB at full drive
// At d = 1 the gain is 10^0.38, about 2.40, so the net scale is near 0.72.
constexpr double kTapeDriveGainDb = 7.6;         // at full drive

} // namespace

void TapeShaper::Start(double sampleRate, int seed)
{
  mDrift.Start(sampleRate, seed);
  mDrift.biasTarget = kTapeBias;
  mFeedbackState = 0.0;
  mDc = 0.0;
  mAverage1 = mAverage2 = mAverage3 = 0.0;
  mAmount = 0.0;
}

void TapeShaper::SetFlavour(int flavour, double d, double feedbackPct)
{
  mDrift.biasTarget = kTapeBias;
  mDrift.flavour = kDriftFlavours[flavour];
  // 100% gives a coefficient of 0.5.
  mFeedback = feedbackPct / 200.0;
  mCompensation = std::pow(2.0, kTapeCompensationDb * d / 6.0);
}

double TapeShaper::Process(double x, double d)
{
  mDrift.Tick(x);
  const double v = mDrift.bias.value;
  const double l = mDrift.level.value;
  const double dr = mDrift.drift.value;

  const double e = FlushTiny(mFeedback * mFeedbackState + x);
  mFeedbackState = e;
  double b;
  // At e = 0, sin(e)/sin(2e) is 0/0, so its limit of 1/2 is used instead.
  if (e != 0.0)
    b = std::sin(e) / std::sin(2.0 * e) * (v - l) + (e - std::tan(e)) * (9.0 - l - dr);
  else
    b = (e - std::tan(e)) * (9.0 - l - dr) + 0.5 * (v - l);

  // Drive enters cubed: d = 0.5 scales by 0.125.
  double shaped = b * (d * d * d);
  if (!std::isfinite(shaped)) // keep the DC tracker alive where tan() or 1/sin() blows up
    shaped = 0.0;
  mDc = FlushTiny(kDcKeep * mDc + kDcTake * shaped);
  const double c = std::clamp(shaped - mDc, -kTapeClamp, kTapeClamp);

  // Each stage averages its input with that stage's previous input, and the three run in cascade.
  const double m1 = (c + mAverage1) / 2.0;
  const double m2 = (m1 + mAverage2) / 2.0;
  const double m3 = (m2 + mAverage3) / 2.0;
  mAverage1 = c;
  mAverage2 = m1;
  mAverage3 = m2;

  // The pow is redone only when the drive changes; the initial pair 0 and 1 already agree, since
  // 10^0 is 1.
  if (d != mGainDrive)
  {
    mGainDrive = d;
    mGain = std::pow(10.0, kTapeDriveGainDb * d / 20.0);
  }
  const double y = (x + m3) * mCompensation * mGain;
  // Amount() reports this output-minus-input difference.
  mAmount = y - x;
  return y;
}
