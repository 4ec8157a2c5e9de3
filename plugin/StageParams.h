#pragma once
// The last applied values of one clip stage's parameters. The parameter handler compares incoming
// values against it to decide what changed, and the parameter table takes the stage defaults from
// it. The advanced points are kept in the order A, B, D, C for each half-wave.
//
// [any-thread] Each field is written by the parameter handler on whichever thread delivers a
// change (the audio thread for host automation in VST3 and CLAP, the host's thread in VST2, the
// editor thread) and read on the others, so each is a relaxed atomic.

#include "plugin/RelaxedAtomic.h"

#include <cstdint>

struct StageParams
{
  RelaxedAtomic<int32_t> active = 1;
  RelaxedAtomic<double> inputVolumeDb = 0.0;
  RelaxedAtomic<double> outputVolumeDb = 0.0;
  RelaxedAtomic<int32_t> processingMode = 0;
  RelaxedAtomic<int32_t> mode = 0;
  RelaxedAtomic<int32_t> dualMode = 0;
  RelaxedAtomic<int32_t> linkCeilingPN = 0;
  RelaxedAtomic<int32_t> linkTonePN = 0;
  RelaxedAtomic<double> ceilingPDbfs = 0.0;
  RelaxedAtomic<double> ceilingNDbfs = 0.0;
  RelaxedAtomic<double> tonePPct = 0.0;
  RelaxedAtomic<int32_t> powerP = 1;
  RelaxedAtomic<double> toneNPct = 0.0;
  RelaxedAtomic<int32_t> powerN = 1;
  RelaxedAtomic<double> advancedPAPct = 50.0;
  RelaxedAtomic<double> advancedPBPct = 100.0;
  RelaxedAtomic<double> advancedPDPct = 100.0;
  RelaxedAtomic<double> advancedPCPct = 50.0;
  RelaxedAtomic<double> advancedNAPct = 50.0;
  RelaxedAtomic<double> advancedNBPct = 100.0;
  RelaxedAtomic<double> advancedNDPct = 100.0;
  RelaxedAtomic<double> advancedNCPct = 50.0;
  RelaxedAtomic<double> satFeedbackPct = 0.0;
  RelaxedAtomic<double> satDrivePct = 0.0;
  RelaxedAtomic<int32_t> satPower = 0;
  RelaxedAtomic<int32_t> satType = 0; // supplies the default only; later changes are not tracked
  RelaxedAtomic<int32_t> unityGain = 0;
  RelaxedAtomic<double> mixPct = 100.0;
  RelaxedAtomic<int32_t> solo = 0;
  RelaxedAtomic<int32_t> mute = 0;
};
