#pragma once
// The numbers by which the idle task, the display senders and the visibility update find the
// editor's controls; -1 is no tag.

enum ECtrlTags
{
  kCtrlTagPluginMenu = 1,
  kCtrlTagPresetMenu = 3,
  kCtrlTagUpdateIcon = 4,
  kCtrlTagClipScore0 = 5,
  kCtrlTagClipScore1 = 6,
  kCtrlTagClipScore2 = 7,
  kCtrlTagSatScore0 = 8,
  kCtrlTagSatScore1 = 9,
  kCtrlTagSatScore2 = 10,
  kCtrlTagLoudnessInIL = 11,
  kCtrlTagLoudnessInML = 13,
  kCtrlTagLoudnessInPK = 14,
  kCtrlTagLoudnessOutIL = 15,
  kCtrlTagLoudnessOutML = 17,
  kCtrlTagLoudnessOutPK = 18,
  kCtrlTagLoudnessDeltaIL = 19,
  kCtrlTagLoudnessDeltaML = 21,
  kCtrlTagLoudnessDeltaPK = 22,
  kCtrlTagMeterIn = 23,
  kCtrlTagMeterOut = 24,
  kCtrlTagPeakDisplay = 25,
  kCtrlTagSpectrum = 26,
  kCtrlTagClipDisplay0 = 27,
  kCtrlTagClipDisplay1 = 28,
  kCtrlTagClipDisplay2 = 29,
  kCtrlTagClipDisplay3 = 30
};
