#include "platform/r8b/CDSPResampler.h"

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
    mUp.reserve(static_cast<size_t>(stages));
    for (int j = 1; j <= stages; ++j)
      mUp.emplace_back(filter(j), maxInLen << (j - 1));
  }
  else if (s < 0)
  {
    mDown.reserve(static_cast<size_t>(stages));
    int stageIn = maxInLen;
    for (int j = stages; j >= 1; --j)
    {
      mDown.emplace_back(filter(j), stageIn);
      stageIn = stageIn / 2 + 1;
    }
  }
}

int CDSPResampler::process(double* ip0, int l, double*& op0)
{
  op0 = ip0;
  if (!mValid || l <= 0 || l > mMaxInLen)
    return 0;
  if (mLog2Ratio == 0)
    return l;

  const double* in = ip0;
  int n = l;
  double* out = ip0;
  if (mLog2Ratio > 0)
  {
    for (CDSPUpsampler2x& stage : mUp)
    {
      n = stage.Process(in, n, out);
      in = out;
    }
  }
  else
  {
    for (CDSPDownsampler2x& stage : mDown)
    {
      n = stage.Process(in, n, out);
      in = out;
    }
  }
  op0 = out;
  return n;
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
  if (mLog2Ratio >= 0)
    return mMaxInLen << mLog2Ratio;
  return (mMaxInLen >> -mLog2Ratio) + 1;
}

size_t CDSPResampler::GetMemoryBytes() const
{
  size_t bytes = sizeof(*this);
  for (const CDSPUpsampler2x& stage : mUp)
    bytes += stage.GetMemoryBytes();
  for (const CDSPDownsampler2x& stage : mDown)
    bytes += stage.GetMemoryBytes();
  return bytes;
}

} // namespace r8b
