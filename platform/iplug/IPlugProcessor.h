#pragma once
// The audio side of a plug-in: channel layouts, sample rate, block size, latency, bypass, the
// offline flag and the host's transport, and the processing callbacks.

#include "platform/iplug/IPlugConfig.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/ITimeInfo.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace iplug {

// One channel layout of the configuration string: channels per bus in each direction.
struct IOConfig
{
  std::vector<int> mBusChannels[2]; // [kInput], [kOutput]

  int NBuses(ERoute direction) const { return static_cast<int>(mBusChannels[direction].size()); }
  int NChansOnBus(ERoute direction, int bus) const
  {
    return bus >= 0 && bus < NBuses(direction) ? mBusChannels[direction][static_cast<std::size_t>(bus)] : 0;
  }
  int GetTotalNChannels(ERoute direction) const;
};

class IPlugProcessor
{
public:
  static constexpr int kMaxChannels = 8;
  static constexpr double kDefaultSampleRate = 44100.0;
  static constexpr int kDefaultBlockSize = 1024;

  IPlugProcessor(const Config& config, EAPI api);
  virtual ~IPlugProcessor() = default;

  // [audio-thread] inputs and outputs hold one pointer per channel of the widest layout; the
  // channels the host did not connect hold silence (inputs) and are ignored (outputs).
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames);
  // [audio-thread] the sample rate or the block size changed, or processing restarts.
  virtual void OnReset() {}
  // [audio-thread] the host switched processing on or off.
  virtual void OnActivate(bool active) { (void) active; }
  // [audio-thread] the host's bypass switch flipped; the flag already holds the new state.
  virtual void OnBypassChanged() {}
  // [any-thread] the current gain reduction as a linear factor; 1.0 means none.
  virtual double GetGainReduction() { return 1.0; }
  // Reports a latency to the host: the value it reads from now on, and the format's own request
  // to read it again. The format wrappers pass it on. [any-thread]
  virtual void SetLatency(int latency)
  {
    mLatency.store(latency, std::memory_order_relaxed);
    mLatencyInForce.store(latency, std::memory_order_relaxed);
  }
  // The delay the plug-in applies from now on, before it is reported: what a host reads (VST3
  // getLatencySamples, VST2 initialDelay, CLAP latency.get) is never stale, even while the report
  // waits for its route. No request goes to the host. [any-thread]
  virtual void SetLatencyInForce(int latency) { mLatencyInForce.store(latency, std::memory_order_relaxed); }
  virtual void SetTailSize(int tailSize) { mTailSize = tailSize; }

  // The latency, the bypass flag and the offline flag are written on one thread (the parameter
  // handler, the idle task, the audio thread taking a pending change) and read on others.
  // GetLatency: the latency last reported; GetLatencyInForce: the delay applied now, what a host
  // reads.
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  int GetLatencyInForce() const { return mLatencyInForce.load(std::memory_order_relaxed); }
  int GetTailSize() const { return mTailSize; }
  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  // True while the host renders offline. The format wrappers switch it before the first block of
  // the new mode (on the audio thread when the host tells it there); the plug-in follows a switch
  // inside its block processing, in a real-time safe way: no reset comes with it.
  bool GetRenderingOffline() const { return mRenderingOffline.load(std::memory_order_relaxed); }
  const ITimeInfo& GetTimeInfo() const { return mTimeInfo; }
  double GetTempo() const { return mTimeInfo.mTempo; }

  // Channel layouts of the configuration string.
  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig* GetIOConfig(int idx) const
  {
    return idx >= 0 && idx < NIOConfigs() ? &mIOConfigs[static_cast<std::size_t>(idx)] : nullptr;
  }
  // The most channels any layout has in the direction.
  int MaxNChannels(ERoute direction) const;
  // The most buses any layout has in the direction.
  int MaxNBuses(ERoute direction) const;
  // The index of the layout with exactly these per-bus channel counts, or -1.
  int FindIOConfig(const std::vector<int>& inputs, const std::vector<int>& outputs) const;
  // True when some layout has nIn input and nOut output channels in total.
  bool LegalIO(int nIn, int nOut) const;

  int NChannelsConnected(ERoute direction) const;
  int NInChansConnected() const { return NChannelsConnected(kInput); }
  int NOutChansConnected() const { return NChannelsConnected(kOutput); }
  bool IsChannelConnected(ERoute direction, int chIdx) const
  {
    return chIdx >= 0 && chIdx < kMaxChannels && mChannelConnected[direction][static_cast<std::size_t>(chIdx)];
  }

  // Parses a configuration string such as "1-1 2-2" or "2.2-2"; false for a malformed one.
  static bool ParseChannelIOStr(const char* str, std::vector<IOConfig>& configs);

  // Called by the format wrappers with what the host tells them.
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  void SetBlockSize(int blockSize) { mBlockSize = blockSize; }
  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }
  void SetRenderingOffline(bool offline) { mRenderingOffline.store(offline, std::memory_order_relaxed); }
  void SetTimeInfo(const ITimeInfo& timeInfo) { mTimeInfo = timeInfo; }
  void SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected);

private:
  std::vector<IOConfig> mIOConfigs;
  std::array<std::array<bool, kMaxChannels>, 2> mChannelConnected{};
  double mSampleRate = kDefaultSampleRate;
  int mBlockSize = kDefaultBlockSize;
  std::atomic<int> mLatency{0};
  std::atomic<int> mLatencyInForce{0};
  int mTailSize = 0;
  std::atomic<bool> mBypassed{false};
  std::atomic<bool> mRenderingOffline{false};
  ITimeInfo mTimeInfo;
};

} // namespace iplug
