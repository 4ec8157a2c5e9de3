/*
 * Sets up and runs one channel of a clip stage. The constructor and Init invalidate the settings
 * cache, so the next Update with a known mode recomputes. Update turns the percent settings into
 * the two ClipCurve objects and the saturator. ProcessBlock then runs the saturator, the curves
 * and both meters over a block. Meter storage is readied by Reserve, taken by Init and freed by
 * the release calls.
 */
#include "dsp/ClipStage.h"

#include <algorithm>
#include <cmath>

namespace {

// Bisection tolerance of "Clip Pro" and "Clip Adv": coarse until the first update, then fine.
constexpr double kInitialTolerance = 1e-7;
// Update switches both curves to this finer tolerance, so kInitialTolerance holds only until the
// first Update.
constexpr double kTolerance = 1e-8;

} // namespace

ClipStage::ClipStage()
{
  mPositive.SetTolerance(kInitialTolerance);
  mNegative.SetTolerance(kInitialTolerance);
  InvalidateSettings();
}

void ClipStage::InvalidateSettings()
{
  // Mode -1 matches no curve mode, so SameShapeAs fails and the next Update with a real mode
  // recomputes everything.
  mSettings = ClipStageSettings(); // mode -1, numeric fields -1, single curve
}

void ClipStage::Reserve(double sampleRate, int groupSize)
{
  mInputMeter.Reserve(sampleRate, WindowAverage::kFlags);
  mDistortionMeter.Reserve(sampleRate, WindowAverage::kAmounts, groupSize);
}

void ClipStage::ReleaseSpare()
{
  mInputMeter.ReleaseSpare();
  mDistortionMeter.ReleaseSpare();
}

void ClipStage::ReleaseSpareUnlessFor(double sampleRate, int groupSize)
{
  mInputMeter.ReleaseSpareUnlessFor(sampleRate, WindowAverage::kFlags);
  mDistortionMeter.ReleaseSpareUnlessFor(sampleRate, WindowAverage::kAmounts, groupSize);
}

bool ClipStage::IsReadyFor(double sampleRate, int groupSize) const
{
  return mInputMeter.IsReadyFor(sampleRate, WindowAverage::kFlags)
         && mDistortionMeter.IsReadyFor(sampleRate, WindowAverage::kAmounts, groupSize);
}

void ClipStage::Init(double sampleRate, bool metered, int groupSize, const int* pDriftSeeds)
{
  mSplit = false;
  const double meterRate = metered ? sampleRate : 0.0;
  mInputMeter.Init(meterRate, WindowAverage::kFlags);
  mDistortionMeter.Init(meterRate, WindowAverage::kAmounts, groupSize);
  InvalidateSettings();
  mSmartSilenceThreshold = kSmartSilenceThreshold;
  mSaturator.Init(sampleRate, pDriftSeeds);
  // These override the invalidated defaults, so the saturator stays off with zero drive until the
  // next Update. Mode stays -1, so that Update still recomputes.
  mSettings.drive = 0.0;
  mSettings.satType = 0;
  mSettings.satPower = false;
  mDrive = 0.0;
}

void ClipStage::Update(const ClipStageSettings& settings)
{
  // SameShapeAs ignores smartSilence, so it is copied first and takes effect even when the early
  // return skips the rest.
  mSettings.smartSilence = settings.smartSilence;
  if (settings.SameShapeAs(mSettings))
    return;
  mSettings = settings;
  ++mUpdateCount;

  mSplit = !settings.singleCurve;
  mPositive.SetCeiling(settings.ceilingP, settings.mode, settings.toneP);
  // The advanced points arrive in percent and ClipCurve wants fractions 0 to 1. Both curves get
  // both sets, and negativeSet in ClipCurve picks one.
  const ClipCurve::PointSet positive{settings.advP[0] / 100.0, settings.advP[1] / 100.0, settings.advP[2] / 100.0,
                                     settings.advP[3] / 100.0};
  const ClipCurve::PointSet negative{settings.advN[0] / 100.0, settings.advN[1] / 100.0, settings.advN[2] / 100.0,
                                     settings.advN[3] / 100.0};
  mPositive.SetPointSets(positive, negative);
  mNegative.SetPointSets(positive, negative);
  mPositive.SetTolerance(kTolerance);
  mNegative.SetTolerance(kTolerance);
  // Whole-object copy: mode, tolerance and point sets were already set alike on both curves above,
  // so the copy matches what SetCeiling on mNegative would build.
  if (settings.ceilingN == settings.ceilingP && settings.toneN == settings.toneP)
    mNegative = mPositive; // same constants, and the point sets are the same in both
  else
    mNegative.SetCeiling(settings.ceilingN, settings.mode, settings.toneN);
  // Drive in percent becomes the 0 to 1 factor that Process and ProcessBlock pass to the
  // saturator.
  mDrive = settings.drive / 100.0;
  mSaturator.SetType(settings.satType, mDrive, settings.feedback);
}

void ClipStage::ProcessBlock(double* x, int n)
{
  // The stack arrays below hold kMaxBlock samples, so longer blocks go in chunks. For example, n =
  // 600 runs as 256, 256 and 88.
  if (n > kMaxBlock)
  {
    for (int at = 0; at < n; at += kMaxBlock)
      ProcessBlock(x + at, std::min(kMaxBlock, n - at));
    return;
  }
  // A sample that smart silence passes feeds no meter: such blocks go one sample at a time.
  if (mSettings.smartSilence)
    for (int i = 0; i < n; ++i)
      if (std::fabs(x[i]) < mSmartSilenceThreshold)
      {
        for (int j = 0; j < n; ++j)
          x[j] = Process(x[j]);
        return;
      }

  // The saturation array is filled and read only when satPower is set.
  double saturation[kMaxBlock];
  if (mSettings.satPower)
    mSaturator.ProcessBlock(x, saturation, n, mDrive);

  uint8_t clipped[kMaxBlock];
  double amount[kMaxBlock];
  // ClipCurve::ProcessBlock writes clipped and amount for every sample, with 0 for samples it
  // passes, so both meters get n values.
  ClipCurve::ProcessBlock(mPositive, mNegative, mSplit, mSettings.powerP, mSettings.powerN, x, clipped, amount, n);
  mInputMeter.AddFlags(clipped, n);
  if (mSettings.satPower)
    for (int i = 0; i < n; ++i)
      amount[i] += std::fabs(saturation[i]);
  mDistortionMeter.AddAmounts(amount, n);
}
