#include "dsp/TubeShaper.h"

#include "dsp/SaturatorState.h"
#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace {

using vectorkernels::kTubeInputSlope;
using vectorkernels::kTubeRange;
using vectorkernels::kTubeScale1;
using vectorkernels::kTubeScale2;
constexpr double kTubeBias = 4.0;
constexpr double kTubeDriveGainDb = 6.5;        // at full drive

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

double TubeShaper::Shaped(double e, double v, double l, double dr)
{
  const double r = kTubeRange * std::tanh(kTubeInputSlope * e);
  double a = (std::exp(0.25 * r * (v - l)) - std::exp(-1.2 * r)) / (std::exp(r * (9.0 - l - dr) / 9.0) + std::exp(-r))
             / kTubeRange;
  if (std::isnan(a))
    a = 0.0;
  return a * kTubeScale1 * kTubeScale2;
}

double TubeShaper::Output(double x, double b, double d)
{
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

double TubeShaper::Process(double x, double d)
{
  mDrift.Tick(x);
  mFeedbackState = FlushTiny(mFeedback * mFeedbackState + x);
  return Output(x, Shaped(mFeedbackState, mDrift.bias.value, mDrift.level.value, mDrift.drift.value), d);
}

void TubeShaper::ProcessBlock(double* x, double* amount, int n, double d)
{
  // The drift ramps and the fed-back input are serial but cheap; the sigmoid's elementary
  // functions, the DC tracker and the output go a vector at a time. The serial loops keep their
  // running state in locals, with the operations of Process in its order.
  double v[kMaxBlock];
  double l[kMaxBlock];
  double dr[kMaxBlock];
  for (int i = 0; i < n;)
  {
    // A sample that may open a drift block, then the run of samples before the next one.
    mDrift.Tick(x[i]);
    v[i] = mDrift.bias.value;
    l[i] = mDrift.level.value;
    dr[i] = mDrift.drift.value;
    ++i;
    const int run = std::min(n - i, mDrift.countdown - 1);
    double bias = mDrift.bias.value;
    double level = mDrift.level.value;
    double drift = mDrift.drift.value;
    for (int k = i; k < i + run; ++k)
    {
      bias += mDrift.bias.step;
      level += mDrift.level.step;
      drift += mDrift.drift.step;
      v[k] = bias;
      l[k] = level;
      dr[k] = drift;
    }
    mDrift.bias.value = bias;
    mDrift.level.value = level;
    mDrift.drift.value = drift;
    mDrift.countdown -= run;
    i += run;
  }
  // The fed-back input before its floor (the kernel takes values below it as 0, as FlushTiny does).
  double fedBack[kMaxBlock];
  const double* e = x; // 0 times a finite state adds nothing: e is the input
  if (n > 0 && mFeedback != 0.0)
  {
    double feedback = mFeedbackState;
    for (int i = 0; i < n; ++i)
    {
      feedback = FlushTiny(mFeedback * feedback + x[i]);
      fedBack[i] = feedback;
    }
    e = fedBack;
  }
  if (n > 0)
    mFeedbackState = FlushTiny(e[n - 1]);

  const vectorkernels::Table& kernels = vectorkernels::Get();
  double b[kMaxBlock];
  uint8_t fallback[kMaxBlock];
  if (kernels.tube(e, kSaturatorStateFloor, v, l, dr, b, fallback, n))
    for (int i = 0; i < n; ++i)
      if (fallback[i])
        b[i] = Shaped(FlushTiny(e[i]), v[i], l[i], dr[i]);

  // DC tracker and output, with the drive's gain taken once.
  if (d != mGainDrive)
  {
    mGainDrive = d;
    mGain = std::pow(10.0, kTubeDriveGainDb * d / 20.0);
  }
  mDc = kernels.tubeOutput(x, b, x, amount, n, mDc, d * d, mGain, kDcKeep, kDcTake, kSaturatorStateFloor);
  if (n > 0)
    mAmount = amount[n - 1];
}
