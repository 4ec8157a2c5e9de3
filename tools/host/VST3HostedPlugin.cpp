/*
 * Wraps one VST3 plug-in instance for the headless host, from the module's factory through the
 * component, audio processor and edit controller, to processing, state and an embedded editor. The
 * constructor finds the first audio module class and initialises it. It then obtains the processor
 * and controller either from the component itself or from a separately created controller.
 * Parameter writes go to the controller at once and queue in mPendingChanges, which the next
 * processed block, or a zero-length block at activation, hands to the processor. Values the
 * processor reports back are mirrored into the controller and recorded. Activate must come before
 * Process; Deactivate, CloseEditor and the releases run in reverse order at destruction.
 */
#include "tools/host/VST3HostedPlugin.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cstdint>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace sheercut_host {

namespace {

template <class Interface>
Interface* Query(FUnknown* pUnknown)
{
  // queryInterface hands back an added reference on success, so each pointer obtained here must be
  // released by its holder.
  void* pInterface = nullptr;
  if (!pUnknown || pUnknown->queryInterface(Interface::iid, &pInterface) != kResultOk)
    return nullptr;
  return static_cast<Interface*>(pInterface);
}

} // namespace

VST3HostedPlugin::VST3HostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error,
                                   const std::string& hostName, bool offerRunLoop)
