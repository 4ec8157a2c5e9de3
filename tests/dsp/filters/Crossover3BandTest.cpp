#include "dsp/Crossover3Band.h"

#include "FilterResponse.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

using filtertest::Complex;

namespace crossover_test {

namespace {

struct BandResponses
{
  Complex low, mid, high;
  Complex Sum() const { return low + mid + high; }
};

// What the crossover's designed sections do, evaluated from their coefficients.
BandResponses Designed(const Crossover3Band& xo, int n, double f, double rate)
{
  auto h = [&](Crossover3Band::ECascade which) {
    return filtertest::CascadeResponse(xo.GetCascade(which), n, f, rate);
  };
  return {h(Crossover3Band::kLowPassF1) *
              (h(Crossover3Band::kAllPassLowPassF2) + h(Crossover3Band::kAllPassHighPassF2)),
          h(Crossover3Band::kHighPassF1) * h(Crossover3Band::kLowPassF2),
          h(Crossover3Band::kHighPassF1) * h(Crossover3Band::kHighPassF2)};
}

// What a three-band Linkwitz-Riley crossover should do: low = LP1 * (LP2 + HP2),
// mid = HP1 * LP2, high = HP1 * HP2, from the analogue prototypes.
BandResponses Prototype(double f1, double f2, int n, double f, double rate)
{
  auto lr = [&](Biquad::EType type, double corner) {
    return filtertest::DigitalLinkwitzRiley(type, n, f, corner, rate);
  };
  const Complex lp1 = lr(Biquad::kLowPass, f1), hp1 = lr(Biquad::kHighPass, f1);
  const Complex lp2 = lr(Biquad::kLowPass, f2), hp2 = lr(Biquad::kHighPass, f2);
  return {lp1 * (lp2 + hp2), hp1 * lp2, hp1 * hp2};
}

std::vector<double> AudibleFrequencies()
{
  std::vector<double> f;
  for (double x = 20.0; x <= 20000.0; x *= std::pow(2.0, 1.0 / 24.0))
    f.push_back(x);
  f.push_back(20000.0);
  return f;
}

// The base rates, and 48 kHz at every oversampling factor (96 kHz is also 2x).
const double kRates[] = {44100.0,      48000.0,      96000.0,      48000.0 * 4,  48000.0 * 8,
                         48000.0 * 16, 48000.0 * 32, 48000.0 * 64, 48000.0 * 128, 48000.0 * 256};

struct CrossoverPair
{
  double f1, f2;
};
// Default setting, crossovers 10 Hz apart, and the two ends of the parameter range.
const CrossoverPair kPairs[] = {{200.0, 3000.0}, {1000.0, 1010.0}, {10.0, 20000.0}, {10.0, 11.0}};

// 20 log10(1/2): each Linkwitz-Riley edge is two Butterworth edges of -3.01 dB.
const double kMinus6Db = 20.0 * std::log10(0.5);
// 6.02 dB per octave and pole.
const double kDbPerOctavePerOrder = 20.0 * std::log10(2.0);

} // namespace

// low + mid + high of the designed sections has a flat magnitude, within 0.001 dB from 20 Hz to
// 20 kHz, at the base rates and at every oversampled rate up to 256 x 48 kHz.
TEST(Crossover3Band, DesignedBandsSumFlat)
{
  for (double rate : kRates)
    for (int n : {0, 1})
      for (const CrossoverPair& p : kPairs)
      {
        Crossover3Band xo;
        xo.SetFrequencies(p.f1, p.f2, n, rate);
        double worst = 0.0;
        for (double f : AudibleFrequencies())
          worst = std::max(worst, std::fabs(filtertest::Db(std::abs(Designed(xo, n, f, rate).Sum()))));
        EXPECT_LT(worst, 0.001) << "rate " << rate << ", n " << n << ", f1 " << p.f1 << ", f2 " << p.f2;
      }
}

// Each designed band is the product of Linkwitz-Riley prototypes (magnitude and phase).
TEST(Crossover3Band, DesignedBandsAreLinkwitzRileyProducts)
{
  for (double rate : kRates)
    for (int n : {0, 1})
      for (const CrossoverPair& p : kPairs)
      {
        Crossover3Band xo;
        xo.SetFrequencies(p.f1, p.f2, n, rate);
        long double worst = 0.0L;
        for (double f : AudibleFrequencies())
        {
          const BandResponses got = Designed(xo, n, f, rate);
          const BandResponses want = Prototype(p.f1, p.f2, n, f, rate);
          // Errors relative to unity: the bands share the input's full scale.
          worst = std::max({worst, std::abs(got.low - want.low), std::abs(got.mid - want.mid),
                            std::abs(got.high - want.high)});
        }
        // Each section rounds 1 - cos(w0) to a relative error of about eps / (1 - cos(w0)), largest
        // for the lowest corner; a band runs through at most 16 sections.
        const double tolerance =
            1e-11 + 16.0 * DBL_EPSILON / (1.0 - std::cos(2.0 * testutil::kPi * p.f1 / rate));
        EXPECT_LT(worst, tolerance) << "rate " << rate << ", n " << n << ", f1 " << p.f1 << ", f2 " << p.f2;
      }
}

// The crossover edges: low and mid at -6.02 dB at f1, mid and high at -6.02 dB at f2, for crossovers
// far enough apart that neither bends the other's edge.
TEST(Crossover3Band, BandEdgesAreMinus6dBAtCrossovers)
{
  const double f1 = 100.0, f2 = 10000.0;
  for (double rate : kRates)
    for (int n : {0, 1})
    {
      Crossover3Band xo;
      xo.SetFrequencies(f1, f2, n, rate);
      const BandResponses at1 = Designed(xo, n, f1, rate), at2 = Designed(xo, n, f2, rate);
      EXPECT_NEAR(filtertest::Db(std::abs(at1.low)), kMinus6Db, 0.001) << rate << " " << n;
      EXPECT_NEAR(filtertest::Db(std::abs(at1.mid)), kMinus6Db, 0.001) << rate << " " << n;
      EXPECT_NEAR(filtertest::Db(std::abs(at2.mid)), kMinus6Db, 0.001) << rate << " " << n;
      EXPECT_NEAR(filtertest::Db(std::abs(at2.high)), kMinus6Db, 0.001) << rate << " " << n;
    }

  // The same, measured on processed sines at the base rates.
  for (double rate : {44100.0, 48000.0, 96000.0})
    for (int n : {0, 1})
      for (double f : {f1, f2})
      {
        Crossover3Band xo;
        xo.SetFrequencies(f1, f2, n, rate);
        const int length = static_cast<int>(rate / 2);
        std::vector<double> low, mid, high;
        for (double x : testutil::Sine(length, f, rate))
        {
          const Crossover3Band::Bands& b = xo.Split(x, n);
          low.push_back(b.low);
          mid.push_back(b.mid);
          high.push_back(b.high);
        }
        // The last 0.1 s: whole periods of both frequencies.
        const size_t count = static_cast<size_t>(rate / 10), from = low.size() - count;
        const double midDb = testutil::ToDb(testutil::ToneAmplitude(mid, f, rate, from, count));
        const double edgeDb = testutil::ToDb(
            testutil::ToneAmplitude(f == f1 ? low : high, f, rate, from, count));
        EXPECT_NEAR(midDb, kMinus6Db, 0.001) << rate << " " << n << " " << f;
        EXPECT_NEAR(edgeDb, kMinus6Db, 0.001) << rate << " " << n << " " << f;
      }
}

// Far from its crossover each band edge falls at 24 dB (n = 0) or 48 dB (n = 1) per octave,
// 4(n + 1) * 6.02 dB: designed responses at 256 x 48 kHz, where the bilinear transform does not
// warp the audible range, four and five octaves past the crossover.
TEST(Crossover3Band, DesignedEdgesFallAt24Or48DbPerOctave)
{
  const double rate = 48000.0 * 256;
  struct Edge
  {
    const char* name;
    Complex BandResponses::*band;
    double f1, f2;
    double nearHz, farHz; // one octave apart, farHz deeper in the stop band
  };
  const Edge edges[] = {
    {"low above f1", &BandResponses::low, 100.0, 20000.0, 1600.0, 3200.0},
    {"mid below f1", &BandResponses::mid, 3200.0, 20000.0, 200.0, 100.0},
    {"mid above f2", &BandResponses::mid, 10.0, 500.0, 8000.0, 16000.0},
    {"high below f2", &BandResponses::high, 10.0, 10000.0, 625.0, 312.5},
  };
  for (const Edge& e : edges)
    for (int n : {0, 1})
    {
      Crossover3Band xo;
      xo.SetFrequencies(e.f1, e.f2, n, rate);
      const double drop = filtertest::Db(std::abs(Designed(xo, n, e.nearHz, rate).*e.band)) -
                          filtertest::Db(std::abs(Designed(xo, n, e.farHz, rate).*e.band));
      EXPECT_NEAR(drop, 4 * (n + 1) * kDbPerOctavePerOrder, 0.01) << e.name << ", n " << n;
    }
}

// The same slopes measured on processed sines, for the edges below a crossover, at 48 kHz (three and
// four octaves down, low enough in frequency for the bilinear warping to stay below 0.003 dB).
TEST(Crossover3Band, ProcessedEdgesFallAt24Or48DbPerOctave)
{
  const double rate = 48000.0;
  const int length = static_cast<int>(rate);
  struct Edge
  {
    const char* name;
    double Crossover3Band::Bands::*band;
    double f1, f2;
    double nearHz, farHz;
  };
  const Edge edges[] = {
    {"mid below f1", &Crossover3Band::Bands::mid, 1600.0, 20000.0, 200.0, 100.0},
    {"high below f2", &Crossover3Band::Bands::high, 10.0, 1600.0, 200.0, 100.0},
  };
  for (const Edge& e : edges)
    for (int n : {0, 1})
    {
      auto measureDb = [&](double f) {
        Crossover3Band xo;
        xo.SetFrequencies(e.f1, e.f2, n, rate);
        std::vector<double> y = testutil::Sine(length, f, rate);
        for (double& s : y)
          s = xo.Split(s, n).*e.band;
        return testutil::ToDb(testutil::ToneAmplitude(y, f, rate, length / 2, length / 2));
      };
      EXPECT_NEAR(measureDb(e.nearHz) - measureDb(e.farHz), 4 * (n + 1) * kDbPerOctavePerOrder, 0.01)
          << e.name << ", n " << n;
    }
}

namespace {

// Amplitude of each tone in x[from, from + count), by correlation with a rotating phasor (long
// double, renormalised) so that long windows at high rates stay cheap and exact.
std::vector<double> ToneAmplitudes(const std::vector<double>& x, const std::vector<double>& tones,
                                   double rate, size_t from, size_t count)
{
  std::vector<double> out;
  for (double f : tones)
  {
    const long double w = 2.0L * filtertest::kPiL * f / rate;
    const Complex step = std::polar(1.0L, -w);
    Complex phasor = std::polar(1.0L, -w * static_cast<long double>(from));
    Complex acc = 0.0L;
    for (size_t i = 0; i < count; ++i)
    {
      acc += static_cast<long double>(x[from + i]) * phasor;
      phasor *= step;
      if ((i & 1023) == 1023)
        phasor /= std::abs(phasor);
    }
    out.push_back(static_cast<double>(2.0L * std::abs(acc) / static_cast<long double>(count)));
  }
  return out;
}

struct ProcessedCase
{
  double rate, f1, f2;
  double settleSeconds, windowSeconds; // every tone has whole periods in the window
  std::vector<double> tones;
};

} // namespace

// The processed signal: a sum of tones through Split, each tone's amplitude in every band and in
// low + mid + high measured after the transient. The sum keeps the input's amplitude within
// 0.001 dB and every band follows the Linkwitz-Riley prototype within 0.001 dB.
TEST(Crossover3Band, ProcessedBandsFollowPrototypesAndSumFlat)
{
  const std::vector<double> audible = {20.0, 60.0, 200.0, 470.0, 1000.0, 1010.0, 3000.0, 10000.0, 20000.0};
  const std::vector<double> coarse = {100.0, 200.0, 500.0, 1000.0, 3000.0, 10000.0, 20000.0};
  const ProcessedCase cases[] = {
    {44100.0, 200.0, 3000.0, 0.2, 0.1, audible},
    {48000.0, 200.0, 3000.0, 0.2, 0.1, audible},
    {96000.0, 200.0, 3000.0, 0.2, 0.1, audible},
    {48000.0, 1000.0, 1010.0, 0.2, 0.1, audible},
    {48000.0 * 4, 200.0, 3000.0, 0.05, 0.01, coarse},
    {48000.0 * 32, 200.0, 3000.0, 0.05, 0.01, coarse},
    {48000.0 * 256, 200.0, 3000.0, 0.05, 0.01, coarse},
  };

  for (const ProcessedCase& c : cases)
    for (int n : {0, 1})
    {
      const int length = static_cast<int>(c.rate * (c.settleSeconds + c.windowSeconds));
      const double amplitude = 1.0 / static_cast<double>(c.tones.size());
      std::vector<double> x(static_cast<size_t>(length), 0.0);
      for (double f : c.tones)
      {
        const std::vector<double> tone = testutil::Sine(length, f, c.rate, amplitude, 0.3 * f);
        for (size_t i = 0; i < x.size(); ++i)
          x[i] += tone[i];
      }

      Crossover3Band xo;
      xo.SetFrequencies(c.f1, c.f2, n, c.rate);
      std::vector<double> low(x.size()), mid(x.size()), high(x.size()), sum(x.size());
      for (size_t i = 0; i < x.size(); ++i)
      {
        const Crossover3Band::Bands& b = xo.Split(x[i], n);
        low[i] = b.low;
        mid[i] = b.mid;
        high[i] = b.high;
        sum[i] = b.low + b.mid + b.high;
      }

      const size_t count = static_cast<size_t>(c.rate * c.windowSeconds);
      const size_t from = x.size() - count;
      const std::vector<double> aLow = ToneAmplitudes(low, c.tones, c.rate, from, count);
      const std::vector<double> aMid = ToneAmplitudes(mid, c.tones, c.rate, from, count);
      const std::vector<double> aHigh = ToneAmplitudes(high, c.tones, c.rate, from, count);
      const std::vector<double> aSum = ToneAmplitudes(sum, c.tones, c.rate, from, count);

      for (size_t t = 0; t < c.tones.size(); ++t)
      {
        const double f = c.tones[t];
        const BandResponses want = Prototype(c.f1, c.f2, n, f, c.rate);
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", f1 " << c.f1 << ", f2 " << c.f2
                                          << ", n " << n << ", tone " << f);
        EXPECT_NEAR(testutil::ToDb(aSum[t] / amplitude), 0.0, 0.001);
        // A band 0.001 dB off its prototype; one far down in its stop band within -120 dB of full
        // scale instead.
        auto expectBand = [&](double got, const Complex& prototype, const char* band) {
          const double wantGain = static_cast<double>(std::abs(prototype));
          if (wantGain > 1e-3)
            EXPECT_NEAR(testutil::ToDb(got / amplitude), testutil::ToDb(wantGain), 0.001) << band;
          else
            EXPECT_NEAR(got / amplitude, wantGain, 1e-6) << band;
        };
        expectBand(aLow[t], want.low, "low");
        expectBand(aMid[t], want.mid, "mid");
        expectBand(aHigh[t], want.high, "high");
      }
    }
}

