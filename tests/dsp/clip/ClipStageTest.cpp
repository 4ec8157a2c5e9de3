// One channel clip stage: routing between saturator and curves, the settings cache, smart silence
// and what the meters are fed.

#include "dsp/ClipStage.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace clip_stage_test {

namespace {

// At 48 kHz, window is 19200 samples.
constexpr double kRate = 48000.0;

// Builds identical halves, one curve and centred Clip Adv points (50 each, which the stage reads
// as 0.5, as in Curve). Feedback, smart silence and the saturator are off.
ClipStageSettings Settings(int mode, double ceilingDb, double tone)
{
  ClipStageSettings s;
  s.mode = mode;
  s.ceilingP = s.ceilingN = ceilingDb;
  s.toneP = s.toneN = tone;
  s.powerP = s.powerN = true;
  s.singleCurve = true;
  for (int i = 0; i < 4; ++i)
    s.advP[i] = s.advN[i] = 50.0;
  s.feedback = 0.0;
  s.smartSilence = false;
  s.drive = 0.0;
  s.satPower = false;
  s.satType = 0;
  return s;
}

ClipCurve Curve(int mode, double ceilingDb, double tone)
{
  ClipCurve c;
  c.SetCeiling(ceilingDb, mode, tone);
  c.SetPointSets({0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5});
  c.SetTolerance(1e-8);
  return c;
}

struct StageFixture : testing::Test
{
  ClipStage stage;
  void SetUp() override { stage.Init(kRate); }
  // 0.4 s of samples at kRate: the span fed to the stage before its meters are read.
  int window = static_cast<int>(0.4 * kRate);
};

} // namespace

TEST_F(StageFixture, BeforeTheFirstUpdateSamplesPassUnchanged)
{
  EXPECT_EQ(stage.Process(3.5), 3.5);
  EXPECT_EQ(stage.Process(-0.25), -0.25);
}

// Negative samples are shaped by the positive curve with its -6 dB ceiling. Otherwise -0.9 would
// clip at the -20 dB ceiling.
TEST_F(StageFixture, SingleCurveShapesBothHalfWavesWithThePositiveCurve)
{
  ClipStageSettings s = Settings(kClipCurveTanh, -6.0, 70.0);
  s.ceilingN = -20.0; // ignored with a single curve
  stage.Update(s);
  ClipCurve ref = Curve(kClipCurveTanh, -6.0, 70.0);
  for (double x : {-0.9, -0.3, -0.01, 0.0, 0.2, 0.45, 0.7})
    EXPECT_DOUBLE_EQ(stage.Process(x), ref.Process(x, false)) << x;
}

TEST_F(StageFixture, SplitModeRoutesZeroAndNegativeSamplesToTheNegativeCurve)
{
  ClipStageSettings s = Settings(kClipCurveClipAdv, -3.0, 80.0);
  s.singleCurve = false;
  s.ceilingN = -12.0;
  s.toneN = 30.0;
  // Percentages that should reach the curve as the point set {0.1, 0.9, 0.2, 0.8} used for neg.
  const double advN[4] = {10, 90, 20, 80};
  for (int i = 0; i < 4; ++i)
    s.advN[i] = advN[i];
  stage.Update(s);
  ClipCurve pos = Curve(kClipCurveClipAdv, -3.0, 80.0);
  ClipCurve neg;
  neg.SetCeiling(-12.0, kClipCurveClipAdv, 30.0);
  neg.SetPointSets({0.5, 0.5, 0.5, 0.5}, {0.1, 0.9, 0.2, 0.8});
  neg.SetTolerance(1e-8);
  for (double x : {0.05, 0.3, 0.6, 0.9})
    EXPECT_EQ(stage.Process(x), pos.Process(x, false)) << x;
  for (double x : {-0.05, -0.2, -0.6})
    EXPECT_EQ(stage.Process(x), neg.Process(x, true)) << x;
  // Zero takes the negative curve: it resets the negative curve's clip flag left by a clipped sample.
  stage.Process(-0.9);
  ASSERT_TRUE(stage.NegativeCurve().Clipped());
  EXPECT_EQ(stage.Process(0.0), 0.0);
  EXPECT_FALSE(stage.NegativeCurve().Clipped());
  stage.Process(0.9);
  ASSERT_TRUE(stage.PositiveCurve().Clipped());
  stage.Process(0.0);
  EXPECT_TRUE(stage.PositiveCurve().Clipped());

  // Negative power off: the negative half-wave passes.
  s.powerN = false;
  stage.Update(s);
  EXPECT_EQ(stage.Process(-0.6), -0.6);
  EXPECT_EQ(stage.Process(0.9), pos.Process(0.9, false));
}

