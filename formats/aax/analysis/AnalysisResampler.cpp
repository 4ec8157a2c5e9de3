/*
 * Turns a rate into its per-frame input count and history length, sets up a caller's record, and
 * produces one output frame per Process call with a polyphase filter. Configure must come first.
 * Process keeps the phase, the write position, the started flag and the carried sample in the
 * record, so that successive calls form one continuous stream.
 */
#include "formats/aax/analysis/AnalysisResampler.h"

#include <cstring>

namespace {

int CeilDiv(int numerator, int denominator) { return (numerator + denominator - 1) / denominator; }

int NextPowerOfTwo(int n)
{
  int p = 1;
  while (p < n)
    p <<= 1;
  return p;
}

const AnalysisResamplerConfig* ConfigFor(int inputRateHz)
{
  return AnalysisResampler_FindConfig(inputRateHz, kAnalysisRateHz);
}

} // namespace

int AnalysisResampler_InputCountFor(int inputRateHz)
{
  const AnalysisResamplerConfig* pConfig = ConfigFor(inputRateHz);
  // Example: 44100 Hz has L = 160 and M = 441, so ceil(1024 x 441 / 160) = ceil(2822.4) = 2823
  // samples. 48000 Hz needs 1024 x 3 = 3072, and 32000 Hz needs 2048.
  return pConfig ? CeilDiv(kAnalysisFrameLength * pConfig->downFactor, pConfig->upFactor) : 0;
}

int AnalysisResampler_HistorySizeFor(int inputRateHz)
{
  const AnalysisResamplerConfig* pConfig = ConfigFor(inputRateHz);
  // Each output reads at most ceil(tapCount / L) history samples, and a power of two lets indices
  // wrap with a mask. For example, 44100 Hz gives ceil(28225 / 160) = 177, which rounds up to 256;
  // 48000 Hz (193) and 32000 Hz (129) also give 256.
  return pConfig ? NextPowerOfTwo(CeilDiv(pConfig->tapCount, pConfig->upFactor)) : 0;
}

bool AnalysisResampler_Configure(AnalysisResampler* pResampler, int inputRateHz, float* pHistory)
{
  std::memset(pResampler, 0, sizeof(*pResampler));
  const AnalysisResamplerConfig* pConfig = ConfigFor(inputRateHz);
  if (pConfig == nullptr || pHistory == nullptr)
    return false;

  pResampler->upFactor = pConfig->upFactor;
  pResampler->downFactor = pConfig->downFactor;
  pResampler->outputCount = kAnalysisFrameLength;
  pResampler->inputCountNeeded = AnalysisResampler_InputCountFor(inputRateHz);
  pResampler->tapCount = pConfig->tapCount;
  pResampler->historySize = AnalysisResampler_HistorySizeFor(inputRateHz);
  pResampler->historyMask = pResampler->historySize - 1;
  pResampler->pCoefficients = AnalysisResampler_GetPrototype(*pConfig);
  pResampler->pHistory = pHistory;
  std::memset(pHistory, 0, sizeof(float) * static_cast<size_t>(pResampler->historySize));
  return true;
}

bool AnalysisResampler_IsConfigured(const AnalysisResampler* pResampler)
{
  return pResampler != nullptr && pResampler->pCoefficients != nullptr && pResampler->pHistory != nullptr;
}

int AnalysisResampler_InputCountForNextFrame(const AnalysisResampler* pResampler)
{
  return pResampler->inputCountNeeded - (pResampler->hasCarry ? 1 : 0);
}

void AnalysisResampler_Process(AnalysisResampler* pResampler, const float* pInput, int inputCount,
                               float* pOutput)
{
  AnalysisResampler& r = *pResampler;
  int used = 0;
  // The next input sample: the carried one first. The configured counts never run the block dry; were
  // a caller to hand too few samples, silence fills in rather than a read past the block.
  auto nextInput = [&]() -> float {
    if (r.hasCarry)
    {
      r.hasCarry = 0;
      return r.carriedSample;
    }
    return used < inputCount ? pInput[used++] : 0.0f;
  };

  if (!r.started)
  {
    r.pHistory[0] = nextInput();
    r.writeIndex = 0;
    r.started = 1;
  }

  const int up = r.upFactor;
  const int mask = r.historyMask;
  const int taps = r.tapCount;
  const float* pCoef = r.pCoefficients;
  const float* pHistory = r.pHistory;
  for (int out = 0; out < r.outputCount; ++out)
  {
    float sum = 0.0f;
    int k = r.writeIndex;
    // Branch j starts at the current phase and pairs every L-th tap with samples walking back from
    // the newest. It runs at most ceil(tapCount / L) times, so k never wraps onto a slot already
    // used in this sum.
    for (int j = r.phase; j < taps; j += up)
    {
      sum += pCoef[j] * pHistory[k];
      k = (k - 1) & mask;
    }
    pOutput[out] = sum;

    r.phase += r.downFactor;
    // Example at 48000 Hz (L = 1, M = 3): the first output moves the phase from 0 to 3, and this
    // loop writes two samples, leaving phase 1. Each later output moves it from 1 to 4 and writes
    // three samples, so the first frame takes 1 + 2 + 1023 x 3 = 3072 samples, the configured
    // count.
    while (r.phase > up)
    {
      r.phase -= up;
      r.writeIndex = (r.writeIndex + 1) & mask;
      r.pHistory[r.writeIndex] = nextInput();
    }
  }

  if (used < inputCount)
  {
    // The first unused sample is kept and written first on the next call.
    r.carriedSample = pInput[used];
    r.hasCarry = 1;
  }
}