// Crossovers 10 Hz apart: the mid band stays nearly empty (its peak, between the crossovers, is
// about -12 dB, where both edges are near -6 dB) while the sum stays flat (checked with the other
// pairs above).
TEST(Crossover3Band, CloseCrossoversLeaveMidNearlyEmpty)
{
  const double rate = 48000.0, f1 = 1000.0, f2 = 1010.0;
  for (int n : {0, 1})
  {
    Crossover3Band xo;
    xo.SetFrequencies(f1, f2, n, rate);
    double peak = -200.0, prototypePeak = -200.0;
    for (double f = 900.0; f < 1100.0; f += 0.5)
    {
      peak = std::max(peak, filtertest::Db(std::abs(Designed(xo, n, f, rate).mid)));
      prototypePeak = std::max(prototypePeak, filtertest::Db(std::abs(Prototype(f1, f2, n, f, rate).mid)));
    }
    EXPECT_LT(peak, -11.5) << "n " << n;
    EXPECT_NEAR(peak, prototypePeak, 0.001) << "n " << n;
  }
}

// Crossovers set at or above the Nyquist frequency of the rate the crossover runs at (the
// parameters reach 20 kHz whatever the rate): every section stays stable, loud noise stays
// bounded, the sum stays flat, and the band above a crossover there is empty up to 80 % of the
// Nyquist frequency: with both crossovers there the low band is the whole signal.
TEST(Crossover3Band, CrossoversAtOrAboveTheNyquistFrequencyStayStableAndSumFlat)
{
  const CrossoverPair pairs[] = {{20000.0, 20000.0}, {7400.0, 7400.0}, {1000.0, 20000.0}};
  for (double rate : {8000.0, 22050.0, 32000.0})
    for (int n : {0, 1})
      for (const CrossoverPair& p : pairs)
      {
        SCOPED_TRACE(::testing::Message() << "rate " << rate << ", n " << n << ", f1 " << p.f1 << ", f2 " << p.f2);
        Crossover3Band xo;
        xo.SetFrequencies(p.f1, p.f2, n, rate);
        for (int c = 0; c < Crossover3Band::kNumCascades; ++c)
          for (int i = 0; i < 2 * (n + 1); ++i)
          {
            // Poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2.
            const auto cascade = static_cast<Crossover3Band::ECascade>(c);
            const Biquad::Coefficients& k = xo.GetCascade(cascade).GetSection(i).GetCoefficients();
            ASSERT_LT(std::fabs(k.a2), 1.0) << "cascade " << c << ", section " << i;
            ASSERT_LT(std::fabs(k.a1), 1.0 + k.a2) << "cascade " << c << ", section " << i;
          }

        const double nyquist = rate / 2.0;
        for (double f = 20.0; f < 0.999 * nyquist; f *= std::pow(2.0, 1.0 / 12.0))
        {
          const BandResponses bands = Designed(xo, n, f, rate);
          ASSERT_NEAR(filtertest::Db(std::abs(bands.Sum())), 0.0, 0.001) << f << " Hz";
          if (f < 0.8 * nyquist && p.f2 >= nyquist)
          {
            EXPECT_LT(filtertest::Db(std::abs(bands.high)), -40.0) << f << " Hz";
            if (p.f1 >= nyquist)
            {
              EXPECT_LT(filtertest::Db(std::abs(bands.mid)), -40.0) << f << " Hz";
              EXPECT_NEAR(filtertest::Db(std::abs(bands.low)), 0.0, 0.001) << f << " Hz";
            }
          }
        }

        double largest = 0.0;
        for (double s : testutil::Noise(static_cast<int>(rate), 1.0, 5))
        {
          const Crossover3Band::Bands& b = xo.Split(s, n);
          largest = std::max({largest, std::fabs(b.low), std::fabs(b.mid), std::fabs(b.high)});
        }
        EXPECT_LT(largest, 10.0);
      }
}

