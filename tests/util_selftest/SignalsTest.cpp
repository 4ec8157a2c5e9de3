/*
 * Checks the signal helpers on a 1000 Hz sine at 48 kHz over 4800 samples: one hundred whole
 * periods, amplitude 0.5.
 */
#include "util/Signals.h"

#include <gtest/gtest.h>

TEST(TestSignals, ToneAmplitudeMeasuresAWholePeriodSine)
{
  const auto x = testutil::Sine(4800, 1000.0, 48000.0, 0.5);
  EXPECT_NEAR(testutil::ToneAmplitude(x, 1000.0, 48000.0, 0, 4800), 0.5, 1e-12);
  EXPECT_NEAR(testutil::ToneAmplitude(x, 2000.0, 48000.0, 0, 4800), 0.0, 1e-12);
  EXPECT_NEAR(testutil::Rms(x), 0.5 / std::sqrt(2.0), 1e-12);
}
