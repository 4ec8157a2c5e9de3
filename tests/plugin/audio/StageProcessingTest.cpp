// One clip stage's gains, processing modes, mix and unity gain, against formulas computed here.

#include "plugin/PluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testutil;

namespace stage_processing_test {

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 128;

// Converts decibels to a linear amplitude factor: 6 dB gives about 1.995, -3 dB about 0.708 and
// -10 dB about 0.316.
double Gain(double db) { return std::pow(10.0, db / 20.0); }

// The "Tanh" curve at tone 0 with ceiling c dBFS.
double Tanh0(double x, double ceilingDb)
{
  const double g = Gain(ceilingDb);
  // With k = 0.1^1.1 (about 0.0794), dividing by tanh(k) maps b = ±1 exactly onto ±g. Below the
  // ceiling the curve is almost linear, only slightly compressed. Beyond it, the output is held at
  // ±g. For example, with a -10 dB ceiling g is about 0.316, so an input of 0.6 gives b ≈ 1.90 and
  // the output is 0.316.
  const double k = std::pow(0.1, 1.1);
  const double b = x / g;
  // The curve is applied to |b|, and copysign puts the input's sign back, so both half-waves are
  // shaped the same way.
  return std::fabs(b) > 1.0 ? std::copysign(g, b) : std::copysign(g * std::tanh(k * std::fabs(b)) / std::tanh(k), b);
}

// Each case sets the listed parameters on a fresh instance. Its closure then computes, per sample
// pair, the output the stage must produce.
struct Case
{
  const char* name;
  std::vector<std::pair<int, double>> params;
  // Expected left and right output for one input pair.
  std::function<void(double inL, double inR, double& outL, double& outR)> expected;
};

} // namespace

TEST(StageProcessing, ModesGainsMixAndUnityGainFollowTheirFormulas)
{
  // Every closure captures c by reference, so all expectations use the same ceiling that the loop
  // below sets on each instance.
  const double c = -10.0; // ceiling for every case
  const std::vector<Case> cases = {
    {"stereo with gains",
     {{kClip0InputVolume_dB, 6.0}, {kClip0OutputVolume_dB, -3.0}},
     [&](double l, double r, double& ol, double& orr) {
       ol = Tanh0(l * Gain(6), c) * Gain(-3);
       orr = Tanh0(r * Gain(6), c) * Gain(-3);
     }},
    {"left mode leaves the right channel untouched",
     {{kClip0ProcessingMode, 1}, {kClip0InputVolume_dB, 6.0}, {kClip0OutputVolume_dB, -3.0}},
     [&](double l, double r, double& ol, double& orr) {
       ol = Tanh0(l * Gain(6), c) * Gain(-3);
       orr = r;
     }},
    {"right mode leaves the left channel untouched",
     {{kClip0ProcessingMode, 2}},
     [&](double l, double r, double& ol, double& orr) {
       ol = l;
       orr = Tanh0(r, c);
     }},
    {"mid mode clips the mid and passes the side",
     {{kClip0ProcessingMode, 3}},
     [&](double l, double r, double& ol, double& orr) {
       // Mid is (l+r)/2 and side is (l-r)/2. Recombining them as mid+side and mid-side gives l and
       // r back exactly, so only the clipped component differs from the input.
       const double mid = Tanh0((l + r) / 2, c);
       const double side = (l - r) / 2;
       ol = mid + side;
       orr = mid - side;
     }},
    {"side mode clips the side and passes the mid",
     {{kClip0ProcessingMode, 4}},
     [&](double l, double r, double& ol, double& orr) {
       const double side = Tanh0((l - r) / 2, c);
       const double mid = (l + r) / 2;
       ol = mid + side;
       orr = mid - side;
     }},
    {"mix 0 is the dry input times the output volume",
     {{kClip0Mix_pct, 0.0}, {kClip0InputVolume_dB, 6.0}, {kClip0OutputVolume_dB, 2.0}},
     [&](double l, double r, double& ol, double& orr) {
       ol = l * Gain(2);
       orr = r * Gain(2);
     }},
    {"mix 0 with unity gain divides by a positive input gain",
     {{kClip0Mix_pct, 0.0}, {kClip0InputVolume_dB, 6.0}, {kClip0UnityGainMode, 1}},
     [&](double l, double r, double& ol, double& orr) {
       // At mix 0 the output is the dry input divided by the 6 dB input gain, and no output volume
       // is set. The next case shows that a negative input gain gets no such division.
       ol = l / Gain(6);
       orr = r / Gain(6);
     }},
    {"unity gain leaves a negative input gain alone",
     {{kClip0InputVolume_dB, -6.0}, {kClip0UnityGainMode, 1}},
     [&](double l, double r, double& ol, double& orr) {
       ol = Tanh0(l * Gain(-6), c);
       orr = Tanh0(r * Gain(-6), c);
     }},
    {"half mix blends clipped and dry",
     {{kClip0Mix_pct, 50.0}},
     [&](double l, double r, double& ol, double& orr) {
       ol = 0.5 * Tanh0(l, c) + 0.5 * l;
       orr = 0.5 * Tanh0(r, c) + 0.5 * r;
     }},
    {"dual mode with both links uses the positive settings for both half-waves",
     {{kClip0DualMode, 1}, {kClip0LinkCeilPN_mode, 1}, {kClip0LinkTonePN_mode, 1}, {kClip0CeilingN_dBFS, -30.0}},
     [&](double l, double r, double& ol, double& orr) {
       ol = Tanh0(l, c);
       orr = Tanh0(r, c);
     }},
    {"dual mode without links clips the negative half-wave at its own ceiling",
     {{kClip0DualMode, 1}, {kClip0CeilingN_dBFS, -20.0}},
     [&](double l, double r, double& ol, double& orr) {
       // A zero sample takes the negative branch, but Tanh0 returns 0 there for any ceiling, so
       // the split point does not affect the result.
       ol = l > 0 ? Tanh0(l, c) : Tanh0(l, -20.0);
       orr = r > 0 ? Tanh0(r, c) : Tanh0(r, -20.0);
     }},
  };

  const auto left = Sine(3 * kBlock, 440.0, kRate, 0.6);
  // The right channel has its own frequency and level, so mixing up channels or mid and side would
  // show in the comparison.
  const auto right = Sine(3 * kBlock, 660.0, kRate, 0.45, 1.0);
  for (const auto& testCase : cases)
  {
    auto plug = MakePlug(kRate, kBlock);
    SetParamValue(*plug, kClip0Ceiling_dBFS, c);
    for (const auto& [idx, value] : testCase.params)
      SetParamValue(*plug, idx, value);
    const auto out = Render(*plug, StereoOf(left, right), kBlock);
    for (int i = kBlock; i < 3 * kBlock; ++i) // after the first block's ramps
    {
      double el = 0.0, er = 0.0;
      testCase.expected(left[static_cast<size_t>(i)], right[static_cast<size_t>(i)], el, er);
      // ASSERT_NEAR leaves the whole test at the first mismatch, so the remaining cases do not run
      // after a failure. The 1e-12 bound asks the stage to match the formula to rounding.
      ASSERT_NEAR(out[0][static_cast<size_t>(i)], el, 1e-12) << testCase.name << " sample " << i;
      ASSERT_NEAR(out[1][static_cast<size_t>(i)], er, 1e-12) << testCase.name << " sample " << i;
    }
  }
}

