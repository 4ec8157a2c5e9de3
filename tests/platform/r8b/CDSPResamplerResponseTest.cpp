// Frequency response of the resampler, measured: stepped sine sweeps through fresh resamplers, each
// output analysed with an FFT (FFTW) over a window holding a whole number of periods, so every
// tone, image and alias falls on a bin without leakage.
//   Upsampling: pass-band tones keep their level (flat to 91 % of the base Nyquist frequency), and
//   nothing else in the output comes within 130 dB of them.
//   Downsampling: pass-band tones keep their level; every tone at or above the base Nyquist
//   frequency (up to the high rate's Nyquist) is rejected by at least 130 dB.

#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/r8b/CDSPResampler24_44k.h"
#include "util/Signals.h"

namespace resampler_response_test {

namespace {

using r8b::CDSPResampler24_44k;

constexpr int kWindow = 1024; // analysis window in base-rate samples
constexpr int kSettle = 256;  // base-rate samples skipped at the start (filter transient)
constexpr int kTail = 256;    // extra base-rate samples so the aligned output covers the window
constexpr double kFlatDb = 0.001;
constexpr double kRejectDb = 130.0;
const double kRates[] = {44100.0, 48000.0, 96000.0};
const int kFactors[] = {2, 4, 8, 16, 32, 64, 128, 256};

// Amplitude of every bin of x[0, n) (a real sine of amplitude a on a bin reads a).
std::vector<double> AmplitudeSpectrum(const double* x, int n)
{
  std::vector<double> in(x, x + n);
  fftw_complex* out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), out, FFTW_ESTIMATE);
  fftw_execute(plan);
  std::vector<double> amplitude(static_cast<size_t>(n / 2 + 1));
  for (int i = 0; i <= n / 2; ++i)
    amplitude[static_cast<size_t>(i)] =
        (i == 0 || i == n / 2 ? 1.0 : 2.0) * std::hypot(out[i][0], out[i][1]) / n;
  fftw_destroy_plan(plan);
  fftw_free(out);
  return amplitude;
}

// Feeds the whole input in calls of at most `chunk` samples; returns the aligned output stream.
std::vector<double> RunThrough(r8b::CDSPResampler& resampler, std::vector<double>& input, int chunk)
{
  std::vector<double> output;
  for (size_t at = 0; at < input.size(); at += static_cast<size_t>(chunk))
  {
    const int len =
        static_cast<int>(std::min<size_t>(static_cast<size_t>(chunk), input.size() - at));
    double* out = nullptr;
    const int n = resampler.process(input.data() + at, len, out);
    output.insert(output.end(), out, out + n);
  }
  return output;
}

// Tone bins (cycles per base-rate window) spread over [lo, hi] on a log scale, ends included.
std::vector<int> SweepBins(int lo, int hi, int steps)
{
  std::vector<int> bins;
  for (int i = 0; i < steps; ++i)
  {
    const int bin = static_cast<int>(std::lround(
        lo * std::pow(static_cast<double>(hi) / lo, static_cast<double>(i) / (steps - 1))));
    if (bins.empty() || bin != bins.back())
      bins.push_back(bin);
  }
  return bins;
}

// The highest pass-band bin: 91 % of the base Nyquist frequency.
int PassEdgeBin()
{
  return static_cast<int>(kWindow / 2 * (1.0 - CDSPResampler24_44k::kTransBandPercent / 100.0));
}

