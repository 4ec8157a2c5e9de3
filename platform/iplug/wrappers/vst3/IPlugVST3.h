#pragma once
// The plug-in base of a VST3 deliverable: a single-component effect, where one object is the
// component, the audio processor and the edit controller. It translates the host's calls
// (initialisation, buses, processing set-up, processing with parameter queues, parameters, state,
// latency, the editor view of IPlugVST3View) into the framework's. The deliverable's entry creates instances with MakePlug.
//
// The idle timer: Linux hosts hand out their run loop (IRunLoop) through a view's frame. While an
// editor view is attached, its timer on that run loop drives OnTimer (IPlugVST3View). Otherwise,
// when the host context or the component handler answers IRunLoop, a 20 ms timer on it drives
// OnTimer; without either, the edit controller's calls from the host's main thread drive it, at
// most one tick per 20 ms. OnTimer never runs on another thread, and once per period. On Windows
// the framework's own timer drives OnTimer (IPlugAPIBase), and none of this applies.

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3ProcessorBase.h"
#include "platform/vst3/VST3Extensions.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstchannelcontextinfo.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace iplug {

class IPlugVST3View;

// What a VST3 instance is created with: nothing; the host introduces itself in initialize.
struct VST3InstanceInfo
{
};

// The host's bypass switch as a parameter of its own, listed after the plug-in's parameters.
struct IPlugVST3BypassParameter
{
  static constexpr Steinberg::Vst::ParamID kID = 0x42797073; // 'Byps'
  static constexpr const char* kTitle = "Bypass";
  // [main-thread] the parameter's description for the host.
  static void GetInfo(Steinberg::Vst::ParameterInfo& info);
  // The value it keeps: on (1) above one half, else off (0), as for every stepped parameter.
  static double Snap(double normalized) { return normalized > 0.5 ? 1.0 : 0.0; }
};

class IPlugVST3 : public IPlugAPIBase,
                  public IPlugVST3ProcessorBase,
                  public Steinberg::Vst::IComponent,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IEditController,
                  public Steinberg::Vst::IMidiMapping,
                  public Steinberg::Vst::ChannelContext::IInfoListener,
                  public Steinberg::Vst::IProcessContextRequirements,
                  public Presonus::IGainReductionInfo
#if SMTG_OS_LINUX
                  , public Steinberg::Linux::ITimerHandler
#endif
{
public:
  IPlugVST3(const VST3InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  // The interface the factory hands out.
  Steinberg::Vst::IAudioProcessor* GetAudioProcessor() { return this; }

  // Plug-in to host ---------------------------------------------------------------------------
  // [main-thread] through the component handler.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // [main-thread] every parameter value may have changed.
  void InformHostOfPresetChange() override;
  // [main-thread] the editor asks the host for another size through the attached view's frame.
  bool EditorResize(int width, int height) override;
  // [any-thread] stores the latency and asks the host to restart (kLatencyChanged): at once on the
  // main thread, from the next main-thread call or timer tick otherwise.
  void SetLatency(int latency) override;

  // FUnknown [any-thread] ---------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPluginBase (component and controller alike) [main-thread] -----------------------------------
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // IComponent [main-thread] ------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                           Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                               Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                            Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  // The component's state, which the edit controller shares: the plug-in's state container
  // followed by the host bypass word; setState also reads a VST2 program or bank file.
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // IAudioProcessor ---------------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs,
                                                   Steinberg::int32 numOuts) override; // [main-thread]
  Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                  Steinberg::Vst::SpeakerArrangement& arr) override; // [main-thread]
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override; // [any-thread]
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;                                       // [any-thread]
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;      // [main-thread]
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;                     // [audio-thread]
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;                // [audio-thread]
  Steinberg::uint32 PLUGIN_API getTailSamples() override;                                          // [any-thread]

  // IEditController [main-thread] ------------------------------------------------------------------
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
  Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                      Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                               Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                               Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  // A new view for the name "editor" while the plug-in has an editor (HasEditor and the
  // configuration's plugHasUI) and no other view of it is attached; null otherwise.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // IMidiMapping [main-thread]: no MIDI controller is mapped.
  Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                            Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                            Steinberg::Vst::ParamID& id) override;
  // ChannelContext::IInfoListener [main-thread]: the track's name and colour are not used.
  Steinberg::tresult PLUGIN_API setChannelContextInfos(Steinberg::Vst::IAttributeList* list) override;
  // IProcessContextRequirements [main-thread]
  Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;
  // The framework's timer (Windows): restart requests that wait, then the tick. [main-thread]
  void OnFrameworkTimer() override;
  // Presonus::IGainReductionInfo [any-thread]: 0 while bypassed, else 20 log10 |GetGainReduction()|.
  double PLUGIN_API getGainReductionValueInDb() override;
