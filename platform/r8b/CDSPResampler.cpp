/*
 * Builds and runs the cascade of 2x stages. The constructor checks the design values, derives the
 * exponent s, and builds the stages, the chunk size, one buffer per inner stage and the output
 * buffer, then works out how many inputs are withheld before the first output. process cuts each
 * call into chunks and runs each chunk through every stage in turn, appending the last stage's
 * output to mOutput. clear resets only the stages' histories.
 */
#include "platform/r8b/CDSPResampler.h"

#include <algorithm>
#include <cmath>

namespace r8b {

CDSPResampler::CDSPResampler(double srcSampleRate, double dstSampleRate, int maxInLen,
                             double reqTransBand, double reqAtten, EDSPFilterPhaseResponse reqPhase)
  : mMaxInLen(maxInLen)
{
  if (!(srcSampleRate > 0.0) || !(dstSampleRate > 0.0) || maxInLen < 1 ||
      !(reqTransBand >= 0.5 && reqTransBand <= 45.0) || !(reqAtten >= 50.0 && reqAtten <= 200.0) ||
      reqPhase != kLinearPhase)
    return;

  const double ratio = dstSampleRate / srcSampleRate;
  // Rounding picks the nearest power; the next check refuses ratios off it: 88200 / 48000 = 1.8375
  // rounds to s = 1 but is 8 % off 2, so invalid.
  const int s = static_cast<int>(std::lround(std::log2(ratio)));
  if (s < -kMaxLog2Ratio || s > kMaxLog2Ratio || std::fabs(ratio / std::ldexp(1.0, s) - 1.0) > 1e-9)
    return;

  mLog2Ratio = s;
  mRatio = std::ldexp(1.0, s);
  mValid = true;

  const int stages = s > 0 ? s : -s;
  // Stage j runs between 2^(j-1) and 2^j times the lower rate.
  auto filter = [&](int j) -> const CDSPStageFilter& {
    return GetStageFilter(j, reqTransBand, reqAtten);
  };

  if (s > 0)
  {
    // Input chunk is 4096 high-rate samples divided by 2^s, at least 64: s = 2 gives 1024, s = 8
    // gives 64; never above maxInLen.
    mChunk = std::min(maxInLen, std::max(kChunkMinLowRate, kChunkHighRate >> s));
    mUp.reserve(static_cast<size_t>(stages));
    for (int j = 1; j <= stages; ++j)
    {
      mUp.emplace_back(filter(j), mChunk << (j - 1));
      if (j < stages)
        mStageOut.emplace_back(mChunk << j);
    }
    mOutput.Alloc(maxInLen << s);
  }
  else if (s < 0)
  {
    // The chunk is at input (high) rate, large enough that the last stage still gets 64: 8 stages
    // give 64 << 8 = 16384.
    mChunk = std::min(maxInLen, std::max(kChunkHighRate, kChunkMinLowRate << stages));
    mDown.reserve(static_cast<size_t>(stages));
    int stageIn = mChunk;
    for (int j = stages; j >= 1; --j)
    {
      mDown.emplace_back(filter(j), stageIn);
      // A stage fed stageIn samples may give one output more than half of them, from an odd sample
      // left by earlier calls.
      stageIn = stageIn / 2 + 1;
      if (j > 1)
        mStageOut.emplace_back(stageIn);
    }
    // Each call adds at most ceil(l / 2^stages) outputs.
    mOutput.Alloc((maxInLen >> stages) + 2);
  }

  // Working back from one output of the last stage: a 2x upsampler of delay d gives 2N - d outputs
  // after N inputs, so m outputs need ceil((m + d) / 2) inputs; a downsampler gives
  // ceil((N - d) / 2), so m outputs need 2m - 1 + d inputs.
  int needed = 1;
  // Example: one upsampler of delay 5 needs (1 + 5 + 1) / 2 = 3 inputs, since 2 * 3 - 5 = 1.
  for (auto up = mUp.rbegin(); up != mUp.rend(); ++up)
    needed = (needed + up->GetDelay() + 1) / 2;
  for (auto down = mDown.rbegin(); down != mDown.rend(); ++down)
    needed = 2 * needed - 1 + down->GetDelay();
  // Minus one: the count is of inputs before the one that brings the first output.
  mInLenBeforeOutput = stages > 0 ? needed - 1 : 0;
}

int CDSPResampler::process(double* ip0, int l, double*& op0)
{
  // Set first so the early returns leave op0 on the input.
  op0 = ip0;
  if (!mValid || l <= 0 || l > mMaxInLen)
    return 0;
  if (mLog2Ratio == 0)
    return l;

  const int stages = static_cast<int>(mUp.size() + mDown.size());
  int produced = 0;
  for (int at = 0; at < l; at += mChunk)
  {
    const double* in = ip0 + at;
    int n = std::min(mChunk, l - at);
    for (int j = 0; j < stages; ++j)
    {
      // The last stage writes straight after the outputs of earlier chunks, so the call's output
      // is contiguous.
      double* out =
          j + 1 < stages ? mStageOut[static_cast<size_t>(j)].Get() : mOutput.Get() + produced;
      n = mLog2Ratio > 0 ? mUp[static_cast<size_t>(j)].Process(in, n, out)
                         : mDown[static_cast<size_t>(j)].Process(in, n, out);
      in = out;
    }
    produced += n;
  }
  op0 = mOutput.Get();
  return produced;
}

void CDSPResampler::clear()
{
  for (CDSPUpsampler2x& stage : mUp)
    stage.Clear();
  for (CDSPDownsampler2x& stage : mDown)
    stage.Clear();
}

int CDSPResampler::GetMaxOutLen() const
{
  if (!mValid)
    return 0;
  return mLog2Ratio == 0 ? mMaxInLen : mOutput.GetSize();
}

size_t CDSPResampler::GetMemoryBytes() const
{
  size_t bytes = sizeof(*this);
  for (const CDSPUpsampler2x& stage : mUp)
    bytes += stage.GetMemoryBytes();
  for (const CDSPDownsampler2x& stage : mDown)
    bytes += stage.GetMemoryBytes();
  for (const CDSPBuffer& buffer : mStageOut)
    bytes += buffer.GetMemoryBytes();
  return bytes + mOutput.GetMemoryBytes();
}

} // namespace r8b
