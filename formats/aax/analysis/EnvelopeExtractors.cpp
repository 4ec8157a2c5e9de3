/*
 * Each Feed writes one value per 256-sample sub-block into a 128-entry ring, whose index is the
 * next slot to overwrite and so holds the oldest value. Each Feature reads that ring oldest first.
 * Both periodicity features take an autocorrelation from the power spectrum. The energy extractor
 * also keeps the 128 energies before the ring and extends them by 32 per Feature call, so the
 * spacing of its calls decides what it measures.
 */
#include "formats/aax/analysis/EnvelopeExtractors.h"

#include "formats/aax/analysis/AnalysisFft.h"

#include <cstring>

namespace {

constexpr int kHistoryMask = kEnvelopeHistoryLength - 1;
// Energies shifted from the newest history to the previous buffer per feature: one feature interval.
constexpr int kEnergyShift = 32;
// Shortest lags that count as periodicity: 30 sub-blocks (0.48 s) of energy, 10 (0.16 s) of variance.
constexpr int kEnergyFirstLag = 30;
constexpr int kEnergyLastLag = 255;
constexpr int kVarianceFirstLag = 10;
// Weights of the previous and the one-before-previous autocorrelation in the smoothing.
constexpr float kVarianceSmoothPrevious = 0.5f;
constexpr float kVarianceSmoothBeforePrevious = 0.25f;
// Energies below a quarter of the mean count as a dip.
constexpr float kDipRatio = 4.0f;

float SubBlockEnergy(const float* pSubBlock)
{
  float sum = 0.0f;
  for (int n = 0; n < kSubBlockLength; ++n)
    sum += pSubBlock[n] * pSubBlock[n];
  return sum / kSubBlockLength;
}

// Autocorrelation of real[0..n) by way of the power spectrum; leaves it in real[].
void AutocorrelateInPlace(float* pReal, float* pImag, int n)
{
  // The power spectrum is real and even, so a second forward transform gives the inverse up to a
  // factor of n. That factor cancels in the ratio to lag 0. Padding twice the signal length with
  // zeros keeps every lag used free of circular wrap.
  AnalysisFft_Forward(pReal, pImag, n);
  for (int k = 0; k < n; ++k)
  {
    pReal[k] = pReal[k] * pReal[k] + pImag[k] * pImag[k];
    pImag[k] = 0.0f;
  }
  AnalysisFft_Forward(pReal, pImag, n);
}

} // namespace

void EnergyPeriodicityExtractor_Init(EnergyPeriodicityExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
}

void EnergyPeriodicityExtractor_Feed(EnergyPeriodicityExtractor* pExtractor, const float* pSubBlock)
{
  pExtractor->energies[pExtractor->energyIndex] = SubBlockEnergy(pSubBlock);
  pExtractor->energyIndex = (pExtractor->energyIndex + 1) & kHistoryMask;
}

float EnergyPeriodicityExtractor_Feature(EnergyPeriodicityExtractor* pExtractor)
{
  EnergyPeriodicityExtractor& e = *pExtractor;
  // The next slot to write holds the oldest energy, so reading from here gives time order.
  const int oldest = e.energyIndex;

  float sum = 0.0f;
  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
    sum += e.energies[k] + e.previous[k];
  // The mean is taken over all 256 values, the previous buffer together with the current ring.
  const float mean = sum / (2 * kEnvelopeHistoryLength);

  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
  {
    // The signal is the previous 128 energies followed by the current 128, oldest first, with the
    // common mean removed. The remaining 256 points stay zero.
    e.real[k] = e.previous[k] - mean;
    e.real[kEnvelopeHistoryLength + k] = e.energies[(oldest + k) & kHistoryMask] - mean;
  }
  for (int k = 2 * kEnvelopeHistoryLength; k < kEnergyPeriodicityFftLength; ++k)
    e.real[k] = 0.0f;
  for (float& v : e.imag)
    v = 0.0f;

  // After the signal is built, the 32 oldest entries of previous are dropped, and the 32 oldest
  // ring energies are appended. The next 32 feeds overwrite exactly those ring slots, so with one
  // call per 32 sub-blocks, previous stays the 128 energies just before the ring.
  std::memmove(e.previous, e.previous + kEnergyShift,
               sizeof(float) * (kEnvelopeHistoryLength - kEnergyShift));
  for (int k = 0; k < kEnergyShift; ++k)
    e.previous[kEnvelopeHistoryLength - kEnergyShift + k] = e.energies[(oldest + k) & kHistoryMask];

  AutocorrelateInPlace(e.real, e.imag, kEnergyPeriodicityFftLength);
  const float r0 = e.real[0];
  // The negated test also catches NaN. A constant envelope has zero variance after the mean is
  // removed, so r0 is 0 and the result is 0.
  if (!(r0 > 0.0f))
    return 0.0f;
  float best = 0.0f;
  // best starts at 0, so purely negative correlations give 0. Lags other than 0 cannot exceed r0,
  // so the result stays at most about 1.
  for (int k = kEnergyFirstLag; k <= kEnergyLastLag; ++k)
    if (e.real[k] > best)
      best = e.real[k];
  return best / r0;
}

