#pragma once
// The analysis engine's level-envelope extractors, fed with sub-blocks of 256 samples (16 ms at
// 16000 Hz): periodicity of the energy envelope, low-energy dips, and periodicity of the variance
// envelope. Plain records in caller-owned memory; feeding allocates nothing.

constexpr int kSubBlockLength = 256;
constexpr int kEnvelopeHistoryLength = 128; // 2.048 s of sub-blocks
constexpr int kEnergyPeriodicityFftLength = 512;
constexpr int kVariancePeriodicityFftLength = 256;

struct EnergyPeriodicityExtractor
{
  float energies[kEnvelopeHistoryLength]; // A: the newest 128 sub-block energies
  int energyIndex;
  float previous[kEnvelopeHistoryLength]; // B: the 128 before them, oldest first
  float real[kEnergyPeriodicityFftLength];
  float imag[kEnergyPeriodicityFftLength];
};

struct EnergyDipExtractor
{
  float energies[kEnvelopeHistoryLength];
  int energyIndex;
};

struct VariancePeriodicityExtractor
{
  float variances[kEnvelopeHistoryLength];
  int varianceIndex;
  float previous[kEnvelopeHistoryLength];       // C: the last autocorrelation
  float beforePrevious[kEnvelopeHistoryLength]; // D: the one before it
  float real[kVariancePeriodicityFftLength];
  float imag[kVariancePeriodicityFftLength];
};

void EnergyPeriodicityExtractor_Init(EnergyPeriodicityExtractor* pExtractor);
void EnergyPeriodicityExtractor_Feed(EnergyPeriodicityExtractor* pExtractor, const float* pSubBlock);
// Feature 6: the autocorrelation peak of the last 256 sub-block energies at lags 30 to 255 relative to
// lag 0. Moves the 32 oldest energies into the previous buffer: call it once every 32 sub-blocks.
float EnergyPeriodicityExtractor_Feature(EnergyPeriodicityExtractor* pExtractor);

void EnergyDipExtractor_Init(EnergyDipExtractor* pExtractor);
void EnergyDipExtractor_Feed(EnergyDipExtractor* pExtractor, const float* pSubBlock);
// Feature 2: the number of dips, where the energy falls below a quarter of the mean after one above it.
float EnergyDipExtractor_Feature(const EnergyDipExtractor* pExtractor);

void VariancePeriodicityExtractor_Init(VariancePeriodicityExtractor* pExtractor);
void VariancePeriodicityExtractor_Feed(VariancePeriodicityExtractor* pExtractor, const float* pSubBlock);
// Feature 5: the peak of the autocorrelation of the normalised variance envelope at lags 10 to 127,
// smoothed over this and the two previous calls, relative to lag 0.
float VariancePeriodicityExtractor_Feature(VariancePeriodicityExtractor* pExtractor);