TEST(StageProcessing, ParameterChangeRampsLinearlyOverOneBlock)
{
  auto plug = MakePlug(kRate, kBlock);
  const std::vector<double> dc(kBlock, 0.01); // far below the ceiling
  // A first block at the defaults finishes the initial ramps. The next render then ramps only the
  // two parameters changed below.
  Render(*plug, StereoOf(dc, dc), kBlock);
  SetParamValue(*plug, kClip0Mix_pct, 0.0);
  SetParamValue(*plug, kClip0OutputVolume_dB, -6.0); // mix ramps; output volume ramps too
  const auto out = Render(*plug, StereoOf(dc, dc), kBlock);
  // No ceiling is set here, so the wet signal is the curve at 0 dB.
  const double wet = Tanh0(0.01, 0.0);
  for (int j = 0; j < kBlock; ++j)
  {
    // The ramp reaches its target on the block's last sample. At j = 0, m is 1 - 1/128 ≈ 0.992 and
    // the volume is -6/128 dB; at j = 127, m is 0 and the volume is -6 dB.
    const double m = 1.0 - (j + 1.0) / kBlock;
    const double outDb = -6.0 * (j + 1.0) / kBlock;
    const double expected = (m * wet + (1.0 - m) * 0.01) * Gain(outDb);
    ASSERT_NEAR(out[0][static_cast<size_t>(j)], expected, 1e-12) << j;
  }
}

TEST(StageProcessing, FinisherClipsAtTheStageCeilingPlusOutputVolume)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kFinisher_Mode, 1);
  SetParamValue(*plug, kClip0Mix_pct, 0.0); // the stage passes the input; only the finisher limits
  SetParamValue(*plug, kClip0Ceiling_dBFS, -12.0);
  SetParamValue(*plug, kClip0OutputVolume_dB, 3.0);
  const auto input = Sine(3 * kBlock, 300.0, kRate, 0.9);
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  // The limit is -12 + 3 dB plus 0.0004 dB, about 0.355. The input's 0.9 peak times Gain(3) is
  // about 1.27, so the peaks are clipped.
  const double limit = Gain(-12.0 + 3.0 + 0.0004);
  for (int i = kBlock; i < 3 * kBlock; ++i)
  {
    // At mix 0 the stage gives the input times its output volume, and only the finisher's clamp
    // changes it further.
    const double x = input[static_cast<size_t>(i)] * Gain(3.0);
    ASSERT_NEAR(out[0][static_cast<size_t>(i)], std::clamp(x, -limit, limit), 1e-12) << i;
  }
}

TEST(StageProcessing, DcBlockerRemovesAnOffset)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kDCBlock_mode, 1);
  SetParamValue(*plug, kClip0Mix_pct, 0.0);
  // One silent block lets the mix ramp settle while the blocker stays at rest.
  auto input = Sine(48000, 1000.0, kRate, 0.1);
  for (size_t i = 0; i < input.size(); ++i)
    input[i] = i < static_cast<size_t>(kBlock) ? 0.0 : input[i] + 0.2;
  const auto out = Render(*plug, StereoOf(input, input), kBlock);
  double mean = 0.0;
  // The sine's whole periods sum to zero, so the mean measures only the offset left over.
  for (size_t i = 38400; i < 48000; ++i) // 200 whole periods
    mean += out[0][i];
  EXPECT_NEAR(mean / 9600.0, 0.0, 1e-6);
  // y[n] = 0.999 y[n-1] + x[n] - x[n-1], from rest.
  double y = 0.0, xPrev = 0.0;
  for (size_t i = 0; i < 2000; ++i)
  {
    // This is a one-pole high-pass. By sample 38400 the step's residue has decayed by roughly
    // 0.999^38272, about e^-38.
    y = 0.999 * y + input[i] - xPrev;
    xPrev = input[i];
    ASSERT_NEAR(out[0][i], y, 1e-12) << i;
  }
}

} // namespace stage_processing_test
