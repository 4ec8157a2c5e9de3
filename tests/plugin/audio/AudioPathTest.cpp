// What the listener hears, against formulas computed here: the clip curve, bypass, delta,
// multiband sums and monitoring, at factor 1 unless a test says otherwise.

#include "plugin/PluginHarness.h"
#include "dsp/Crossover3Band.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testutil;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// The "Tanh" curve with ceiling c dBFS and tone t %, written from its definition.
double TanhCurve(double x, double ceilingDb, double tonePct)
{
  const double g = std::pow(10.0, ceilingDb / 20.0);
  const double t = tonePct / 100.0;
  const double k = std::pow(std::pow(10.0, 2.0 * t - 1.0), 1.1);
  const double b = x / g;
  if (std::fabs(b) > 1.0)
    return std::copysign(g, b);
  return std::copysign(g * std::tanh(k * std::fabs(b)) / std::tanh(k), b);
}

} // namespace

TEST(AudioPath, SineThroughClip0FollowsTheTanhCurveSampleBySample)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kClip0Ceiling_dBFS, -6.0);
  SetParamValue(*plug, kClip0Tone_pct, 30.0);
  SetParamValue(*plug, kClip0InputVolume_dB, 3.0);
  const auto input = Sine(4 * kBlock, 997.0, kRate, 0.8);
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  const double gain = std::pow(10.0, 3.0 / 20.0);
  // The first block ramps from the defaults to the new settings.
  for (int i = kBlock; i < 4 * kBlock; ++i)
  {
    const double expected = TanhCurve(input[static_cast<size_t>(i)] * gain, -6.0, 30.0);
    ASSERT_NEAR(out[0][static_cast<size_t>(i)], expected, 1e-12) << i;
    ASSERT_NEAR(out[1][static_cast<size_t>(i)], expected, 1e-12) << i;
  }
}

TEST(AudioPath, BypassModeIsTheInputScaledByTheOutputVolumeInSingleBandOnly)
{
  const auto input = Noise(3 * kBlock, 0.5, 3);
  for (int multiband : {0, 1})
  {
    auto plug = MakePlug(kRate, kBlock);
    SetParamValue(*plug, kBypass_mode, 1);
    SetParamValue(*plug, kClip0OutputVolume_dB, 6.0);
    SetParamValue(*plug, kEnableMultiBand, multiband);
    const auto out = Render(*plug, StereoOf(input, input), kBlock);
    const double scale = multiband ? 1.0 : std::pow(10.0, 6.0 / 20.0);
    for (size_t i = 0; i < input.size(); ++i)
      ASSERT_DOUBLE_EQ(out[1][i], input[i] * scale) << multiband << " " << i;
  }
}

TEST(AudioPath, BypassModeFadesLinearlyOverOneBlock)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kClip0Ceiling_dBFS, -40.0); // the processed signal sits at the 0.01 ceiling
  const std::vector<double> dc(kBlock, 0.5);
  Render(*plug, StereoOf(dc, dc), kBlock);
  SetParamValue(*plug, kBypass_mode, 1);
  const auto fading = Render(*plug, StereoOf(dc, dc), kBlock);
  const auto bypassed = Render(*plug, StereoOf(dc, dc), kBlock);
  for (int j = 0; j < kBlock; ++j)
  {
    const double b = 1.0 - (j + 1.0) / kBlock; // weight of the processed signal
    EXPECT_NEAR(fading[0][static_cast<size_t>(j)], 0.5 * (1.0 - b) + 0.01 * b, 1e-12) << j;
    EXPECT_DOUBLE_EQ(bypassed[0][static_cast<size_t>(j)], 0.5);
  }
}

TEST(AudioPath, DeltaModeIsTheGainedInputMinusTheClippedStage)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kClip0Ceiling_dBFS, -12.0);
  SetParamValue(*plug, kClip0OutputVolume_dB, 4.0);
  SetParamValue(*plug, kDelta_mode, 1);
  const auto input = Sine(3 * kBlock, 500.0, kRate, 0.7);
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  const double gOut = std::pow(10.0, 4.0 / 20.0);
  for (int i = kBlock; i < 3 * kBlock; ++i)
  {
    const double x = input[static_cast<size_t>(i)];
    const double delta = (x - TanhCurve(x, -12.0, 0.0)) * gOut;
    const double limited = std::clamp(delta, -std::pow(10.0, 3.0 / 20.0), std::pow(10.0, 3.0 / 20.0));
    ASSERT_NEAR(out[0][static_cast<size_t>(i)], limited, 1e-12) << i;
  }
}