// Moving a crossover does not reset the filters: re-applying the same frequencies mid-stream
// changes no output sample.
TEST(Crossover3Band, SetFrequenciesKeepsFilterStates)
{
  const double rate = 48000.0;
  const std::vector<double> x = testutil::Noise(8192, 0.7, 3);
  for (int n : {0, 1})
  {
    Crossover3Band steady, retuned;
    steady.SetFrequencies(150.0, 2500.0, n, rate);
    retuned.SetFrequencies(150.0, 2500.0, n, rate);
    for (size_t i = 0; i < x.size(); ++i)
    {
      if (i % 100 == 0)
        retuned.SetFrequencies(150.0, 2500.0, n, rate);
      const Crossover3Band::Bands a = steady.Split(x[i], n);
      const Crossover3Band::Bands& b = retuned.Split(x[i], n);
      ASSERT_EQ(a.low, b.low);
      ASSERT_EQ(a.mid, b.mid);
      ASSERT_EQ(a.high, b.high);
    }
  }
}

// Reset forgets the signal and keeps the crossover frequencies: afterwards the crossover splits
// exactly like a freshly set-up one.
TEST(Crossover3Band, ResetReturnsToFreshlySetUpState)
{
  const double rate = 96000.0;
  const std::vector<double> x = testutil::Noise(2048, 1.0, 11);
  Crossover3Band used, fresh;
  used.SetFrequencies(300.0, 5000.0, 1, rate);
  fresh.SetFrequencies(300.0, 5000.0, 1, rate);
  for (double s : x)
    used.Split(s, 1);
  used.Reset();
  for (double s : x)
  {
    const Crossover3Band::Bands a = used.Split(s, 1);
    const Crossover3Band::Bands& b = fresh.Split(s, 1);
    ASSERT_EQ(a.low, b.low);
    ASSERT_EQ(a.mid, b.mid);
    ASSERT_EQ(a.high, b.high);
  }
}

