// The latency the plug-in reports is the delay it applies, at every oversampling factor.

#include "plugin/PluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace testutil;

namespace latency_test {

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 128;
constexpr int kLength = 6144;
constexpr int kImpulseAt = 3000;

Stereo Impulse(double amplitude)
{
  Stereo input(2, std::vector<double>(kLength, 0.0));
  input[0][kImpulseAt] = amplitude;
  input[1][kImpulseAt] = -amplitude;
  return input;
}

} // namespace

class LatencyAtFactor : public ::testing::TestWithParam<int>
{
};

TEST_P(LatencyAtFactor, ProcessedImpulsePeaksAtTheReportedLatency)
{
  auto plug = MakePlug(kRate, kBlock, 2, "FL Studio (Fruity Wrapper)");
  SetParamValue(*plug, kOSMode, GetParam());
  const int latency = plug->ComputeLatency();
  EXPECT_EQ(plug->GetLatency(), latency); // this host takes the report at once
  if (GetParam() > 0)
  {
    EXPECT_GT(latency, 0);
  }

  // A small impulse stays far below the ceiling, where the curve is nearly linear.
  const auto out = Render(*plug, Impulse(1e-3), kBlock);
  EXPECT_EQ(PeakIndex(out[0]), static_cast<size_t>(kImpulseAt + latency));
  EXPECT_EQ(PeakIndex(out[1]), static_cast<size_t>(kImpulseAt + latency));
}

TEST_P(LatencyAtFactor, BypassModeGivesTheInputDelayedByExactlyTheLatency)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kOSMode, GetParam());
  SetParamValue(*plug, kBypass_mode, 1);
  const int latency = plug->ComputeLatency();
  const auto input = Noise(kLength, 0.5, 7);
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  for (int i = 0; i < kLength; ++i)
  {
    const double expected = i >= latency ? input[static_cast<size_t>(i - latency)] : 0.0;
    ASSERT_EQ(out[0][static_cast<size_t>(i)], expected) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOSMode, LatencyAtFactor, ::testing::Range(0, 9));

// After an activation the resamplers start empty. The first blocks must still come out delayed by
// exactly the latency with nothing left out: an impulse at the very first sample comes out as a
// later impulse does, the whole response (the ringing ahead of its peak included) shifted by the
// latency, whatever the block size (below, at and far above the latency), factor and rate.
TEST(Latency, FirstBlocksAfterAnActivationAreDelayedByTheLatencyWithNothingLost)
{
  struct Case
  {
    int osMode;
    int block;
    double rate;
  } cases[] = {{1, 1, 48000.0},   {1, 8192, 44100.0}, {2, 64, 96000.0}, {3, 1, 44100.0},
               {3, 4096, 48000.0}, {4, 7, 48000.0},    {5, 512, 32000.0}, {6, 100, 44100.0},
               {7, 256, 22050.0},  {8, 1, 48000.0},    {8, 512, 44100.0}};
  constexpr double kAmplitude = 1e-3; // far below the ceiling, where the curve is nearly linear
  constexpr int kTail = 400;          // samples of the responses compared after their peaks
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "mode " << c.osMode << ", block " << c.block << ", " << c.rate << " Hz");
    auto plug = MakePlug(c.rate, c.block);
    SetParamValue(*plug, kOSMode, c.osMode);
    const int latency = plug->ComputeLatency();
    ASSERT_GT(latency, 0);
    // The same impulse at the first sample and, once everything runs, in a later block, far
    // enough apart that their responses (ringing ahead of the peak by up to the latency) do not meet.
    const int later = ((2 * latency + kTail) / c.block + 2) * c.block + c.block / 3;
    const int length = ((later + latency + kTail) / c.block + 1) * c.block;
    Stereo input(2, std::vector<double>(static_cast<size_t>(length), 0.0));
    for (auto& channel : input)
      channel[0] = channel[static_cast<size_t>(later)] = kAmplitude;
    const auto out = Render(*plug, input, c.block);
    EXPECT_EQ(PeakIndex(std::vector<double>(out[0].begin(), out[0].begin() + later)), static_cast<size_t>(latency));
    for (int t = 0; t < latency + kTail; ++t)
      ASSERT_NEAR(out[0][static_cast<size_t>(t)], out[0][static_cast<size_t>(later + t)], 1e-9 * kAmplitude)
        << "sample " << t;
  }
}

TEST(Latency, OfflineRenderingUsesTheOfflineFactor)
{
  struct Case
  {
    int osMode;
    int offlineMode;
    int expectedFactor;
  } cases[] = {{3, 0, 8}, {3, 1, 1}, {3, 4, 8}, {0, 9, 256}, {2, 2, 2}};
  for (const auto& c : cases)
  {
    auto online = MakePlug(kRate, kBlock);
    SetParamValue(*online, kOSMode, 0);
    const int latencyOff = online->ComputeLatency();

    auto reference = MakePlug(kRate, kBlock);
    SetParamValue(*reference, kOSMode, std::log2(c.expectedFactor));
    const int expectedLatency = reference->ComputeLatency();

    auto plug = MakePlug(kRate, kBlock);
    SetParamValue(*plug, kOSMode, c.osMode);
    SetParamValue(*plug, kOSOfflineMode, c.offlineMode);
    plug->HostSetOffline(true);
    plug->HostReset(kRate, kBlock);
    EXPECT_EQ(plug->ComputeLatency(), expectedLatency) << c.osMode << " " << c.offlineMode;
    EXPECT_FALSE(plug->mOnline);

    const auto out = Render(*plug, Impulse(1e-3), kBlock);
    EXPECT_EQ(PeakIndex(out[0]), static_cast<size_t>(kImpulseAt + expectedLatency));

    // Back online, the online factor returns.
    plug->HostSetOffline(false);
    plug->HostReset(kRate, kBlock);
    EXPECT_TRUE(plug->mOnline);
    EXPECT_EQ(plug->mOSModeIndex, c.osMode);
    (void) latencyOff;
  }
}