TEST(AudioPath, MultibandWithEveryStageInactiveIsTheCrossoverSumTimesTheOutputVolume)
{
  for (double freq : {60.0, 200.0, 1000.0, 3000.0, 12000.0})
  {
    auto plug = MakePlug(kRate, kBlock);
    SetParamValue(*plug, kEnableMultiBand, 1);
    SetParamValue(*plug, kMBOutputVolume_dB, 6.0);
    for (int stage = 1; stage <= 3; ++stage)
      SetParamValue(*plug, StageParamIdx(stage, kStageActive), 0);
    const int length = 48000;
    const auto input = Sine(length, freq, kRate, 0.25);
    const auto out = Render(*plug, StereoOf(input, input), kBlock);
    // The three Linkwitz-Riley bands add up to an all-pass: the level is kept at every frequency.
    const double measured = ToneAmplitude(out[0], freq, kRate, 24000, 24000);
    EXPECT_NEAR(ToDb(measured / 0.25), 6.0, 0.001) << freq;
  }
}

// The crossover parameters reach 20 kHz whatever the rate. At 22.05 and 32 kHz with both at
// 20 kHz, at every factor (both slopes at factor 1, where the crossovers lie above the Nyquist
// frequency, one or the other above): the output stays finite while the stages clip a loud signal,
// and with every stage inactive three tones come out at their level (the bands sum flat).
TEST(AudioPath, CrossoversAboveTheNyquistFrequencyKeepTheOutputFiniteAndTheBandsSumFlat)
{
  constexpr int kWindow = 1024;
  constexpr double kAmplitude = 0.25;
  const int bins[] = {5, 50, 400}; // whole periods in the window; the highest at 78 % of Nyquist
  for (double rate : {22050.0, 32000.0})
    for (int osMode = 0; osMode <= 8; ++osMode)
      for (int slope : {0, 1})
      {
        if (osMode > 0 && slope != osMode % 2)
          continue;
        SCOPED_TRACE(testing::Message() << rate << " Hz, mode " << osMode << ", slope " << slope);
        auto plug = MakePlug(rate, kBlock);
        SetParamValue(*plug, kOSMode, osMode);
        SetParamValue(*plug, kEnableMultiBand, 1);
        SetParamValue(*plug, kMBFilterSlope_mode, slope);
        SetParamValue(*plug, kMB0CrossOverFreq, 20000.0);
        SetParamValue(*plug, kMB1CrossOverFreq, 20000.0);
        const auto loud = Noise(2 * kBlock, 1.5, 3);
        for (const auto& channel : Render(*plug, StereoOf(loud, loud), kBlock))
          for (double v : channel)
            ASSERT_TRUE(std::isfinite(v));

        for (int stage = 1; stage <= 3; ++stage)
          SetParamValue(*plug, StageParamIdx(stage, kStageActive), 0);
        const int length = 2 * kWindow + plug->ComputeLatency();
        std::vector<double> tones(static_cast<size_t>(length), 0.0);
        for (int bin : bins)
        {
          const auto tone = Sine(length, bin * rate / kWindow, rate, kAmplitude);
          for (size_t i = 0; i < tones.size(); ++i)
            tones[i] += tone[i];
        }
        const auto out = Render(*plug, StereoOf(tones, tones), kBlock);
        for (int bin : bins)
        {
          const double measured = ToneAmplitude(out[0], bin * rate / kWindow, rate, length - kWindow, kWindow);
          EXPECT_NEAR(ToDb(measured / kAmplitude), 0.0, 0.01) << bin * rate / kWindow << " Hz";
        }
      }
}