// After a loud signal and long silence, no band output and no filter state is a denormal number.
TEST(Crossover3Band, LongSilenceNeverLeavesDenormals)
{
  const double rate = 48000.0;
  for (int n : {0, 1})
  {
    Crossover3Band xo;
    xo.SetFrequencies(200.0, 3000.0, n, rate);
    for (double s : testutil::Noise(4800))
      xo.Split(s, n);
    // 3 s: without the offsets the slowest pole (200 Hz) would decay past 1e-308 within 2 s.
    for (int i = 0; i < 3 * static_cast<int>(rate); ++i)
    {
      const Crossover3Band::Bands& b = xo.Split(0.0, n);
      ASSERT_NE(std::fpclassify(b.low), FP_SUBNORMAL) << "sample " << i;
      ASSERT_NE(std::fpclassify(b.mid), FP_SUBNORMAL) << "sample " << i;
      ASSERT_NE(std::fpclassify(b.high), FP_SUBNORMAL) << "sample " << i;
    }
    for (int c = 0; c < Crossover3Band::kNumCascades; ++c)
      for (int i = 0; i < BiquadCascade::kNumSections; ++i)
      {
        const Biquad::State& st =
            xo.GetCascade(static_cast<Crossover3Band::ECascade>(c)).GetSection(i).GetState();
        for (double v : {st.x1, st.x2, st.y1, st.y2})
          ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL) << "cascade " << c << ", section " << i;
      }
  }
}

