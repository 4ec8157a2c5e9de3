#pragma once
// The latency the plug-in reports while it oversamples.

class Oversampler;

// Latency in base-rate samples while the oversampler runs `factor` (its current factor): the
// round-trip delay of that factor's resamplers, exactly, with no per-factor correction; 0 when the
// oversampler runs another factor (and for factor 1, which does not resample). Up and down by the
// same factor delay alike and each withholds its own delay, so the round trip of every factor is
// this whole number of samples.
int OversamplerLatency(const Oversampler& oversampler, int factor);