// The band gains of the multiband sum: with any band soloed, 1 for the soloed bands and 0 for the
// others (mute does not count); otherwise 0 for the muted bands and 1 for the others. Every
// combination of the three solo and three mute switches, one block each, with the stages inactive
// so that the sum holds the bands themselves, against the bands of a crossover set up alike.
TEST(AudioPath, BandSoloAndMuteGainsFollowTheirFormula)
{
  constexpr double kOutputDb = 6.0;
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kEnableMultiBand, 1);
  SetParamValue(*plug, kMBOutputVolume_dB, kOutputDb);
  for (int stage = 1; stage <= 3; ++stage)
    SetParamValue(*plug, StageParamIdx(stage, kStageActive), 0);
  Crossover3Band reference[2];
  for (auto& crossover : reference)
    crossover.SetFrequencies(200.0, 3000.0, 0, kRate);
  const Stereo input = {Noise(65 * kBlock, 0.5, 1), Noise(65 * kBlock, 0.5, 2)};

  auto block = [&](int at, const double* gains, bool compare) {
    Stereo in(2), expected(2, std::vector<double>(kBlock));
    for (size_t c = 0; c < 2; ++c)
    {
      in[c].assign(input[c].begin() + at, input[c].begin() + at + kBlock);
      for (int i = 0; i < kBlock; ++i)
      {
        const Crossover3Band::Bands& b = reference[c].Split(in[c][static_cast<size_t>(i)], 0);
        expected[c][static_cast<size_t>(i)] =
          (b.low * gains[0] + b.mid * gains[1] + b.high * gains[2]) * FromDb(kOutputDb);
      }
    }
    const Stereo out = Render(*plug, in, kBlock);
    for (size_t c = 0; compare && c < 2; ++c)
      for (int i = 0; i < kBlock; ++i)
        ASSERT_NEAR(out[c][static_cast<size_t>(i)], expected[c][static_cast<size_t>(i)], 1e-12) << "sample " << i;
  };
  const double all[3] = {1.0, 1.0, 1.0};
  block(0, all, false); // the output volume ramps in over the first block

  for (int combination = 0; combination < 64; ++combination)
  {
    int solo[3], mute[3];
    bool anySolo = false;
    for (int k = 0; k < 3; ++k)
    {
      solo[k] = (combination >> k) & 1;
      mute[k] = (combination >> (k + 3)) & 1;
      anySolo = anySolo || solo[k];
      SetParamValue(*plug, StageParamIdx(k + 1, kStageSolo), solo[k]);
      SetParamValue(*plug, StageParamIdx(k + 1, kStageMute), mute[k]);
    }
    double gains[3];
    for (int k = 0; k < 3; ++k)
      gains[k] = anySolo ? (solo[k] ? 1.0 : 0.0) : (mute[k] ? 0.0 : 1.0);
    SCOPED_TRACE(testing::Message() << "solo " << solo[0] << solo[1] << solo[2] << ", mute " << mute[0] << mute[1]
                                    << mute[2]);
    block((combination + 1) * kBlock, gains, true);
  }
}

// The finisher clips at the ceiling of the stage (single band) or at "MB ceil" (multiband), plus
// the output volume, and 0.0004 dB above that at factor 1 only. A signal that the stage or the
// bands pass unclipped (mix 0 %, or every band stage inactive) peaks exactly at that ceiling.
TEST(AudioPath, FinisherCeilingByFactorAndMode)
{
  struct Case
  {
    int osMode;
    bool multiband;
  } cases[] = {{0, false}, {1, false}, {3, false}, {0, true}, {1, true}, {3, true}};
  constexpr double kCeilingDb = -6.0;
  constexpr double kOutputDb = 2.0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "mode " << c.osMode << (c.multiband ? ", multiband" : ", single band"));
    auto plug = MakePlug(kRate, kBlock);
    SetParamValue(*plug, kOSMode, c.osMode);
    SetParamValue(*plug, kFinisher_Mode, 1);
    if (c.multiband)
    {
      SetParamValue(*plug, kEnableMultiBand, 1);
      SetParamValue(*plug, kMBCeil_dBFS, kCeilingDb);
      SetParamValue(*plug, kMBOutputVolume_dB, kOutputDb);
      for (int stage = 1; stage <= 3; ++stage)
        SetParamValue(*plug, StageParamIdx(stage, kStageActive), 0);
    }
    else
    {
      SetParamValue(*plug, kClip0Mix_pct, 0.0);
      SetParamValue(*plug, kClip0Ceiling_dBFS, kCeilingDb);
      SetParamValue(*plug, kClip0OutputVolume_dB, kOutputDb);
    }
    const auto input = Sine(16 * kBlock, 300.0, kRate, 0.9);
    const auto out = Render(*plug, StereoOf(input, input), kBlock);
    const double ceilingDb = kCeilingDb + kOutputDb + (c.osMode == 0 ? 0.0004 : 0.0);
    EXPECT_NEAR(Peak(out[0], static_cast<size_t>(8 * kBlock)), FromDb(ceilingDb), 1e-12);
  }
}

