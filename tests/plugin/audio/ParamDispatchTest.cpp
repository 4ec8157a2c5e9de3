// Parameter changes reach their settings members, and the handler's source rules hold.

#include "plugin/HostIdentification.h"
#include "plugin/PluginHarness.h"
#include "plugin/SettingsMirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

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

namespace {

// The side effects of a changed parameter or of an action, by the dispatch table.
struct SideEffects
{
  bool measurementReset = false;
  bool peakDisplayReset = false;
  bool guiUpdate = false;
  bool latencyReport = false; // to a host that takes the latency at once

  bool operator==(const SideEffects& other) const
  {
    return measurementReset == other.measurementReset && peakDisplayReset == other.peakDisplayReset
           && guiUpdate == other.guiUpdate && latencyReport == other.latencyReport;
  }
};

std::ostream& operator<<(std::ostream& out, const SideEffects& e)
{
  return out << "{measurement reset " << e.measurementReset << ", peak display reset " << e.peakDisplayReset
             << ", GUI update " << e.guiUpdate << ", latency report " << e.latencyReport << "}";
}

bool IsIn(int idx, std::initializer_list<int> list)
{
  return std::find(list.begin(), list.end(), idx) != list.end();
}

// What the dispatch table lists for a changed parameter or an action sent by the editor (without
// an editor, the actions that need one do nothing).
SideEffects ExpectedSideEffects(int idx)
{
  const bool stage = idx >= kClipStageBase && idx < kClipStageBase + kNumClipStages * kClipStageStride;
  const int field = stage ? (idx - kClipStageBase) % kClipStageStride : -1;
  SideEffects e;
  e.measurementReset = IsIn(idx, {kOSMode, kEnableMultiBand, kActionResetMeasurement});
  e.peakDisplayReset = IsIn(idx, {kOSMode, kEnableMultiBand, kPeakDisplaySpeed, kActiveBand, kActionResetMeasurement})
                       || field == kStageProcessingMode;
  e.guiUpdate = IsIn(idx, {kParameterAB, kOSMode, kFinisher_Mode, kDelta_mode, kMonitor_mode, kEnableMultiBand,
                           kPeakDisplayMeterScale, kPeakDisplaySpeed, kDisableDisplayAnimations, kInfoView_mode,
                           kActiveBand, kBigView_mode, kActionClipResponsePaste, kActionClipResponseReset})
                || IsIn(field,
                        {kStageActive, kStageMode, kStageDualMode, kStageLinkCeilPN_mode, kStageLinkTonePN_mode});
  e.latencyReport = idx == kOSMode; // the one parameter that changes the latency online
  return e;
}

// Runs one change and reads its side effects: the reset requests and the GUI-update request the
// handler raised, and whether the host was told a latency.
template <typename Change>
SideEffects Observe(Sheercut& plug, Change change)
{
  plug.mMeasurementResetRequest = false;
  plug.mPeakDisplayResetRequest = false;
  plug.TakeGUIUpdateRequest();
  const size_t reports = plug.mReportedLatencies.size();
  change();
  SideEffects e;
  e.measurementReset = plug.mMeasurementResetRequest;
  e.peakDisplayReset = plug.mPeakDisplayResetRequest;
  e.guiUpdate = plug.TakeGUIUpdateRequest();
  e.latencyReport = plug.mReportedLatencies.size() > reports;
  return e;
}

} // namespace

// Every parameter changed from the editor and every action code: the measurement reset, the
// peak-display reset, the GUI-update request and the latency report of the dispatch table, in a
// host that takes the latency at once. The same value again changes nothing and asks for nothing.
TEST(ParamDispatch, SideEffectsOfEveryParameterAndActionFollowTheTable)
{
  auto plug = MakePlug(48000.0, 256, 2, "FL Studio (Fruity Wrapper)");
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    const iplug::IParam* pParam = plug->GetParam(idx);
    ASSERT_NE(pParam, nullptr);
    const double value = OtherValue(*pParam);
    EXPECT_EQ(Observe(*plug, [&] { SetParamValue(*plug, idx, value); }), ExpectedSideEffects(idx))
      << idx << " " << pParam->GetName();
    EXPECT_EQ(Observe(*plug, [&] { plug->OnParamChange(idx, iplug::kUI, -1); }), SideEffects())
      << idx << " " << pParam->GetName() << ", unchanged";
  }
  for (int action = kActionAbout; action <= kActionClipResponseLoadListed; ++action)
  {
    auto fresh = MakePlug(48000.0, 256, 2, "FL Studio (Fruity Wrapper)");
    EXPECT_EQ(Observe(*fresh, [&] { fresh->OnParamChange(action, iplug::kUI, -1); }), ExpectedSideEffects(action))
      << "action " << action;
  }
}