#if SMTG_OS_LINUX
  // Linux::ITimerHandler [main-thread]: the run loop's 20 ms timer.
  void PLUGIN_API onTimer() override;
#endif

protected:
  // Reads a VST2 program or bank chunk (with or without the VST2 build's 'pfft' header) from the
  // host's hand-over of a VST2 instance's state. [main-thread]
  bool UnserializeVST2Chunk(const IByteChunk& chunk, bool isBank);

private:
  friend class IPlugVST3View;
  using Clock = std::chrono::steady_clock;

  // What the configuration says about the host resizing the editor (0: no limit).
  struct EditorLimits
  {
    bool hostResize = false;
    int minWidth = 0;
    int maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
  };

  bool IsMainThread() const { return std::this_thread::get_id() == mMainThread; }
  // [main-thread] the restart requests that wait go to the host's component handler.
  void SendPendingRestarts();
  // [main-thread] pending restart requests and, without a host timer, the idle tick.
  void OnMainThreadCall();
  // [main-thread] pending restart requests, then one tick of the idle timer.
  void Tick();
  void RequestRestart(Steinberg::int32 flags);
  // [main-thread] A value the host set that the parameter keeps otherwise (a list or switch set
  // between its steps keeps the step it snaps to): the host is asked to read the values again, so
  // that what it shows, saves and restores is the value in force.
  void AskHostToReadAgainUnlessKept(Steinberg::Vst::ParamValue hostValue, Steinberg::Vst::ParamValue keptValue);
  // [audio-thread] the block's parameter queues, host bypass included; a parameter that keeps its
  // value in force answers in the output changes.
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* pChanges, Steinberg::Vst::IParameterChanges* pOutChanges);
  void ApplyBypass(bool bypassed);
  bool ReadStateStream(Steinberg::IBStream* pStream, IByteChunk& chunk) const;
  int BypassStateForSaving() const;

  std::atomic<Steinberg::int32> mRefCount{1};
  std::thread::id mMainThread;
  bool mInitialized = false;
  bool mActive = false;
  Steinberg::FUnknown* mHostContext = nullptr;
  Steinberg::Vst::IComponentHandler* mComponentHandler = nullptr;
#if SMTG_OS_LINUX
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
#endif
  Clock::time_point mLastTick;
  EditorLimits mEditorLimits;
  // The view the host holds, if any (it clears this when it dies); while it is attached its
  // timer ticks and the plug-in's own timer only sends restart requests.
  IPlugVST3View* mView = nullptr;
  bool mViewTicks = false;

  // Restart flags asked for off the main thread, sent from the next main-thread call.
  std::atomic<Steinberg::int32> mPendingRestartFlags{0};
  // The host bypass parameter's normalised value as the controller shows it.
  std::atomic<double> mBypassValue{0.0};
  // A bypass state restored by setState, applied by the audio thread before its next block
  // (-1: none).
  std::atomic<int> mPendingBypass{-1};
};

// Created by the deliverable's entry: constructs the plug-in under the process-wide instance lock.
// [any-thread] null when construction failed.
IPlugVST3* MakePlug(const VST3InstanceInfo& info);

} // namespace iplug
