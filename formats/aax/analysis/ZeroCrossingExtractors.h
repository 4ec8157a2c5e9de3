#pragma once
// The analysis engine's zero-crossing extractors, fed with sub-blocks of 256 samples: the spread
// (median over mean) and the skewness of the crossing counts over the last 128 sub-blocks. Both count
// alike, each with its own sign state. Plain records in caller-owned memory.

constexpr int kCrossingSubBlockLength = 256;
constexpr int kCrossingHistoryLength = 128;

struct ZeroCrossingSpreadExtractor
{
  int counts[kCrossingHistoryLength];
  int countIndex;
  int signState; // 1 after a negative sample, 0 after a positive one (and at start)
  int sortScratch[kCrossingHistoryLength];
};

struct ZeroCrossingSkewnessExtractor
{
  int counts[kCrossingHistoryLength];
  int countIndex;
  int signState;
};

// Counts the crossings of one sub-block: a positive sample in state 1 and a negative sample in state 0
// count and flip the state; zeros change nothing.
int ZeroCrossing_Count(int* pSignState, const float* pSubBlock, int length);

void ZeroCrossingSpreadExtractor_Init(ZeroCrossingSpreadExtractor* pExtractor);
void ZeroCrossingSpreadExtractor_Feed(ZeroCrossingSpreadExtractor* pExtractor, const float* pSubBlock);
// Feature 4: median / mean of the 128 counts, 0 when the mean is 0.
float ZeroCrossingSpreadExtractor_Feature(ZeroCrossingSpreadExtractor* pExtractor);

void ZeroCrossingSkewnessExtractor_Init(ZeroCrossingSkewnessExtractor* pExtractor);
void ZeroCrossingSkewnessExtractor_Feed(ZeroCrossingSkewnessExtractor* pExtractor, const float* pSubBlock);
// Feature 3: skewness of the 128 counts, 0 when the spread or the third moment is 0.
float ZeroCrossingSkewnessExtractor_Feature(const ZeroCrossingSkewnessExtractor* pExtractor);
