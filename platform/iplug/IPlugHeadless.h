#pragma once
// A plug-in base without any plug-in format: the tests, the benchmarks and the tools play the
// host through it. It keeps a record of what the plug-in told its "host".

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"

#include <mutex>
#include <string>
#include <vector>

namespace iplug {

// How the headless "host" presents itself to a new instance.
struct InstanceInfo
{
  const char* hostName = nullptr; // null: the host stays unidentified (-1)
  int hostVersion = 0;
};

class IPlugHeadless : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugHeadless(const InstanceInfo& info, const Config& config);

  // Host side ---------------------------------------------------------------------------------
  // Identifies the host now, as a format does once it learns the host's name.
  void HostIdentify(const char* hostName, int version = 0) { SetHost(hostName, version); }
  // Host automation of one parameter, delivered like a format delivers it before a block; the
  // editor follows at the next timer tick. A parameter that cannot be automated keeps its value
  // and the plug-in informs the host of it.
  void HostSetParameter(int paramIdx, double normalizedValue, int sampleOffset = 0);
  // The host's reset: new sample rate, block size and connected channels, then OnReset.
  void HostReset(double sampleRate, int blockSize, int nInputs = 2, int nOutputs = 2);
  void HostActivate(bool active) { OnActivate(active); }
  void HostSetOffline(bool offline) { SetRenderingOffline(offline); }
  void HostSetBypass(bool bypassed);
  void HostSetTimeInfo(const ITimeInfo& timeInfo) { SetTimeInfo(timeInfo); }
  // One block. Unconnected channel pointers may be null; they are replaced with scratch buffers.
  void HostProcess(sample** inputs, sample** outputs, int nFrames);
  // One tick of the editor timer.
  void HostIdle() { OnTimer(); }

  // What the plug-in told the host. The plug-in may tell it from several threads at once (an
  // answer to host automation on the audio thread, the editor, a host thread loading a state), as
  // it may call a real host: the record is written under a lock, and read once those threads are
  // done.
  struct ParamReport
  {
    int paramIdx;
    double normalizedValue;
  };
  std::vector<ParamReport> mInformedParamChanges;
  // The gestures around them, in order: true for a begin, false for an end.
  struct GestureReport
  {
    int paramIdx;
    bool begin;
  };
  std::vector<GestureReport> mInformedGestures;
  std::vector<int> mReportedLatencies;
  int mPresetChangeReports = 0;

  void InformHostOfParamChange(int paramIdx, double normalizedValue) override
  {
    std::lock_guard<std::mutex> lock(mReportMutex);
    mInformedParamChanges.push_back({paramIdx, normalizedValue});
  }
  void BeginInformHostOfParamChange(int paramIdx) override
  {
    std::lock_guard<std::mutex> lock(mReportMutex);
    mInformedGestures.push_back({paramIdx, true});
  }
  void EndInformHostOfParamChange(int paramIdx) override
  {
    std::lock_guard<std::mutex> lock(mReportMutex);
    mInformedGestures.push_back({paramIdx, false});
  }
  void InformHostOfPresetChange() override
  {
    std::lock_guard<std::mutex> lock(mReportMutex);
    ++mPresetChangeReports;
  }
  void SetLatency(int latency) override
  {
    IPlugProcessor::SetLatency(latency);
    std::lock_guard<std::mutex> lock(mReportMutex);
    mReportedLatencies.push_back(latency);
  }

private:
  std::mutex mReportMutex;
  std::vector<std::vector<sample>> mScratch;
};

} // namespace iplug
