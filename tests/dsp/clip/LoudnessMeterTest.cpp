// The loudness meter against libebur128 and the EBU Tech 3341 test signals.

#include "dsp/LoudnessMeter.h"

#include "util/Signals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testutil::FromDb;

struct Section
{
  double seconds;
  double dbfs; // sine amplitude in dBFS
};

// A 1 kHz sine whose level changes by sections, continuous in phase.
std::vector<double> SineSections(const std::vector<Section>& sections, double rate)
{
  std::vector<double> x;
  long n = 0;
  for (const Section& s : sections)
  {
    const long count = std::lround(s.seconds * rate);
    const double a = FromDb(s.dbfs);
    for (long i = 0; i < count; ++i, ++n)
      x.push_back(a * std::sin(2 * testutil::kPi * 1000.0 * n / rate));
  }
  return x;
}

struct Readings
{
  double integrated;
  double maxMomentary;
};

// runFrom: the first frame at which the integrator runs.
Readings Measure(LoudnessMeter& meter, const std::vector<double>& left, const std::vector<double>& right, int layout,
                 size_t runFrom = 0)
{
  for (size_t i = 0; i < left.size(); ++i)
    meter.Process(left[i], right[i], layout, i >= runFrom);
  return {meter.IntegratedLufs(), meter.MaxMomentaryLufs()};
}

Readings MeasureStereo(const std::vector<double>& x, double rate)
{
  LoudnessMeter meter;
  meter.Init(rate);
  return Measure(meter, x, x, LoudnessMeter::kLayoutStereo);
}

// libebur128 on the same frames: integrated loudness and the largest momentary loudness read at
// every 100 ms hop.
Readings Ebur128(const std::vector<double>& left, const std::vector<double>& right, double rate, int channels)
{
  ebur128_state* st = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                                   EBUR128_MODE_M | EBUR128_MODE_I);
  const size_t hop = static_cast<size_t>(rate / 10);
  std::vector<double> frames;
  double maxM = -HUGE_VAL;
  for (size_t start = 0; start < left.size(); start += hop)
  {
    const size_t count = std::min(hop, left.size() - start);
    frames.clear();
    for (size_t i = start; i < start + count; ++i)
    {
      frames.push_back(left[i]);
      if (channels == 2)
        frames.push_back(right[i]);
    }
    ebur128_add_frames_double(st, frames.data(), count);
    double m = 0;
    if (start + count >= static_cast<size_t>(0.4 * rate) && ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
      maxM = std::fmax(maxM, m);
  }
  double integrated = 0;
  ebur128_loudness_global(st, &integrated);
  ebur128_destroy(&st);
  return {integrated, maxM};
}

} // namespace

TEST(LoudnessMeter, KWeightingAt48kHzHasTheRecommendationsCoefficients)
{
  // The 48 kHz coefficients published with ITU-R BS.1770.
  KWeightingBiquad shelf, highPass;
  shelf.SetUp(KWeightingBiquad::kHighShelf, 48000.0);
  highPass.SetUp(KWeightingBiquad::kHighPass, 48000.0);
  EXPECT_NEAR(shelf.B0(), 1.53512485958697, 1e-8);
  EXPECT_NEAR(shelf.B1(), -2.69169618940638, 1e-8);
  EXPECT_NEAR(shelf.B2(), 1.19839281085285, 1e-8);
  EXPECT_NEAR(shelf.A1(), -1.69065929318241, 1e-8);
  EXPECT_NEAR(shelf.A2(), 0.73248077421585, 1e-8);
  EXPECT_NEAR(highPass.B0(), 1.0, 1e-8);
  EXPECT_NEAR(highPass.B1(), -2.0, 1e-8);
  EXPECT_NEAR(highPass.B2(), 1.0, 1e-8);
  EXPECT_NEAR(highPass.A1(), -1.99004745483398, 1e-8);
  EXPECT_NEAR(highPass.A2(), 0.99007225036621, 1e-8);
}

