#pragma once
// The plug-in base of a CLAP deliverable: it embeds the clap_plugin record the host drives and
// translates the host's calls (activation, processing, parameters, state, latency, rendering mode,
// timer) into the framework's. The deliverable's entry creates instances with MakePlug.

#include "platform/clap/Clap.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/IPlugQueue.h"

#include <atomic>
#include <vector>

namespace iplug {

// What a CLAP instance is created with: the descriptor it answers to and the host that made it.
struct CLAPInstanceInfo
{
  const clap_plugin_descriptor_t* pDescriptor = nullptr;
  const clap_host_t* pHost = nullptr;
};

class IPlugCLAP : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugCLAP(const CLAPInstanceInfo& info, const Config& config);
  ~IPlugCLAP() override;

  // The record handed to the host; valid until the host destroys the instance.
  const clap_plugin_t* GetClapPlugin() const { return &mClapPlugin; }

  // Plug-in to host ---------------------------------------------------------------------------
  // [main-thread] queued for the next process or flush call, which sends them as events.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // [main-thread] every parameter value may have changed.
  void InformHostOfPresetChange() override;
  // [main-thread or audio-thread] stores the latency; the host learns it at the next activation,
  // for which an active instance asks with a restart request.
  void SetLatency(int latency) override;
  // [main-thread] the editor changed its size: the host is asked to resize its window, and calls
  // set_size when it does.
  bool EditorResize(int width, int height) override;

  // Host to plug-in: the clap_plugin calls, each checked and forwarded by the C functions ------
  bool Init();                                                      // [main-thread]
  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames); // [main-thread]
  void Deactivate();                                                // [main-thread]
  void Reset();                                                     // [audio-thread]
  clap_process_status Process(const clap_process_t* pProcess);     // [audio-thread]
  void OnMainThread() {}                                            // [main-thread]

  uint32_t AudioPortsCount(bool isInput) const;                                      // [main-thread]
  bool AudioPortInfo(uint32_t index, bool isInput, clap_audio_port_info_t* pInfo) const; // [main-thread]
  bool ParamInfo(uint32_t paramIdx, clap_param_info_t* pInfo) const;                 // [main-thread]
  bool ParamValue(clap_id paramId, double* pValue) const;                           // [main-thread]
  bool ParamValueToText(clap_id paramId, double value, char* pBuffer, uint32_t capacity) const; // [main-thread]
  bool ParamTextToValue(clap_id paramId, const char* text, double* pValue) const;    // [main-thread]
  // [active ? audio-thread : main-thread], never during Process.
  void ParamsFlush(const clap_input_events_t* pIn, const clap_output_events_t* pOut);
  bool SaveState(const clap_ostream_t* pStream);                                     // [main-thread]
  bool LoadState(const clap_istream_t* pStream);                                     // [main-thread]
  bool SetRenderMode(clap_plugin_render_mode mode);                                  // [main-thread]
  void OnClapTimer(clap_id timerId);                                                 // [main-thread]

  // The editor ("clap.gui", embedded in a host window only), offered when the plug-in has one. Each call
  // refuses what comes out of order (set_parent before create, create twice, ...) with false.
  bool GuiIsApiSupported(const char* api, bool isFloating) const;                    // [main-thread]
  bool GuiCreate(const char* api, bool isFloating);                                  // [main-thread]
  void GuiDestroy();                                                                 // [main-thread]
  bool GuiSetScale(double scale);                                                    // [main-thread]
  bool GuiGetSize(uint32_t* pWidth, uint32_t* pHeight);                              // [main-thread]
  bool GuiCanResize();                                                               // [main-thread]
  bool GuiGetResizeHints(clap_gui_resize_hints_t* pHints);                           // [main-thread]
  bool GuiAdjustSize(uint32_t* pWidth, uint32_t* pHeight);                           // [main-thread]
  bool GuiSetSize(uint32_t width, uint32_t height);                                  // [main-thread]
  bool GuiSetParent(const clap_window_t* pWindow);                                   // [main-thread]
  bool GuiShow();                                                                    // [main-thread]
  bool GuiHide();                                                                    // [main-thread]
  // [main-thread] the editor's descriptor, registered with the host, became ready.
  void OnClapFd(int fd, clap_posix_fd_flags_t flags);

  bool IsActive() const { return mActive; }

private:
  // A parameter message from the plug-in to the host, queued until an event list can carry it.
  struct ParamToHost
  {
    uint16_t type; // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
    int paramIdx;
    double value; // plain
  };

  // The host's parameter values; a parameter that keeps its value in force answers in pOut.
  void ApplyInputEvents(const clap_input_events_t* pIn, const clap_output_events_t* pOut);
  void SendQueuedParamsToHost(const clap_output_events_t* pOut);
  void QueueParamToHost(const ParamToHost& message);
  void ApplyTransport(const clap_event_transport_t* pTransport);
  void ProcessAudio(const clap_process_t* pProcess, uint32_t start, uint32_t nFrames);

  clap_plugin_t mClapPlugin;
  const clap_host_t* mHost = nullptr;
  const clap_host_params_t* mHostParams = nullptr;
  const clap_host_latency_t* mHostLatency = nullptr;
  const clap_host_state_t* mHostState = nullptr;
  const clap_host_timer_support_t* mHostTimerSupport = nullptr;
  clap_id mTimerId = CLAP_INVALID_ID;
  const clap_host_gui_t* mHostGui = nullptr;
  const clap_host_posix_fd_support_t* mHostPosixFd = nullptr;

  // The editor as the host drives it: created by create (open, embedded in the host's window,
  // from set_parent until destroy).
  bool mGuiCreated = false;
  // The editor's descriptor while the host watches it (-1: the timer serves the editor's events).
  int mGuiRegisteredFd = -1;

  bool mActive = false;
  // Set when the latency changed since the host last learned it.
  std::atomic<bool> mLatencyChanged{false};
  // The rendering mode the host asked for while active; applied before the next block (-1: none).
  std::atomic<int> mPendingRenderMode{-1};

  IPlugQueue<ParamToHost> mParamsToHost;

  // Per-block scratch, sized by Activate: the block's inputs (always copied, so that a host
  // buffer shared between input and output is safe), and outputs for 32-bit or missing channels.
  int mScratchFrames = 0;
  std::vector<std::vector<sample>> mInputScratch;
  std::vector<std::vector<sample>> mOutputScratch;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
};

// Created by the deliverable's entry: constructs the plug-in under the process-wide instance lock.
// [main-thread] null when construction failed.
IPlugCLAP* MakePlug(const CLAPInstanceInfo& info);

} // namespace iplug