// The hosts that take a latency change from the handler at once: FL Studio, Logic Pro,
// GarageBand, Studio One, Waveform and Sadie in every format, Ableton Live in VST2 only. Every
// other host, Pro Tools included, reads it later (at the next idle tick, or from the audio thread).
TEST(ParamDispatch, OnlyTheImmediateHostsHearOfALatencyChangeFromTheHandler)
{
  struct Case
  {
    const char* hostName;
    int host;
    bool atOnce;
  } cases[] = {{"FL Studio (Fruity Wrapper)", kHostFLStudio, true},
               {"Logic Pro", kHostLogicPro, true},
               {"GarageBand", kHostGarageBand, true},
               {"PreSonus Studio One", kHostStudioOne, true},
               {"Waveform 12", kHostWaveform, true},
               {"SADiE", kHostSadie, true},
               {"Ableton Live 11", kHostAbletonLive, false}, // this instance runs on the headless base
               {"ProTools", kHostProTools, false},
               {"Cubase 13", kHostCubase, false},
               {"REAPER", kHostReaper, false},
               {"Bitwig Studio", kHostBitwigStudio, false},
               {"Ardour", kHostArdour, false}};
  for (const Case& c : cases)
  {
    auto plug = MakePlug(48000.0, 256, 2, c.hostName);
    ASSERT_EQ(plug->GetHost(), c.host) << c.hostName;
    SetParamValue(*plug, kOSMode, 1);
    ASSERT_GT(plug->ComputeLatency(), 0);
    EXPECT_EQ(plug->GetLatency(), c.atOnce ? plug->ComputeLatency() : 0) << c.hostName;
    EXPECT_EQ(HostTakesLatencyAtOnce(c.host, iplug::kAPIVST3), c.atOnce) << c.hostName;
    EXPECT_EQ(HostTakesLatencyAtOnce(c.host, iplug::kAPICLAP), c.atOnce) << c.hostName;
    EXPECT_EQ(HostTakesLatencyAtOnce(c.host, iplug::kAPIAAX), c.atOnce) << c.hostName;
    EXPECT_EQ(HostTakesLatencyAtOnce(c.host, iplug::kAPIVST2), c.atOnce || c.host == kHostAbletonLive) << c.hostName;
  }
}

// With "DAW sync" on, starting the host's transport resets the measurements and the peak display
// once: the first peak-display packet after the start carries the reset, the momentary maximum
// starts again from the new signal; while the transport runs on, nothing resets again. Every
// start does it again.
TEST(ParamDispatch, DawSyncResetsTheMeasurementsAndThePeakDisplayOnceAtTransportStart)
{
  auto plug = MakePlug();
  SetParamValue(*plug, kPeakDisplaySpeed, 5); // 100 ms windows: a few packets per render below
  iplug::ITimeInfo transport;
  transport.mTempo = 120.0;
  const auto loud = Sine(24000, 1000.0, 48000.0, 0.5);
  const auto quiet = Sine(24000, 1000.0, 48000.0, 0.05);
  // The resets carried by the packets queued since the last call.
  auto resets = [&] {
    int count = 0;
    while (plug->mPeakDisplaySender.PopData())
      count += plug->mPeakDisplaySender.GetTransferData().reset ? 1 : 0;
    return count;
  };

  transport.mTransportIsRunning = false;
  plug->HostSetTimeInfo(transport);
  Render(*plug, StereoOf(loud, loud), 256);
  resets();
  const double loudMax = plug->mInputLoudness.MaxMomentaryLufs();
  for (int start = 0; start < 2; ++start)
  {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    transport.mTransportIsRunning = true;
    plug->HostSetTimeInfo(transport);
    Render(*plug, StereoOf(quiet, quiet), 256);
    EXPECT_EQ(resets(), 1);
    EXPECT_LT(plug->mInputLoudness.MaxMomentaryLufs(), loudMax - 15.0) << "the loud part before the start is forgotten";
    // Running on: a loud part, then a quiet one, are measured together.
    Render(*plug, StereoOf(loud, loud), 256);
    Render(*plug, StereoOf(quiet, quiet), 256);
    EXPECT_EQ(resets(), 0);
    EXPECT_NEAR(plug->mInputLoudness.MaxMomentaryLufs(), loudMax, 0.1);
    transport.mTransportIsRunning = false;
    plug->HostSetTimeInfo(transport);
    Render(*plug, StereoOf(loud, loud), 256);
    EXPECT_EQ(resets(), 0) << "stopping resets nothing";
  }
}