TEST(LoudnessMeter, AgreesWithLibebur128)
{
  struct Case
  {
    const char* name;
    double rate;
    std::vector<double> left, right;
    int layout;
  };
  std::vector<Case> cases;
  for (double rate : {44100.0, 48000.0, 96000.0})
  {
    const int n = static_cast<int>(6 * rate);
    cases.push_back({"noise stereo", rate, testutil::Noise(n, 0.5, 1), testutil::Noise(n, 0.2, 2), 1});
    std::vector<double> sines = testutil::Sine(n, 100.0, rate, 0.3);
    const std::vector<double> high = testutil::Sine(n, 6000.0, rate, 0.1);
    for (int i = 0; i < n; ++i)
      sines[static_cast<size_t>(i)] += high[static_cast<size_t>(i)] * (i > n / 2);
    cases.push_back({"100 Hz + 6 kHz stereo", rate, sines, testutil::Sine(n, 40.0, rate, 0.5), 1});
    cases.push_back({"noise mono", rate, testutil::Noise(n, 0.7, 3), std::vector<double>(static_cast<size_t>(n)), 0});
  }
  cases.push_back({"loud and quiet", 48000.0,
                   SineSections({{3, -40}, {2, -6}, {4, -60}, {2, -20}, {3, -75}}, 48000.0),
                   SineSections({{3, -40}, {2, -6}, {4, -60}, {2, -20}, {3, -75}}, 48000.0), 1});

  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.name << " at " << c.rate);
    LoudnessMeter meter;
    meter.Init(c.rate);
    // libebur128 forms its first block once 400 ms are in; our integrator would also take the
    // three partly filled windows before, so it starts running at the last frame of the first window.
    const size_t firstFullWindow = static_cast<size_t>(0.4 * c.rate) - 1;
    const Readings ours = Measure(meter, c.left, c.right, c.layout, firstFullWindow);
    const Readings ref = Ebur128(c.left, c.right, c.rate, c.layout == 1 ? 2 : 1);
    // The two high-pass designs share their poles but not their gain: ours keeps the 48 kHz
    // pass-band gain of the recommendation's coefficients at every rate, libebur128's gain is a0
    // of the design. The difference is a flat gain, known exactly.
    const double k = std::tan(testutil::kPi * 38.13547087611304 / c.rate);
    const double a0 = 1 + k / 0.50032703732504 + k * k;
    const double offset = 20 * std::log10(1.00499489871469 / a0);
    EXPECT_NEAR(ours.integrated - offset, ref.integrated, 1e-4);
    // Our maximum takes, at each hop, the window that ended one frame earlier; libebur128 is read
    // at the hop itself. One frame in 400 ms moves the level by a few 1e-4 LU.
    EXPECT_NEAR(ours.maxMomentary - offset, ref.maxMomentary, 1e-3);
  }
}

TEST(LoudnessMeter, Tech3341StationarySines)
{
  // Tech 3341 cases 1 and 2: a 1 kHz sine at -23 / -33 dBFS in both channels reads -23 / -33 LUFS.
  for (double level : {-23.0, -33.0})
  {
    const Readings r = MeasureStereo(SineSections({{20, level}}, 48000.0), 48000.0);
    EXPECT_NEAR(r.integrated, level, 0.1);
    EXPECT_NEAR(r.maxMomentary, level, 0.1);
  }
}

TEST(LoudnessMeter, Tech3341GatingCases)
{
  struct Case
  {
    std::vector<Section> sections;
    double integrated;
  };
  const Case cases[] = {
    {{{10, -36}, {60, -23}, {10, -36}}, -23.0},                         // case 3: relative gate
    {{{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}}, -23.0},   // case 4: absolute gate
    {{{20, -26}, {20.1, -20}, {20, -26}}, -23.0},                       // case 5
  };
  for (const Case& c : cases)
  {
    const Readings r = MeasureStereo(SineSections(c.sections, 48000.0), 48000.0);
    EXPECT_NEAR(r.integrated, c.integrated, 0.1);
  }
}

