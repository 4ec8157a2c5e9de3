#include "dsp/TubeShaper.h"

#include "dsp/SaturatorState.h"

#include <cmath>

namespace {

constexpr double kTubeBias = 4.0;
constexpr double kTubeRange = 3.705064;          // limit of the sigmoid drive r
constexpr double kTubeInputSlope = 1.6788040181225603;
constexpr double kTubeScale1 = 2.371373705661655;     // output scaling, applied as two factors
constexpr double kTubeScale2 = 0.48752849010338634;
constexpr double kTubeDriveGainDb = 6.5;        // at full drive
constexpr double kDcKeep = 0.97;                 // DC tracker: dc := 0.97 dc + 0.03 value
constexpr double kDcTake = 0.03;

} // namespace

void TubeShaper::Start(double sampleRate, int seed)
{
  mDrift.Start(sampleRate, seed);
  mDrift.biasTarget = kTubeBias;
  mFeedbackState = 0.0;
  mDc = 0.0;
  mAmount = 0.0;
}

void TubeShaper::SetFlavour(int flavour, double feedbackPct)
{
  mDrift.biasTarget = kTubeBias;
  mDrift.flavour = kDriftFlavours[flavour];
  mFeedback = feedbackPct / 100.0;
}

double TubeShaper::Process(double x, double d)
{
  mDrift.Tick(x);
  const double v = mDrift.bias.value;
  const double l = mDrift.level.value;
  const double dr = mDrift.drift.value;

  mFeedbackState = FlushTiny(mFeedback * mFeedbackState + x);
  const double r = kTubeRange * std::tanh(kTubeInputSlope * mFeedbackState);
  double a = (std::exp(0.25 * r * (v - l)) - std::exp(-1.2 * r)) / (std::exp(r * (9.0 - l - dr) / 9.0) + std::exp(-r))
             / kTubeRange;
  if (std::isnan(a))
    a = 0.0;
  const double b = a * kTubeScale1 * kTubeScale2;
  mDc = FlushTiny(kDcKeep * mDc + kDcTake * b);

  if (d != mGainDrive)
  {
    mGainDrive = d;
    mGain = std::pow(10.0, kTubeDriveGainDb * d / 20.0);
  }
  const double y = (x + d * d * (b - mDc - x)) * mGain;
  mAmount = y - x;
  return y;
}
