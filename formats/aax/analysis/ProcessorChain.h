#pragma once
// Runs multi-channel audio through an ordered list of processors that the chain owns: each enabled
// processor works on the result of the one before it.

#include "formats/aax/analysis/CProcessorList.h"
#include "formats/aax/analysis/IChainProcessor.h"

#include <vector>

// For every channel whose source and destination pointers are both non-null, copies n doubles from
// pSource[c] + offset to pDestination[c] + offset.
void CopyChannels(double** pDestination, double** pSource, int n, int channelCount, int offset);

class ProcessorChain
{
public:
  ProcessorChain(); // empty, owning its processors
  ~ProcessorChain(); // deletes every processor
  ProcessorChain(const ProcessorChain&) = delete;
  ProcessorChain& operator=(const ProcessorChain&) = delete;

  // Appends pProcessor and takes ownership of it; the cursor moves to it. Returns false, taking
  // nothing, for a null processor or when the list cannot grow. [main-thread]
  bool Add(IChainProcessor* pProcessor);
  int GetCount() const { return mProcessors.GetCount(); }

  // Moves the cursor by steps nodes: 0 on success, 1 on an empty list or at the first missing
  // neighbour (the cursor stays on the last node reached).
  int Seek(int steps) { return mProcessors.Seek(steps); }
  int GetCursorIndex() const { return mProcessors.GetCursorIndex(); }

  // The processor at index: seeks there from the cursor, so an index beyond either end yields the
  // processor at that end. Null for an empty chain.
  IChainProcessor* GetProcessor(int index);

  // Stores the configuration and passes it to every processor in order (channels, block size, sample
  // rate), and sets up the chain's working buffers for blocks up to blockSize. [main-thread]
  void Init(int channelCount, int blockSize, double sampleRate);

  int GetChannelCount() const { return mChannelCount; }
  int GetBlockSize() const { return mBlockSize; }
  double GetSampleRate() const { return mSampleRate; }

  // Runs nFrames of pInputs through every enabled processor into pOutputs (channel-pointer arrays of
  // the configured channel count). An empty chain copies the inputs; a chain with no processor enabled
  // leaves the outputs untouched. Allocates nothing for blocks up to the configured size.
  // [audio-thread]
  void Process(double** pInputs, double** pOutputs, int nFrames);

private:
  void EnsureScratch(int nFrames);

  int mChannelCount = 0;
  int mBlockSize = 0;
  double mSampleRate = 0.0;
  CProcessorList mProcessors;
  std::vector<double> mScratch;          // one run of the scratch length per channel
  std::vector<double*> mScratchChannels; // the channel pointers into it
  int mScratchLength = 0;
};
