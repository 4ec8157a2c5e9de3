#include "dsp/BiquadCascade.h"

#include "FilterResponse.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using filtertest::Complex;

namespace {

// 20 log10(1/2): a Linkwitz-Riley filter is two Butterworth filters, each -3.01 dB at the corner.
const double kCornerDb = 20.0 * std::log10(0.5);
// 6.02 dB per octave and pole.
const double kDbPerOctavePerOrder = 20.0 * std::log10(2.0);

std::vector<double> Filtered(BiquadCascade& cascade, int n, std::vector<double> x)
{
  for (double& s : x)
    s = cascade.Process(s, n);
  return x;
}

} // namespace

// Setup with order index n and Process with the same n is the digital Linkwitz-Riley filter of
// order 4(n + 1), for every n from 0 to 7 and both types.
TEST(BiquadCascade, EveryOrderIsLinkwitzRiley)
{
  const double rate = 48000.0, corner = 1000.0;
  for (Biquad::EType type : {Biquad::kLowPass, Biquad::kHighPass})
    for (int n = 0; n <= BiquadCascade::kMaxOrderIndex; ++n)
    {
      BiquadCascade cascade;
      cascade.Setup(type, corner, n, rate);
      for (double f = 20.0; f < 0.49 * rate; f *= 1.05)
      {
        const Complex got = filtertest::CascadeResponse(cascade, n, f, rate);
        const Complex want = filtertest::DigitalLinkwitzRiley(type, n, f, corner, rate);
        const long double scale = std::max(std::abs(want), 1e-9L);
        ASSERT_LT(std::abs(got - want) / scale, 1e-9L) << "type " << type << ", n " << n << ", f " << f;
      }
    }
}

// At 24 and 48 dB per octave: the processed signal is at -6.02 dB at the corner for both types,
// the high- and low-pass outputs add up to a flat magnitude, and far from the corner the stop band
// falls by 4(n + 1) * 6.02 dB per octave.
TEST(BiquadCascade, CornerSumAndSlopeOfProcessedSines)
{
  const double rate = 48000.0, corner = 1000.0;
  const int length = static_cast<int>(rate); // 1 s: whole periods of every integer frequency
  const size_t from = length / 2, count = length / 2;

  for (int n : {0, 1})
  {
    auto measure = [&](Biquad::EType type, double f) {
      BiquadCascade cascade;
      cascade.Setup(type, corner, n, rate);
      return testutil::ToneAmplitude(Filtered(cascade, n, testutil::Sine(length, f, rate)), f, rate, from,
                                     count);
    };
    EXPECT_NEAR(testutil::ToDb(measure(Biquad::kLowPass, corner)), kCornerDb, 1e-6) << "n " << n;
    EXPECT_NEAR(testutil::ToDb(measure(Biquad::kHighPass, corner)), kCornerDb, 1e-6) << "n " << n;

    // Sum of both outputs of one input: an all-pass.
    for (double f : {50.0, 700.0, 1000.0, 1300.0, 9000.0})
    {
      BiquadCascade lp, hp;
      lp.Setup(Biquad::kLowPass, corner, n, rate);
      hp.Setup(Biquad::kHighPass, corner, n, rate);
      std::vector<double> y = testutil::Sine(length, f, rate);
      for (double& s : y)
        s = lp.Process(s, n) + hp.Process(s, n);
      EXPECT_NEAR(testutil::ToDb(testutil::ToneAmplitude(y, f, rate, from, count)), 0.0, 1e-6)
          << "n " << n << ", f " << f;
    }

    // High-pass stop band, three octaves and more below the corner (where neither the corner nor
    // the warping of the bilinear transform bends it): each octave down costs 4(n + 1) * 6.02 dB.
    const double slope = 4 * (n + 1) * kDbPerOctavePerOrder;
    const double octave = testutil::ToDb(measure(Biquad::kHighPass, 120.0)) -
                          testutil::ToDb(measure(Biquad::kHighPass, 60.0));
    EXPECT_NEAR(octave, slope, 0.01) << "n " << n;
  }
}

// The low-pass slope measured above the corner, at an oversampled rate where the stop band is far
// from Nyquist.
TEST(BiquadCascade, LowPassSlopeAboveCorner)
{
  const double rate = 48000.0 * 16, corner = 500.0;
  const int length = static_cast<int>(rate / 10);
  for (int n : {0, 1})
  {
    auto measureDb = [&](double f) {
      BiquadCascade cascade;
      cascade.Setup(Biquad::kLowPass, corner, n, rate);
      return testutil::ToDb(testutil::ToneAmplitude(Filtered(cascade, n, testutil::Sine(length, f, rate)),
                                                    f, rate, length / 2, length / 2));
    };
    EXPECT_NEAR(measureDb(4000.0) - measureDb(8000.0), 4 * (n + 1) * kDbPerOctavePerOrder, 0.05)
        << "n " << n;
  }
}

// Silence after a loud signal: the offsets added in every section keep states and outputs at
// normal numbers (of the order of 1e-24), where an exact recursion would decay into denormals.
TEST(BiquadCascade, LongSilenceNeverLeavesDenormals)
{
  const double rate = 48000.0;
  const int n = BiquadCascade::kMaxOrderIndex;
  for (Biquad::EType type : {Biquad::kLowPass, Biquad::kHighPass})
  {
    BiquadCascade cascade;
    cascade.Setup(type, 5000.0, n, rate);
    for (double s : testutil::Noise(4800))
      cascade.Process(s, n);
    // 2 s of silence: the slowest pole here decays by 10^-308 within a few hundred ms.
    for (int i = 0; i < 2 * static_cast<int>(rate); ++i)
    {
      const double y = cascade.Process(0.0, n);
      ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL) << "sample " << i;
    }
    const double y = cascade.Process(0.0, n);
    EXPECT_GT(std::fabs(y), 1e-26);
    EXPECT_LT(std::fabs(y), 1e-21);
    for (int i = 0; i < BiquadCascade::kNumSections; ++i)
    {
      const Biquad::State& st = cascade.GetSection(i).GetState();
      for (double v : {st.x1, st.x2, st.y1, st.y2})
        EXPECT_NE(std::fpclassify(v), FP_SUBNORMAL) << "section " << i;
    }
  }
}

// Reset returns to the constructed state: every coefficient zero, so nothing passes.
TEST(BiquadCascade, ResetClearsCoefficientsAndState)
{
  BiquadCascade cascade;
  cascade.Setup(Biquad::kLowPass, 1000.0, 1, 48000.0);
  for (double s : testutil::Noise(256))
    cascade.Process(s, 1);
  cascade.Reset();
  for (int i = 0; i < BiquadCascade::kNumSections; ++i)
  {
    const Biquad& section = cascade.GetSection(i);
    EXPECT_EQ(section.GetCoefficients().b0, 0.0);
    EXPECT_EQ(section.GetCoefficients().a1, 0.0);
    EXPECT_EQ(section.GetState().y1, 0.0);
  }
  EXPECT_LT(std::fabs(cascade.Process(1.0, 1)), 1e-20);
}
