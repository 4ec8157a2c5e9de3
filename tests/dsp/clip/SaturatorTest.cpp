// The tube and tape shapers against a reference written here from their definitions.

#include "dsp/Saturator.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace saturator_test {

namespace {

// One shaper of either kind, written straight from the definition.
struct ReferenceShaper
{
  bool tape = false;
  int N = 1;
  int countdown = 1;
  int counter = 0;
  double phase = 1.0;
  // ramps: value, target, step
  double V = 0, Vt = 0, Vs = 0, L = 0, Lt = 0, Ls = 0, D = 0, Dt = 0, Ds = 0;
  double biasTarget = 0, driftAmp = 0, levelFactor = 0, fb = 0, e = 0, dc = 0, comp = 1;
  double c1 = 0, c2 = 0, c3 = 0;
  double lastShaped = 0; // the tube's B of the last sample

  void Start(bool isTape, double rate, int n)
  {
    *this = ReferenceShaper();
    tape = isTape;
    N = static_cast<int>(rate * 0.01667);
    counter = static_cast<int>(n * 999.0);
    biasTarget = tape ? 0.0 : 4.0;
  }
  void SetType(int flavour, double d, double feedbackPct)
  {
    const double amps[3] = {0.0, 0.3, 0.7};
    const double levels[3] = {0.0, 3.0, 7.0};
    driftAmp = amps[flavour];
    levelFactor = levels[flavour];
    fb = tape ? feedbackPct / 200 : feedbackPct / 100;
    if (tape)
      comp = std::pow(2.0, -10.42 * d / 6);
  }
  double Process(double x, double d)
  {
    countdown -= 1;
    if (countdown == 0)
    {
      counter += 1;
      phase = std::sin(counter * phase);
      V = Vt, Vt = biasTarget, Vs = (Vt - V) / N;
      D = Dt, Dt = phase * driftAmp, Ds = (Dt - D) / N;
      L = Lt, Lt = std::fabs(x) * levelFactor, Ls = (Lt - L) / N;
      countdown = N;
    }
    V += Vs, D += Ds, L += Ls;
    e = fb * e + x;
    if (!tape)
    {
      const double r = 3.705064 * std::tanh(1.6788040181225603 * e);
      double a = (std::exp(0.25 * r * (V - L)) - std::exp(-1.2 * r)) / (std::exp(r * (9 - L - D) / 9) + std::exp(-r))
                 / 3.705064;
      if (std::isnan(a))
        a = 0;
      const double B = a * 2.371373705661655 * 0.48752849010338634;
      lastShaped = B;
      dc = 0.97 * dc + 0.03 * B;
      return (x + d * d * (B - dc - x)) * std::pow(10.0, 6.5 * d / 20);
    }
    const double B = e != 0 ? std::sin(e) / std::sin(2 * e) * (V - L) + (e - std::tan(e)) * (9 - L - D)
                            : (e - std::tan(e)) * (9 - L - D) + 0.5 * (V - L);
    const double v = B * d * d * d;
    dc = 0.97 * dc + 0.03 * v;
    const double c = std::fmax(-0.5, std::fmin(0.5, v - dc));
    const double m1 = (c + c1) / 2, m2 = (m1 + c2) / 2, m3 = (m2 + c3) / 2;
    c1 = c, c2 = m1, c3 = m2;
    return (x + m3) * comp * std::pow(10.0, 7.6 * d / 20);
  }
};

constexpr double kRate = 48000.0;

std::vector<double> TestSignal(int n)
{
  std::vector<double> x = testutil::Noise(n, 0.3, 7);
  const std::vector<double> s = testutil::Sine(n, 220.0, kRate, 0.8);
  for (int i = 0; i < n; ++i)
    x[static_cast<size_t>(i)] += s[static_cast<size_t>(i)] * (i < n / 2 ? 1.0 : 0.2);
  return x;
}

// The reference and the saturator at one type (tube 0-2, tape 3-5), drive and feedback, their
// drifts started from the same draws of the generator seeded with 77.
void StartTogether(int type, double drive, double feedbackPct, ReferenceShaper& ref, Saturator& sat)
{
  std::srand(77);
  const int tubeSeed = std::rand() % 32768;
  const int tapeSeed = std::rand() % 32768;
  ref.Start(type >= 3, kRate, type >= 3 ? tapeSeed : tubeSeed);
  ref.SetType(type % 3, drive, feedbackPct);
  std::srand(77);
  sat.Init(kRate);
  sat.SetType(type, drive, feedbackPct);
}

} // namespace

