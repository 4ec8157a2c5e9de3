// IPlugVST3: construction, interface lookup and reference counting, the component and the audio
// processor, and the plug-in's calls to the host. The edit controller lives in
// IPlugVST3Controller.cpp, the state framing in IPlugVST3State.cpp.

#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3View.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

namespace {

// 20 log10 |g| as ln |g| times 20 / ln 10.
constexpr double kLnToDb = 8.685889638065037;

template <class Interface>
bool Is(const TUID iid)
{
  return FUnknownPrivate::iidEqual(iid, Interface::iid);
}

// Returns the interface with the reference queryInterface added, which the caller must release, as
// initialize does for IHostApplication; null on null input or refusal.
template <class Interface>
Interface* QueryFrom(FUnknown* pUnknown)
{
  if (!pUnknown)
    return nullptr;
  void* pInterface = nullptr;
  if (pUnknown->queryInterface(Interface::iid, &pInterface) != kResultOk)
    return nullptr;
  return static_cast<Interface*>(pInterface);
}

// The host's name: UTF-16, at most 127 characters, each narrowed to its low byte.
std::string HostNameOf(IHostApplication* pApp)
{
  String128 name = {};
  if (pApp->getName(name) != kResultOk)
    return {};
  std::string result;
  // The loop stops at the first zero or after 127 characters, and each character keeps only its
  // low byte: U+00E9 stays 0xE9, but U+4E2D becomes 0x2D.
  for (int i = 0; i < 127 && name[i]; ++i)
    result += static_cast<char>(name[i] & 0xFF);
  return result;
}

} // namespace

// The constructing thread counts as the main thread until initialize records the thread that calls
// it.
IPlugVST3::IPlugVST3(const VST3InstanceInfo& info, const Config& config)
: IPlugAPIBase(config, kAPIVST3)
, IPlugVST3ProcessorBase(config, *this)
, mMainThread(std::this_thread::get_id())
{
  (void) info;
  mEditorLimits.hostResize = config.plugHostResize;
  mEditorLimits.minWidth = config.plugMinWidth;
  mEditorLimits.maxWidth = config.plugMaxWidth;
  mEditorLimits.minHeight = config.plugMinHeight;
  mEditorLimits.maxHeight = config.plugMaxHeight;
}

IPlugVST3::~IPlugVST3()
{
  // Releases the host objects when the host never called terminate; calling it twice is harmless
  // because each pointer is nulled.
  terminate();
}

