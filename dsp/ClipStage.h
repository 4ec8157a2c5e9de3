#pragma once
// One channel of a clip stage: saturator, then the positive and the negative half-wave curve,
// with meters of how often and how much it clips. No gain of its own; latency 0 samples.
//
// Contract of this unit and its parts: [set-up] calls run at DSP set-up under the DSP lock and may
// allocate; Reset returns to the state after set-up; per-sample calls never allocate.

#include "dsp/ClipCurve.h"
#include "dsp/ClipStageSettings.h"
#include "dsp/Saturator.h"
#include "dsp/StageMeter.h"

#include <cmath>
#include <cstddef>

class ClipStage
{
public:
  // Samples below this magnitude pass untouched when smart silence is on.
  static constexpr double kSmartSilenceThreshold = 1e-12;

  ClipStage();

  // [not the audio thread] Readies the meters' storage for Init at this rate and group size, so
  // that Init allocates nothing (see StageMeter::Reserve).
  void Reserve(double sampleRate, int groupSize = 1);
  // [set-up] Prepares the stage for a rate: meters sized (allocating what Reserve did not ready)
  // and cleared, saturator restarted with new drift starts, settings cache invalidated so the next
  // Update applies. metered false leaves the meters without storage, for stages whose meters nobody
  // reads. groupSize: the oversampling factor, consecutive values of which the distortion meter
  // may store as one (see StageMeter.h). pDriftSeeds: the saturator's drift starts drawn ahead
  // (see Saturator::Init), null to draw them now.
  void Init(double sampleRate, bool metered = true, int groupSize = 1, const int* pDriftSeeds = nullptr);
  // [not the audio thread] Frees the meter storage the last Init replaced.
  void ReleaseSpare();
  // [not the audio thread] The same, except what Init at this rate (metered) would take.
  void ReleaseSpareUnlessFor(double sampleRate, int groupSize = 1);
  // True when Init at this rate (metered) allocates nothing.
  bool IsReadyFor(double sampleRate, int groupSize = 1) const;

  // [audio-thread] Applies settings; recomputes curves and saturator only when a field other
  // than smartSilence differs from the last applied one.
  void Update(const ClipStageSettings& settings);

  // [audio-thread] One sample.
  double Process(double x)
  {
    if (mSettings.smartSilence && std::fabs(x) < mSmartSilenceThreshold)
      return x;

    double saturation = 0.0;
    if (mSettings.satPower)
    {
      x = mSaturator.Process(x, mDrive);
      saturation = mSaturator.Amount();
    }

    bool clipped = false;
    double amount = 0.0;
    if (!mSplit || x > 0.0)
    {
      if (mSettings.powerP)
      {
        x = mPositive.Process(x, false);
        clipped = mPositive.Clipped();
        amount = mPositive.Amount();
      }
    }
    else if (mSettings.powerN)
    {
      x = mNegative.Process(x, true);
      clipped = mNegative.Clipped();
      amount = mNegative.Amount();
    }

    mInputMeter.AddFlag(clipped);
    mDistortionMeter.Add(mSettings.satPower ? std::fabs(amount) + std::fabs(saturation) : std::fabs(amount));
    return x;
  }

  // Most samples of one ProcessBlock call.
  static constexpr int kMaxBlock = ClipCurve::kMaxBlock;
  static_assert(kMaxBlock <= TubeShaper::kMaxBlock, "the saturator takes a stage's block");

  // [audio-thread] n <= kMaxBlock samples in place: what Process gives for each in turn, the meters
  // fed alike, with the curves' vector arithmetic (see ClipCurve::ProcessBlock).
  void ProcessBlock(double* x, int n);

  // Fed 1 per sample that clipped, else 0 ("Clip Score").
  StageMeter& InputMeter() { return mInputMeter; }
  const StageMeter& InputMeter() const { return mInputMeter; }
  // Fed the sample's amount of distortion ("Sat Score").
  StageMeter& DistortionMeter() { return mDistortionMeter; }
  const StageMeter& DistortionMeter() const { return mDistortionMeter; }

  const ClipStageSettings& Settings() const { return mSettings; }
  const ClipCurve& PositiveCurve() const { return mPositive; }
  const ClipCurve& NegativeCurve() const { return mNegative; }
  const Saturator& GetSaturator() const { return mSaturator; }
  // Bytes of the meters' storage.
  size_t GetMemoryBytes() const { return mInputMeter.GetMemoryBytes() + mDistortionMeter.GetMemoryBytes(); }
  // Number of recomputations of curves and saturator since construction.
  int UpdateCount() const { return mUpdateCount; }

private:
  void InvalidateSettings();

  ClipCurve mPositive;
  ClipCurve mNegative;
  bool mSplit = false;
  Saturator mSaturator;
  double mDrive = 0.0; // drive / 100
  StageMeter mInputMeter;
  StageMeter mDistortionMeter;
  double mSmartSilenceThreshold = kSmartSilenceThreshold;
  ClipStageSettings mSettings;
  int mUpdateCount = 0;
};