TEST(Saturator, DriftStartsAreDrawnFromTheSeededGeneratorTubeFirst)
{
  std::srand(2024);
  const int tubeSeed = std::rand() % 32768;
  const int tapeSeed = std::rand() % 32768;
  std::srand(2024);
  Saturator sat;
  sat.Init(kRate);
  EXPECT_EQ(sat.Tube().IterationCounter(), static_cast<int>(tubeSeed * 999.0));
  EXPECT_EQ(sat.Tape().IterationCounter(), static_cast<int>(tapeSeed * 999.0));
  EXPECT_TRUE(sat.TubeSelected());

  // A second Init draws new starts.
  sat.Init(kRate);
  EXPECT_NE(sat.Tube().IterationCounter(), static_cast<int>(tubeSeed * 999.0));
}

TEST(Saturator, DriveZeroIsTheIdentityForEveryType)
{
  const std::vector<double> x = TestSignal(20000);
  for (int type = 0; type < 6; ++type)
    for (double feedback : {0.0, 60.0})
    {
      Saturator sat;
      sat.Init(kRate);
      sat.SetType(type, 0.0, feedback);
      for (double v : x)
      {
        ASSERT_EQ(sat.Process(v, 0.0), v) << "type " << type << " feedback " << feedback;
        ASSERT_EQ(sat.Amount(), 0.0);
      }
    }
}

TEST(Saturator, EveryTypeFollowsTheReferenceSampleBySample)
{
  const std::vector<double> x = TestSignal(30000);
  for (int type = 0; type < 6; ++type)
    for (double drivePct : {35.0, 100.0})
      for (double feedback : {0.0, 45.0})
      {
        SCOPED_TRACE(testing::Message() << "type " << type << " drive " << drivePct << " feedback " << feedback);
        const double d = drivePct / 100;
        ReferenceShaper ref;
        Saturator sat;
        StartTogether(type, d, feedback, ref, sat);
        double maxError = 0.0;
        for (double v : x)
        {
          const double expected = ref.Process(v, d);
          const double y = sat.Process(v, d);
          maxError = std::fmax(maxError, std::fabs(y - expected));
          ASSERT_NEAR(sat.Amount(), y - v, 1e-15);
        }
        EXPECT_LT(maxError, 1e-12);
      }
}

TEST(Saturator, ChangingFlavourKeepsTheRunningState)
{
  const std::vector<double> x = TestSignal(12000);
  std::srand(5);
  const int tubeSeed = std::rand() % 32768;
  const int tapeSeed = std::rand() % 32768;
  ReferenceShaper tube, tape;
  tube.Start(false, kRate, tubeSeed);
  tape.Start(true, kRate, tapeSeed);
  tube.SetType(1, 0.8, 20.0);
  tape.SetType(2, 0.8, 20.0);

  std::srand(5);
  Saturator sat;
  sat.Init(kRate);
  sat.SetType(kSatTubeWarm, 0.8, 20.0);
  for (size_t i = 0; i < x.size(); ++i)
  {
    if (i == 5000) // tube warm -> tube dirty, mid-stream
    {
      sat.SetType(kSatTubeDirty, 0.8, 20.0);
      tube.SetType(2, 0.8, 20.0);
    }
    if (i == 9000) // to the tape, whose state has been idle since Init
      sat.SetType(kSatTapeDirty, 0.8, 20.0);
    const double expected = i < 9000 ? tube.Process(x[i], 0.8) : tape.Process(x[i], 0.8);
    ASSERT_NEAR(sat.Process(x[i], 0.8), expected, 1e-12) << i;
  }
}

