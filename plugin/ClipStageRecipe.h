#pragma once
// How a clip stage's settings follow the stage's parameters. One recipe serves the audio stages,
// which take the ramped values sample by sample, and the clip-response display's curve, which
// takes the parameters' current values on the editor thread: the curve drawn is the curve played.

#include "dsp/ClipStageSettings.h"
#include "plugin/SheercutParams.h"

// value(field) gives a continuous field of the stage (ceilings, tones, points, drive, feedback) and
// is asked once per field it uses: a ramp advances one step per call. intValue(field) gives a
// switch or choice, truncated to int. Fields are stage-relative (EClipStageField).
// Dual mode 0 shapes both half-waves with the positive settings; dual mode 1 gives the negative
// half-wave its own, except where its links take the positive ones. Any other dual-mode value
// leaves settings untouched and returns false.
template <class ValueOf, class IntOf>
bool MakeClipStageSettings(ValueOf&& value, IntOf&& intValue, bool smartSilence, ClipStageSettings& settings)
{
  const int dual = intValue(kStageDualMode);
  if (dual != 0 && dual != 1)
    return false;

  settings.mode = intValue(kStageMode);
  settings.ceilingP = value(kStageCeiling_dBFS);
  settings.toneP = value(kStageTone_pct);
  for (int i = 0; i < 4; ++i)
    settings.advP[i] = value(kStageAdvancedA_pct + i);
  if (dual == 0)
  {
    settings.ceilingN = settings.ceilingP;
    settings.toneN = settings.toneP;
    for (int i = 0; i < 4; ++i)
      settings.advN[i] = settings.advP[i];
    settings.singleCurve = true;
  }
  else
  {
    settings.ceilingN = value(kStageCeilingN_dBFS);
    settings.toneN = value(kStageToneN_pct);
    for (int i = 0; i < 4; ++i)
      settings.advN[i] = value(kStageAdvancedNA_pct + i);
    settings.singleCurve = false;
  }
  settings.drive = value(kStageSatDrive_pct);
  settings.feedback = value(kStageSatFeedback_pct);
  settings.powerP = intValue(kStageTonePower) == 1;
  settings.powerN = intValue(kStageToneNPower) == 1;
  if (dual == 1)
  {
    if (intValue(kStageLinkCeilPN_mode) == 1)
      settings.ceilingN = settings.ceilingP;
    if (intValue(kStageLinkTonePN_mode) == 1)
    {
      settings.toneN = settings.toneP;
      for (int i = 0; i < 4; ++i)
        settings.advN[i] = settings.advP[i];
      settings.powerN = settings.powerP;
    }
  }
  settings.smartSilence = smartSilence;
  settings.satPower = intValue(kStageSatPower) != 0;
  settings.satType = intValue(kStageSatType);
  return true;
}

// The transfer curve alone, as the clip-response display shows it: no saturation, nothing passed
// by smart silence.
inline ClipStageSettings CurveOnly(ClipStageSettings settings)
{
  settings.feedback = 0.0;
  settings.smartSilence = false;
  settings.drive = 0.0;
  settings.satPower = false;
  settings.satType = 0;
  return settings;
}