: mModule(std::move(pModule))
, mHostApp(hostName, offerRunLoop ? &mRunLoop : nullptr)
{
  IPluginFactory* pFactory = mModule->GetVST3Factory();
  if (!pFactory)
  {
    error = "the module has no VST3 factory";
    return;
  }
  PClassInfo info;
  // The index of the first class whose category is the audio module class; later matching classes
  // are ignored.
  int32 classIdx = -1;
  for (int32 i = 0; i < pFactory->countClasses(); ++i)
  {
    // info keeps the class info of the matching entry after the break, so its cid is what gets
    // instantiated below.
    if (pFactory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
    {
      classIdx = i;
      break;
    }
  }
  // Each failure sets error and returns, leaving mProcessor null so IsValid reports false;
  // whatever was obtained so far is still released by the destructor.
  if (classIdx < 0)
  {
    error = "the factory lists no audio module class";
    return;
  }
  void* pObject = nullptr;
  if (pFactory->createInstance(info.cid, IComponent::iid, &pObject) != kResultOk || !pObject)
  {
    error = "the factory created no component";
    return;
  }
  mComponent = static_cast<IComponent*>(pObject);
  if (mComponent->initialize(&mHostApp) != kResultOk)
  {
    error = "the component refused to initialise";
    return;
  }
  // A single-component plug-in implements the controller on the component object; that controller
  // shares the component's initialise and terminate.
  mController = Query<IEditController>(mComponent);
  if (!mController)
  {
    // A separate controller class.
    TUID controllerCID;
    void* pController = nullptr;
    if (mComponent->getControllerClassId(controllerCID) == kResultOk
        && pFactory->createInstance(controllerCID, IEditController::iid, &pController) == kResultOk && pController)
    {
      mController = static_cast<IEditController*>(pController);
      // Marks that this controller needs its own terminate in the destructor, apart from the
      // component's.
      mSeparateController = true;
      mController->initialize(&mHostApp);
    }
  }
  if (!mController)
  {
    error = "the plug-in has no edit controller";
    return;
  }
  // The handler calls back through plain function pointers with this object as context, which is
  // how OnEdit and OnGesture reach the instance.
  mHandler.mOnEdit = &VST3HostedPlugin::OnEdit;
  mHandler.mOnGesture = &VST3HostedPlugin::OnGesture;
  mHandler.mOnEditContext = this;
  mController->setComponentHandler(&mHandler);

  BusInfo bus;
  // Only the first audio bus in each direction is used; with no bus the channel count stays 0.
  if (mComponent->getBusCount(kAudio, kInput) > 0 && mComponent->getBusInfo(kAudio, kInput, 0, bus) == kResultOk)
    mNInputs = bus.channelCount;
  if (mComponent->getBusCount(kAudio, kOutput) > 0 && mComponent->getBusInfo(kAudio, kOutput, 0, bus) == kResultOk)
    mNOutputs = bus.channelCount;
  mProcessor = Query<IAudioProcessor>(mComponent);
  if (!mProcessor)
    error = "the component has no audio processor";
}

VST3HostedPlugin::~VST3HostedPlugin()
{
  // The editor goes first and the processor is stopped before the objects it uses are terminated
  // and released.
  CloseEditor();
  Deactivate();
  if (mController)
  {
    // Detaching the handler stops callbacks into this object, which is being destroyed.
    mController->setComponentHandler(nullptr);
    if (mSeparateController)
      mController->terminate();
    mController->release();
  }
  // The processor pointer came from Query and holds its own reference, so it is released apart
  // from the component.
  if (mProcessor)
    mProcessor->release();
  if (mComponent)
  {
    mComponent->terminate();
    mComponent->release();
  }
}

int VST3HostedPlugin::NParams() const
{
  return mController ? mController->getParameterCount() : 0;
}

ParamID VST3HostedPlugin::ParamIDAt(int paramIdx) const
{
  ParameterInfo info{};
  if (!mController || mController->getParameterInfo(paramIdx, info) != kResultOk)
    return kNoParamId;
  return info.id;
}

bool VST3HostedPlugin::GetParamInfo(int paramIdx, HostedParamInfo& result) const
{
  ParameterInfo info{};
  if (!mController || mController->getParameterInfo(paramIdx, info) != kResultOk)
    return false;
  result = HostedParamInfo();
  result.name = HostTextOf(info.title);
  result.unit = HostTextOf(info.units);
  result.defaultValue = info.defaultNormalizedValue;
  result.automatable = (info.flags & ParameterInfo::kCanAutomate) != 0;
  // Any stepped parameter counts as stepped; an on/off switch has stepCount 1.
  result.stepped = info.stepCount > 0;
  return true;
}

double VST3HostedPlugin::GetParamValue(int paramIdx) const
{
  return mController->getParamNormalized(ParamIDAt(paramIdx));
}

std::string VST3HostedPlugin::GetParamText(int paramIdx) const
{
  const ParamID id = ParamIDAt(paramIdx);
  String128 text = {};
  if (mController->getParamStringByValue(id, mController->getParamNormalized(id), text) != kResultOk)
    return {};
  return HostTextOf(text);
}

bool VST3HostedPlugin::SetParamValue(int paramIdx, double value)
{
  const ParamID id = ParamIDAt(paramIdx);
  if (id == kNoParamId)
    return false;
  // The controller learns the value at once, the processor with the next block.
  mController->setParamNormalized(id, value);
  // Queued under the parameter id; the queue is drained by the next ProcessBlock or
  // FlushParameters.
  mPendingChanges.Add(id, value);
  return true;
}

bool VST3HostedPlugin::SetParamText(int paramIdx, const std::string& text)
{
  const ParamID id = ParamIDAt(paramIdx);
  String128 wide = {};
  // The text goes through the controller's own parser, then the normalised result takes the same
  // path as SetParamValue.
  CopyHostText(wide, text);
  ParamValue value = 0.0;
  if (id == kNoParamId || mController->getParamValueByString(id, wide, value) != kResultOk)
    return false;
  return SetParamValue(paramIdx, value);
}

bool VST3HostedPlugin::SetUp(int32 sampleSize)
{
  ProcessSetup setup{};
  // The processing mode, block size and sample rate come from the members, so callers update those
  // before calling this.
  setup.processMode = mOffline ? kOffline : kRealtime;
  setup.symbolicSampleSize = sampleSize;
  setup.maxSamplesPerBlock = mMaxBlockSize;
  setup.sampleRate = mSampleRate;
  if (mProcessor->setupProcessing(setup) != kResultOk)
    return false;
  // mSampleSize is recorded only on success, so a refused precision leaves the previous one in
  // place.
  mSampleSize = sampleSize;
  return true;
}

bool VST3HostedPlugin::Activate(double sampleRate, int maxBlockSize)
{
  if (mActive || !mProcessor || maxBlockSize <= 0)
    return false;
  // Any channel count other than 1 is offered as stereo; when the plug-in reported no channels the
  // arrangement is still passed, with a bus count of 0.
  SpeakerArrangement in = mNInputs == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
  SpeakerArrangement out = mNOutputs == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
  mProcessor->setBusArrangements(&in, mNInputs > 0 ? 1 : 0, &out, mNOutputs > 0 ? 1 : 0);
  mComponent->activateBus(kAudio, kInput, 0, true);
  mComponent->activateBus(kAudio, kOutput, 0, true);
  // SetUp reads these members, so they are stored before it runs.
  mSampleRate = sampleRate;
  mMaxBlockSize = maxBlockSize;
  if (!SetUp(mSampleSize))
    return false;
  if (mComponent->setActive(true) != kResultOk)
    return false;
  mProcessor->setProcessing(true);
  mActive = true;
  // A fresh context restarts projectTimeSamples at 0 for each activation.
  mContext = ProcessContext{};
  mContext.sampleRate = sampleRate;
  // Parameter changes made while inactive reach the processor now, in a block without audio.
  if (!mPendingChanges.Empty())
    FlushParameters();
  return true;
}

void VST3HostedPlugin::FlushParameters()
{
  HostParameterChanges outChanges;
  ProcessData data;
  data.processMode = mOffline ? kOffline : kRealtime;
  data.symbolicSampleSize = mSampleSize;
  // Zero samples and no audio buses: only the parameter queues travel in this block.
  data.numSamples = 0;
  data.inputParameterChanges = &mPendingChanges;
  data.outputParameterChanges = &outChanges;
  mProcessor->process(data);
  // Cleared after process so the same changes are not delivered twice.
  mPendingChanges.Clear();
  TakeOutputChanges(outChanges);
}

void VST3HostedPlugin::TakeOutputChanges(IParameterChanges& changes)
{
  for (int32 q = 0; q < changes.getParameterCount(); ++q)
  {
    IParamValueQueue* pQueue = changes.getParameterData(q);
    int32 offset = 0;
    ParamValue value = 0.0;
    // Only the last point of each queue matters; with points at offsets 0 and 100, the value at
    // 100 is taken.
    if (!pQueue || pQueue->getPointCount() <= 0 || pQueue->getPoint(pQueue->getPointCount() - 1, offset, value) != kResultOk)
      continue;
    mController->setParamNormalized(pQueue->getParameterId(), value);
    // An id not found in the parameter list is recorded with index -1.
    mParamValuesFromPlugin.emplace_back(ParamIndexOf(pQueue->getParameterId()), value);
  }
}

void VST3HostedPlugin::Deactivate()
{
  if (!mActive)
    return;
  mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mActive = false;
}

bool VST3HostedPlugin::SetOffline(bool offline)
{
  // An unchanged mode needs no reactivation and reports success.
  if (offline == mOffline)
    return true;
  mOffline = offline;
  if (!mActive)
    return true;
  // The processing mode changes through a new set-up while inactive.
  Deactivate();
  // Returns Activate's result, so a refusal leaves the instance inactive.
  return Activate(mSampleRate, mMaxBlockSize);
}

bool VST3HostedPlugin::SetBypass(bool bypassed)
{
  // Only the first parameter flagged as bypass is used; false means the plug-in has none.
  for (int i = 0; i < NParams(); ++i)
  {
    ParameterInfo info{};
    if (mController->getParameterInfo(i, info) == kResultOk && (info.flags & ParameterInfo::kIsBypass))
    {
      // Bypass is written as fully on (1.0) or off (0.0), to the controller now and the processor
      // with the next block.
      mController->setParamNormalized(info.id, bypassed ? 1.0 : 0.0);
      mPendingChanges.Add(info.id, bypassed ? 1.0 : 0.0);
      return true;
    }
  }
  return false;
}

void VST3HostedPlugin::SetTransport(double tempo, bool playing)
{
  // A tempo of 0 or less means process receives no context at all.
  mHasTransport = tempo > 0.0;
  mContext.tempo = tempo;
  // The time signature is always given as 4/4.
  mContext.timeSigNumerator = 4;
  mContext.timeSigDenominator = 4;
  mContext.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid | (playing ? ProcessContext::kPlaying : 0);
}

template <class T>
bool VST3HostedPlugin::ProcessBlock(T** inputs, T** outputs, int nFrames, int32 sampleSize)
{
  // A block longer than the size given to Activate is refused, since the processor was set up for
  // at most that many samples.
  if (!mActive || nFrames <= 0 || nFrames > mMaxBlockSize)
    return false;
  if (sampleSize != mSampleSize)
  {
    // A change of precision needs a new set-up while inactive.
    Deactivate();
    // Set before Activate because Activate passes mSampleSize to SetUp; any pending changes are
    // flushed there in a zero-length block.
    mSampleSize = sampleSize;
    if (!Activate(mSampleRate, mMaxBlockSize))
      return false;
  }
  AudioBusBuffers inBus{};
  AudioBusBuffers outBus{};
  inBus.numChannels = mNInputs;
  outBus.numChannels = mNOutputs;
  // The processor reads the 32- or 64-bit pointer set according to symbolicSampleSize, so only the
  // matching one is filled.
  if constexpr (std::is_same<T, double>::value)
  {
    inBus.channelBuffers64 = inputs;
    outBus.channelBuffers64 = outputs;
  }
  else
  {
    inBus.channelBuffers32 = inputs;
    outBus.channelBuffers32 = outputs;
  }
  HostParameterChanges outChanges;
  ProcessData data;
  data.processMode = mOffline ? kOffline : kRealtime;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = nFrames;
  // One bus per direction when the plug-in has channels there, none otherwise.
  data.numInputs = mNInputs > 0 ? 1 : 0;
  data.numOutputs = mNOutputs > 0 ? 1 : 0;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.inputParameterChanges = &mPendingChanges;
  data.outputParameterChanges = &outChanges;
  data.processContext = mHasTransport ? &mContext : nullptr;
  const tresult result = mProcessor->process(data);
  mPendingChanges.Clear();
  // Silence flags are per channel bits of the output bus; with no outputs they read as 0.
  mOutputSilenceFlags = mNOutputs > 0 ? outBus.silenceFlags : 0;
  TakeOutputChanges(outChanges);
  // The transport position advances by each block's length; two 512-frame blocks put it at 1024.
  mContext.projectTimeSamples += nFrames;
  return result == kResultOk;
}

bool VST3HostedPlugin::Process(float** inputs, float** outputs, int nFrames)
{
  // Each overload fixes the sample size, so switching between them triggers ProcessBlock's
  // reactivation.
  return ProcessBlock(inputs, outputs, nFrames, kSample32);
}

bool VST3HostedPlugin::Process(double** inputs, double** outputs, int nFrames)
{
  return ProcessBlock(inputs, outputs, nFrames, kSample64);
}

bool VST3HostedPlugin::SaveState(std::vector<unsigned char>& data)
{
  HostMemoryStream stream;
  if (mComponent->getState(&stream) != kResultOk)
    return false;
  // The stream's whole buffer becomes the saved state.
  data = stream.mData;
  return true;
}

bool VST3HostedPlugin::LoadState(const std::vector<unsigned char>& data)
{
  HostMemoryStream stream(data);
  if (mComponent->setState(&stream) != kResultOk)
    return false;
  // The same bytes go to the controller, so the stream is rewound after the component has read it.
  stream.seek(0, IBStream::kIBSeekSet, nullptr);
  mController->setComponentState(&stream);
  // The host's own view of the parameters follows the state, as a generic editor's does.
  for (int i = 0; i < NParams(); ++i)
    mController->getParamNormalized(ParamIDAt(i));
  return true;
}

int VST3HostedPlugin::GetLatency()
{
  // No processor reports zero latency.
  return mProcessor ? static_cast<int>(mProcessor->getLatencySamples()) : 0;
}

void VST3HostedPlugin::Idle()
{
  // Timers that the plug-in registered on the host's run loop fire from here, on the caller's
  // thread.
  mRunLoop.Tick();
}

int VST3HostedPlugin::ParamIndexOf(ParamID id) const
{
  // A linear scan over the controller's list, one getParameterInfo per step.
  for (int i = 0; i < NParams(); ++i)
  {
    if (ParamIDAt(i) == id)
      return i;
  }
  return -1;
}

void VST3HostedPlugin::OnEdit(void* pContext, ParamID id, ParamValue value)
{
  // pContext is the object stored in mHandler.mOnEditContext by the constructor.
  auto* pSelf = static_cast<VST3HostedPlugin*>(pContext);
  // The controller has the value already; the processor gets it with the next block.
  pSelf->mPendingChanges.Add(id, value);
  pSelf->mParamValuesFromPlugin.emplace_back(pSelf->ParamIndexOf(id), value);
  // The editor callbacks fire only while an editor view is open.
  if (pSelf->mView && pSelf->mEditorContext.onParamFromEditor)
  {
    const int paramIdx = pSelf->ParamIndexOf(id);
    if (paramIdx >= 0)
      pSelf->mEditorContext.onParamFromEditor(paramIdx);
  }
}

void VST3HostedPlugin::OnGesture(void* pContext, ParamID id, bool begin)
{
  auto* pSelf = static_cast<VST3HostedPlugin*>(pContext);
  if (pSelf->mView && pSelf->mEditorContext.onGestureFromEditor)
  {
    const int paramIdx = pSelf->ParamIndexOf(id);
    if (paramIdx >= 0)
      pSelf->mEditorContext.onGestureFromEditor(paramIdx, begin);
  }
}

// Editor ------------------------------------------------------------------------------------------

bool VST3HostedPlugin::HasEditor()
{
  // An open view already proves an editor; otherwise one is created only to ask about the platform
  // and then released.
  if (mView)
    return true;
  if (!mController)
    return false;
  IPlugView* pView = mController->createView(ViewType::kEditor);
  if (!pView)
    return false;
  const bool embeddable = pView->isPlatformTypeSupported(HostViewPlatformType()) == kResultTrue;
  pView->release();
  return embeddable;
}

bool VST3HostedPlugin::CreateEditor(const HostEditorContext& context, int& w, int& h)
{
  // Only one editor at a time, and the context must carry a run loop.
  if (mView || !mController || !context.pLoop)
    return false;
  IPlugView* pView = mController->createView(ViewType::kEditor);
  if (!pView)
    return false;
  ViewRect size;
  // The view is taken only if it embeds on this platform and reports a non-empty size; w and h are
  // written only on success.
  if (pView->isPlatformTypeSupported(HostViewPlatformType()) != kResultTrue
      || pView->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0)
  {
    pView->release();
    return false;
  }
  // The context is copied before the frame points at it, since the frame keeps that pointer for
  // the view's life.
  mEditorContext = context;
  mFrame.SetContext(&mEditorContext);
  mView = pView;
  mView->setFrame(&mFrame);
  w = size.getWidth();
  h = size.getHeight();
  return true;
}

bool VST3HostedPlugin::AttachEditor(unsigned long parentWindow)
{
  if (!mView || mViewAttached || parentWindow == 0)
    return false;
  // The window handle is widened to a pointer as the platform's parent argument; a refusal leaves
  // mViewAttached false.
  mViewAttached = mView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow)),
                                  HostViewPlatformType())
                  == kResultTrue;
  return mViewAttached;
}

void VST3HostedPlugin::CloseEditor()
{
  if (!mView)
    return;
  // removed is called only for a view that was attached.
  if (mViewAttached)
    mView->removed();
  mViewAttached = false;
  // The frame is detached before the view's last reference goes.
  mView->setFrame(nullptr);
  mView->release();
  mView = nullptr;
  // Whatever the plug-in left registered goes with the window.
  mFrame.RemoveAll();
  mFrame.SetContext(nullptr);
  mEditorContext = HostEditorContext();
}

} // namespace sheercut_host
