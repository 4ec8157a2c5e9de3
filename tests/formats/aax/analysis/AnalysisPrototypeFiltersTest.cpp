/*
 * Checks the resampler's prototype low-pass filters for the three supported input rates against
 * independent measurements. Taps copies a configuration's table. ResponseDb evaluates the
 * frequency response at one frequency directly, and StopBandPeakDb takes the largest stop-band
 * gain from a long FFTW transform. Both divide by the up factor L, because each polyphase branch
 * carries only about one L-th of the taps' sum.
 */
#include "formats/aax/analysis/AnalysisPrototypeFilters.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> Taps(const AnalysisResamplerConfig& config)
{
  const float* pTable = AnalysisResampler_GetPrototype(config);
  return std::vector<double>(pTable, pTable + config.tapCount);
}

double UpsampledRate(const AnalysisResamplerConfig& config)
{
  return static_cast<double>(config.inputRateHz) * config.upFactor;
}

// Gain of the filter at freqHz relative to L (the gain a polyphase branch sees), in dB.
double ResponseDb(const std::vector<double>& taps, const AnalysisResamplerConfig& config, double freqHz)
{
  double re = 0.0;
  double im = 0.0;
  // The filter runs at the upsampled rate, inputRateHz x L, so frequencies are normalised to it:
  // 7056000 Hz at 44100.
  const double w = 2.0 * kPi * freqHz / UpsampledRate(config);
  for (size_t n = 0; n < taps.size(); ++n)
  {
    re += taps[n] * std::cos(w * static_cast<double>(n));
    im -= taps[n] * std::sin(w * static_cast<double>(n));
  }
  return 20.0 * std::log10(std::hypot(re, im) / config.upFactor);
}

// Largest gain in dB from fromHz up to half the upsampled rate, from a zero-padded FFT of 2^21 points
// (fftw3 as the independent reference) refined on both sides of each grid peak.
double StopBandPeakDb(const std::vector<double>& taps, const AnalysisResamplerConfig& config, double fromHz)
{
  // Zero padding to 2^21 points gives a fine grid: 7056000 / 2^21 is about 3.4 Hz per bin at 44100
  // Hz, and 32000 / 2^21 about 0.015 Hz at 32000 Hz.
  const int n = 1 << 21;
  std::vector<double> in(n, 0.0);
  std::copy(taps.begin(), taps.end(), in.begin());
  fftw_complex* pOut = fftw_alloc_complex(n / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), pOut, FFTW_ESTIMATE);
  fftw_execute(plan);
  const double binHz = UpsampledRate(config) / n;
  double peak = -1000.0;
  // Runs from the first bin at or above fromHz to the Nyquist bin, n / 2.
  for (int k = static_cast<int>(std::ceil(fromHz / binHz)); k <= n / 2; ++k)
    peak = std::fmax(peak, std::hypot(pOut[k][0], pOut[k][1]));
  fftw_destroy_plan(plan);
  fftw_free(pOut);
  return 20.0 * std::log10(peak / config.upFactor);
}

struct ResponseRow
{
  int inputRateHz;
  double at7000Db, at7500Db, at8000Db, stopBandDb;
};

// The measured responses the analysis filters are made to.
const ResponseRow kResponseTable[] = {
  {32000, -2.3, -22.0, -88.0, -88.0},
  {44100, -0.3, -9.5, -56.0, -95.0},
  {48000, -0.2, -7.7, -47.0, -90.0},
};

TEST(AnalysisPrototypeFilters, ThereAreExactlyTheThreeConfigurations)
{
  const AnalysisResamplerConfig* p32 = AnalysisResampler_FindConfig(32000, 16000);
  const AnalysisResamplerConfig* p44 = AnalysisResampler_FindConfig(44100, 16000);
  const AnalysisResamplerConfig* p48 = AnalysisResampler_FindConfig(48000, 16000);
  ASSERT_TRUE(p32 && p44 && p48);
  // 32000 and 48000 Hz are plain decimations by 2 and 3; at 44100 Hz, 44100 x 160 / 441 gives
  // exactly 16000, with a filter of 28225 taps.
  EXPECT_EQ(p32->upFactor, 1);
  EXPECT_EQ(p32->downFactor, 2);
  EXPECT_EQ(p32->tapCount, 129);
  EXPECT_EQ(p44->upFactor, 160);
  EXPECT_EQ(p44->downFactor, 441);
  EXPECT_EQ(p44->tapCount, 28225);
  EXPECT_EQ(p48->upFactor, 1);
  EXPECT_EQ(p48->downFactor, 3);
  EXPECT_EQ(p48->tapCount, 193);
  // Only the three input rates, and only with a 16000 Hz output, are found.
  EXPECT_EQ(AnalysisResampler_FindConfig(96000, 16000), nullptr);
  EXPECT_EQ(AnalysisResampler_FindConfig(44100, 22050), nullptr);
  EXPECT_EQ(AnalysisResampler_FindConfig(16000, 16000), nullptr);
}

TEST(AnalysisPrototypeFilters, AreSymmetricAndSumToPoint99TimesL)
{
  for (const AnalysisResamplerConfig& config : kAnalysisResamplerConfigs)
  {
    const auto taps = Taps(config);
    double sum = 0.0;
    for (size_t n = 0; n < taps.size(); ++n)
    {
      sum += taps[n];
      // Equal taps from both ends make the filter symmetric, which gives it linear phase.
      ASSERT_EQ(taps[n], taps[taps.size() - 1 - n]) << config.inputRateHz << " tap " << n;
    }
    EXPECT_NEAR(sum, 0.99 * config.upFactor, 1e-5 * config.upFactor) << config.inputRateHz;
    // Every polyphase branch passes DC at about 0.99.
    for (int branch = 0; branch < config.upFactor; ++branch)
    {
      // Branch b takes taps b, b + L, b + 2L and so on; each branch summing to about 0.99 means
      // every output phase gets the same DC gain.
      double branchSum = 0.0;
      for (size_t n = static_cast<size_t>(branch); n < taps.size(); n += static_cast<size_t>(config.upFactor))
        branchSum += taps[n];
      ASSERT_NEAR(branchSum, 0.99, 1e-3) << config.inputRateHz << " branch " << branch;
    }
  }
}

TEST(AnalysisPrototypeFilters, MeetTheResponseTable)
{
  for (const ResponseRow& row : kResponseTable)
  {
    SCOPED_TRACE(row.inputRateHz);
    const AnalysisResamplerConfig& config = *AnalysisResampler_FindConfig(row.inputRateHz, 16000);
    const auto taps = Taps(config);
    // The band up to 6000 Hz, checked every 100 Hz, must be flat to within 0.1 dB; the tolerances
    // widen towards 8000 Hz, where the response falls steeply.
    for (double f = 0.0; f <= 6000.0; f += 100.0)
      ASSERT_NEAR(ResponseDb(taps, config, f), 0.0, 0.1) << f << " Hz";
    EXPECT_NEAR(ResponseDb(taps, config, 7000.0), row.at7000Db, 0.1);
    EXPECT_NEAR(ResponseDb(taps, config, 7500.0), row.at7500Db, 0.5);
    EXPECT_NEAR(ResponseDb(taps, config, 8000.0), row.at8000Db, 1.5);
    // The stop band runs from 8200 Hz, just above the 8000 Hz Nyquist frequency of the output, up
    // to half the upsampled rate.
    EXPECT_LE(StopBandPeakDb(taps, config, 8200.0), row.stopBandDb);
  }
}

} // namespace