TEST(Latency, HostsHearOfALatencyChangeByTheirOwnRoute)
{
  // FL Studio takes it from the parameter handler, Cubase at the next idle tick, Pro Tools from
  // the audio thread; an unidentified host hears nothing.
  auto fl = MakePlug(kRate, kBlock, 2, "FL Studio (Fruity Wrapper)");
  auto cubase = MakePlug(kRate, kBlock, 2, "Cubase 13");
  auto protools = MakePlug(kRate, kBlock, 2, "ProTools");
  auto unknownYet = MakePlug(kRate, kBlock, 2, nullptr);
  for (auto* plug : {fl.get(), cubase.get(), protools.get(), unknownYet.get()})
    SetParamValue(*plug, kOSMode, 3);
  const int latency = fl->ComputeLatency();
  ASSERT_GT(latency, 0);
  EXPECT_EQ(fl->GetLatency(), latency);
  EXPECT_EQ(cubase->GetLatency(), 0);
  EXPECT_EQ(protools->GetLatency(), 0);

  for (auto* plug : {fl.get(), cubase.get(), protools.get(), unknownYet.get()})
    plug->HostIdle();
  EXPECT_EQ(cubase->GetLatency(), latency);
  EXPECT_EQ(protools->GetLatency(), 0);
  EXPECT_EQ(unknownYet->GetLatency(), 0);

  std::vector<double> silence(kBlock, 0.0);
  Render(*protools, StereoOf(silence, silence), kBlock);
  EXPECT_EQ(protools->GetLatency(), latency);
}

TEST(Latency, AutomationThatCannotBeAutomatedChangesNothing)
{
  auto plug = MakePlug(kRate, kBlock, 2, "FL Studio (Fruity Wrapper)");
  plug->HostSetParameter(kOSMode, plug->GetParam(kOSMode)->ToNormalized(3));
  EXPECT_EQ(plug->mOSMode, 0);
  EXPECT_EQ(plug->GetLatency(), 0);
  EXPECT_EQ(plug->ComputeLatency(), 0);
}

TEST(Latency, ResetWithNewRateOrBlockSizeBetweenBlocks)
{
  auto plug = MakePlug(44100.0, 64, 2, "Reaper");
  SetParamValue(*plug, kOSMode, 2);
  const auto input = Sine(2048, 440.0, 44100.0, 0.5);
  for (const auto& [rate, block] : {std::pair{96000.0, 32}, std::pair{44100.0, 512}, std::pair{48000.0, 1}})
  {
    plug->HostReset(rate, block);
    const auto out = Render(*plug, StereoOf(input, input), block);
    for (double v : out[0])
      ASSERT_TRUE(std::isfinite(v));
    EXPECT_EQ(plug->GetLatency(), plug->ComputeLatency());
  }
}

// A project's "OS mode" restored before the host's first activation builds no resampler for the
// placeholder rate and block size; the activation builds the mode's and reports its latency, even
// when the host activates at the placeholder values, and the audio is that of an instance whose
// mode was set after activation.
TEST(Latency, ModeRestoredBeforeActivationIsBuiltAtActivation)
{
  struct Case
  {
    int mode;
    bool placeholderSettings;
  };
  for (const Case c : {Case{8, false}, Case{3, true}})
  {
    SCOPED_TRACE(c.mode);
    const int factor = 1 << c.mode;
    auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
    SetParamValue(*plug, kOSMode, c.mode);
    EXPECT_EQ(plug->mOversampler.GetMemoryBytes(), sizeof(Oversampler));
    const double rate = c.placeholderSettings ? plug->GetSampleRate() : kRate;
    const int block = c.placeholderSettings ? plug->GetBlockSize() : kBlock;
    plug->HostReset(rate, block, 2, 2);
    EXPECT_EQ(plug->mOversampler.GetCurrentFactor(), factor);
    EXPECT_EQ(plug->ComputeLatency(), Oversampler::GetLatency(factor));
    EXPECT_EQ(plug->mAudioConfig.computedLatency, Oversampler::GetLatency(factor));

    auto reference = MakePlug(rate, block);
    SetParamValue(*reference, kOSMode, c.mode);
    const Stereo input = {Noise(4 * kBlock, 0.9, 4), Noise(4 * kBlock, 0.9, 5)};
    EXPECT_EQ(Render(*plug, input, kBlock), Render(*reference, input, kBlock));
  }
}

} // namespace latency_test
