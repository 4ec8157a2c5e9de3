#pragma once
// A processor that a ProcessorChain runs: multi-channel audio in 64-bit floating point.

class IChainProcessor
{
public:
  virtual ~IChainProcessor() = default;

  // Writes nFrames of every channel of pOutputs from pInputs (arrays of channel pointers; the chain
  // passes its own buffers as inputs, so they may be read freely). [audio-thread]
  virtual void Process(double** pInputs, double** pOutputs, int nFrames) = 0;

  // Configuration, in this order, whenever the chain is initialised. [main-thread]
  virtual void SetChannels(int channelCount) = 0;
  virtual void SetBlockSize(int blockSize) = 0;
  virtual void SetSampleRate(double sampleRate) = 0;

  // Returns to the state after configuration; the chain itself does not call it. [main-thread]
  virtual void Reset() {}

  // A processor that reports false is passed over by the chain. [audio-thread]
  virtual bool IsEnabled() const = 0;
};
