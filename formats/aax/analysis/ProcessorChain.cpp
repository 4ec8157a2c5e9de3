/*
 * The chain owns its processors through a CProcessorList whose deleter destroys them. Init
 * configures every processor and sizes the scratch buffers. Process copies the input into the
 * scratch buffers. Each enabled processor then reads the scratch buffers and writes the outputs,
 * and the outputs are copied back so that the next processor sees them. GetProcessor seeks
 * relative to the cursor, so loops in index order move one node per step.
 */
#include "formats/aax/analysis/ProcessorChain.h"

#include <algorithm>
#include <cstring>

namespace {

// The pointer is cast back so that the virtual destructor of the concrete processor runs.
void DeleteProcessor(void* pItem) { delete static_cast<IChainProcessor*>(pItem); }

} // namespace

void CopyChannels(double** pDestination, double** pSource, int n, int channelCount, int offset)
{
  if (pDestination == nullptr || pSource == nullptr || n <= 0)
    return;
  for (int c = 0; c < channelCount; ++c)
    if (pDestination[c] != nullptr && pSource[c] != nullptr)
      std::memcpy(pDestination[c] + offset, pSource[c] + offset, sizeof(double) * static_cast<size_t>(n));
}

ProcessorChain::ProcessorChain() : mProcessors(CProcessorList::kOwnObjects, &DeleteProcessor) {}

ProcessorChain::~ProcessorChain() = default;

bool ProcessorChain::Add(IChainProcessor* pProcessor) { return mProcessors.Add(pProcessor); }

IChainProcessor* ProcessorChain::GetProcessor(int index)
{
  if (mProcessors.GetCount() == 0)
    return nullptr;
  // The seek is relative to where the cursor last stopped. If the target is out of range, Seek
  // stops at the end node, and that node's processor is returned.
  mProcessors.Seek(index - mProcessors.GetCursorIndex());
  return static_cast<IChainProcessor*>(mProcessors.GetCursorItem());
}

void ProcessorChain::Init(int channelCount, int blockSize, double sampleRate)
{
  // Negative values are clamped for the chain's own sizing, while the processors receive the raw
  // values.
  mChannelCount = std::max(channelCount, 0);
  mBlockSize = std::max(blockSize, 0);
  mSampleRate = sampleRate;
  for (int i = 0; i < mProcessors.GetCount(); ++i)
  {
    IChainProcessor* pProcessor = GetProcessor(i);
    pProcessor->SetChannels(channelCount);
    pProcessor->SetBlockSize(blockSize);
    pProcessor->SetSampleRate(sampleRate);
  }
  // The length is reset so the buffers are rebuilt at the new block size and channel count rather
  // than kept at an older size.
  mScratchLength = 0;
  EnsureScratch(mBlockSize);
}

void ProcessorChain::EnsureScratch(int nFrames)
{
  // Sized by Init for the block size; a longer block (a host breaking its promise) grows it here.
  if (nFrames <= mScratchLength && mScratchChannels.size() == static_cast<size_t>(mChannelCount))
    return;
  // The buffer only grows. assign zero-fills it and may reallocate, so the channel pointers are
  // rebuilt every time.
  mScratchLength = std::max(nFrames, mScratchLength);
  mScratch.assign(static_cast<size_t>(mScratchLength) * static_cast<size_t>(mChannelCount), 0.0);
  mScratchChannels.resize(static_cast<size_t>(mChannelCount));
  for (int c = 0; c < mChannelCount; ++c)
    mScratchChannels[static_cast<size_t>(c)] = mScratch.data() + static_cast<size_t>(c) * mScratchLength;
}

void ProcessorChain::Process(double** pInputs, double** pOutputs, int nFrames)
{
  if (nFrames <= 0 || pInputs == nullptr || pOutputs == nullptr)
    return;
  if (mProcessors.GetCount() == 0)
  {
    CopyChannels(pOutputs, pInputs, nFrames, mChannelCount, 0);
    return;
  }

  EnsureScratch(nFrames);
  double** pScratch = mScratchChannels.data();
  for (int c = 0; c < mChannelCount; ++c)
    if (pInputs[c] == nullptr) // a missing input channel reads as silence, not as the last block
      std::fill(pScratch[c], pScratch[c] + nFrames, 0.0);
  // Input channels that are null are skipped by this copy, which is why they were zeroed just
  // above.
  CopyChannels(pScratch, pInputs, nFrames, mChannelCount, 0);
  for (int i = 0; i < mProcessors.GetCount(); ++i)
  {
    IChainProcessor* pProcessor = GetProcessor(i);
    if (!pProcessor->IsEnabled())
      continue;
    pProcessor->Process(pScratch, pOutputs, nFrames);
    // Output channels that are null are not copied back, so those scratch channels keep their
    // earlier content for the next processor.
    CopyChannels(pScratch, pOutputs, nFrames, mChannelCount, 0);
  }
}
