// Sheercut.vst3 processing: the same samples as the plug-in built in-process, in 64-bit and 32-bit
// blocks, two instances side by side, and latency reported to the host.

#include "tests/formats/vst3/VST3TestHost.h"
#include "util/StateText.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// A loud sine into a clip stage driven 12 dB above its ceiling: a clipped sine.
testutil::Stereo ClippingInput(int length)
{
  return testutil::StereoOf(testutil::Sine(length, 997.0, kRate, 0.9), testutil::Sine(length, 1499.0, kRate, 0.7));
}

// Host automation of one parameter to a plain value, on both sides.
void Automate(VST3HostedPlugin& plugin, Sheercut& reference, int paramIdx, double plain)
{
  const double normalized = reference.GetParam(paramIdx)->ToNormalized(plain);
  ASSERT_TRUE(plugin.SetParamValue(paramIdx, normalized));
  reference.HostSetParameter(paramIdx, normalized);
}

} // namespace

TEST(VST3Processing, ClippedSineMatchesTheInProcessEngineIn64Bit)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  auto reference = testutil::MakePlug(kRate, kBlock);
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  Automate(*pPlugin, *reference, kClip0InputVolume_dB, 12.0);
  Automate(*pPlugin, *reference, kClip0Ceiling_dBFS, -6.0);

  const auto input = ClippingInput(8192);
  const auto output = Render(*pPlugin, input, kBlock);
  const auto expected = testutil::Render(*reference, input, kBlock);
  // 0.9 amplified by 12 dB would peak near 3.6: the reference clips by more than 6 dB.
  ASSERT_LT(testutil::Peak(expected[0]), 0.5 * 0.9 * std::pow(10.0, 12.0 / 20.0)) << "the reference must clip";
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < output[c].size(); ++i)
      ASSERT_EQ(output[c][i], expected[c][i]) << "channel " << c << " sample " << i;
}

TEST(VST3Processing, ThirtyTwoBitBlocksAreTheEngineOnFloatSamples)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  auto reference = testutil::MakePlug(kRate, kBlock);
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  Automate(*pPlugin, *reference, kClip0InputVolume_dB, 9.0);

  // The reference hears the float-rounded input and its output is rounded the same way.
  auto input = ClippingInput(4096);
  for (auto& channel : input)
    for (double& x : channel)
      x = static_cast<float>(x);
  const auto expected = testutil::Render(*reference, input, kBlock);

  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  for (size_t start = 0; start < input[0].size(); start += kBlock)
  {
    for (int i = 0; i < kBlock; ++i)
    {
      inL[static_cast<size_t>(i)] = static_cast<float>(input[0][start + static_cast<size_t>(i)]);
      inR[static_cast<size_t>(i)] = static_cast<float>(input[1][start + static_cast<size_t>(i)]);
    }
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    ASSERT_TRUE(pPlugin->Process(in, out, kBlock));
    for (size_t i = 0; i < static_cast<size_t>(kBlock); ++i)
    {
      ASSERT_EQ(outL[i], static_cast<float>(expected[0][start + i])) << start + i;
      ASSERT_EQ(outR[i], static_cast<float>(expected[1][start + i])) << start + i;
    }
  }
}

TEST(VST3Processing, HostBlocksLongerThanTheSetUpSizeAreSplit)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  ASSERT_TRUE(pPlugin->Activate(kRate, 1024));
  auto reference = testutil::MakePlug(kRate, 1024);
  const auto input = ClippingInput(4096);
  const auto output = Render(*pPlugin, input, 1024);
  const auto expected = testutil::Render(*reference, input, 1024);
  EXPECT_EQ(output, expected);
}

TEST(VST3Processing, TwoInstancesKeepTheirOwnSettings)
{
  auto pFirst = MakeInstance();
  auto pSecond = MakeInstance();
  ASSERT_TRUE(pFirst && pSecond);
  auto refFirst = testutil::MakePlug(kRate, kBlock);
  auto refSecond = testutil::MakePlug(kRate, kBlock);
  ASSERT_TRUE(pFirst->Activate(kRate, kBlock));
  ASSERT_TRUE(pSecond->Activate(kRate, kBlock));
  Automate(*pFirst, *refFirst, kClip0InputVolume_dB, 12.0);
  Automate(*pSecond, *refSecond, kClip0InputVolume_dB, -6.0);

  // Blocks of the two instances interleave, as on a host's audio thread.
  const auto input = ClippingInput(2048);
  testutil::Stereo outFirst(2, std::vector<double>(input[0].size()));
  testutil::Stereo outSecond = outFirst;
  for (size_t start = 0; start < input[0].size(); start += kBlock)
  {
    double* in[2] = {const_cast<double*>(input[0].data()) + start, const_cast<double*>(input[1].data()) + start};
    double* out1[2] = {outFirst[0].data() + start, outFirst[1].data() + start};
    double* out2[2] = {outSecond[0].data() + start, outSecond[1].data() + start};
    ASSERT_TRUE(pFirst->Process(in, out1, kBlock));
    ASSERT_TRUE(pSecond->Process(in, out2, kBlock));
  }
  EXPECT_EQ(outFirst, testutil::Render(*refFirst, input, kBlock));
  EXPECT_EQ(outSecond, testutil::Render(*refSecond, input, kBlock));
  EXPECT_NE(outFirst, outSecond);
}

