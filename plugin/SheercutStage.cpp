// One clip stage of the plug-in, one stereo sample at a time: coefficients from the stage's
// parameters and ramps, input gain, processing mode, the two channel clip stages, mix, unity gain,
// output gain, decode, and the delta signal through the safety stages.

#include "plugin/Sheercut.h"

#include "dsp/LargerMagnitude.h"
#include "plugin/ClipStageRecipe.h"
#include "plugin/StageProcessingMode.h"

#include <cmath>

namespace {

// Encodes a pair into the processing mode's domain (an unknown mode is stereo).
inline void Encode(int mode, double inL, double inR, double& l, double& r)
{
  switch (mode)
  {
    case kModeLeft: l = inL; r = inL; break;
    case kModeRight: l = inR; r = inR; break;
    case kModeMid: l = r = (inL + inR) * 0.5; break;
    case kModeSide: l = r = (inL - inR) * 0.5; break;
    default: l = inL; r = inR; break;
  }
}

} // namespace

void Sheercut::UpdateStageCoefficients(int baseOffset, int stage)
{
  const int b = kClipStageBase + baseOffset;
  ClipStageSettings settings;
  if (!MakeClipStageSettings([&](int field) { return mRamps[b + field].Next(); },
                             [&](int field) { return ParamInt(b + field); }, mSmartSilenceMode > 0, settings))
    return;
  mStages[0][stage].Update(settings);
  mStages[1][stage].Update(settings);
}

double Sheercut::ProcessStageSample(double& l, double& r, double dryL, double dryR, double* tap, double d,
                                    int baseOffset, int stage)
{
  const int b = kClipStageBase + baseOffset;
  StageBlockState& block = mStageBlockState[stage];
  if (!block.atRest || !block.updatedThisBlock)
  {
    UpdateStageCoefficients(baseOffset, stage);
    block.updatedThisBlock = true;
  }

  const double inputDb = ParamValue(b + kStageInputVolume_dB);
  const double gIn = block.input.Get(inputDb);
  const double gOut = block.output.Get(ParamValue(b + kStageOutputVolume_dB));
  const double rampedIn = block.rampedInput.Get(mRamps[b + kStageInputVolume_dB].Next());
  const double rampedOut = block.rampedOutput.Get(mRamps[b + kStageOutputVolume_dB].Next());

  const int mode = ParamInt(b + kStageProcessingMode);
  const double inL = l;
  const double inR = r;
  Encode(mode, inL, inR, l, r);
  double encodedDryL = 0.0;
  double encodedDryR = 0.0;
  Encode(mode, dryL, dryR, encodedDryL, encodedDryR);

  l *= rampedIn;
  r *= rampedIn;
  tap[4] = tap[6] = l;
  tap[5] = tap[7] = r;
  tap[12] = LargerMagnitude(l, r);

  l = mStages[0][stage].Process(l);
  r = mStages[1][stage].Process(r);

  const double mix = mRamps[b + kStageMix_pct].Next() / 100.0;
  l = mix * l + (1.0 - mix) * encodedDryL;
  r = mix * r + (1.0 - mix) * encodedDryR;
  tap[8] = l;
  tap[9] = r;
  const double mixL = l;
  const double mixR = r;

  if (inputDb > 0.0 && ParamInt(b + kStageUnityGainMode) > 0)
  {
    l /= rampedIn;
    r /= rampedIn;
  }

  l *= rampedOut;
  r *= rampedOut;
  tap[0] = tap[10] = l;
  tap[1] = tap[11] = r;

  switch (mode)
  {
    case kModeLeft: r = inR; break;
    case kModeRight: l = inL; break;
    case kModeMid:
    {
      const double side = (inL - inR) * 0.5;
      const double mid = l;
      l = mid + side;
      r = mid - side;
      break;
    }
    case kModeSide:
    {
      const double mid = (inL + inR) * 0.5;
      const double side = r;
      l = mid + side;
      r = mid - side;
      break;
    }
    default: break;
  }

  // The delta signal is heard only while delta listening is on or fading; the safety stages
  // keep no state that would need the samples in between.
  if (d < 100.0)
  {
    const double t = d / 100.0;
    const double deltaL = (gIn * encodedDryL - mixL) * (1.0 - t) + t * mixL;
    const double deltaR = (gIn * encodedDryR - mixR) * (1.0 - t) + t * mixR;
    tap[2] = mSafetyStages[0].Process(deltaL * gOut);
    tap[3] = mSafetyStages[1].Process(deltaR * gOut);
  }
  else
  {
    tap[2] = mixL;
    tap[3] = mixR;
  }
  return tap[3];
}