TEST(LoudnessMeter, PartlyFilledWindowsAfterAReset)
{
  // -20 dBFS sine in both channels: the first hops see 1/4, 1/2, 3/4 and then all of the energy.
  const double rate = 48000.0;
  const std::vector<double> x = SineSections({{10, -20}}, rate);
  LoudnessMeter meter;
  meter.Init(rate);
  const int hop = static_cast<int>(0.1 * rate);
  const double expected[4] = {10 * std::log10(0.25), 10 * std::log10(0.375), 10 * std::log10(0.5),
                              10 * std::log10(0.625)};
  size_t i = 0;
  for (int h = 0; h < 4; ++h)
  {
    for (int k = 0; k < hop; ++k, ++i)
      meter.Process(x[i], x[i], LoudnessMeter::kLayoutStereo, true);
    EXPECT_NEAR(meter.IntegratedLufs(), -20.0 + expected[h], 0.05) << "hop " << h + 1;
  }
  for (; i < x.size(); ++i)
    meter.Process(x[i], x[i], LoudnessMeter::kLayoutStereo, true);
  EXPECT_NEAR(meter.IntegratedLufs(), -20.0, 0.1);
  EXPECT_NEAR(meter.GetLoudnessRounded(), -20.0, 0.1);

  // The same sine in one channel reads 3 dB less.
  LoudnessMeter mono;
  mono.Init(rate);
  const Readings r = Measure(mono, x, x, LoudnessMeter::kLayoutMono);
  EXPECT_NEAR(r.integrated, -20.0 - 10 * std::log10(2.0), 0.1);
}

// Below twice the shelf's corner (about 3.4 kHz) BS.1770 defines no K-weighting; a host may still
// run that slowly. The meter then reads finite values near the unweighted loudness: a 100 Hz sine
// at -20 dBFS in both channels (-20.69 LUFS unweighted; the weighting's high-pass takes about
// 1.1 dB there, the shelf nearly nothing) reads within 1.5 LU of it.
TEST(LoudnessMeter, RatesBelowTwiceTheShelfCornerReadFiniteLoudness)
{
  for (double rate : {2000.0, 3000.0, 2.0 * 1681.974450955532})
  {
    std::vector<double> x(static_cast<size_t>(5 * rate));
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = FromDb(-20.0) * std::sin(2 * testutil::kPi * 100.0 * static_cast<double>(i) / rate);
    const Readings r = MeasureStereo(x, rate);
    EXPECT_NEAR(r.integrated, -20.0 - 0.691, 1.5) << rate << " Hz";
    EXPECT_NEAR(r.maxMomentary, -20.0 - 0.691, 1.5) << rate << " Hz";
  }
}

TEST(LoudnessMeter, SilenceReadsTheFloorValues)
{
  LoudnessMeter meter;
  meter.Init(48000.0);
  EXPECT_EQ(meter.IntegratedLufs(), -141.0);
  EXPECT_EQ(meter.GetLoudnessRounded(), -144.0);
  for (int i = 0; i < 5 * 48000; ++i)
    meter.Process(0.0, 0.0, LoudnessMeter::kLayoutStereo, true);
  EXPECT_EQ(meter.IntegratedLufs(), -141.0);
  EXPECT_EQ(meter.GetLoudnessRounded(), -144.0);
}

TEST(LoudnessMeter, BurstThenSilenceKeepsTheMomentaryMaximumAndGatesTheSilence)
{
  const double rate = 48000.0;
  const std::vector<double> x = SineSections({{3, -10}, {20, -200}}, rate);
  LoudnessMeter meter;
  meter.Init(rate);
  const Readings r = Measure(meter, x, x, LoudnessMeter::kLayoutStereo);
  EXPECT_NEAR(r.maxMomentary, -10.0, 0.05);
  EXPECT_EQ(meter.GetLoudnessRounded(), -10.0);
  // Only the burst counts: 27 full windows plus the three partly filled ones on each side
  // (1/4, 1/2, 3/4 of the energy, all within the relative gate); the silent ones are gated out.
  EXPECT_NEAR(r.integrated, -10.0 + 10 * std::log10(30.0 / 33.0), 0.02);

  meter.Reset();
  EXPECT_EQ(meter.IntegratedLufs(), -141.0);
  EXPECT_EQ(meter.GetLoudnessRounded(), -144.0);
}

