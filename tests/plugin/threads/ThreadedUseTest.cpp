// One instance used the way hosts and users use it from several threads at once: the audio thread
// renders blocks and takes host automation just before each (the VST3 and CLAP builds deliver it
// there), the editor thread changes parameters, sends actions, recalls presets and runs the idle
// task, and a host thread saves and restores the state and automates parameters (the VST2 build
// delivers automation on whatever thread the host calls from). Under ThreadSanitizer (./test.sh
// builds this program so) no data race may show; in every build the output stays finite and the
// settings members mirror the parameters once the threads are done.

#include "plugin/PluginHarness.h"
#include "plugin/SettingsMirror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

// Parameters the editor and the host move; stage parameters of every stage among them.
const int kMovedParams[] = {
  kSmartSilence_mode, kBypass_mode, kFinisher_Mode, kDCBlock_mode, kDeltaClip_mode, kDelta_mode, kMonitor_mode,
  kDAWSync_mode, kEnableMultiBand, kMBOutputVolume_dB, kMB0CrossOverFreq, kMB1CrossOverFreq, kMBFilterSlope_mode,
  kMBCeil_dBFS, kPeakDisplaySpeed, kPeakDisplayPause, kDisableDisplayAnimations, kActiveBand, kToggleTooltips,
  kClip0Ceiling_dBFS, kClip0Mode, kClip0Tone_pct, kClip0InputVolume_dB, kClip0Active, kClip0DualMode,
  kClip1Ceiling_dBFS, kClip2Mode, kClip3Tone_pct, kClip1ProcessingMode, kClip2Mix_pct, kClip3SatDrive_pct};

const int kEditorActions[] = {kActionResetMeasurement, kActionABCopy, kActionClipResponseCopy,
                              kActionClipResponsePaste, kActionClip0CeilingToOutput};

struct Counters
{
  std::atomic<int> editorRounds{0};
  std::atomic<int> hostRounds{0};
  std::atomic<bool> audioDone{false};
};

double RandomNormalized(std::mt19937& rng) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

