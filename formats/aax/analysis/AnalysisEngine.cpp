/*
 * Carves the caller's one block of memory into the engine record, followed by its extractors,
 * classifier, resampler, FIFO and buffers. Each part sits at a 16-byte aligned offset, and GetSize
 * and Init both compute these offsets through LayOut. Process cuts its input into pieces no longer
 * than the block maximum. Each piece is scaled into the FIFO, and every whole resampler block is
 * pulled out, silenced if it is quiet, resampled to one 1024-sample frame and fed to the
 * extractors. Every eighth frame, the features go to the stump classifier, whose result replaces
 * the decision that Process returns.
 */
#include "formats/aax/analysis/AnalysisEngine.h"

#include "formats/aax/analysis/AnalysisWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Must be a power of two for AlignUp's mask to work.
constexpr size_t kPartAlignment = 16;

// Rounds up to the next multiple of 16: 17 becomes 32, and 32 stays 32.
size_t AlignUp(size_t offset) { return (offset + kPartAlignment - 1) & ~(kPartAlignment - 1); }

// Byte offsets of the parts that follow the engine record, in their order in memory.
struct EngineLayout
{
  // Offsets count from the start of the caller's memory; total is the byte count that GetSize
  // reports.
  size_t slope, classifier, energyPeriodicity, energyDips, variancePeriodicity, flux, crossingSpread,
    crossingSkewness, resampler, resamplerHistory, inputScratch, block, frame, fifo, fifoData, total;
  int historySize;
  int blockLength;
  int fifoCapacity;
};

EngineLayout LayOut(int sampleRateHz, int maxBlockLength)
{
  EngineLayout l{};
  l.historySize = AnalysisResampler_HistorySizeFor(sampleRateHz);
  l.blockLength = AnalysisResampler_InputCountFor(sampleRateHz);
  // ProcessPiece writes at most maxBlockLength samples and then drains until less than one
  // resampler block is left, so the fill stays below their sum and under this capacity, where
  // equal indices still mean empty.
  l.fifoCapacity = 2 * std::max(maxBlockLength, l.blockLength);

  // The record comes first, so the caller's memory pointer is also the engine pointer.
  size_t at = AlignUp(sizeof(AnalysisEngine));
  // Returns the current offset, then moves past the part, rounded up so the next part starts on a
  // 16-byte boundary.
  auto place = [&at](size_t bytes) {
    const size_t offset = at;
    at = AlignUp(at + bytes);
    return offset;
  };
  l.slope = place(sizeof(SlopeExtractor));
  l.classifier = place(sizeof(StumpClassifier));
  l.energyPeriodicity = place(sizeof(EnergyPeriodicityExtractor));
  l.energyDips = place(sizeof(EnergyDipExtractor));
  l.variancePeriodicity = place(sizeof(VariancePeriodicityExtractor));
  l.flux = place(sizeof(SpectralFluxExtractor));
  l.crossingSpread = place(sizeof(ZeroCrossingSpreadExtractor));
  l.crossingSkewness = place(sizeof(ZeroCrossingSkewnessExtractor));
  l.resampler = place(sizeof(AnalysisResampler));
  // Zero bytes when the rate has no history; Init then passes a null history pointer.
  l.resamplerHistory = place(sizeof(float) * static_cast<size_t>(l.historySize));
  l.inputScratch = place(sizeof(float) * static_cast<size_t>(maxBlockLength));
  l.block = place(sizeof(float) * static_cast<size_t>(l.blockLength));
  l.frame = place(sizeof(float) * kAnalysisFrameLength);
  l.fifo = place(sizeof(AnalysisFifo));
  l.fifoData = place(sizeof(float) * static_cast<size_t>(l.fifoCapacity));
  l.total = at;
  return l;
}

// Only casts the address; each part is set up by its own _Init call in AnalysisEngine_Init.
template <typename T>
T* PartAt(unsigned char* pBase, size_t offset)
{
  return reinterpret_cast<T*>(pBase + offset);
}

