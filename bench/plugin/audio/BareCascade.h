#pragma once
// The floor under the plug-in's cost: a stereo hard clipper oversampled by the same resampler
// cascade, and nothing else (no ramps, meters, followers, displays, dry delay or crossfade).
// The benchmarks report the plug-in's figures next to this one's, measured in the same run.

#include "dsp/Oversampler.h"

#include <algorithm>
#include <cstring>

class BareCascade
{
public:
  // Builds the up- and downsamplers of factor for the rate and block size.
  BareCascade(int factor, double sampleRate, int blockSize, double ceiling)
    : mFactor(factor)
    , mCeiling(ceiling)
  {
    mOversampler.Prepare(factor, sampleRate, blockSize);
    mOversampler.Select(factor, sampleRate, blockSize);
  }

  // One stereo block: up, clip at the ceiling, down.
  void Process(double* const* inputs, double* const* outputs, int nFrames)
  {
    if (mFactor <= 1)
    {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < nFrames; ++i)
          outputs[c][i] = std::clamp(inputs[c][i], -mCeiling, mCeiling);
      return;
    }
    for (int c = 0; c < 2; ++c)
    {
      std::memcpy(mOversampler.GetUpInput(c), inputs[c], static_cast<size_t>(nFrames) * sizeof(double));
      const int nUp = mOversampler.Upsample(c, nFrames);
      const double* up = mOversampler.GetUpOutput(c);
      double* high = mOversampler.GetProcessingBuffer(c);
      for (int i = 0; i < nUp; ++i)
        high[i] = std::clamp(up[i], -mCeiling, mCeiling);
      const int nDown = mOversampler.Downsample(c, nUp);
      const double* down = mOversampler.GetDownOutput(c);
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = i < nDown ? down[i] : 0.0;
    }
  }

private:
  Oversampler mOversampler;
  int mFactor;
  double mCeiling;
};
