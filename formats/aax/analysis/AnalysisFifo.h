#pragma once
// Sample FIFO of the analysis engine over caller-owned memory. Writing does not check the free space:
// the engine's block limit and frame loop keep the fill below the capacity.

struct AnalysisFifo
{
  float* pData;
  int capacity;
  int writeIndex;
  int readIndex;
};

void AnalysisFifo_Init(AnalysisFifo* pFifo, float* pData, int capacity);
int AnalysisFifo_Available(const AnalysisFifo* pFifo); // (write - read) modulo the capacity
int AnalysisFifo_Free(const AnalysisFifo* pFifo);      // capacity - available
void AnalysisFifo_Write(AnalysisFifo* pFifo, const float* pSamples, int count);
void AnalysisFifo_Read(AnalysisFifo* pFifo, float* pSamples, int count);
