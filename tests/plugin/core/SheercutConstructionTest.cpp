#include "plugin/Sheercut.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The settings member that mirrors each global parameter, as the parameter handler keeps it.
double MemberFor(const Sheercut& plug, int idx)
{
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

// The StageParams field for a stage-relative offset; NaN for the field the cache does not track.
double StageFieldFor(const StageParams& sp, int field)
{
  const double fields[30] = {
    double(sp.active), double(sp.processingMode), sp.inputVolumeDb, sp.outputVolumeDb, double(sp.mode),
    double(sp.dualMode), double(sp.linkCeilingPN), double(sp.linkTonePN), sp.ceilingPDbfs, sp.tonePPct,
    double(sp.powerP), sp.advancedPAPct, sp.advancedPBPct, sp.advancedPCPct, sp.advancedPDPct, sp.ceilingNDbfs,
    sp.toneNPct, double(sp.powerN), sp.advancedNAPct, sp.advancedNBPct, sp.advancedNCPct, sp.advancedNDPct,
    sp.satFeedbackPct, sp.satDrivePct, double(sp.satPower), double(sp.satType), double(sp.unityGain), sp.mixPct,
    double(sp.solo), double(sp.mute)};
  return fields[field];
}

} // namespace

TEST(SheercutConstruction, SettingsMembersEqualTheirParametersAfterConstruction)
{
  Sheercut plug(iplug::InstanceInfo{});
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    if (idx >= kClipStageBase && idx < kClipStageBase + kNumClipStages * kClipStageStride)
    {
      const int stage = (idx - kClipStageBase) / kClipStageStride;
      const int field = (idx - kClipStageBase) % kClipStageStride;
      EXPECT_DOUBLE_EQ(StageFieldFor(plug.GetStageParams(stage), field), plug.GetParam(idx)->Value()) << idx;
    }
    else
    {
      EXPECT_DOUBLE_EQ(MemberFor(plug, idx), plug.GetParam(idx)->Value()) << idx;
    }
  }
  EXPECT_EQ(plug.mDeltaClipMode, 1);
  EXPECT_EQ(plug.mDAWSyncMode, 1);
  EXPECT_EQ(plug.mMBCrossOverFreq2, 3000.0);
}

TEST(SheercutConstruction, IdentityAndConfiguration)
{
  Sheercut plug(iplug::InstanceInfo{});
  EXPECT_STREQ(plug.GetPluginName(), "Sheercut");
  EXPECT_STREQ(plug.GetMfrName(), "Kestrune");
  EXPECT_EQ(plug.GetPluginVersion(), 65539);
  EXPECT_EQ(plug.GetUniqueID(), 0x4B533834); // 'KS84'
  EXPECT_EQ(plug.GetMfrID(), 0x4B535452);    // 'KSTR'
  EXPECT_EQ(plug.NPresets(), 1);
  EXPECT_EQ(plug.GetLatency(), 0);
  EXPECT_TRUE(plug.LegalIO(1, 1));
  EXPECT_TRUE(plug.LegalIO(2, 2));
  EXPECT_FALSE(plug.LegalIO(1, 2));
  EXPECT_EQ(plug.GetHost(), -1);
  EXPECT_DOUBLE_EQ(plug.GetGainReduction(), 1.0);
  EXPECT_EQ(plug.mOSModeIndex, 0);
  EXPECT_TRUE(plug.mOnline);
  EXPECT_EQ(plug.GetUI(), nullptr);
}

TEST(SheercutConstruction, HostNameIsLookedUpInTheHostTable)
{
  Sheercut plug(iplug::InstanceInfo{"Ableton Live 11", 0});
  EXPECT_EQ(plug.GetHost(), 9);
}

TEST(SheercutConstruction, ManyInstancesConstructAndDestroy)
{
  for (int i = 0; i < 20; ++i)
  {
    auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
    EXPECT_EQ(plug->NParams(), 149);
  }
}
