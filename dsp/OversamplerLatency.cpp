/*
 * Reports the latency only for the factor the oversampler currently runs.
 */
#include "dsp/OversamplerLatency.h"

#include "dsp/Oversampler.h"

int OversamplerLatency(const Oversampler& oversampler, int factor)
{
  return factor == oversampler.GetCurrentFactor() ? Oversampler::GetLatency(factor) : 0;
}
