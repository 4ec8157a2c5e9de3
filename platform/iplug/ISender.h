#pragma once
// Display data from the audio thread to the editor: fixed-size packets through a lock-free
// single-producer, single-consumer queue. The audio thread pushes, the editor's idle task pops.

#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/IPlugQueue.h"

#include <array>
#include <cstdint>

namespace iplug {

// One packet: nChans channels of up to MAXBUF floats, addressed to the control with ctrlTag,
// with the counts, the rate and the reset flag that the displays need.
template <int MAXNC = 1, int MAXBUF = 1>
struct ISenderData
{
  int32_t ctrlTag = kNoTag;
  int32_t nChans = MAXNC;
  int32_t chanOffset = 0;
  std::array<std::array<float, MAXBUF>, MAXNC> vals{};
  int32_t bufferSize = -1;
  int32_t bufferCount = -1;
  float sampleRate = -1.0f;
  bool reset = false;
  int32_t reserved = -1;
};

// A queue of packets with room for QUEUE_SIZE waiting packets, plus the packet being handed to the
// editor. Threshold: the level below which a sender that measures levels stays quiet.
template <int MAXNC = 1, int QUEUE_SIZE = 64, int MAXBUF = 1>
class IBufferSender
{
public:
  using Data = ISenderData<MAXNC, MAXBUF>;

  explicit IBufferSender(double thresholdDb = -90.0) : mThresholdDb(thresholdDb), mQueue(QUEUE_SIZE + 1) {}

  // [audio-thread] false when the queue is full and the packet was dropped.
  bool PushData(const Data& data) { return mQueue.Push(data); }

  // [main-thread] takes the oldest packet into the transfer packet; false when none waits.
  bool PopData() { return mQueue.Pop(mTransferData); }
  size_t ElementsAvailable() const { return mQueue.ElementsAvailable(); }

  const Data& GetTransferData() const { return mTransferData; }
  double GetThresholdDb() const { return mThresholdDb; }

private:
  double mThresholdDb;
  IPlugQueue<Data> mQueue;
  Data mTransferData;
};

} // namespace iplug
