#pragma once
// The latency the plug-in reports while it oversamples.

class Oversampler;

// Latency in base-rate samples for oversampling by `factor` (the factor in force): the
// oversampler's measured round-trip delay for that factor, exactly as measured, with no per-factor
// correction; 0 for a factor the oversampler has not built (and for factor 1, which does not
// resample). Up and down by the same factor delay alike and each withholds its own delay, so the
// round trip of every factor is this whole number of samples.
int OversamplerLatency(const Oversampler& oversampler, int factor);
