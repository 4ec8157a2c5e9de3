/*
 * The slope extractor takes the least-squares slope of the log power spectrum of each 512-sample
 * half frame and pushes it into a ring. Its feature is the log of the absolute third central
 * moment of the stored slopes. The flux extractor normalises each 1024-sample frame, takes its
 * magnitude spectrum and sums squared bin-to-bin changes against the previous frame into a ring.
 * Its feature is the log of their mean. A ring of recent peaks sets the scale of the slope input.
 */
#include "formats/aax/analysis/SlopeAndFluxExtractors.h"

#include "formats/aax/analysis/AnalysisFft.h"
#include "formats/aax/analysis/AnalysisWindows.h"

#include <cmath>
#include <cstring>

namespace {

// A half frame whose absolute values sum below this (an average magnitude of 10 on the 16-bit scale)
// carries no slope.
constexpr float kSlopeQuietSum = 5120.0f;
constexpr int kSlopeBins = kSlopeBlockLength / 2;
// Level given to an empty bin: far below anything a 16-bit signal reaches.
constexpr float kSlopeEmptyBinDb = -120.0f;
// 256 x sum(k^2) - (sum k)^2 over k = 0..255: the denominator of the least-squares slope.
constexpr float kSlopeBinSum = 32640.0f;
constexpr float kSlopeDenominator = 357908480.0f;
static_assert(256.0 * (255.0 * 256.0 * 511.0 / 6.0) - 32640.0 * 32640.0 == 357908480.0,
              "slope denominator");

// Bins left out of the flux: the lowest ones (DC rumble) and the top of the band (resampler roll-off).
constexpr int kFluxFirstBin = 7;
constexpr int kFluxLastBin = 499;
constexpr int kFluxBins = kFluxBlockLength / 2;

} // namespace

void SlopeExtractor_Init(SlopeExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
  for (float& peak : pExtractor->peaks)
    peak = kSlopeInitialPeak;
}

void SlopeExtractor_Feed(SlopeExtractor* pExtractor, const float* pHalfFrame)
{
  SlopeExtractor& e = *pExtractor;
  float slope = 0.0f;

  float absSum = 0.0f;
  for (int n = 0; n < kSlopeBlockLength; ++n)
    absSum += std::fabs(pHalfFrame[n]);

  // A quiet half frame records a slope of 0 and leaves the peak ring untouched.
  if (absSum >= kSlopeQuietSum)
  {
    float sum = 0.0f;
    // A peak floor of 1 keeps the normaliser from dividing by tiny values.
    float peak = 1.0f;
    for (int n = 0; n < kSlopeBlockLength; ++n)
    {
      sum += pHalfFrame[n];
      peak = std::fmax(peak, std::fabs(pHalfFrame[n]));
    }
    const float mean = sum / kSlopeBlockLength;

    e.peaks[e.peakIndex] = peak;
    e.peakIndex = (e.peakIndex + 1) & (kSlopePeakHistoryLength - 1);
    float norm = 1.0f;
    // The normaliser is the largest peak in the history, including the initial values until they
    // are overwritten.
    for (float p : e.peaks)
      norm = std::fmax(norm, p);

    const float* pWindow = AnalysisWindow_Hamming512();
    for (int n = 0; n < kSlopeBlockLength; ++n)
    {
      // The mean is removed before windowing so that DC does not load the lowest bins.
      e.real[n] = (pHalfFrame[n] - mean) * pWindow[n] / norm;
      e.imag[n] = 0.0f;
    }
    AnalysisFft_Forward(e.real, e.imag, kSlopeBlockLength);

    float sumD = 0.0f;
    float sumKD = 0.0f;
    for (int k = 0; k < kSlopeBins; ++k)
    {
      const float power = e.real[k] * e.real[k] + e.imag[k] * e.imag[k];
      // An empty bin gets a fixed floor instead of the logarithm of zero.
      const float d = power > 0.0f ? 10.0f * std::log10(power) : kSlopeEmptyBinDb;
      sumD += d;
      sumKD += static_cast<float>(k) * d;
    }
    // The slope is (N x sum kd - sum k x sum d) / (N x sum k^2 - (sum k)^2), with N = 256, in dB
    // per bin.
    slope = (static_cast<float>(kSlopeBins) * sumKD - kSlopeBinSum * sumD) / kSlopeDenominator;
  }

  e.slopes[e.slopeIndex] = slope;
  e.slopeIndex = (e.slopeIndex + 1) & (kSlopeHistoryLength - 1);
}

float SlopeExtractor_Feature(const SlopeExtractor* pExtractor)
{
  float sum = 0.0f;
  for (float s : pExtractor->slopes)
    sum += s;
  const float mean = sum / kSlopeHistoryLength;
  float third = 0.0f;
  for (float s : pExtractor->slopes)
  {
    const float d = s - mean;
    third += d * d * d;
  }
  third /= kSlopeHistoryLength;
  // A zero moment, as when every slope is equal after Init, returns 0 rather than the log of zero.
  return std::fabs(third) > 0.0f ? std::log(std::fabs(third)) : 0.0f;
}

void SpectralFluxExtractor_Init(SpectralFluxExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
}

void SpectralFluxExtractor_Feed(SpectralFluxExtractor* pExtractor, const float* pFrame)
{
  SpectralFluxExtractor& e = *pExtractor;

  float peak = 1.0f;
  for (int n = 0; n < kFluxBlockLength; ++n)
    peak = std::fmax(peak, std::fabs(pFrame[n]));
  const float* pWindow = AnalysisWindow_Hamming1024();
  for (int n = 0; n < kFluxBlockLength; ++n)
  {
    e.real[n] = pFrame[n] / peak * pWindow[n];
    e.imag[n] = 0.0f;
  }
  AnalysisFft_Forward(e.real, e.imag, kFluxBlockLength);

  // The magnitudes go into the real buffer, which is free once they are taken.
  float energy = 0.0f;
  for (int k = 0; k < kFluxBins; ++k)
  {
    const float power = e.real[k] * e.real[k] + e.imag[k] * e.imag[k];
    e.real[k] = power > 0.0f ? std::sqrt(power) : 0.0f;
    // Summing squares over both the current and the previous 512 bins and dividing by 1024 gives
    // the mean square of the two spectra. Its square root is the flux normaliser.
    energy += e.real[k] * e.real[k] + e.previousMagnitudes[k] * e.previousMagnitudes[k];
  }
  energy /= kFluxBlockLength;
  const float norm = energy > 0.0f ? std::sqrt(energy) : 1.0f;

  float flux = 0.0f;
  for (int k = 0; k < kFluxBins; ++k)
  {
    // Only bins 7 to 499 add to the flux, but every bin is stored for the next frame.
    if (k >= kFluxFirstBin && k <= kFluxLastBin)
    {
      const float diff = (e.real[k] - e.previousMagnitudes[k]) / norm;
      flux += diff * diff;
    }
    e.previousMagnitudes[k] = e.real[k];
  }

  e.fluxes[e.fluxIndex] = flux;
  e.fluxIndex = (e.fluxIndex + 1) & (kFluxHistoryLength - 1);
}

float SpectralFluxExtractor_Feature(const SpectralFluxExtractor* pExtractor)
{
  float sum = 0.0f;
  for (float f : pExtractor->fluxes)
    sum += f;
  const float mean = sum / kFluxHistoryLength;
  // An all-zero history returns 0 rather than the log of zero.
  return mean > 0.0f ? std::log(mean) : 0.0f;
}
