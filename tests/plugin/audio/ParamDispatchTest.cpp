// Parameter changes reach their settings members, and the handler's source rules hold.

#include "plugin/PluginHarness.h"
#include "plugin/SettingsMirror.h"

#include <gtest/gtest.h>

using namespace testutil;

namespace {

// A value different from the current one, inside the range.
double OtherValue(const iplug::IParam& param)
{
  return param.Value() == param.GetMax() ? param.GetMin() : param.GetMax();
}

} // namespace

TEST(ParamDispatch, EveryParameterMovesItsMirror)
{
  auto plug = MakePlug();
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    if (idx == kClip0SatType || idx == kClip1SatType || idx == kClip2SatType || idx == kClip3SatType)
      continue; // the stage cache keeps only the saturation type's default
    const iplug::IParam* param = plug->GetParam(idx);
    ASSERT_NE(param, nullptr);
    const double value = OtherValue(*param);
    SetParamValue(*plug, idx, value);
    EXPECT_DOUBLE_EQ(MirrorOf(*plug, idx), value) << idx << " " << plug->GetParam(idx)->GetName();
  }
}

TEST(ParamDispatch, SaturationTypeLeavesTheCacheAlone)
{
  auto plug = MakePlug();
  SetParamValue(*plug, kClip2SatType, 4);
  EXPECT_EQ(plug->GetStageParams(2).satType, 0);
  SetParamValue(*plug, kClip2AdvancedC_pct, 12.5);
  EXPECT_EQ(plug->GetStageParams(2).advancedPCPct, 12.5);
  EXPECT_EQ(plug->GetStageParams(2).advancedPDPct, 100.0);
}

TEST(ParamDispatch, HostAutomationRespectsTheCannotAutomateFlag)
{
  auto plug = MakePlug();
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    iplug::IParam& param = *plug->GetParam(idx);
    if (idx == kClip0SatType || idx == kClip1SatType || idx == kClip2SatType || idx == kClip3SatType)
      continue;
    const double before = MirrorOf(*plug, idx);
    const double value = OtherValue(param);
    plug->HostSetParameter(idx, param.ToNormalized(value));
    EXPECT_DOUBLE_EQ(MirrorOf(*plug, idx), param.GetCanAutomate() ? value : before) << idx;
  }
}

TEST(ParamDispatch, PresetRecallAndResetSourcesAreApplied)
{
  auto plug = MakePlug();
  for (auto source : {iplug::kPresetRecall, iplug::kReset})
  {
    plug->GetParam(kGUIScale)->Set(source == iplug::kReset ? 2.0 : 1.5);
    plug->mGuiScaleChanged = false;
    plug->OnParamChange(kGUIScale, source, -1);
    EXPECT_DOUBLE_EQ(plug->mGuiScale, plug->GetParam(kGUIScale)->Value());
    EXPECT_TRUE(plug->mGuiScaleChanged);
  }
  // Sources the handler does not know are ignored.
  plug->GetParam(kActiveBand)->Set(2);
  plug->OnParamChange(kActiveBand, iplug::kDelegate, -1);
  EXPECT_EQ(plug->mActiveBand, 0);
}

TEST(ParamDispatch, CeilingToOutputActionInSingleCurveModeOnly)
{
  auto plug = MakePlug();
  SetParamValue(*plug, kClip0Ceiling_dBFS, -6.0);
  plug->OnParamChange(kActionClip0CeilingToOutput, iplug::kUI, -1);
  EXPECT_DOUBLE_EQ(plug->GetParam(kClip0OutputVolume_dB)->Value(), 6.0);
  EXPECT_DOUBLE_EQ(plug->GetStageParams(0).outputVolumeDb, 6.0);

  SetParamValue(*plug, kClip3Ceiling_dBFS, -3.0);
  SetParamValue(*plug, kClip3DualMode, 1);
  plug->OnParamChange(kActionClip3CeilingToOutput, iplug::kUI, -1);
  EXPECT_DOUBLE_EQ(plug->GetParam(kClip3OutputVolume_dB)->Value(), 0.0);
}

TEST(ParamDispatch, GuiScaleToggleAndReset)
{
  struct Case
  {
    double before, after;
  } cases[] = {{1.005, 1.25}, {1.25, 1.0}, {2.0, 1.0}, {1.0, 1.25}};
  for (const auto& c : cases)
  {
    auto plug = MakePlug();
    plug->mGuiScale = c.before;
    plug->OnParamChange(kActionGuiScaleToggle, iplug::kUI, -1);
    EXPECT_DOUBLE_EQ(plug->mGuiScale, c.after) << c.before;
    EXPECT_DOUBLE_EQ(plug->GetParam(kGUIScale)->Value(), c.after);
    EXPECT_TRUE(plug->mGuiScaleChanged);
  }
  auto plug = MakePlug();
  SetParamValue(*plug, kGUIScale, 2.5);
  plug->OnParamChange(kActionGuiScaleReset, iplug::kUI, -1);
  EXPECT_DOUBLE_EQ(plug->mGuiScale, 1.0);
  EXPECT_DOUBLE_EQ(plug->GetParam(kGUIScale)->Value(), 1.0);
}

TEST(ParamDispatch, EditorActionsDoNothingWithoutAnEditor)
{
  auto plug = MakePlug();
  plug->OnParamChange(kActionAbout, iplug::kUI, -1);
  plug->OnParamChange(kActionCheckForUpdate, iplug::kUI, -1);
  EXPECT_FALSE(plug->mShowAboutRequest);
  EXPECT_FALSE(plug->mUpdateCheckRequest);
}

TEST(ParamDispatch, MeasurementResetActionClearsTheMeters)
{
  auto plug = MakePlug();
  const auto input = Sine(48000, 1000.0, 48000.0, 0.5);
  Render(*plug, StereoOf(input, input), 256);
  EXPECT_GT(plug->mInputLoudness.IntegratedLufs(), -30.0);
  plug->OnParamChange(kActionResetMeasurement, iplug::kUI, -1);
  const std::vector<double> silence(256, 0.0);
  Render(*plug, StereoOf(silence, silence), 256);
  EXPECT_EQ(plug->mInputLoudness.IntegratedLufs(), -141.0);
  EXPECT_EQ(plug->mDryMaximum, 0.0);
}

TEST(ParamDispatch, DawSyncHoldsIntegrationWhileTheTransportStands)
{
  auto plug = MakePlug();
  iplug::ITimeInfo stopped;
  stopped.mTempo = 120.0;
  stopped.mTransportIsRunning = false;
  plug->HostSetTimeInfo(stopped);
  const auto input = Sine(48000, 1000.0, 48000.0, 0.5);
  Render(*plug, StereoOf(input, input), 256);
  EXPECT_EQ(plug->mInputLoudness.IntegratedLufs(), -141.0); // paused
  EXPECT_GT(plug->mInputLoudness.MaxMomentaryLufs(), -20.0); // momentary keeps running

  iplug::ITimeInfo running = stopped;
  running.mTransportIsRunning = true;
  plug->HostSetTimeInfo(running);
  Render(*plug, StereoOf(input, input), 256);
  EXPECT_GT(plug->mInputLoudness.IntegratedLufs(), -30.0);
}
