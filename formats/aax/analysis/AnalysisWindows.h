#pragma once
// Analysis windows of the spectral extractors.

// Hamming window sampled at half-sample offsets, w[n] = 0.54 - 0.46 cos(2 pi (n + 0.5) / N): symmetric,
// never zero at its ends (0.08000866 for N = 512). The tables are filled once, on first use.
const float* AnalysisWindow_Hamming512();
const float* AnalysisWindow_Hamming1024();
