/*
 * Ring buffer over caller memory. Write and Read copy in at most two runs, split where the index
 * reaches the end and wraps to zero. Equal indices mean empty, so the caller must keep the fill
 * below the capacity, and a zero capacity makes every call do nothing.
 */
#include "formats/aax/analysis/AnalysisFifo.h"

#include <algorithm>
#include <cstring>

void AnalysisFifo_Init(AnalysisFifo* pFifo, float* pData, int capacity)
{
  pFifo->pData = pData;
  pFifo->capacity = capacity;
  pFifo->writeIndex = 0;
  pFifo->readIndex = 0;
}

int AnalysisFifo_Available(const AnalysisFifo* pFifo)
{
  if (pFifo->capacity <= 0)
    return 0;
  const int difference = pFifo->writeIndex - pFifo->readIndex;
  // Wraps a negative difference: with capacity 8, write 2 and read 6, the result is -4 + 8 = 4.
  return difference >= 0 ? difference : difference + pFifo->capacity;
}

int AnalysisFifo_Free(const AnalysisFifo* pFifo) { return pFifo->capacity - AnalysisFifo_Available(pFifo); }

void AnalysisFifo_Write(AnalysisFifo* pFifo, const float* pSamples, int count)
{
  while (count > 0 && pFifo->capacity > 0)
  {
    // Copies up to the end of the storage; the loop's next pass continues from index 0.
    const int run = std::min(count, pFifo->capacity - pFifo->writeIndex);
    std::memcpy(pFifo->pData + pFifo->writeIndex, pSamples, sizeof(float) * static_cast<size_t>(run));
    pFifo->writeIndex += run;
    if (pFifo->writeIndex == pFifo->capacity)
      pFifo->writeIndex = 0;
    pSamples += run;
    count -= run;
  }
}

void AnalysisFifo_Read(AnalysisFifo* pFifo, float* pSamples, int count)
{
  while (count > 0 && pFifo->capacity > 0)
  {
    const int run = std::min(count, pFifo->capacity - pFifo->readIndex);
    std::memcpy(pSamples, pFifo->pData + pFifo->readIndex, sizeof(float) * static_cast<size_t>(run));
    pFifo->readIndex += run;
    if (pFifo->readIndex == pFifo->capacity)
      pFifo->readIndex = 0;
    pSamples += run;
    count -= run;
  }
}
