#pragma once
// The analysis engine's two spectral extractors: the slope of the log power spectrum per half frame,
// and the spectral flux per frame. Plain records in caller-owned memory; feeding allocates nothing.

constexpr int kSlopeBlockLength = 512;   // half a frame
constexpr int kSlopeHistoryLength = 64;  // 32 frames
constexpr int kSlopePeakHistoryLength = 16;
constexpr float kSlopeInitialPeak = 32768.0f; // full scale: early half-frames are not blown up
constexpr int kFluxBlockLength = 1024;   // one frame
constexpr int kFluxHistoryLength = 32;   // 32 frames

struct SlopeExtractor
{
  float slopes[kSlopeHistoryLength];
  int slopeIndex;
  float peaks[kSlopePeakHistoryLength];
  int peakIndex;
  float real[kSlopeBlockLength];
  float imag[kSlopeBlockLength];
};

struct SpectralFluxExtractor
{
  float fluxes[kFluxHistoryLength];
  int fluxIndex;
  float previousMagnitudes[kFluxBlockLength / 2];
  float real[kFluxBlockLength];
  float imag[kFluxBlockLength];
};

void SlopeExtractor_Init(SlopeExtractor* pExtractor);
// One half frame of 512 samples: stores its least-squares spectral slope in dB per bin (0 for a quiet
// half frame).
void SlopeExtractor_Feed(SlopeExtractor* pExtractor, const float* pHalfFrame);
// Feature 1: ln |third central moment| of the 64 slopes, 0 when the moment is 0.
float SlopeExtractor_Feature(const SlopeExtractor* pExtractor);

void SpectralFluxExtractor_Init(SpectralFluxExtractor* pExtractor);
// One frame of 1024 samples: stores the energy-normalised flux against the previous frame.
void SpectralFluxExtractor_Feed(SpectralFluxExtractor* pExtractor, const float* pFrame);
// Feature 0: ln of the mean of the 32 fluxes, 0 when that mean is not positive.
float SpectralFluxExtractor_Feature(const SpectralFluxExtractor* pExtractor);
