// What the editor's displays read from the plug-in: the level followers' readings, published by
// the audio thread, and the clip-response curve, evaluated on the editor thread from the
// parameters alone (never on a stage the audio thread uses).

#include "plugin/Sheercut.h"

#include "plugin/ClipStageRecipe.h"
#include "plugin/SheercutClipResponse.h"

void Sheercut::PublishMeterLevels()
{
  MeterLevels& levels = mMeterLevels;
  levels.stageInput = mStageInputFollower.Envelope();
  for (int c = 0; c < 2; ++c)
  {
    levels.input[c].peak = mInputFast[c].Envelope();
    levels.input[c].hold = mInputHold[c].Envelope();
    levels.input[c].maxPeak = mInputFast[c].HeldMaximum();
    levels.output[c].peak = mOutputFast[c].Envelope();
    levels.output[c].hold = mOutputHold[c].Envelope();
    levels.output[c].maxPeak = mOutputFast[c].HeldMaximum();
  }
}

float Sheercut::ClipResponseCurve(ClipStage& curveStage, float input) const
{
  const int base = GetEditedClipResponseBase(ParamInt(kEnableMultiBand), ParamInt(kActiveBand));
  if (base < 0)
    return input;
  const int b = kClipStageBase + base;
  ClipStageSettings settings;
  if (MakeClipStageSettings([&](int field) { return ParamValue(b + field); },
                            [&](int field) { return ParamInt(b + field); }, false, settings))
    curveStage.Update(CurveOnly(settings));
  return static_cast<float>(curveStage.Process(static_cast<double>(input)));
}