// Plug-in to host ---------------------------------------------------------------------------------

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx)
{
  // The framework's parameter index is used directly as the ParamID, the same mapping
  // ApplyParameterChanges uses in reverse. Nothing is sent without a component handler or for an
  // index with no parameter.
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx)
{
  if (mComponentHandler && GetParam(paramIdx))
    mComponentHandler->endEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfPresetChange()
{
  // kParamValuesChanged makes the host read every parameter value again.
  RequestRestart(kParamValuesChanged);
}

bool IPlugVST3::EditorResize(int width, int height)
{
  return IsMainThread() && mView && mView->ResizeFromEditor(width, height);
}

void IPlugVST3::SetLatency(int latency)
{
  // Compared before storing, so the host restarts only on a real change; setting 64 when 64 is in
  // force sends nothing.
  const bool changed = latency != GetLatency();
  IPlugProcessor::SetLatency(latency);
  if (changed)
    RequestRestart(kLatencyChanged);
}

void IPlugVST3::RequestRestart(int32 flags)
{
  // fetch_or lets any thread add flags; a kLatencyChanged from the audio thread and a later
  // kParamValuesChanged reach the host as one restartComponent call.
  mPendingRestartFlags.fetch_or(flags);
  if (IsMainThread())
    OnMainThreadCall();
}

void IPlugVST3::SendPendingRestarts()
{
  // Without a handler the flags stay pending until one is set.
  if (!mComponentHandler)
    return;
  // exchange takes and clears in one step, so a flag added concurrently is either sent now or left
  // for the next call.
  const int32 flags = mPendingRestartFlags.exchange(0);
  if (flags)
    mComponentHandler->restartComponent(flags);
}

void IPlugVST3::OnMainThreadCall()
{
  if (!IsMainThread())
    return;
  SendPendingRestarts();
#if SMTG_OS_LINUX
  const bool hostTicks = mRunLoop != nullptr;
#else
  const bool hostTicks = false;
#endif
  // The fallback tick runs only when no run-loop timer and no view timer drive OnTimer. It is
  // throttled to one per kIdleTimerIntervalMs since the last tick, however often the host calls.
  if (!hostTicks && !mViewTicks)
  {
    const Clock::time_point now = Clock::now();
    if (now - mLastTick >= std::chrono::milliseconds(kIdleTimerIntervalMs))
    {
      mLastTick = now;
      OnHostTimer();
    }
  }
}

void IPlugVST3::Tick()
{
  SendPendingRestarts();
  // Stamping the tick time keeps the fallback in OnMainThreadCall from adding a second tick within
  // the same period.
  mLastTick = Clock::now();
  OnHostTimer();
}

void IPlugVST3::OnFrameworkTimer()
{
  SendPendingRestarts();
  OnTimer();
}

#if SMTG_OS_LINUX
void PLUGIN_API IPlugVST3::onTimer()
{
  if (!IsMainThread())
    return;
  if (mViewTicks)
  {
    // The attached view's timer ticks; this one only passes restart requests on.
    SendPendingRestarts();
    return;
  }
  Tick();
}
#endif

// FUnknown ----------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  void* pInterface = nullptr;
  // FUnknown and IPluginBase both answer with the IComponent subobject, so every query for them
  // returns the same pointer.
  if (Is<IMidiMapping>(iid))
    pInterface = static_cast<IMidiMapping*>(this);
  else if (Is<ChannelContext::IInfoListener>(iid))
    pInterface = static_cast<ChannelContext::IInfoListener*>(this);
  else if (Is<Presonus::IGainReductionInfo>(iid))
    pInterface = static_cast<Presonus::IGainReductionInfo*>(this);
  else if (Is<FUnknown>(iid) || Is<Steinberg::IPluginBase>(iid) || Is<IComponent>(iid))
    pInterface = static_cast<IComponent*>(this);
  else if (Is<IAudioProcessor>(iid))
    pInterface = static_cast<IAudioProcessor*>(this);
  else if (Is<IEditController>(iid))
    pInterface = static_cast<IEditController*>(this);
  else if (Is<IProcessContextRequirements>(iid))
    pInterface = static_cast<IProcessContextRequirements*>(this);
#if SMTG_OS_LINUX
  else if (Is<Linux::ITimerHandler>(iid))
    pInterface = static_cast<Linux::ITimerHandler*>(this);
#endif

  *obj = pInterface;
  if (!pInterface)
    return kNoInterface;
  // A reference is added only when an interface is handed out.
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::addRef()
{
  return static_cast<uint32>(++mRefCount);
}

uint32 PLUGIN_API IPlugVST3::release()
{
  // The count starts at 1 for the creator, and the object deletes itself when it reaches zero.
  const int32 count = --mRefCount;
  if (count == 0)
    delete this;
  return static_cast<uint32>(std::max(count, 0));
}

// IPluginBase -------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
  // The component and the controller are one object: a host may initialise it through both.
  if (mInitialized)
    return kResultOk;
  mInitialized = true;
  mMainThread = std::this_thread::get_id();
  // Resetting the tick time makes the first fallback tick wait a full period after initialisation.
  mLastTick = Clock::now();
  if (context)
  {
    // The context keeps this reference until terminate releases it.
    context->addRef();
    mHostContext = context;
    if (IHostApplication* pApp = QueryFrom<IHostApplication>(context))
    {
      // The host is named from its application name only when it is not already known (-1).
      if (GetHost() == -1)
        SetHost(HostNameOf(pApp).c_str(), 0);
      pApp->release();
    }
#if SMTG_OS_LINUX
    if (!mRunLoop)
    {
      mRunLoop = QueryFrom<Linux::IRunLoop>(context);
      // A run loop that refuses the timer is released and forgotten, so OnMainThreadCall's
      // fallback tick takes over.
      if (mRunLoop && mRunLoop->registerTimer(this, kIdleTimerIntervalMs) != kResultOk)
      {
        mRunLoop->release();
        mRunLoop = nullptr;
      }
    }
#endif
  }
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  // An open view closes its window while the plug-in is whole.
  if (mView)
    mView->DetachFromPlug();
#if SMTG_OS_LINUX
  if (mRunLoop)
  {
    // The timer is unregistered before the run loop is released.
    mRunLoop->unregisterTimer(this);
    mRunLoop->release();
    mRunLoop = nullptr;
  }
#endif
  if (mComponentHandler)
  {
    mComponentHandler->release();
    mComponentHandler = nullptr;
  }
  if (mHostContext)
  {
    mHostContext->release();
    mHostContext = nullptr;
  }
  // Cleared so that a later initialize runs in full again.
  mInitialized = false;
  return kResultOk;
}

