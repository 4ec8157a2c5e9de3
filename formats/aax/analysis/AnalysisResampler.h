#pragma once
// Polyphase FIR resampler of the analysis engine: a block of input samples in, one 1024-sample frame at
// 16000 Hz out. Plain record in caller-owned memory; set-up is AnalysisResampler_Configure, processing
// allocates nothing.

#include "formats/aax/analysis/AnalysisPrototypeFilters.h"

#include <cstddef>

constexpr int kAnalysisFrameLength = 1024;

struct AnalysisResampler
{
  int upFactor;         // L
  int downFactor;       // M
  int outputCount;      // samples per call: one frame
  int inputCountNeeded; // ceil(outputCount x M / L)
  int tapCount;
  int historySize;      // power of two, at least ceil(tapCount / L)
  int historyMask;
  int phase;            // 0 .. L; a phase equal to L is kept, not reduced to 0
  int writeIndex;       // history position of the newest input sample
  int hasCarry;         // one input sample of the last block is still to be written
  float carriedSample;
  int started;          // the first input sample has been written
  const float* pCoefficients;
  float* pHistory;
};

// Input samples the configuration needs per frame, and the history length it needs; 0 for both when
// there is no configuration for the rate.
int AnalysisResampler_InputCountFor(int inputRateHz);
int AnalysisResampler_HistorySizeFor(int inputRateHz);

// Clears the record and configures it for inputRateHz -> 16000 Hz with pHistory
// (AnalysisResampler_HistorySizeFor floats). Returns false, leaving the record cleared and
// unconfigured, for an unsupported rate. Designs the prototype on first use. [main-thread]
bool AnalysisResampler_Configure(AnalysisResampler* pResampler, int inputRateHz, float* pHistory);

bool AnalysisResampler_IsConfigured(const AnalysisResampler* pResampler);

// Input samples to hand to the next call: the configured count, less one while a carried sample waits.
int AnalysisResampler_InputCountForNextFrame(const AnalysisResampler* pResampler);

// Resamples pInput (inputCount samples, as AnalysisResampler_InputCountForNextFrame asks) into
// outputCount samples at pOutput. An input sample left over becomes the carried sample of the next call.
void AnalysisResampler_Process(AnalysisResampler* pResampler, const float* pInput, int inputCount,
                               float* pOutput);
