#pragma once
// The three polyphase resampler configurations of the analysis engine and their prototype low-pass
// filters.

// One way into 16000 Hz: upsample by L, filter with the prototype at L x input rate, keep every M-th.
struct AnalysisResamplerConfig
{
  int inputRateHz;
  int outputRateHz;
  int upFactor;   // L
  int downFactor; // M
  int tapCount;   // prototype length, odd: linear phase around its middle tap
  // Design of the prototype: a windowed sinc whose ideal response falls along a raised-cosine
  // transition of rolloffHz centred on cutoffHz, truncated by a Kaiser window of kaiserBeta.
  double cutoffHz;
  double rolloffHz;
  double kaiserBeta;
};

constexpr int kAnalysisRateHz = 16000;
constexpr int kAnalysisResamplerConfigCount = 3;

// Pass band flat to 6 kHz, stop band from 8 kHz; each design is the best fit of its family to the
// measured responses of the analysis filters (0 dB to 6000 Hz, stop band from 8200 Hz at -88, -95 and
// -90 dB).
inline constexpr AnalysisResamplerConfig kAnalysisResamplerConfigs[kAnalysisResamplerConfigCount] = {
  {32000, kAnalysisRateHz, 1, 2, 129, 7175.0, 0.0, 8.6},
  {44100, kAnalysisRateHz, 160, 441, 28225, 7400.0, 650.0, 6.0},
  {48000, kAnalysisRateHz, 1, 3, 193, 7452.0, 650.0, 5.25},
};

// Every prototype's taps sum to this times L, so each polyphase branch passes DC at about 0.99.
constexpr double kAnalysisPrototypeDcGain = 0.99;

// The configuration for a pair of rates, or null when there is none.
const AnalysisResamplerConfig* AnalysisResampler_FindConfig(int inputRateHz, int outputRateHz);

// The prototype's coefficients (config.tapCount of them), designed on first use and kept for the life of
// the process; null for a configuration not in the table. Design it ahead of the audio thread.
const float* AnalysisResampler_GetPrototype(const AnalysisResamplerConfig& config);

// Designs a prototype into pTaps (config.tapCount values) in double precision. This is the program
// behind the coefficient tables; tests use it too.
void AnalysisResampler_DesignPrototype(const AnalysisResamplerConfig& config, double* pTaps);