// IComponent --------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::getControllerClassId(TUID classId)
{
  // A single component: the controller is this object, not a class of its own.
  (void) classId;
  // kResultFalse tells the host there is no separate controller class to create.
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::setIoMode(IoMode mode)
{
  (void) mode;
  return kResultOk;
}

int32 PLUGIN_API IPlugVST3::getBusCount(MediaType type, BusDirection dir)
{
  // Only audio buses exist; event buses and any other direction count as zero.
  if (type != kAudio || (dir != kInput && dir != kOutput))
    return 0;
  return NBuses(dir == kInput ? iplug::kInput : iplug::kOutput);
}

tresult PLUGIN_API IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
  if (type != kAudio || (dir != kInput && dir != kOutput))
    return kInvalidArgument;
  return GetBusInfo(dir == kInput ? iplug::kInput : iplug::kOutput, index, bus) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo)
{
  (void) inInfo;
  (void) outInfo;
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  if (type != kAudio || (dir != kInput && dir != kOutput))
    return kInvalidArgument;
  return ActivateBus(dir == kInput ? iplug::kInput : iplug::kOutput, index, state != 0) ? kResultOk
                                                                                        : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
  const bool active = state != 0;
  // Only real transitions act, and a repeated setActive with the same state does nothing;
  // activation resets the processor before OnActivate(true).
  if (active && !mActive)
  {
    mActive = true;
    OnReset();
    OnActivate(true);
  }
  else if (!active && mActive)
  {
    mActive = false;
    OnActivate(false);
  }
  OnMainThreadCall();
  return kResultOk;
}

// IAudioProcessor ---------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                 int32 numOuts)
{
  return SetBusArrangements(inputs, numIns, outputs, numOuts) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
  if (dir != kInput && dir != kOutput)
    return kInvalidArgument;
  return GetBusArrangement(dir == kInput ? iplug::kInput : iplug::kOutput, index, arr) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples()
{
  return static_cast<uint32>(std::max(GetLatencyInForce(), 0));
}

tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup& setup)
{
  // Processing set-up is refused while active; the host must deactivate first.
  if (mActive)
    return kResultFalse;
  const bool ok = SetupProcessing(setup);
  OnMainThreadCall();
  return ok ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3::setProcessing(TBool state)
{
  (void) state;
  return kResultOk;
}

void IPlugVST3::ApplyBypass(bool bypassed)
{
  // Returning early keeps OnBypassChanged to actual changes.
  if (bypassed == GetBypassed())
    return;
  SetBypassed(bypassed);
  OnBypassChanged();
}

void IPlugVST3::ApplyParameterChanges(IParameterChanges* pChanges, IParameterChanges* pOutChanges)
{
  if (!pChanges)
    return;
  const int32 nQueues = pChanges->getParameterCount();
  for (int32 q = 0; q < nQueues; ++q)
  {
    IParamValueQueue* pQueue = pChanges->getParameterData(q);
    if (!pQueue)
      continue;
    const int32 nPoints = pQueue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // The last point of the block is the value that counts.
    if (nPoints <= 0 || pQueue->getPoint(nPoints - 1, offset, value) != kResultOk)
      continue;
    const ParamID id = pQueue->getParameterId();
    if (id == IPlugVST3BypassParameter::kID)
    {
      // For example, 0.6 snaps to 1 and bypasses, while 0.5 snaps to 0.
      mBypassValue = IPlugVST3BypassParameter::Snap(value);
      ApplyBypass(mBypassValue > 0.5);
    }
    else if (id < static_cast<ParamID>(NParams()))
    {
      const int paramIdx = static_cast<int>(id);
      const IParam* pParam = GetParam(paramIdx);
      // A parameter that keeps its value in force says so in the block's output changes, at the
      // host's sample offset.
      if (!ApplyHostParameterChange(paramIdx, pParam->FromHostNormalized(value), offset) && pOutChanges)
      {
        int32 queueIdx = 0;
        if (IParamValueQueue* pOut = pOutChanges->addParameterData(id, queueIdx))
        {
          int32 pointIdx = 0;
          pOut->addPoint(offset, pParam->GetNormalized(), pointIdx);
        }
      }
    }
  }
}

tresult PLUGIN_API IPlugVST3::process(ProcessData& data)
{
  if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64)
    return kInvalidArgument;

  // setState's pending bypass is consumed once, before the block's queues, so a bypass point in
  // the same block overrides it.
  const int pendingBypass = mPendingBypass.exchange(-1);
  if (pendingBypass >= 0)
    ApplyBypass(pendingBypass != 0);
  ApplyParameterChanges(data.inputParameterChanges, data.outputParameterChanges);
  ApplyProcessContext(data.processContext);
  ProcessBuffers(data);
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
  return static_cast<uint32>(std::max(GetTailSize(), 0));
}

// Extensions --------------------------------------------------------------------------------------

tresult PLUGIN_API IPlugVST3::getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                          ParamID& id)
{
  (void) busIndex;
  (void) channel;
  (void) midiControllerNumber;
  (void) id;
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::setChannelContextInfos(IAttributeList* list)
{
  (void) list;
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::getProcessContextRequirements()
{
  return kNeedProjectTimeMusic | kNeedBarPositionMusic | kNeedCycleMusic | kNeedTempo | kNeedTimeSignature
         | kNeedTransportState;
}

double PLUGIN_API IPlugVST3::getGainReductionValueInDb()
{
  if (GetBypassed())
    return 0.0;
  // ln |g| times 20 / ln 10 gives decibels; a gain of 0.5 gives -0.693 × 8.686, about -6.02 dB.
  return std::log(std::fabs(GetGainReduction())) * kLnToDb;
}

} // namespace iplug
