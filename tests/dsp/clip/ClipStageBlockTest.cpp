// A clip stage over blocks against the same stage one sample at a time, densely, for every curve,
// both curve layouts and power settings, with and without saturation and smart silence.

#include "dsp/ClipStage.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace clip_stage_block_test {

namespace {

constexpr double kRate = 48000.0 * 4;

struct Case
{
  int mode;
  bool split;
  bool powerP, powerN;
  double toneP, toneN;
  bool saturate;
  int satType;
  bool smartSilence;
};

ClipStageSettings SettingsOf(const Case& c)
{
  ClipStageSettings s;
  s.mode = c.mode;
  s.ceilingP = -6.0;
  s.ceilingN = c.split ? -3.5 : -6.0;
  s.toneP = c.toneP;
  s.toneN = c.split ? c.toneN : c.toneP;
  s.powerP = c.powerP;
  s.powerN = c.powerN;
  s.singleCurve = !c.split;
  const double p[4] = {30.0, 80.0, 15.0, 65.0};
  const double q[4] = {70.0, 20.0, 90.0, 45.0};
  for (int i = 0; i < 4; ++i)
  {
    s.advP[i] = p[i];
    s.advN[i] = c.split ? q[i] : p[i];
  }
  s.feedback = 25.0;
  s.smartSilence = c.smartSilence;
  s.drive = c.saturate ? 60.0 : 0.0;
  s.satPower = c.saturate;
  s.satType = c.satType;
  return s;
}

// Noise at three levels around the ceilings, the ceilings themselves and their neighbours, zeros
// and samples smart silence passes.
std::vector<double> Input()
{
  std::vector<double> x;
  for (double level : {0.2, 0.6, 1.5})
  {
    const std::vector<double> noise = testutil::Noise(20000, level, static_cast<uint64_t>(level * 100));
    x.insert(x.end(), noise.begin(), noise.end());
  }
  for (double ceilingDb : {-6.0, -3.5})
  {
    const double g = std::pow(10.0, ceilingDb / 20.0);
    for (double v : {g, std::nextafter(g, 0.0), std::nextafter(g, 2.0), g * (1.0 - 1e-12), g * (1.0 - 1e-9)})
      for (int k = 0; k < 40; ++k)
        x.push_back(k % 2 ? v : -v);
  }
  for (int k = 0; k < 300; ++k)
    x.push_back(k % 3 == 0 ? 0.0 : (k % 3 == 1 ? 3e-13 : -1e-6 * k));
  // The samples just below each ceiling, as a dense ramp.
  for (int k = 0; k < 8000; ++k)
    x.push_back(0.5 * (1.0 - k * 2.5e-6) * (k % 2 ? 1 : -1));
  return x;
}

} // namespace

TEST(ClipStageBlock, BlocksGiveWhatSamplesGive)
{
  std::vector<Case> cases;
  for (int mode : {0, 1, 2, 3, 4, 20, 7})
    for (bool split : {false, true})
    {
      cases.push_back({mode, split, true, true, 60.0, 20.0, false, 0, false});
      cases.push_back({mode, split, true, true, 100.0, 0.0, false, 0, false});
      cases.push_back({mode, split, true, true, 0.5, 99.0, false, 0, false});
      cases.push_back({mode, split, true, true, 0.0, 0.0, false, 0, false}); // Bezier curves straight
    }
  for (int mode : {0, 2, 4})
  {
    cases.push_back({mode, true, false, true, 60.0, 20.0, false, 0, false});
    cases.push_back({mode, true, true, false, 60.0, 20.0, false, 0, false});
    cases.push_back({mode, false, false, true, 60.0, 20.0, false, 0, false});
    cases.push_back({mode, false, true, true, 60.0, 20.0, true, 1, false});
    cases.push_back({mode, true, true, true, 35.0, 80.0, true, 5, false});
    cases.push_back({mode, false, true, true, 60.0, 20.0, false, 0, true});
  }

  const std::vector<double> input = Input();
  uint64_t random = 17;
  double worstRelative = 0.0;
  long inexact = 0;
  long total = 0;
  for (size_t ci = 0; ci < cases.size(); ++ci)
  {
    const Case& c = cases[ci];
    SCOPED_TRACE(testing::Message() << "case " << ci << ": mode " << c.mode << (c.split ? " split" : "")
                                    << (c.saturate ? " saturated" : "") << (c.smartSilence ? " smart silence" : ""));
    ClipStage samples;
    samples.Init(kRate, true, 4);
    samples.InputMeter().SetRun(true);
    samples.DistortionMeter().SetRun(true);
    samples.Update(SettingsOf(c));
    ClipStage blocks = samples; // the same saturator drift
    std::vector<double> a = input;
    std::vector<double> b = input;
    for (double& v : a)
      v = samples.Process(v);
    for (size_t at = 0; at < b.size();)
    {
      random = random * 6364136223846793005ULL + 1442695040888963407ULL;
      const int n = static_cast<int>(std::min<size_t>(1 + (random >> 33) % ClipStage::kMaxBlock, b.size() - at));
      blocks.ProcessBlock(b.data() + at, n);
      at += static_cast<size_t>(n);
    }
    const bool exact = c.mode >= 3;
    const double gP = std::pow(10.0, SettingsOf(c).ceilingP / 20.0);
    const double gN = std::pow(10.0, SettingsOf(c).ceilingN / 20.0);
    for (size_t i = 0; i < a.size(); ++i)
    {
      ++total;
      if (a[i] == b[i])
        continue;
      ++inexact;
      const double g = a[i] > 0.0 ? gP : gN;
      ASSERT_FALSE(exact) << "sample " << i << ": " << a[i] << " vs " << b[i];
      ASSERT_LT(std::max(std::fabs(a[i]), std::fabs(b[i])), g) << "sample " << i << " at the ceiling differs";
      // The tube's output is within 1e-12 relative to the size of its terms (input, shaped
      // component, DC tracker), which are at most of the order of full scale: near the output's
      // zero crossings the bound is full scale.
      const double size = c.saturate ? std::max({std::fabs(a[i]), std::fabs(input[i]), 1.0}) : std::fabs(a[i]);
      const double relative = std::fabs(a[i] - b[i]) / size;
      ASSERT_LE(relative, 1e-12) << "sample " << i << ": " << a[i] << " vs " << b[i];
      worstRelative = std::max(worstRelative, relative);
    }
    // The clip flags are the same; the amounts' units may differ by one here and there.
    EXPECT_EQ(blocks.InputMeter().Mean(), samples.InputMeter().Mean());
    EXPECT_EQ(blocks.InputMeter().MaxMean(), samples.InputMeter().MaxMean());
    EXPECT_EQ(blocks.InputMeter().LongTermMean(), samples.InputMeter().LongTermMean());
    const double unit = 4 * WindowAverage::kAmountUnit / (0.4 * kRate);
    EXPECT_NEAR(blocks.DistortionMeter().Mean(), samples.DistortionMeter().Mean(), unit);
    EXPECT_NEAR(blocks.DistortionMeter().MaxMean(), samples.DistortionMeter().MaxMean(), unit);
    EXPECT_NEAR(blocks.DistortionMeter().LongTermMean(), samples.DistortionMeter().LongTermMean(), unit);
  }
  std::printf("%ld of %ld samples differ, by at most %.3g relative\n", inexact, total, worstRelative);
}

} // namespace clip_stage_block_test