void EnergyDipExtractor_Init(EnergyDipExtractor* pExtractor) { std::memset(pExtractor, 0, sizeof(*pExtractor)); }

void EnergyDipExtractor_Feed(EnergyDipExtractor* pExtractor, const float* pSubBlock)
{
  pExtractor->energies[pExtractor->energyIndex] = SubBlockEnergy(pSubBlock);
  pExtractor->energyIndex = (pExtractor->energyIndex + 1) & kHistoryMask;
}

float EnergyDipExtractor_Feature(const EnergyDipExtractor* pExtractor)
{
  const float* pEnergy = pExtractor->energies;
  float sum = 0.0f;
  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
    sum += pEnergy[k];
  const float mean = sum / kEnvelopeHistoryLength;

  // Array order, not time order: the pair across the write position counts like any other.
  int dips = 0;
  for (int i = 1; i < kEnvelopeHistoryLength; ++i)
    if (mean > kDipRatio * pEnergy[i] && kDipRatio * pEnergy[i - 1] > mean)
      ++dips;
  return static_cast<float>(dips);
}

void VariancePeriodicityExtractor_Init(VariancePeriodicityExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
}

void VariancePeriodicityExtractor_Feed(VariancePeriodicityExtractor* pExtractor, const float* pSubBlock)
{
  float sum = 0.0f;
  for (int n = 0; n < kSubBlockLength; ++n)
    sum += pSubBlock[n];
  const float mean = sum / kSubBlockLength;
  float variance = 0.0f;
  for (int n = 0; n < kSubBlockLength; ++n)
  {
    const float d = pSubBlock[n] - mean;
    variance += d * d;
  }
  pExtractor->variances[pExtractor->varianceIndex] = variance / kSubBlockLength;
  pExtractor->varianceIndex = (pExtractor->varianceIndex + 1) & kHistoryMask;
}

float VariancePeriodicityExtractor_Feature(VariancePeriodicityExtractor* pExtractor)
{
  VariancePeriodicityExtractor& e = *pExtractor;
  float sum = 0.0f;
  for (float v : e.variances)
    sum += v;
  const float mean = sum / kEnvelopeHistoryLength;
  // Silence, or a NaN mean, returns 0 before the division by the mean.
  if (!(mean > 0.0f))
    return 0.0f;

  const int oldest = e.varianceIndex;
  float sumU = 0.0f;
  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
  {
    // Dividing by the mean makes the envelope independent of level. The normalised values average
    // 1, and their own mean is then removed.
    e.real[k] = e.variances[(oldest + k) & kHistoryMask] / mean;
    sumU += e.real[k];
  }
  const float meanU = sumU / kEnvelopeHistoryLength;
  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
    e.real[k] -= meanU;
  for (int k = kEnvelopeHistoryLength; k < kVariancePeriodicityFftLength; ++k)
    e.real[k] = 0.0f;
  for (float& v : e.imag)
    v = 0.0f;

  AutocorrelateInPlace(e.real, e.imag, kVariancePeriodicityFftLength);

  // Smoothed values go into the imaginary buffer, free after the transform.
  float* pSmoothed = e.imag;
  for (int k = 0; k < kEnvelopeHistoryLength; ++k)
  {
    // The weights are 1, 0.5 and 0.25 for this call, the last call and the one before. The stored
    // autocorrelations are zero after Init, so the first two calls are smoothed less.
    pSmoothed[k] = e.real[k] + kVarianceSmoothPrevious * e.previous[k] +
                   kVarianceSmoothBeforePrevious * e.beforePrevious[k];
    e.beforePrevious[k] = e.previous[k];
    e.previous[k] = e.real[k];
  }
  const float s0 = pSmoothed[0];
  if (s0 == 0.0f)
    return 0.0f;
  float best = 0.0f;
  // The lags run from 10 to 127, and as with energy, negative peaks give 0.
  for (int k = kVarianceFirstLag; k < kEnvelopeHistoryLength; ++k)
    if (pSmoothed[k] > best)
      best = pSmoothed[k];
  return best / s0;
}
