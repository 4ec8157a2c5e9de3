/*
 * Maps each parameter index to the plug-in value that mirrors it, as a double, so a test can
 * compare a parameter against its mirror. MirrorOf sends indices inside the clip-stage range to
 * StageFieldFor, using the stage number and the offset within the stage, and every other index to
 * MemberFor. MemberFor returns NaN for any index it does not list, and a NaN never compares equal
 * to a value.
 */
#pragma once
// Where the plug-in mirrors each parameter: the settings member or the stage cache field.

#include "plugin/Sheercut.h"

#include <cmath>

namespace testutil {

// The settings member that mirrors a global or view parameter; NaN for a stage parameter.
inline double MemberFor(const Sheercut& plug, int idx)
{
  // Each member is converted to double by the return type, bools and enums alike.
  switch (idx)
  {
    case kGUIScale: return plug.mGuiScale;
    case kToggleTooltips: return plug.mShowTooltips;
    case kAutoUpdateCheck: return plug.mAutoUpdateCheck;
    case kParameterAB: return plug.mParameterAB;
    case kOSMode: return plug.mOSMode;
    case kOSOfflineMode: return plug.mOSOfflineMode;
    case kSmartSilence_mode: return plug.mSmartSilenceMode;
    case kBypass_mode: return plug.mBypassMode;
    case kFinisher_Mode: return plug.mFinisherMode;
    case kDCBlock_mode: return plug.mDCBlockMode;
    case kDeltaClip_mode: return plug.mDeltaClipMode;
    case kDelta_mode: return plug.mDeltaMode;
    case kMonitor_mode: return plug.mMonitorMode;
    case kDAWSync_mode: return plug.mDAWSyncMode;
    case kEnableMultiBand: return plug.mEnableMB;
    case kMBOutputVolume_dB: return plug.mMBOutputVolume;
    case kMB0CrossOverFreq: return plug.mMBCrossOverFreq1;
    case kMB1CrossOverFreq: return plug.mMBCrossOverFreq2;
    case kMBFilterSlope_mode: return plug.mMBFilterSlope;
    case kMBCeil_dBFS: return plug.mMBCeil;
    case kPeakDisplayMeterScale: return plug.mPeakDisplayMeterScale;
    case kPeakDisplaySpeed: return plug.mPeakDisplaySpeed;
    case kPeakDisplayPause: return plug.mPeakDisplayPause;
    case kDisableDisplayAnimations: return plug.mDisableDisplayAnimations;
    case kDisableMeterAnimations: return plug.mDisableMeterAnimations;
    case kDisableResponseAnimations: return plug.mDisableResponseAnimations;
    case kInfoView_mode: return plug.mInfoViewMode;
    case kActiveBand: return plug.mActiveBand;
    case kBigView_mode: return plug.mBigViewMode;
    default: return NAN;
  }
}

// The stage cache field for a stage-relative offset (the saturation type is only a default).
inline double StageFieldFor(const StageParams& sp, int field)
{
  // Entry order must follow the stage-relative offsets: 0 active, 1 processing mode, 2 input
  // volume, 3 output volume, and so on; field has to lie in [0, 30).
  const double fields[30] = {
    double(sp.active), double(sp.processingMode), sp.inputVolumeDb, sp.outputVolumeDb, double(sp.mode),
    double(sp.dualMode), double(sp.linkCeilingPN), double(sp.linkTonePN), sp.ceilingPDbfs, sp.tonePPct,
    double(sp.powerP), sp.advancedPAPct, sp.advancedPBPct, sp.advancedPCPct, sp.advancedPDPct, sp.ceilingNDbfs,
    sp.toneNPct, double(sp.powerN), sp.advancedNAPct, sp.advancedNBPct, sp.advancedNCPct, sp.advancedNDPct,
    sp.satFeedbackPct, sp.satDrivePct, double(sp.satPower), double(sp.satType), double(sp.unityGain), sp.mixPct,
    double(sp.solo), double(sp.mute)};
  return fields[field];
}

// The mirror of any parameter.
inline double MirrorOf(const Sheercut& plug, int idx)
{
  // The stage is the quotient and the field the remainder relative to kClipStageBase: idx =
  // kClipStageBase + 2 * kClipStageStride + 3 reads stage 2, field 3, its output volume.
  if (idx >= kClipStageBase && idx < kClipStageBase + kNumClipStages * kClipStageStride)
  {
    const int stage = (idx - kClipStageBase) / kClipStageStride;
    return StageFieldFor(plug.GetStageParams(stage), (idx - kClipStageBase) % kClipStageStride);
  }
  return MemberFor(plug, idx);
}

} // namespace testutil
