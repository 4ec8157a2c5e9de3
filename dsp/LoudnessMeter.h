#pragma once
// ITU-R BS.1770 loudness of a mono or stereo signal: integrated loudness (gated) and the largest
// momentary loudness since the last reset.

#include "dsp/KWeightingBiquad.h"
#include "dsp/LoudnessWindow.h"

class LoudnessMeter
{
public:
  // Channel layouts; the surround layouts are not measured by this system.
  enum ELayout
  {
    kLayoutMono = 0,   // channel 0
    kLayoutStereo = 1, // channels 0 and 1
  };

  // [not the audio thread] Readies the window's storage for Init at this rate.
  void Reserve(double sampleRate) { mWindow.Reserve(sampleRate); }
  // [set-up] K-weighting for the rate, window and integrator storage (allocating what Reserve did
  // not ready), then Reset.
  void Init(double sampleRate);
  // [not the audio thread] Frees the storage the last Init replaced.
  void ReleaseSpare() { mWindow.ReleaseSpare(); }
  // [any-thread, under the DSP lock] Measurement reset; constant time.
  void Reset();
  // Clears the filter histories, the momentary window and the integrator.
  void ResetIntegration();

  // [audio-thread] One frame. run: feed the integrator (the momentary window always runs).
  void Process(double ch0, double ch1, int layout, bool run)
  {
    double z = 0.0;
    {
      const double y = mStage2[0].Process(mStage1[0].Process(ch0));
      z += y * y;
    }
    if (layout == kLayoutStereo)
    {
      const double y = mStage2[1].Process(mStage1[1].Process(ch1));
      z += y * y;
    }
    if (mWindow.Add(z) && run)
      mIntegrator.Add(mWindow.Mean());
  }

  // Largest momentary loudness since the reset, rounded to 0.1 LU (-144.0 when nothing was measured).
  double GetLoudnessRounded() const;
  // Largest momentary loudness since the reset, unrounded.
  double MaxMomentaryLufs() const { return EnergyToLoudness(mWindow.MaxMean()); }
  // Loudness of the current 400 ms window.
  double MomentaryLufs() const { return EnergyToLoudness(mWindow.Mean()); }
  // Integrated loudness; -141 after a reset until a block passes the -70 LUFS gate.
  double IntegratedLufs() const { return mIntegrator.IntegratedLufs(); }
  // Bytes of the window's ring and the integrator's history.
  size_t GetMemoryBytes() const { return mWindow.GetMemoryBytes() + mIntegrator.GetMemoryBytes(); }

private:
  KWeightingBiquad mStage1[2];
  KWeightingBiquad mStage2[2];
  LoudnessWindow mWindow;
  GatedIntegrator mIntegrator;
};