TEST(AudioPath, MultibandMonitorOfAnInactiveBandIsSilent)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kEnableMultiBand, 1);
  SetParamValue(*plug, kMonitor_mode, 1);
  SetParamValue(*plug, kActiveBand, 1);
  SetParamValue(*plug, kClip2Active, 0);
  const auto input = Noise(2 * kBlock, 0.5, 11);
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  for (double v : out[0])
    ASSERT_EQ(v, 0.0);
}

TEST(AudioPath, NonFiniteInputIsTakenAsSilence)
{
  auto poisoned = MakePlug(kRate, kBlock);
  auto clean = MakePlug(kRate, kBlock);
  for (auto* plug : {poisoned.get(), clean.get()})
  {
    SetParamValue(*plug, kEnableMultiBand, 1);
    SetParamValue(*plug, kDCBlock_mode, 1);
    SetParamValue(*plug, kFinisher_Mode, 1);
  }
  auto input = Sine(4 * kBlock, 300.0, kRate, 0.9);
  auto withBadSamples = input;
  auto withZeros = input;
  for (size_t i : {10u, 300u, 301u})
  {
    withBadSamples[i] = i == 300u ? INFINITY : NAN;
    withZeros[i] = 0.0;
  }
  const auto bad = Render(*poisoned, StereoOf(withBadSamples, withBadSamples), kBlock);
  const auto good = Render(*clean, StereoOf(withZeros, withZeros), kBlock);
  for (size_t i = 0; i < input.size(); ++i)
  {
    ASSERT_TRUE(std::isfinite(bad[0][i])) << i;
    ASSERT_EQ(bad[0][i], good[0][i]) << i;
  }
  EXPECT_TRUE(std::isfinite(poisoned->mInputLoudness.MaxMomentaryLufs()));
}

TEST(AudioPath, BlockPartitionAndMonoDoNotChangeTheResult)
{
  const auto input = Noise(4096, 0.8, 5);
  for (int osMode : {0, 2})
  {
    auto reference = MakePlug(kRate, 512);
    SetParamValue(*reference, kOSMode, osMode);
    SetParamValue(*reference, kClip0Ceiling_dBFS, -9.0);
    const auto expected = Render(*reference, StereoOf(input, input), 512);
    for (int block : {1, 7, 64, 511})
    {
      auto plug = MakePlug(kRate, 512);
      SetParamValue(*plug, kOSMode, osMode);
      SetParamValue(*plug, kClip0Ceiling_dBFS, -9.0);
      const auto out = Render(*plug, StereoOf(input, input), block);
      // After the resamplers have filled, every partition hears the same stream.
      for (size_t i = 1024; i < input.size(); ++i)
        ASSERT_NEAR(out[0][i], expected[0][i], 1e-12) << osMode << " " << block << " " << i;
    }
    auto mono = MakePlug(kRate, 512, 1);
    SetParamValue(*mono, kOSMode, osMode);
    SetParamValue(*mono, kClip0Ceiling_dBFS, -9.0);
    const Stereo monoIn = {input};
    const auto out = Render(*mono, monoIn, 512);
    for (size_t i = 1024; i < input.size(); ++i)
      ASSERT_NEAR(out[0][i], expected[0][i], 1e-12) << "mono " << osMode << " " << i;
  }
}

TEST(AudioPath, NoConnectedChannelLeavesTheOutputsUntouched)
{
  auto plug = MakePlug(kRate, kBlock, 0);
  std::vector<double> in(kBlock, 0.5), out(kBlock, 123.0);
  double* ins[] = {in.data(), in.data()};
  double* outs[] = {out.data(), out.data()};
  plug->ProcessBlock(ins, outs, kBlock);
  for (double v : out)
    ASSERT_EQ(v, 123.0);
}