TEST(ThreadedUse, AudioEditorAndHostThreadsAtOnce)
{
  constexpr int kBlockSize = 128;
  constexpr int kMinBlocks = 300;
  constexpr int kMinRounds = 40;
  auto plug = testutil::MakePlug(48000.0, kBlockSize);
  Sheercut& p = *plug;
  Counters counters;

  iplug::IByteChunk firstState;
  ASSERT_TRUE(p.SerializeState(firstState));

  std::atomic<bool> outputFinite{true};
  std::thread audio([&] {
    std::mt19937 rng(1);
    const auto input = testutil::StereoOf(testutil::Sine(kBlockSize, 997.0, 48000.0, 1.5),
                                          testutil::Sine(kBlockSize, 2011.0, 48000.0, 1.2));
    testutil::Stereo output(2, std::vector<double>(kBlockSize));
    double* in[2] = {const_cast<double*>(input[0].data()), const_cast<double*>(input[1].data())};
    double* out[2] = {output[0].data(), output[1].data()};
    for (int block = 0;
         block < kMinBlocks || counters.editorRounds < kMinRounds || counters.hostRounds < kMinRounds; ++block)
    {
      const int idx = kMovedParams[rng() % std::size(kMovedParams)];
      p.HostSetParameter(idx, RandomNormalized(rng));
      p.HostProcess(in, out, kBlockSize);
      for (const auto& channel : output)
        for (double x : channel)
          if (!std::isfinite(x))
            outputFinite = false;
    }
    counters.audioDone = true;
  });

  std::thread editor([&] {
    std::mt19937 rng(2);
    for (int round = 0; !counters.audioDone; ++round)
    {
      const int idx = kMovedParams[rng() % std::size(kMovedParams)];
      testutil::SetParamValue(p, idx, p.GetParam(idx)->FromNormalized(RandomNormalized(rng)));
      p.OnParamChange(kEditorActions[rng() % std::size(kEditorActions)], iplug::kUI, -1);
      if (round % 8 == 0)
        testutil::SetParamValue(p, kParameterAB, 1.0 - p.GetParam(kParameterAB)->Value()); // A/B swap
      if (round % 16 == 4)
        testutil::SetParamValue(p, kOSMode, round % 32 == 4 ? 1.0 : 0.0);
      if (round % 16 == 12)
        p.RecallListedPreset(*p.mPresetLibrary.mFactoryPresets.Get(round % p.mPresetLibrary.mFactoryPresets.GetSize()));
      p.HostIdle();
      ++counters.editorRounds;
    }
  });

  std::thread host([&] {
    std::mt19937 rng(3);
    iplug::IByteChunk saved = firstState;
    for (int round = 0; !counters.audioDone; ++round)
    {
      const int idx = kMovedParams[rng() % std::size(kMovedParams)];
      p.HostSetParameter(idx, RandomNormalized(rng));
      if (round % 2 == 0)
      {
        saved.Clear();
        p.SerializeState(saved);
      }
      else
        p.UnserializeState(saved, 0);
      ++counters.hostRounds;
    }
  });

  audio.join();
  editor.join();
  host.join();

  EXPECT_TRUE(outputFinite);
  // Once the threads are done, one more pass of the change handlers leaves every settings member
  // equal to its parameter, whatever order the changes came in.
  p.OnParamReset(iplug::kPresetRecall);
  for (int i = 0; i < kNumParams; ++i)
  {
    const double value = p.GetParam(i)->Value();
    EXPECT_GE(value, p.GetParam(i)->GetMin()) << i;
    EXPECT_LE(value, p.GetParam(i)->GetMax()) << i;
    const bool satType = i >= kClipStageBase && (i - kClipStageBase) % kClipStageStride == kStageSatType;
    if (!satType) // the cache keeps only its default
    {
      EXPECT_DOUBLE_EQ(testutil::MirrorOf(p, i), value) << i;
    }
  }
}

// The host's bypass switch flips on a host thread (a VST2 host calls from any thread) while the
// audio thread processes in multiband mode, whose crossovers and finisher the bypass change
// recomputes: under ThreadSanitizer no race may show, and the output stays finite.
TEST(ThreadedUse, HostBypassFlipsWhileMultibandProcesses)
{
  constexpr int kBlockSize = 128;
  constexpr int kBlocks = 400;
  auto plug = testutil::MakePlug(48000.0, kBlockSize);
  Sheercut& p = *plug;
  testutil::SetParamValue(p, kEnableMultiBand, 1);
  testutil::SetParamValue(p, kFinisher_Mode, 1);

  std::atomic<bool> audioDone{false};
  std::atomic<int> flips{0};
  bool outputFinite = true;
  std::thread audio([&] {
    const auto input = testutil::StereoOf(testutil::Sine(kBlockSize, 997.0, 48000.0, 1.5),
                                          testutil::Sine(kBlockSize, 2011.0, 48000.0, 1.2));
    testutil::Stereo output(2, std::vector<double>(kBlockSize));
    double* in[2] = {const_cast<double*>(input[0].data()), const_cast<double*>(input[1].data())};
    double* out[2] = {output[0].data(), output[1].data()};
    for (int block = 0; block < kBlocks || flips < 100; ++block)
    {
      p.HostProcess(in, out, kBlockSize);
      for (const auto& channel : output)
        for (double x : channel)
          outputFinite = outputFinite && std::isfinite(x);
    }
    audioDone = true;
  });
  std::thread host([&] {
    for (bool bypassed = true; !audioDone; bypassed = !bypassed)
    {
      p.HostSetBypass(bypassed);
      ++flips;
    }
  });
  audio.join();
  host.join();
  EXPECT_TRUE(outputFinite);
}

} // namespace