TEST_F(StageFixture, PositivePowerOffPassesTheSaturatorOnlyAndNeverCountsClips)
{
  ClipStageSettings s = Settings(kClipCurveExp, -20.0, 50.0);
  s.powerP = false;
  s.satPower = true;
  s.satType = kSatTapeWarm;
  s.drive = 60.0;
  // std::rand is reseeded before the stage's Init and before the reference's, so any random state
  // the two saturators take starts equal.
  std::srand(9);
  stage.Init(kRate);
  stage.Update(s);
  std::srand(9);
  Saturator ref;
  ref.Init(kRate);
  // Drive 60 % is passed as 0.6.
  ref.SetType(kSatTapeWarm, 0.6, 0.0);
  for (double x : testutil::Sine(window + 100, 300.0, kRate, 0.9))
    ASSERT_EQ(stage.Process(x), ref.Process(x, 0.6));
  // The 0.9 sine is far above the -20 dB ceiling, yet the clip meter never rises: with positive
  // power off, no curve runs to report a clip.
  EXPECT_EQ(stage.InputMeter().MaxMean(), 0.0);
  EXPECT_GT(stage.DistortionMeter().Mean(), 0.0);
}

TEST_F(StageFixture, MetersReceiveClipFlagsAndDistortionAmounts)
{
  // Every sample clips: clip meter 1, distortion of clipped samples 0.
  stage.Update(Settings(kClipCurveTanh, -20.0, 50.0));
  for (int i = 0; i < window; ++i)
    stage.Process(i % 2 ? 0.5 : -0.5);
  EXPECT_DOUBLE_EQ(stage.InputMeter().Mean(), 1.0);
  EXPECT_EQ(stage.DistortionMeter().MaxMean(), 0.0);

  // A constant below the ceiling: the distortion meter's mean is the curve's amount.
  stage.InputMeter().Reset();
  stage.DistortionMeter().Reset();
  stage.Update(Settings(kClipCurveTanh, 0.0, 50.0));
  for (int i = 0; i < window; ++i)
    stage.Process(-0.5);
  // With k = 1 this is |0.6068 - 0.5|, about 0.107. The tolerance is one amount unit spread over
  // the window.
  const double amount = std::fabs(std::tanh(0.5) / std::tanh(1.0) - 0.5);
  EXPECT_NEAR(stage.DistortionMeter().Mean(), amount, WindowAverage::kAmountUnit / window);
  EXPECT_EQ(stage.InputMeter().MaxMean(), 0.0);

  // With the saturator on, its deviation adds to the curve's.
  ClipStageSettings s = Settings(kClipCurveTanh, 0.0, 50.0);
  s.satPower = true;
  s.satType = kSatTubeDirty;
  s.drive = 100.0;
  std::srand(11);
  stage.Init(kRate);
  stage.Update(s);
  std::srand(11);
  Saturator sat;
  sat.Init(kRate);
  sat.SetType(kSatTubeDirty, 1.0, 0.0);
  ClipCurve curve = Curve(kClipCurveTanh, 0.0, 50.0);
  double expected = 0.0;
  for (int i = 0; i < window; ++i)
  {
    const double x = 0.2 * std::sin(i * 0.01);
    const double y = curve.Process(sat.Process(x, 1.0), false);
    // Per sample, the meter receives the absolute curve amount plus the absolute saturator amount.
    expected += std::fabs(curve.Amount()) + std::fabs(sat.Amount());
    ASSERT_EQ(stage.Process(x), y);
  }
  EXPECT_NEAR(stage.DistortionMeter().Mean(), expected / window, WindowAverage::kAmountUnit / window);
}

