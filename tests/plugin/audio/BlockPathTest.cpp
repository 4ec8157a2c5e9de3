// The block path of the clip stages against the per-sample path it stands in for, densely: one
// instance renders with the block path, a twin with every sample through ProcessStageSample, and
// their outputs, meters, level followers and peak-display packets are compared.

#include "plugin/PluginHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

using namespace testutil;

namespace block_path_test {

namespace {

// Sample rate of both instances; the distortion meters' allowance further down is also derived
// from it.
constexpr double kRate = 48000.0;
constexpr int kBlock = 160; // not a multiple of the block path's chunk

// One named setup, rendered the same way on both instances: params are (parameter index, value)
// pairs.
struct Config
{
  const char* name;
  std::vector<std::pair<int, double>> params;
  bool exact; // curves and saturators without vector elementary functions: bit for bit
};

using Changes = std::vector<std::pair<int, double>>;

// Renders the input in blocks, changing parameters between blocks: the config's before the first
// block, then levels alone (their ramps run in the block path) and later shapes (the per-sample
// path ramps them), each followed by blocks at rest.
Stereo RenderWith(Sheercut& plug, const Config& config, const Changes& levels, const Changes& shapes,
                  const Stereo& input)
{
  // The config's parameters are set before any audio, so both instances start every render from
  // identical settings.
  for (const auto& [idx, value] : config.params)
    SetParamValue(plug, idx, value);
  Stereo output(2, std::vector<double>(input[0].size()));
  // at steps through the input by kBlock while block counts blocks, so changes land at fixed
  // points: block 5 starts at sample 800 and block 9 at sample 1440.
  for (size_t at = 0, block = 0; at < input[0].size(); at += kBlock, ++block)
  {
    // Block 5 gets the level changes, block 9 the shape changes, and every other block iterates an
    // empty temporary list, so it runs with no parameter change.
    for (const auto& [idx, value] : block == 5 ? levels : block == 9 ? shapes : Changes())
      SetParamValue(plug, idx, value);
    // A final partial block gets only the samples left; at 40 × 160 samples every block here is
    // full.
    const int n = static_cast<int>(std::min<size_t>(kBlock, input[0].size() - at));
    // HostProcess takes non-const channel pointers, hence the const_cast; both arrays point at the
    // current block's start.
    double* in[] = {const_cast<double*>(input[0].data()) + at, const_cast<double*>(input[1].data()) + at};
    double* out[] = {output[0].data() + at, output[1].data() + at};
    plug.HostProcess(in, out, n);
  }
  return output;
}

// Drains the peak display queue, leaving it empty, and flattens each packet into three floats:
// channel 0's value, channel 1's value, and the reset flag as 1 or 0, so the reset flags are
// compared too.
std::vector<float> PeakPackets(Sheercut& plug)
{
  std::vector<float> values;
  while (plug.mPeakDisplaySender.PopData())
  {
    const auto& packet = plug.mPeakDisplaySender.GetTransferData();
    values.push_back(packet.vals[0][0]);
    values.push_back(packet.vals[1][0]);
    values.push_back(packet.reset ? 1.0f : 0.0f);
  }
  return values;
}

} // namespace

TEST(BlockPath, GivesWhatThePerSamplePathGives)
{
  // Mode value used by every "Clip Adv" config below.
  const int clipAdv = 4;
  const std::vector<Config> configs = {
    {"default Tanh", {{kClip0Ceiling_dBFS, -6.0}}, false},
    {"Sin, gains, mix, unity", {{kClip0Mode, 1}, {kClip0InputVolume_dB, 4.0}, {kClip0OutputVolume_dB, -2.0},
                                {kClip0Mix_pct, 70.0}, {kClip0UnityGainMode, 1}, {kClip0Tone_pct, 80.0}}, false},
    {"Exp, dual curves", {{kClip0Mode, 2}, {kClip0DualMode, 1}, {kClip0CeilingN_dBFS, -9.0},
                          {kClip0ToneN_pct, 10.0}, {kClip0Ceiling_dBFS, -4.0}}, false},
    {"Clip Pro, mid", {{kClip0Mode, 3}, {kClip0ProcessingMode, 3}, {kClip0Tone_pct, 90.0}}, true},
    {"Clip Adv, side, tube", {{kClip0Mode, clipAdv}, {kClip0ProcessingMode, 4}, {kClip0SatPower, 1},
                              {kClip0SatType, 1}, {kClip0SatDrive_pct, 50.0}, {kClip0Ceiling_dBFS, -8.0}}, false},
    {"Clip Adv, left, tape, dual", {{kClip0Mode, clipAdv}, {kClip0ProcessingMode, 1}, {kClip0SatPower, 1},
                                    {kClip0SatType, 5}, {kClip0DualMode, 1}, {kClip0ToneNPower, 0}}, true},
    {"Clip Pro, right, delta", {{kClip0Mode, 3}, {kClip0ProcessingMode, 2}, {kDelta_mode, 1}}, true},
    {"Tanh, monitor, finisher", {{kMonitor_mode, 1}, {kFinisher_Mode, 1}, {kClip0Ceiling_dBFS, -3.0}}, false},
    {"smart silence", {{kSmartSilence_mode, 1}, {kClip0Mode, 3}}, true},
    {"8x Clip Adv", {{kOSMode, 3}, {kClip0Mode, clipAdv}, {kClip0Ceiling_dBFS, -7.0}}, true},
    {"4x Tanh", {{kOSMode, 2}, {kClip0Ceiling_dBFS, -7.0}}, false},
    {"multiband", {{kEnableMultiBand, 1}, {kClip1Ceiling_dBFS, -8.0}, {kClip2Mode, 3}, {kClip3Mode, clipAdv}}, false},
    {"multiband Clip Pro monitor mid band, delta",
     {{kEnableMultiBand, 1}, {kClip1Mode, 3}, {kClip2Mode, 3}, {kClip3Mode, clipAdv}, {kMonitor_mode, 1},
      {kActiveBand, 1}, {kDelta_mode, 1}, {kMBFilterSlope_mode, 1}}, true},
    {"multiband solo, inactive monitored band",
     {{kEnableMultiBand, 1}, {kClip1Mode, 3}, {kClip2Mode, 3}, {kClip3Mode, 3}, {kClip2Solo, 1},
      {kClip3Active, 0}, {kActiveBand, 2}, {kClip1SatPower, 1}, {kClip1SatDrive_pct, 80.0}}, false},
    {"multiband left, right and mid bands",
     {{kEnableMultiBand, 1}, {kClip1Mode, 3}, {kClip2Mode, 3}, {kClip3Mode, 3}, {kClip1ProcessingMode, 1},
      {kClip2ProcessingMode, 2}, {kClip3ProcessingMode, 3}, {kClip2Ceiling_dBFS, -12.0}}, true},
    {"multiband 2x", {{kEnableMultiBand, 1}, {kOSMode, 1}, {kClip2Mode, 3}, {kClip3Mode, 3}, {kClip1Mode, 3}}, true},
  };
  // Changes to stages 2 and 3 only reach the output in the multiband configs; the stage 0 changes
  // act in all of them.
  const Changes levels = {{kClip0Mix_pct, 90.0}, {kClip0OutputVolume_dB, -1.5}, {kClip0InputVolume_dB, 1.0},
                         {kClip2InputVolume_dB, 2.0}, {kClip3Mix_pct, 60.0}};
  const Changes shapes = {{kClip0Ceiling_dBFS, -5.0}, {kClip1Ceiling_dBFS, -7.0}, {kClip0Tone_pct, 30.0}};

  // 40 blocks of 160 give 6400 samples: noise on the left, a 997 Hz sine on the right.
  const int length = 40 * kBlock;
  const auto noise = Noise(length, 0.9, 3);
  const auto sine = Sine(length, 997.0, kRate, 0.8);
  Stereo input = {noise, sine};
  // Samples 2000 to 2399 begin partway through block 12 (1920 to 2079) and end with block 14 (2240
  // to 2399).
  for (int i = 0; i < 400; ++i)
    input[0][static_cast<size_t>(2000 + i)] = i % 2 ? 1e-13 : 0.0; // smart silence's samples

  double worst = 0.0;
  for (const Config& config : configs)
  {
    SCOPED_TRACE(config.name);
    auto blocks = MakePlug(kRate, kBlock);
    auto samples = MakePlug(kRate, kBlock);
    // This twin routes every sample through ProcessStageSample, the reference the block path must
    // match.
    samples->mPlainStageProcessing = true;
    // Speed 0 gives short peak windows, so the 6400 samples yield the many packets checked at the
    // end.
    SetParamValue(*blocks, kPeakDisplaySpeed, 0);
    SetParamValue(*samples, kPeakDisplaySpeed, 0);
    // The saturators draw their drift from the C library's generator: the same draws for both.
    std::srand(7);
    // Both instances go through the same mode switch right after the same seed, so any draws the
    // switch makes match.
    SetParamValue(*blocks, kOSMode, 8);
    SetParamValue(*blocks, kOSMode, 0);
    std::srand(7);
    SetParamValue(*samples, kOSMode, 8);
    SetParamValue(*samples, kOSMode, 0);
    // Reseeding before each render keeps the draws made during rendering identical too.
    std::srand(11);
    const Stereo a = RenderWith(*blocks, config, levels, shapes, input);
    std::srand(11);
    const Stereo b = RenderWith(*samples, config, levels, shapes, input);

    double peak = 0.0;
    double difference = 0.0;
    for (int c = 0; c < 2; ++c)
      for (size_t i = 0; i < a[c].size(); ++i)
      {
        peak = std::max(peak, std::fabs(b[c][i]));
        difference = std::max(difference, std::fabs(a[c][i] - b[c][i]));
      }
    // A near-silent output would make the relative bound below meaningless.
    EXPECT_GT(peak, 0.05);
    if (config.exact)
      EXPECT_EQ(difference, 0.0);
    else
      EXPECT_LE(difference, 1e-12 * peak);
    // Records the largest difference relative to the peak over all configs, for the printed
    // summary.
    worst = std::max(worst, difference / peak);

    for (int s = 0; s < kNumClipStages; ++s)
      for (int c = 0; c < 2; ++c)
      {
        const ClipStage& x = blocks->mStages[c][s];
        const ClipStage& y = samples->mStages[c][s];
        EXPECT_EQ(x.InputMeter().Mean(), y.InputMeter().Mean());
        EXPECT_EQ(x.InputMeter().MaxMean(), y.InputMeter().MaxMean());
        // At 48 kHz, 0.4 × 48000 = 19200, so the allowance is 2 × kAmountUnit / 19200 per meter
        // reading.
        const double unit = 2 * WindowAverage::kAmountUnit / (0.4 * kRate);
        EXPECT_NEAR(x.DistortionMeter().Mean(), y.DistortionMeter().Mean(), config.exact ? 0.0 : unit);
        EXPECT_NEAR(x.DistortionMeter().MaxMean(), y.DistortionMeter().MaxMean(), config.exact ? 0.0 : unit);
      }
    // Followers are compared with an absolute bound of 1e-12, or bit for bit in exact configs.
    const double tolerance = config.exact ? 0.0 : 1e-12;
    EXPECT_NEAR(blocks->mStageInputFollower.Envelope(), samples->mStageInputFollower.Envelope(), tolerance);
    for (int c = 0; c < 2; ++c)
    {
      EXPECT_NEAR(blocks->mInputFast[c].Envelope(), samples->mInputFast[c].Envelope(), tolerance);
      EXPECT_NEAR(blocks->mInputHold[c].HeldMaximum(), samples->mInputHold[c].HeldMaximum(), tolerance);
      EXPECT_NEAR(blocks->mOutputFast[c].Envelope(), samples->mOutputFast[c].Envelope(), tolerance);
    }
    const std::vector<float> packetsA = PeakPackets(*blocks);
    const std::vector<float> packetsB = PeakPackets(*samples);
    // More than 30 packets makes the comparison meaningful; the size assertion then stops before
    // indexing past the shorter list.
    EXPECT_GT(packetsA.size(), 30u);
    ASSERT_EQ(packetsA.size(), packetsB.size());
    for (size_t i = 0; i < packetsA.size(); ++i)
      EXPECT_NEAR(packetsA[i], packetsB[i], config.exact ? 0.0 : 1e-6 * std::fabs(packetsB[i]));
  }
  // Reports only; this ratio is not asserted.
  std::printf("largest difference %.3g of the peak\n", worst);
}

} // namespace block_path_test
