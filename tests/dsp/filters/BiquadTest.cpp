#include "dsp/Biquad.h"

#include "FilterResponse.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using filtertest::Complex;

namespace {

struct SectionCase
{
  Biquad::EType type;
  double cornerHz;
  double q;
  double sampleRate;
};

const SectionCase kSectionCases[] = {
  {Biquad::kLowPass, 1000.0, std::sqrt(0.5), 48000.0},
  {Biquad::kHighPass, 1000.0, std::sqrt(0.5), 48000.0},
  {Biquad::kLowPass, 200.0, 0.5411961001, 44100.0},
  {Biquad::kHighPass, 3000.0, 1.3065629649, 96000.0},
  {Biquad::kLowPass, 18000.0, 0.7071067812, 44100.0},
  {Biquad::kHighPass, 10.0, 0.5097955791, 48000.0 * 256},
  {Biquad::kLowPass, 10.0, 0.5097955791, 48000.0 * 256},
  {Biquad::kLowPass, 20000.0, 2.5, 48000.0 * 16},
};

void PrintTo(const SectionCase& c, std::ostream* os)
{
  *os << (c.type == Biquad::kLowPass ? "low-pass " : "high-pass ") << c.cornerHz << " Hz, Q " << c.q
      << ", " << c.sampleRate << " Hz";
}

class BiquadDesign : public ::testing::TestWithParam<SectionCase> {};

} // namespace

// The designed section is the pre-warped bilinear transform of the analogue second-order
// prototype: complex response equal at every frequency up to near Nyquist.
TEST_P(BiquadDesign, MatchesBilinearTransformOfAnaloguePrototype)
{
  const SectionCase& c = GetParam();
  Biquad section;
  section.Design(c.type, c.cornerHz, 0.0, c.q, c.sampleRate);

  // cos(w0) is rounded next to 1, so 1 - cos(w0) in the design carries a relative error of about
  // eps / (1 - cos(w0)): parts per million at 256x oversampling, nothing at the base rates.
  const double w0 = 2.0 * testutil::kPi * c.cornerHz / c.sampleRate;
  const long double tolerance = 1e-12 + 4.0 * DBL_EPSILON / (1.0 - std::cos(w0));

  for (double f = 5.0; f < 0.49 * c.sampleRate; f *= 1.1)
  {
    const Complex got = filtertest::SectionResponse(section, f, c.sampleRate);
    const Complex want = filtertest::SecondOrderPrototype(
        c.type, filtertest::WarpedOmega(f, c.cornerHz, c.sampleRate), c.q);
    // Relative to the response, or to -120 dB deep in the stop band.
    const long double scale = std::max(std::abs(want), 1e-6L);
    EXPECT_LT(std::abs(got - want) / scale, tolerance) << "f = " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Sections, BiquadDesign, ::testing::ValuesIn(kSectionCases),
                         [](const ::testing::TestParamInfo<SectionCase>& info) {
                           const SectionCase& c = info.param;
                           return std::string(c.type == Biquad::kLowPass ? "LowPass" : "HighPass") +
                                  std::to_string(static_cast<int>(c.cornerHz)) + "HzAt" +
                                  std::to_string(static_cast<int>(c.sampleRate)) + "Hz";
                         });

// A processed sine comes out with the amplitude the analogue prototype predicts.
TEST(Biquad, ProcessedSineHasPrototypeGain)
{
  const double rate = 48000.0;
  for (Biquad::EType type : {Biquad::kLowPass, Biquad::kHighPass})
    for (double f : {100.0, 1000.0, 5000.0})
    {
      Biquad section;
      section.Design(type, 1000.0, 0.0, 0.8, rate);
      std::vector<double> y = testutil::Sine(static_cast<int>(rate), f, rate);
      for (double& s : y)
        s = section.Process(s);
      const double got = testutil::ToneAmplitude(y, f, rate, y.size() / 2, y.size() / 2);
      const double want = (double)std::abs(
          filtertest::SecondOrderPrototype(type, filtertest::WarpedOmega(f, 1000.0, rate), 0.8));
      EXPECT_NEAR(got / want, 1.0, 1e-9) << "type " << type << ", f = " << f;
    }
}

// Designing again leaves the running state alone: redesigning to the same response mid-stream
// changes nothing, and a new design keeps the previous samples.
TEST(Biquad, RedesignKeepsRunningState)
{
  const double rate = 48000.0;
  const std::vector<double> x = testutil::Noise(4096, 0.5);
  Biquad steady, redesigned;
  steady.Design(Biquad::kLowPass, 700.0, 0.0, 0.7, rate);
  redesigned.Design(Biquad::kLowPass, 700.0, 0.0, 0.7, rate);
  for (size_t i = 0; i < x.size(); ++i)
  {
    if (i % 64 == 0)
      redesigned.Design(Biquad::kLowPass, 700.0, 0.0, 0.7, rate);
    ASSERT_EQ(steady.Process(x[i]), redesigned.Process(x[i])) << "sample " << i;
  }

  const Biquad::State before = redesigned.GetState();
  redesigned.Design(Biquad::kHighPass, 3000.0, 0.0, 1.2, rate);
  const Biquad::State after = redesigned.GetState();
  EXPECT_EQ(before.x1, after.x1);
  EXPECT_EQ(before.x2, after.x2);
  EXPECT_EQ(before.y1, after.y1);
  EXPECT_EQ(before.y2, after.y2);
}

// ClearState forgets the past but keeps the response: afterwards the section behaves like a
// freshly designed one.
TEST(Biquad, ClearStateRestartsWithSameResponse)
{
  const double rate = 44100.0;
  const std::vector<double> x = testutil::Noise(512, 1.0, 7);
  Biquad used, fresh;
  used.Design(Biquad::kHighPass, 150.0, 0.0, 0.7, rate);
  fresh.Design(Biquad::kHighPass, 150.0, 0.0, 0.7, rate);
  for (double s : x)
    used.Process(s);
  used.ClearState();
  for (double s : x)
    ASSERT_EQ(used.Process(s), fresh.Process(s));
}