TEST(VST3Processing, ExactlySilentOutputCarriesTheSilenceFlags)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  const auto silence = testutil::StereoOf(std::vector<double>(kBlock, 0.0), std::vector<double>(kBlock, 0.0));
  for (int block = 0; block < 3; ++block)
  {
    const auto output = Render(*pPlugin, silence, kBlock);
    ASSERT_EQ(output, silence);
    EXPECT_EQ(pPlugin->GetOutputSilenceFlags(), 3u) << "block " << block;
  }
  // Sound on one channel only: that channel's flag goes, the other's stays.
  auto input = silence;
  input[0][17] = 0.25;
  const auto output = Render(*pPlugin, input, kBlock);
  ASSERT_NE(output[0], silence[0]);
  EXPECT_EQ(pPlugin->GetOutputSilenceFlags(), output[1] == silence[1] ? 2u : 0u);
  float l[kBlock] = {}, r[kBlock] = {}, outL[kBlock], outR[kBlock];
  float* in32[2] = {l, r};
  float* out32[2] = {outL, outR};
  ASSERT_TRUE(pPlugin->Process(in32, out32, kBlock));
  ASSERT_TRUE(pPlugin->Process(in32, out32, kBlock));
  EXPECT_EQ(pPlugin->GetOutputSilenceFlags(), 3u) << "32-bit blocks";
}

// "OS mode" cannot be automated: a host changes it by restoring a state. The latency the host
// reads is the delay at once, and the host is asked to restart without any idle tick.
struct LatencyCase
{
  int osMode;
  int osOfflineMode;
  bool offline;
  int referenceOSMode; // the online mode with the same factor
};

class VST3LatencyTest : public ::testing::TestWithParam<LatencyCase>
{
};

namespace {

// A saved state with the given oversampling modes.
std::vector<unsigned char> StateWithModes(int osMode, int osOfflineMode)
{
  auto pSource = MakeInstance();
  const auto state = SaveState(*pSource);
  return testutil::WithParamValue(testutil::WithParamValue(state, "OS mode", osMode), "OS offline mode",
                                  osOfflineMode);
}

} // namespace

TEST_P(VST3LatencyTest, ReportedLatencyIsTheImpulseDelayAndTheHostIsAskedToRestart)
{
  const LatencyCase c = GetParam();
  auto reference = testutil::MakePlug(kRate, kBlock);
  testutil::SetParamValue(*reference, kOSMode, c.referenceOSMode);
  const int expectedLatency = reference->ComputeLatency();
  const auto state = StateWithModes(c.osMode, c.osOfflineMode);
  ASSERT_FALSE(state.empty());

  auto pPlugin = MakeInstance("REAPER");
  ASSERT_TRUE(pPlugin);
  ASSERT_TRUE(pPlugin->SetOffline(c.offline));
  if (c.offline)
  {
    // The offline factor is chosen when processing is set up, so the state comes first.
    ASSERT_TRUE(pPlugin->LoadState(state));
    ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  }
  else
  {
    ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
    ASSERT_TRUE(pPlugin->LoadState(state));
  }

  EXPECT_EQ(static_cast<int>(pPlugin->GetProcessor()->getLatencySamples()), expectedLatency);
  const auto& restarts = pPlugin->GetComponentHandler().mRestarts;
  const bool latencyRestart =
    std::any_of(restarts.begin(), restarts.end(), [](int32 flags) { return (flags & kLatencyChanged) != 0; });
  EXPECT_EQ(latencyRestart, expectedLatency != 0);

  testutil::Stereo impulse(2, std::vector<double>(4096, 0.0));
  impulse[0][1000] = 1e-3;
  impulse[1][1000] = -1e-3;
  const auto output = Render(*pPlugin, impulse, kBlock);
  EXPECT_EQ(testutil::PeakIndex(output[0]), static_cast<size_t>(1000 + expectedLatency));
  EXPECT_EQ(testutil::PeakIndex(output[1]), static_cast<size_t>(1000 + expectedLatency));
}

INSTANTIATE_TEST_SUITE_P(OSModes, VST3LatencyTest,
                         ::testing::Values(LatencyCase{0, 0, false, 0}, LatencyCase{1, 0, false, 1},
                                           LatencyCase{3, 0, false, 3}, LatencyCase{5, 0, false, 5},
                                           LatencyCase{0, 3, true, 2}));

TEST(VST3Latency, WithoutAHostRunLoopAStatesLatencyReachesTheHostAtOnce)
{
  auto reference = testutil::MakePlug(kRate, kBlock);
  testutil::SetParamValue(*reference, kOSMode, 2);
  const int expectedLatency = reference->ComputeLatency();
  ASSERT_GT(expectedLatency, 0);
  const auto state = StateWithModes(2, 0);

  auto pPlugin = MakeInstance("Ardour", false);
  ASSERT_TRUE(pPlugin);
  EXPECT_TRUE(pPlugin->GetRunLoop().mTimers.empty());
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  ASSERT_TRUE(pPlugin->LoadState(state));
  EXPECT_EQ(static_cast<int>(pPlugin->GetProcessor()->getLatencySamples()), expectedLatency);
  ASSERT_FALSE(pPlugin->GetComponentHandler().mRestarts.empty());
  EXPECT_NE(pPlugin->GetComponentHandler().mRestarts.back() & kLatencyChanged, 0);
}