// One frame of 1024 samples at 16000 Hz into every extractor; every 8th frame, the features and the
// decision.
void AnalyseFrame(AnalysisEngine& e)
{
  const float* pFrame = e.pFrame;
  SlopeExtractor_Feed(e.pSlope, pFrame);
  SlopeExtractor_Feed(e.pSlope, pFrame + kSlopeBlockLength);
  // The envelope, variance and zero-crossing extractors take the frame in consecutive sub-blocks
  // of kSubBlockLength.
  for (int q = 0; q < kAnalysisFrameLength / kSubBlockLength; ++q)
  {
    const float* pSub = pFrame + q * kSubBlockLength;
    EnergyPeriodicityExtractor_Feed(e.pEnergyPeriodicity, pSub);
    EnergyDipExtractor_Feed(e.pEnergyDips, pSub);
    VariancePeriodicityExtractor_Feed(e.pVariancePeriodicity, pSub);
    ZeroCrossingSpreadExtractor_Feed(e.pCrossingSpread, pSub);
    ZeroCrossingSkewnessExtractor_Feed(e.pCrossingSkewness, pSub);
  }
  SpectralFluxExtractor_Feed(e.pFlux, pFrame);

  // Pre-increment from -24: the first decision comes on the 32nd frame and later ones on every
  // 8th. Until then, decision keeps its earlier value.
  if (++e.frameCounter < kAnalysisFramesPerDecision)
    return;
  // The feature slots follow the classifier's order, not the order in which the extractors were
  // fed.
  e.features[1] = SlopeExtractor_Feature(e.pSlope);
  e.features[6] = EnergyPeriodicityExtractor_Feature(e.pEnergyPeriodicity);
  e.features[2] = EnergyDipExtractor_Feature(e.pEnergyDips);
  e.features[5] = VariancePeriodicityExtractor_Feature(e.pVariancePeriodicity);
  e.features[0] = SpectralFluxExtractor_Feature(e.pFlux);
  e.features[4] = ZeroCrossingSpreadExtractor_Feature(e.pCrossingSpread);
  e.features[3] = ZeroCrossingSkewnessExtractor_Feature(e.pCrossingSkewness);
  e.decision = StumpClassifier_Classify(e.pClassifier, e.features);
  e.frameCounter = 0;
}

void ProcessPiece(AnalysisEngine& e, const float* pSamples, int count)
{
  // The scratch buffer holds maxBlockLength samples, so count must not exceed that; Process's
  // pieces guarantee it.
  for (int n = 0; n < count; ++n)
    e.pInputScratch[n] = pSamples[n] * kAnalysisInputScale;
  AnalysisFifo_Write(e.pFifo, e.pInputScratch, count);

  // Drains every whole resampler block; a remainder stays in the FIFO until the next call.
  for (;;)
  {
    // The input count is asked of the resampler before each frame rather than fixed once.
    const int needed = AnalysisResampler_InputCountForNextFrame(e.pResampler);
    if (AnalysisFifo_Available(e.pFifo) < needed)
      break;
    AnalysisFifo_Read(e.pFifo, e.pBlock, needed);

    // Silence gate: a block that never reaches one 16-bit step is digital silence.
    float peak = 0.0f;
    for (int n = 0; n < needed; ++n)
      peak = std::max(peak, std::fabs(e.pBlock[n]));
    // Compared after scaling: a block whose largest sample is 2e-5 reaches 0.66 of a 16-bit step
    // and is zeroed.
    if (peak < 1.0f)
      std::fill(e.pBlock, e.pBlock + needed, 0.0f);

    AnalysisResampler_Process(e.pResampler, e.pBlock, needed, e.pFrame);
    AnalyseFrame(e);
  }
}

} // namespace

// A negative block length counts as zero here, although Init rejects it.
size_t AnalysisEngine_GetSize(int sampleRateHz, int maxBlockLength)
{
  return LayOut(sampleRateHz, std::max(maxBlockLength, 0)).total;
}

