#pragma once
// The settings with which a ClipStage is updated, written by the stage processing from the
// stage's parameters and ramps.

struct ClipStageSettings
{
  int mode = -1;          // EClipCurveMode; -1 before the first update
  double ceilingP = -1.0; // dBFS
  double ceilingN = -1.0;
  double toneP = -1.0;    // % 0 to 100
  double toneN = -1.0;
  bool powerP = false;    // the positive curve is applied
  bool powerN = false;    // the negative curve is applied
  bool singleCurve = true; // the positive curve serves both half-waves
  double advP[4] = {-1.0, -1.0, -1.0, -1.0}; // advanced points A..D of the positive set, %
  double advN[4] = {-1.0, -1.0, -1.0, -1.0};
  double feedback = -1.0; // saturator feedback, %
  bool smartSilence = false; // pass near-silent samples untouched
  double drive = -1.0;    // saturator drive, % 0 to 100
  bool satPower = false;  // the saturator is applied
  int satType = -1;       // ESaturationType

  // Every field except smartSilence, which takes effect without recomputation.
  bool SameShapeAs(const ClipStageSettings& o) const
  {
    return mode == o.mode && ceilingP == o.ceilingP && ceilingN == o.ceilingN && toneP == o.toneP
           && toneN == o.toneN && powerP == o.powerP && powerN == o.powerN && singleCurve == o.singleCurve
           && advP[0] == o.advP[0] && advP[1] == o.advP[1] && advP[2] == o.advP[2] && advP[3] == o.advP[3]
           && advN[0] == o.advN[0] && advN[1] == o.advN[1] && advN[2] == o.advN[2] && advN[3] == o.advN[3]
           && feedback == o.feedback && drive == o.drive && satPower == o.satPower && satType == o.satType;
  }
};
