#pragma once
// The last applied values of one clip stage's parameters. The parameter handler compares incoming
// values against it to decide what changed, and the parameter table takes the stage defaults from
// it. The advanced points are kept in the order A, B, D, C for each half-wave.

#include <cstdint>

struct StageParams
{
  int32_t active = 1;
  double inputVolumeDb = 0.0;
  double outputVolumeDb = 0.0;
  int32_t processingMode = 0;
  int32_t mode = 0;
  int32_t dualMode = 0;
  int32_t linkCeilingPN = 0;
  int32_t linkTonePN = 0;
  double ceilingPDbfs = 0.0;
  double ceilingNDbfs = 0.0;
  double tonePPct = 0.0;
  int32_t powerP = 1;
  double toneNPct = 0.0;
  int32_t powerN = 1;
  double advancedPAPct = 50.0;
  double advancedPBPct = 100.0;
  double advancedPDPct = 100.0;
  double advancedPCPct = 50.0;
  double advancedNAPct = 50.0;
  double advancedNBPct = 100.0;
  double advancedNDPct = 100.0;
  double advancedNCPct = 50.0;
  double satFeedbackPct = 0.0;
  double satDrivePct = 0.0;
  int32_t satPower = 0;
  int32_t satType = 0; // supplies the default only; later changes are not tracked
  int32_t unityGain = 0;
  double mixPct = 100.0;
  int32_t solo = 0;
  int32_t mute = 0;
};
