#pragma once
// Self-contained audio analysis engine: mono audio at 32000, 44100 or 48000 Hz is resampled to 16000 Hz
// in frames of 1024 samples; seven features over the last two to four seconds are computed every
// 8 frames (0.512 s), and a boosted decision-stump classifier turns them into a decision of 0 or 1.
//
// C-style component in memory handed over by its caller:
//   std::vector<unsigned char> memory(AnalysisEngine_GetSize(rate, maxBlock));   // set-up
//   AnalysisEngine_Init(memory.data(), nullptr, rate, maxBlock);                 // set-up
//   int decision = AnalysisEngine_Process(memory.data(), pSamples, count);      // any block
// Nothing allocates after set-up; there is no clean-up call, the caller frees the memory.

#include "formats/aax/analysis/AnalysisFifo.h"
#include "formats/aax/analysis/AnalysisResampler.h"
#include "formats/aax/analysis/EnvelopeExtractors.h"
#include "formats/aax/analysis/SlopeAndFluxExtractors.h"
#include "formats/aax/analysis/StumpClassifier.h"
#include "formats/aax/analysis/ZeroCrossingExtractors.h"

#include <cstddef>

// Input samples are scaled by this to the 16-bit range the extractors' constants are made for.
constexpr float kAnalysisInputScale = 32768.0f;
// Frames between two decisions: 8 x 1024 samples = 0.512 s at 16000 Hz.
constexpr int kAnalysisFramesPerDecision = 8;
// The frame counter starts here, so the first decision sees 32 frames (2.048 s), the full histories.
constexpr int kAnalysisInitialFrameCounter = -24;
constexpr int kAnalysisNoDecision = -1;

// The engine record, at the start of the caller's memory; its parts follow it there.
struct AnalysisEngine
{
  SlopeExtractor* pSlope;
  StumpClassifier* pClassifier;
  EnergyPeriodicityExtractor* pEnergyPeriodicity;
  EnergyDipExtractor* pEnergyDips;
  VariancePeriodicityExtractor* pVariancePeriodicity;
  SpectralFluxExtractor* pFlux;
  ZeroCrossingSpreadExtractor* pCrossingSpread;
  ZeroCrossingSkewnessExtractor* pCrossingSkewness;
  AnalysisResampler* pResampler;
  float* pInputScratch; // maxBlockLength samples
  float* pBlock;        // the resampler's input count per frame
  float* pFrame;        // one frame at 16000 Hz
  AnalysisFifo* pFifo;
  int maxBlockLength;
  float features[kAnalysisFeatureCount];
  int frameCounter;
  int decision; // -1 until the first classification, then 0 or 1
};

// Bytes AnalysisEngine_Init lays out for these values. At an unsupported rate the resampler's history
// and the block buffer count as zero. [any-thread]
size_t AnalysisEngine_GetSize(int sampleRateHz, int maxBlockLength);

// Lays out and initialises the engine in pMemory (AnalysisEngine_GetSize bytes, aligned for a pointer);
// pUnused is not looked at. Returns 0; -1 for null or misaligned memory or a negative block length.
// At a rate other than 32000, 44100 or 48000 Hz the resampler stays unconfigured and Process refuses to
// work. Designs the rate's resampler filter on its first use in the process. [main-thread]
int AnalysisEngine_Init(void* pMemory, void* pUnused, int sampleRateHz, int maxBlockLength);

// Analyses count samples (nominal range -1..1) and returns the decision in force: -1 before the first
// classification, then 0 or 1. Longer blocks than the maximum given to Init are taken in pieces of
// that maximum. An engine without a resampler configuration, or null memory, returns -1 and changes
// nothing. [audio-thread]
int AnalysisEngine_Process(void* pMemory, const float* pSamples, int count);