int AnalysisEngine_Init(void* pMemory, void* /*pUnused*/, int sampleRateHz, int maxBlockLength)
{
  // Rejects bad arguments before any byte of the memory is written.
  if (pMemory == nullptr || maxBlockLength < 0 ||
      reinterpret_cast<std::uintptr_t>(pMemory) % alignof(AnalysisEngine) != 0)
    return -1;

  const EngineLayout l = LayOut(sampleRateHz, maxBlockLength);
  auto* pBase = static_cast<unsigned char*>(pMemory);
  // Zeroes the whole layout, so any field that a part's Init leaves untouched starts at zero.
  std::memset(pBase, 0, l.total);

  // Constructs the record in place; the caller owns and frees the memory, and there is no
  // destructor call.
  AnalysisEngine* pEngine = new (pBase) AnalysisEngine{};
  pEngine->pSlope = PartAt<SlopeExtractor>(pBase, l.slope);
  pEngine->pClassifier = PartAt<StumpClassifier>(pBase, l.classifier);
  pEngine->pEnergyPeriodicity = PartAt<EnergyPeriodicityExtractor>(pBase, l.energyPeriodicity);
  pEngine->pEnergyDips = PartAt<EnergyDipExtractor>(pBase, l.energyDips);
  pEngine->pVariancePeriodicity = PartAt<VariancePeriodicityExtractor>(pBase, l.variancePeriodicity);
  pEngine->pFlux = PartAt<SpectralFluxExtractor>(pBase, l.flux);
  pEngine->pCrossingSpread = PartAt<ZeroCrossingSpreadExtractor>(pBase, l.crossingSpread);
  pEngine->pCrossingSkewness = PartAt<ZeroCrossingSkewnessExtractor>(pBase, l.crossingSkewness);
  pEngine->pResampler = PartAt<AnalysisResampler>(pBase, l.resampler);
  pEngine->pInputScratch = PartAt<float>(pBase, l.inputScratch);
  pEngine->pBlock = PartAt<float>(pBase, l.block);
  pEngine->pFrame = PartAt<float>(pBase, l.frame);
  pEngine->pFifo = PartAt<AnalysisFifo>(pBase, l.fifo);
  pEngine->maxBlockLength = maxBlockLength;
  // Starting at -24 delays the first decision until the extractors' histories have filled.
  pEngine->frameCounter = kAnalysisInitialFrameCounter;
  pEngine->decision = kAnalysisNoDecision;

  SlopeExtractor_Init(pEngine->pSlope);
  StumpClassifier_Init(pEngine->pClassifier);
  EnergyPeriodicityExtractor_Init(pEngine->pEnergyPeriodicity);
  EnergyDipExtractor_Init(pEngine->pEnergyDips);
  VariancePeriodicityExtractor_Init(pEngine->pVariancePeriodicity);
  SpectralFluxExtractor_Init(pEngine->pFlux);
  ZeroCrossingSpreadExtractor_Init(pEngine->pCrossingSpread);
  ZeroCrossingSkewnessExtractor_Init(pEngine->pCrossingSkewness);
  // Passes null rather than a pointer to zero reserved bytes.
  float* pHistory = l.historySize > 0 ? PartAt<float>(pBase, l.resamplerHistory) : nullptr;
  AnalysisResampler_Configure(pEngine->pResampler, sampleRateHz, pHistory);
  AnalysisFifo_Init(pEngine->pFifo, PartAt<float>(pBase, l.fifoData), l.fifoCapacity);
  // Fill the windows' tables here rather than on the audio thread.
  AnalysisWindow_Hamming512();
  AnalysisWindow_Hamming1024();
  return 0;
}

int AnalysisEngine_Process(void* pMemory, const float* pSamples, int count)
{
  if (pMemory == nullptr)
    return kAnalysisNoDecision;
  AnalysisEngine& e = *static_cast<AnalysisEngine*>(pMemory);
  // An unsupported rate or a zero block maximum leaves the engine untouched and returns the
  // decision in force.
  if (!AnalysisResampler_IsConfigured(e.pResampler) || pSamples == nullptr || e.maxBlockLength <= 0)
    return e.decision;
  while (count > 0)
  {
    // Example: 1000 samples with a maximum of 256 go in as 256, 256, 256 and 232, keeping the
    // scratch buffer and the FIFO within their sizes.
    const int piece = std::min(count, e.maxBlockLength);
    ProcessPiece(e, pSamples, piece);
    pSamples += piece;
    count -= piece;
  }
  return e.decision;
}
