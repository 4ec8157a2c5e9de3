#pragma once
// The three polyphase resampler configurations of the analysis engine and their prototype low-pass
// filters: symmetric (linear phase), taps summing to 0.99 x L, flat to 6000 Hz and at most -88, -95 and
// -90 dB (32000, 44100, 48000 Hz) from 8200 Hz up, with a transition in between that follows the
// measured responses of the analysis filters.

// One way into 16000 Hz: upsample by L, filter with the prototype at L x input rate, keep every M-th.
struct AnalysisResamplerConfig
{
  int inputRateHz;
  int outputRateHz;
  int upFactor;   // L
  int downFactor; // M
  int tapCount;   // prototype length, odd
};

constexpr int kAnalysisRateHz = 16000;
constexpr int kAnalysisResamplerConfigCount = 3;

inline constexpr AnalysisResamplerConfig kAnalysisResamplerConfigs[kAnalysisResamplerConfigCount] = {
  {32000, kAnalysisRateHz, 1, 2, 129},
  {44100, kAnalysisRateHz, 160, 441, 28225},
  {48000, kAnalysisRateHz, 1, 3, 193},
};

// Every prototype's taps sum to this times L, so each polyphase branch passes DC at about 0.99.
constexpr double kAnalysisPrototypeDcGain = 0.99;

// The configuration for a pair of rates, or null when there is none.
const AnalysisResamplerConfig* AnalysisResampler_FindConfig(int inputRateHz, int outputRateHz);

// The prototype's coefficients (config.tapCount of them, single precision), designed on first use and
// kept for the life of the process; null for a configuration not in the table. The first call for a
// configuration allocates: make it outside the audio thread.
const float* AnalysisResampler_GetPrototype(const AnalysisResamplerConfig& config);

// Designs a configuration's prototype into pTaps (config.tapCount values) in double precision; false
// for a configuration not in the table.
bool AnalysisResampler_DesignPrototype(const AnalysisResamplerConfig& config, double* pTaps);

// Windowed sinc of n taps at rateHz, not normalised: the ideal low-pass of cutoffHz with a
// raised-cosine transition rolloffHz wide (0 for a brick wall), truncated by a Kaiser window of
// kaiserBeta. Symmetric around its middle tap.
void AnalysisPrototype_DesignWindowedSinc(double* pTaps, int n, double rateHz, double cutoffHz, double rolloffHz,
                                          double kaiserBeta);
