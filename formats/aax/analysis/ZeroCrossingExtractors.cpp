/*
 * Counts sign changes per 256-sample sub-block and keeps the last 128 counts in a ring, one ring
 * per extractor. Feed writes one count and advances the ring index. Each Feature call then reduces
 * the whole ring, either to the median over the mean or to the skewness. The sign state carries
 * over between Feed calls, so a crossing at a sub-block boundary is counted in the later
 * sub-block. Init must zero each record before its first Feed.
 */
#include "formats/aax/analysis/ZeroCrossingExtractors.h"

#include <cmath>
#include <cstring>

namespace {

// This is a valid wrap mask only because kCrossingHistoryLength (128) is a power of two.
constexpr int kHistoryMask = kCrossingHistoryLength - 1;

} // namespace

int ZeroCrossing_Count(int* pSignState, const float* pSubBlock, int length)
{
  int count = 0;
  int state = *pSignState;
  for (int n = 0; n < length; ++n)
  {
    // From the Init state 0, the first negative sample already counts. For example, +1, -1, +1
    // from state 0 gives a count of 2 and ends in state 0.
    if (state == 1 && pSubBlock[n] > 0.0f)
    {
      ++count;
      state = 0;
    }
    else if (state == 0 && pSubBlock[n] < 0.0f)
    {
      ++count;
      state = 1;
    }
  }
  *pSignState = state;
  return count;
}

void ZeroCrossingSpreadExtractor_Init(ZeroCrossingSpreadExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
}

void ZeroCrossingSpreadExtractor_Feed(ZeroCrossingSpreadExtractor* pExtractor, const float* pSubBlock)
{
  pExtractor->counts[pExtractor->countIndex] =
    ZeroCrossing_Count(&pExtractor->signState, pSubBlock, kCrossingSubBlockLength);
  pExtractor->countIndex = (pExtractor->countIndex + 1) & kHistoryMask;
}

float ZeroCrossingSpreadExtractor_Feature(ZeroCrossingSpreadExtractor* pExtractor)
{
  // The sort runs on the scratch copy, so the ring keeps its order and Feed can continue after a
  // Feature call.
  int* pSorted = pExtractor->sortScratch;
  std::memcpy(pSorted, pExtractor->counts, sizeof(pExtractor->counts));
  float sum = 0.0f;
  for (int c : pExtractor->counts)
    sum += static_cast<float>(c);
  const float mean = sum / kCrossingHistoryLength;

  // Selection sort, descending: each position takes the first largest of the values after it.
  for (int i = 0; i < kCrossingHistoryLength - 1; ++i)
  {
    int largest = i;
    for (int j = i + 1; j < kCrossingHistoryLength; ++j)
      if (pSorted[j] > pSorted[largest])
        largest = j;
    const int value = pSorted[largest];
    pSorted[largest] = pSorted[i];
    pSorted[i] = value;
  }
  // With 128 counts the median is the mean of sorted positions 63 and 64. For example, counts 10
  // and 12 give a median of 11.
  const float median =
    0.5f * static_cast<float>(pSorted[kCrossingHistoryLength / 2 - 1] + pSorted[kCrossingHistoryLength / 2]);
  // The mean is 0 only when every stored count is 0, as it is right after Init.
  return mean == 0.0f ? 0.0f : median / mean;
}

void ZeroCrossingSkewnessExtractor_Init(ZeroCrossingSkewnessExtractor* pExtractor)
{
  std::memset(pExtractor, 0, sizeof(*pExtractor));
}

void ZeroCrossingSkewnessExtractor_Feed(ZeroCrossingSkewnessExtractor* pExtractor, const float* pSubBlock)
{
  pExtractor->counts[pExtractor->countIndex] =
    ZeroCrossing_Count(&pExtractor->signState, pSubBlock, kCrossingSubBlockLength);
  pExtractor->countIndex = (pExtractor->countIndex + 1) & kHistoryMask;
}

float ZeroCrossingSkewnessExtractor_Feature(const ZeroCrossingSkewnessExtractor* pExtractor)
{
  float sum = 0.0f;
  for (int c : pExtractor->counts)
    sum += static_cast<float>(c);
  const float mean = sum / kCrossingHistoryLength;
  float second = 0.0f;
  float third = 0.0f;
  for (int c : pExtractor->counts)
  {
    const float d = static_cast<float>(c) - mean;
    second += d * d;
    third += d * d * d;
  }
  second /= kCrossingHistoryLength;
  third /= kCrossingHistoryLength;
  // When all 128 counts are equal, the second moment is 0 and the result is 0, not a division by
  // zero.
  if (std::fabs(third) > 0.0f && second > 0.0f)
    return third / (second * std::sqrt(second));
  return 0.0f;
}