// Both channels' crossovers in blocks, their sections as vector lanes, give bit for bit what Split
// gives sample by sample, at both slopes, across a redesign while running.
TEST(Crossover3Band, BlocksGiveWhatSamplesGive)
{
  for (int slope : {0, 1})
  {
    Crossover3Band blockL, blockR, sampleL, sampleR;
    for (Crossover3Band* xo : {&blockL, &blockR, &sampleL, &sampleR})
      xo->SetFrequencies(180.0, 2500.0, slope, 96000.0);
    const std::vector<double> left = testutil::Noise(6000, 0.8, 1);
    const std::vector<double> right = testutil::Noise(6000, 0.5, 2);
    std::vector<double> bands[6];
    for (auto& b : bands)
      b.resize(left.size());
    for (size_t at = 0, n = 1; at < left.size(); at += n, n = n % 300 + 17)
    {
      n = std::min(n, left.size() - at);
      if (at > 3000 && at < 3300)
        for (Crossover3Band* xo : {&blockL, &blockR, &sampleL, &sampleR})
          xo->SetFrequencies(300.0, 4000.0, slope, 96000.0);
      double* out[6];
      for (int k = 0; k < 6; ++k)
        out[k] = bands[k].data() + at;
      Crossover3Band::SplitBlock(blockL, blockR, left.data() + at, right.data() + at, static_cast<int>(n), slope, out);
      for (size_t i = at; i < at + n; ++i)
      {
        const Crossover3Band::Bands l = sampleL.Split(left[i], slope);
        const Crossover3Band::Bands r = sampleR.Split(right[i], slope);
        ASSERT_EQ(bands[0][i], l.low) << "slope " << slope << " sample " << i;
        ASSERT_EQ(bands[1][i], l.mid) << "sample " << i;
        ASSERT_EQ(bands[2][i], l.high) << "sample " << i;
        ASSERT_EQ(bands[3][i], r.low) << "sample " << i;
        ASSERT_EQ(bands[4][i], r.mid) << "sample " << i;
        ASSERT_EQ(bands[5][i], r.high) << "sample " << i;
      }
    }
    EXPECT_EQ(blockL.GetBands().high, sampleL.GetBands().high);
    EXPECT_EQ(blockR.GetSlopeIndex(), slope);
  }
}

} // namespace crossover_test