TEST_F(StageFixture, SmartSilencePassesTinySamplesWithoutAdvancingTheMeters)
{
  // A -40 dB ceiling (0.01) makes ±0.5 clip, filling the clip meter.
  ClipStageSettings s = Settings(kClipCurveTanh, -40.0, 50.0);
  s.smartSilence = true;
  s.satPower = true;
  s.drive = 100.0;
  s.satType = kSatTubeDirty;
  stage.Update(s);
  for (int i = 0; i < window; ++i)
    stage.Process(i % 2 ? 0.5 : -0.5);
  const double clipMean = stage.InputMeter().Mean();
  EXPECT_GT(clipMean, 0.9);
  // With smart silence on, 1e-13 comes back unchanged and the clip meter's mean does not move.
  for (int i = 0; i < window / 2; ++i)
    ASSERT_EQ(stage.Process(1e-13), 1e-13);
  EXPECT_EQ(stage.InputMeter().Mean(), clipMean);

  // Off: the same samples are processed and push the clip flags out of the window.
  s.smartSilence = false;
  const int updates = stage.UpdateCount();
  stage.Update(s);
  EXPECT_EQ(stage.UpdateCount(), updates); // smart silence alone recomputes nothing
  // With smart silence off, the tube saturator at full drive changes even a 1e-13 sample.
  EXPECT_NE(stage.Process(1e-13), 1e-13);
  for (int i = 0; i < window / 2; ++i)
    stage.Process(1e-13);
  // Half a window of unclipped samples should roughly halve the clip mean.
  EXPECT_LT(stage.InputMeter().Mean(), 0.51 * clipMean);
}

// UpdateCount rises only when the settings differ from the cached ones, even by one Clip Adv
// point.
TEST_F(StageFixture, IdenticalSettingsRecomputeOnlyOnce)
{
  const ClipStageSettings s = Settings(kClipCurveSin, -1.0, 20.0);
  stage.Update(s);
  stage.Update(s);
  stage.Update(s);
  EXPECT_EQ(stage.UpdateCount(), 1);
  ClipStageSettings moved = s;
  moved.advN[3] = 51.0;
  stage.Update(moved);
  EXPECT_EQ(stage.UpdateCount(), 2);
  stage.Init(kRate); // invalidates the cache
  stage.Update(moved);
  EXPECT_EQ(stage.UpdateCount(), 3);
}

TEST_F(StageFixture, HardClipAtPlusThreeDbLimitsOnlyLargerSamples)
{
  // g = 10^(3/20) is about 1.413, so 1.4 passes while 2.0 and -1.5 are limited.
  ClipStageSettings s = Settings(kClipCurveHard, 3.0, 100.0);
  for (double& p : s.advP)
    p = 0.0;
  stage.Update(s);
  const double g = std::pow(10.0, 3.0 / 20);
  EXPECT_EQ(stage.Process(2.0), g);
  EXPECT_EQ(stage.Process(-1.5), -g);
  EXPECT_EQ(stage.Process(1.4), 1.4);
  EXPECT_EQ(stage.Process(-0.001), -0.001);
}

TEST_F(StageFixture, ACopyProcessesLikeTheOriginal)
{
  stage.Update(Settings(kClipCurveClipPro, -2.0, 65.0));
  // The copy must carry all processing state, so both give the same output sample by sample.
  ClipStage copy = stage;
  for (double x : testutil::Noise(1000, 1.2, 3))
    ASSERT_EQ(copy.Process(x), stage.Process(x));
}

TEST(ClipStage, UnmeteredStagesIgnoreMeterInput)
{
  ClipStage stage;
  // Init's second argument turns metering off, so 30000 clipped samples leave the clip meter at 0.
  stage.Init(kRate, false);
  stage.Update(Settings(kClipCurveTanh, -40.0, 50.0));
  for (int i = 0; i < 30000; ++i)
    stage.Process(0.5);
  EXPECT_EQ(stage.InputMeter().Mean(), 0.0);
  // Within a few units in the last place: tanh(x) reaches 1 a bit later in some C libraries.
  EXPECT_DOUBLE_EQ(stage.Process(0.5), std::pow(10.0, -40.0 / 20));
}

} // namespace clip_stage_test