TEST(CDSPResamplerResponse, UpsamplerIsFlatAndRejectsImages)
{
  for (double rate : kRates)
    for (int k : kFactors)
    {
      double worstFlat = 0.0;
      double worstImage = -400.0;
      for (int bin : SweepBins(1, PassEdgeBin(), k <= 4 ? 14 : 6))
      {
        const double freq = bin * rate / kWindow;
        std::vector<double> in = testutil::Sine(kSettle + kWindow + kTail, freq, rate, 0.5);
        CDSPResampler24_44k up(rate, k * rate, 512);
        const std::vector<double> out = RunThrough(up, in, 512);
        const size_t from = static_cast<size_t>(k) * kSettle;
        const int n = k * kWindow;
        ASSERT_GE(out.size(), from + static_cast<size_t>(n));
        const std::vector<double> spectrum = AmplitudeSpectrum(out.data() + from, n);

        const double gainDb = testutil::ToDb(spectrum[static_cast<size_t>(bin)] / 0.5);
        worstFlat = std::max(worstFlat, std::fabs(gainDb));
        for (size_t i = 0; i < spectrum.size(); ++i)
          if (i != static_cast<size_t>(bin))
            worstImage = std::max(worstImage, testutil::ToDb(spectrum[i] / 0.5 + 1e-300));
      }
      std::printf("up   %6.0f Hz x%-3d  pass band within %.2e dB, images %.1f dB\n", rate, k,
                  worstFlat, worstImage);
      EXPECT_LT(worstFlat, kFlatDb) << rate << " Hz x" << k;
      EXPECT_LT(worstImage, -kRejectDb) << rate << " Hz x" << k;
    }
}

TEST(CDSPResamplerResponse, DownsamplerIsFlatAndRejectsAliases)
{
  for (double rate : kRates)
    for (int k : kFactors)
    {
      const double highRate = k * rate;
      // Input tones on whole cycles of the base-rate window, so their aliases fall on its bins.
      const int passSteps = k <= 4 ? 10 : 4;
      const int stopSteps = k <= 4 ? 16 : 8;
      std::vector<int> passBins = SweepBins(1, PassEdgeBin(), passSteps);
      std::vector<int> stopBins = SweepBins(kWindow / 2, k * kWindow / 2 - 1, stopSteps);
      // Just above the stop-band edge of every half-band stage j >= 2 (2^(j-1) base rates minus
      // the base Nyquist frequency), where its ripples are largest.
      for (int j = 2; (1 << j) <= k; ++j)
        for (int above : {0, 3, 9, 20, 41, 77})
          stopBins.push_back(((1 << (j - 1)) * 2 - 1) * kWindow / 2 + above);

      double worstFlat = 0.0;
      double worstAlias = -400.0;
      auto measure = [&](int bin, bool pass) {
        const double freq = bin * rate / kWindow;
        std::vector<double> in =
            testutil::Sine(k * (kSettle + kWindow + kTail), freq, highRate, 0.5);
        CDSPResampler24_44k down(highRate, rate, 512 * k);
        const std::vector<double> out = RunThrough(down, in, 512 * k);
        ASSERT_GE(out.size(), static_cast<size_t>(kSettle + kWindow));
        const std::vector<double> spectrum = AmplitudeSpectrum(out.data() + kSettle, kWindow);
        if (pass)
        {
          worstFlat = std::max(worstFlat,
                               std::fabs(testutil::ToDb(spectrum[static_cast<size_t>(bin)] / 0.5)));
          for (size_t i = 0; i < spectrum.size(); ++i)
            if (i != static_cast<size_t>(bin))
              worstAlias = std::max(worstAlias, testutil::ToDb(spectrum[i] / 0.5 + 1e-300));
        }
        else
        {
          worstAlias = std::max(
              worstAlias,
              testutil::ToDb(*std::max_element(spectrum.begin(), spectrum.end()) / 0.5 + 1e-300));
        }
      };
      for (int bin : passBins)
        measure(bin, true);
      for (int bin : stopBins)
        measure(bin, false);
      std::printf("down %6.0f Hz /%-3d  pass band within %.2e dB, aliases %.1f dB\n", rate, k,
                  worstFlat, worstAlias);
      EXPECT_LT(worstFlat, kFlatDb) << rate << " Hz /" << k;
      EXPECT_LT(worstAlias, -kRejectDb) << rate << " Hz /" << k;
    }
}

} // namespace

} // namespace resampler_response_test