TEST(Saturator, FullDriveGains)
{
  // Tape at full drive on a small signal: the shaped component is ~1e-6 of the input, so the
  // gain is 2^(-10.42/6) * 10^(7.6/20).
  Saturator tape;
  tape.Init(kRate);
  tape.SetType(kSatTapeClean, 1.0, 0.0);
  const double expectedTape = std::pow(2.0, -10.42 / 6) * std::pow(10.0, 7.6 / 20);
  const std::vector<double> s = testutil::Sine(4800, 997.0, kRate, 1e-3);
  for (size_t i = 0; i < s.size(); ++i)
  {
    const double y = tape.Process(s[i], 1.0);
    if (std::fabs(s[i]) > 1e-4)
    {
      ASSERT_NEAR(y / s[i], expectedTape, 1e-4 * expectedTape) << i;
    }
  }

  // Tube at full drive: the output is only the shaped signal, +6.5 dB. Its small-signal slope is
  // the derivative of the sigmoid at 0 (clean: V = 4, L = D = 0) times the scale and the gain.
  Saturator tube;
  tube.Init(kRate);
  tube.SetType(kSatTubeClean, 1.0, 0.0);
  for (int i = 0; i < 2000; ++i) // let the bias ramp reach 4
    tube.Process(0.0, 1.0);
  const double r1 = 3.705064 * 1.6788040181225603; // dr/de at 0
  // a'(0) = (0.25 * 4 + 1.2) / (1 + 1) / 3.705064 per unit r.
  const double slope = r1 * (0.25 * 4 + 1.2) / 2 / 3.705064 * 2.371373705661655 * 0.48752849010338634;
  const double gain = std::pow(10.0, 6.5 / 20);
  // A step of 1e-6: the DC tracker has not moved yet in the first sample.
  const double y = tube.Process(1e-6, 1.0);
  EXPECT_NEAR(y / 1e-6, slope * 0.97 * gain, 1e-4 * slope);
}

TEST(Saturator, LongSilenceLeavesNoDenormals)
{
  for (int type = 0; type < 6; ++type)
  {
    Saturator sat;
    sat.Init(kRate);
    sat.SetType(type, 0.7, 90.0);
    for (double v : TestSignal(4800))
      sat.Process(v, 0.7);
    for (int i = 0; i < 2 * 48000; ++i)
    {
      const double y = sat.Process(0.0, 0.7);
      ASSERT_NE(std::fpclassify(y), FP_SUBNORMAL) << "type " << type << " sample " << i;
      ASSERT_NE(std::fpclassify(sat.Amount()), FP_SUBNORMAL);
    }
  }
}

// Blocks against the same saturator sample by sample: the tape (computed alike) bit for bit, the
// tube (its elementary functions a vector at a time) within 1e-12 relative to the size of its
// output's terms (input, shaped component and DC tracker, taken from the reference), over blocks
// of any length, with feedback and without; and a loud stretch of one polarity (about +50 dBFS)
// whose level takes the tube's rising exponential far below the range of the vector exponentials
// (to an argument of about -800).
TEST(Saturator, BlocksGiveWhatSamplesGive)
{
  std::vector<double> x = TestSignal(30000);
  for (double v : testutil::Noise(3000, 100.0, 11))
    x.push_back(300.0 + v);
  long differing = 0;
  for (int type = 0; type < 6; ++type)
    for (double drivePct : {35.0, 100.0})
      for (double feedbackPct : {30.0, 0.0})
      {
        SCOPED_TRACE(testing::Message() << "type " << type << " drive " << drivePct << " feedback " << feedbackPct);
        const double d = drivePct / 100;
        ReferenceShaper ref;
        Saturator samples;
        StartTogether(type, d, feedbackPct, ref, samples);
        Saturator blocks = samples;
        std::vector<double> y = x;
        std::vector<double> amount(y.size());
        for (size_t at = 0, n = 5; at < y.size(); at += n, n = n % 250 + 3)
        {
          n = std::min(n, y.size() - at);
          blocks.ProcessBlock(y.data() + at, amount.data() + at, static_cast<int>(n), d);
        }
        const double gain = std::pow(10.0, 6.5 * d / 20);
        for (size_t i = 0; i < x.size(); ++i)
        {
          const double expected = samples.Process(x[i], d);
          ref.Process(x[i], d);
          ASSERT_EQ(amount[i], y[i] - x[i]) << "sample " << i;
          if (type >= 3)
          {
            ASSERT_EQ(y[i], expected) << "sample " << i;
            continue;
          }
          const double terms = gain * (std::fabs(x[i]) + d * d * (std::fabs(ref.lastShaped) + std::fabs(ref.dc) + std::fabs(x[i])));
          ASSERT_LE(std::fabs(y[i] - expected), 1e-12 * terms) << "sample " << i;
          differing += y[i] != expected;
        }
      }
  EXPECT_GT(differing, 0); // the vector path ran
}

} // namespace saturator_test