TEST(LoudnessMeter, StoppedTransportHoldsTheIntegratedButNotTheMomentaryLoudness)
{
  const double rate = 48000.0;
  const std::vector<double> quiet = SineSections({{5, -30}}, rate);
  const std::vector<double> loud = SineSections({{2, -12}}, rate);
  LoudnessMeter meter;
  meter.Init(rate);
  Measure(meter, quiet, quiet, LoudnessMeter::kLayoutStereo);
  const double held = meter.IntegratedLufs();
  for (double v : loud)
    meter.Process(v, v, LoudnessMeter::kLayoutStereo, false);
  EXPECT_EQ(meter.IntegratedLufs(), held);
  EXPECT_NEAR(meter.MaxMomentaryLufs(), -12.0, 0.05);
}

TEST(LoudnessMeter, NoDenormalsAfterLongSilence)
{
  KWeightingBiquad shelf, highPass;
  shelf.SetUp(KWeightingBiquad::kHighShelf, 44100.0);
  highPass.SetUp(KWeightingBiquad::kHighPass, 44100.0);
  for (double v : testutil::Noise(4410, 0.9, 4))
    highPass.Process(shelf.Process(v));
  for (int i = 0; i < 60 * 44100; ++i)
  {
    const double a = shelf.Process(0.0);
    const double b = highPass.Process(a);
    ASSERT_NE(std::fpclassify(a), FP_SUBNORMAL) << i;
    ASSERT_NE(std::fpclassify(b), FP_SUBNORMAL) << i;
  }
}

TEST(GatedIntegrator, GatesAgainstTheAbsoluteAndTheRelativeThreshold)
{
  auto energy = [](double lufs) { return std::pow(10.0, (lufs + 0.691) / 10); };
  GatedIntegrator g;
  g.Init();
  g.Add(energy(-80.0)); // below the absolute gate: nothing stored
  EXPECT_EQ(g.IntegratedLufs(), -141.0);
  EXPECT_EQ(g.Count(), 0);

  // 10 blocks at -20, 10 at -35: ungated loudness ~ -22.9, relative threshold ~ -32.9, so the
  // -35 blocks are gated out.
  for (int i = 0; i < 10; ++i)
    g.Add(energy(-20.0));
  for (int i = 0; i < 10; ++i)
    g.Add(energy(-35.0));
  const double ungated = 10 * std::log10((energy(-20.0) + energy(-35.0)) / 2) - 0.691;
  EXPECT_NEAR(g.UngatedLufs(), ungated, 1e-9);
  EXPECT_NEAR(g.IntegratedLufs(), -20.0, 1e-9);

  // 10 blocks at -28: within 10 LU of the new ungated level, so they count.
  for (int i = 0; i < 10; ++i)
    g.Add(energy(-28.0));
  EXPECT_NEAR(g.IntegratedLufs(), 10 * std::log10((energy(-20.0) + energy(-28.0)) / 2) - 0.691, 1e-9);
}

TEST(GatedIntegrator, SlidesOverTheLastHourOfBlocks)
{
  auto energy = [](double lufs) { return std::pow(10.0, (lufs + 0.691) / 10); };
  GatedIntegrator g;
  g.Init();
  for (int i = 0; i < GatedIntegrator::kCapacity; ++i)
    g.Add(energy(-10.0));
  EXPECT_NEAR(g.IntegratedLufs(), -10.0, 1e-9);
  for (int i = 0; i < GatedIntegrator::kCapacity / 2; ++i)
    g.Add(energy(-16.0));
  EXPECT_NEAR(g.IntegratedLufs(), 10 * std::log10((energy(-10.0) + energy(-16.0)) / 2) - 0.691, 1e-6);
  for (int i = 0; i < GatedIntegrator::kCapacity / 2; ++i)
    g.Add(energy(-16.0));
  EXPECT_NEAR(g.IntegratedLufs(), -16.0, 1e-6);
}
