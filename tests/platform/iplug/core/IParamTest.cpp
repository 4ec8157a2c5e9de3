/*
 * Tests a parameter's value handling: mapping between normalised and plain values through a power
 * curve, rounding and clamping on Set, widening a maximum equal to the minimum, display precision
 * and text, and parsing text back to a value.
 */
#include "platform/iplug/IParam.h"

#include <gtest/gtest.h>

#include <cmath>

using iplug::IParam;

TEST(IParam, PowerCurveSpendsMostTravelOnTheLowEnd)
{
  IParam param;
  param.InitDouble("f", 200.0, 10.0, 20000.0, 1.0, "Hz", 0, "", IParam::ShapePowCurve(4.0));
  EXPECT_DOUBLE_EQ(param.FromNormalized(0.0), 10.0);
  EXPECT_DOUBLE_EQ(param.FromNormalized(1.0), 20000.0);
  // 10 + 19990 * 0.5^4; a continuous parameter is not snapped to its display step.
  EXPECT_DOUBLE_EQ(param.FromNormalized(0.5), 10.0 + 19990.0 * 0.0625);
  EXPECT_NEAR(param.ToNormalized(10.0 + 19990.0 * 0.0625), 0.5, 1e-12);
  // Going from 0.3 to a plain value and back must land within 1e-4 of 0.3.
  EXPECT_NEAR(param.ToNormalized(param.FromNormalized(0.3)), 0.3, 1e-4);
}

TEST(IParam, SetRoundsSteppedValuesAndClamps)
{
  IParam e;
  e.InitEnum("e", 0, 5);
  // The enum holds five values, 0 to 4. So 2.4 rounds down, 2.6 rounds up, -3 clamps to 0, 17
  // clamps to 4, and NaN becomes 0.
  struct Case { double in, out; } cases[] = {{2.4, 2.0}, {2.6, 3.0}, {-3.0, 0.0}, {17.0, 4.0}, {NAN, 0.0}};
  for (const auto& c : cases)
  {
    e.Set(c.in);
    EXPECT_EQ(e.Value(), c.out) << c.in;
  }
  EXPECT_TRUE(e.GetStepped());

  IParam d;
  d.InitDouble("d", 0.0, -24.0, 24.0, 0.01);
  d.Set(1.23456); // a continuous parameter keeps its value
  EXPECT_DOUBLE_EQ(d.Value(), 1.23456);
  // Out-of-range values clamp to the maximum of 24.
  d.Set(99.0);
  EXPECT_DOUBLE_EQ(d.Value(), 24.0);
}

TEST(IParam, MaximumIsAtLeastOneStepAboveMinimum)
{
  IParam d;
  // Minimum and maximum are both 5, so the maximum is raised by one step of 0.5, to 5.5.
  d.InitDouble("d", 0.0, 5.0, 5.0, 0.5);
  EXPECT_DOUBLE_EQ(d.GetMax(), 5.5);
}

TEST(IParam, DisplayPrecisionFollowsTheStep)
{
  // Precision is the number of decimals in the step, capped at 6. For example, 1.25 shown at one
  // decimal reads "1.3", and a step of 1e-7 still gives six places.
  struct Case { double step; int precision; const char* text; } cases[] = {
    {0.01, 2, "1.25"}, {0.1, 1, "1.3"}, {1.0, 0, "1"}, {0.001, 3, "1.250"}, {0.0000001, 6, "1.250000"}};
  for (const auto& c : cases)
  {
    IParam d;
    d.InitDouble("d", 1.25, 0.0, 10.0, c.step);
    EXPECT_EQ(d.GetDisplayPrecision(), c.precision) << c.step;
    WDL_String text;
    d.GetDisplay(text);
    EXPECT_STREQ(text.Get(), c.text) << c.step;
  }
}

TEST(IParam, DisplayTextsSignAndLabel)
{
  IParam mix;
  mix.InitDouble("mix", 100.0, 0.0, 100.0, 0.1, "%");
  // Display texts replace the number only at exactly 0 and 100, and those texts get no label. The
  // value 42.5 falls back to the number at one decimal plus " %".
  mix.SetDisplayText(0.0, "Dry");
  mix.SetDisplayText(100.0, "Wet");
  WDL_String text;
  mix.GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "Wet");
  mix.Set(42.5);
  mix.GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "42.5 %");
  mix.Set(0.0);
  mix.GetDisplay(text);
  EXPECT_STREQ(text.Get(), "Dry");

  IParam gain;
  // The sign flag adds "+" to non-negative values. -0.001 rounds to 0.00 at two decimals and is
  // shown as "+0.00" with no minus sign.
  gain.InitDouble("gain", 0.0, -24.0, 24.0, 0.01, "dB", IParam::kFlagSignDisplay);
  gain.Set(6.0);
  gain.GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "+6.00 dB");
  gain.Set(-0.001);
  gain.GetDisplay(text);
  EXPECT_STREQ(text.Get(), "+0.00");
}

TEST(IParam, StringToValueReadsDisplayTextsAndNumbers)
{
  IParam e;
  e.InitEnum("e", 0, 3);
  e.SetDisplayText(0, "Peak");
  e.SetDisplayText(1, "Spectrum");
  e.SetDisplayText(2, "Clip response");
  // A display text maps back to its index, plain digits parse as a number, and unknown text or
  // null gives 0.
  EXPECT_EQ(e.StringToValue("Clip response"), 2.0);
  EXPECT_EQ(e.StringToValue("1"), 1.0);
  EXPECT_EQ(e.StringToValue("nonsense"), 0.0);
  EXPECT_EQ(e.StringToValue(nullptr), 0.0);
}
