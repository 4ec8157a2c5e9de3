/*
 * Bridges a CLAP host to the framework's plug-in: each instance copies kClapPluginTemplate, stores
 * itself in plugin_data, and the C functions at the end recover it with FromClap and forward every
 * host call to a member. Init fetches the host's extension tables and registers an idle timer;
 * Activate sizes the scratch buffers that Process uses for converting and splitting audio.
 * Parameter messages raised on the main thread wait in mParamsToHost until a process or flush call
 * carries them to the host as events. mActive, the atomics mPendingRenderMode and mLatencyChanged,
 * and mGuiCreated with mGuiRegisteredFd hold the state that these calls share, and the editor
 * follows create, set_parent, destroy.
 */
#include "platform/iplug/wrappers/clap/IPlugCLAP.h"

#include "platform/clap/ClapParamValueEvent.h"
#include "platform/iplug/wrappers/ParamText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace iplug {

namespace {

// Parameter messages that may wait between two process or flush calls.
constexpr size_t kParamsToHostSlots = 1024;
// The largest block handed to ProcessBlock; longer host blocks are split.
constexpr uint32_t kMaxScratchFrames = 65536;
// A state is read from the host's stream in pieces of this size.
constexpr int kStateReadPiece = 256;

// Declared ahead so that the constructor can copy the table, which is defined only after all the C
// functions it points to.
extern const clap_plugin_t kClapPluginTemplate;

// The reverse of the constructor's plugin_data assignment; a null record yields null, which every
// C function below turns into a refusal.
IPlugCLAP* FromClap(const clap_plugin_t* pPlugin)
{
  return pPlugin ? static_cast<IPlugCLAP*>(pPlugin->plugin_data) : nullptr;
}

// "1.2.3" as 1 * 65536 + 2 * 256 + 3; missing numbers count as 0.
int ParseHostVersion(const char* text)
{
  int major = 0, minor = 0, patch = 0;
  if (text)
    std::sscanf(text, "%d.%d.%d", &major, &minor, &patch);
  // Minor and patch keep only their low 8 bits; "1.2" gives 1 * 65536 + 2 * 256 + 0 = 66048.
  return (major << 16) + ((minor & 0xFF) << 8) + (patch & 0xFF);
}

// A parameter's value, from the plug-in to the host.
void PushParamValue(const clap_output_events_t* pOut, int paramIdx, double value)
{
  // Both the list and its push function may be absent; the value is then dropped rather than sent.
  if (!pOut || !pOut->try_push)
    return;
  const clap_event_param_value_t event = ClapParamValueEvent(static_cast<clap_id>(paramIdx), value);
  // try_push can fail on a full list; the result is ignored, so such a value is simply not
  // reported.
  pOut->try_push(pOut, &event.header);
}

// Looks up one of the host's optional tables by id; a missing host or lookup function yields null,
// and each caller checks the pointer and the function it needs before use.
template <class T>
const T* HostExtension(const clap_host_t* pHost, const char* id)
{
  if (!pHost || !pHost->get_extension)
    return nullptr;
  return static_cast<const T*>(pHost->get_extension(pHost, id));
}

} // namespace

// Only records the host here; host extensions are fetched later by Init, so every host pointer
// below stays null until then.
IPlugCLAP::IPlugCLAP(const CLAPInstanceInfo& info, const Config& config)
: IPlugAPIBase(config, kAPICLAP)
, IPlugProcessor(config, kAPICLAP)
, mClapPlugin(kClapPluginTemplate)
, mHost(info.pHost)
, mParamsToHost(kParamsToHostSlots)
{
  // desc and plugin_data are null in the template and are filled per instance; FromClap depends on
  // plugin_data.
  mClapPlugin.desc = info.pDescriptor;
  mClapPlugin.plugin_data = this;
  // A null host name is replaced, so SetHost never receives a null string.
  if (mHost)
    SetHost(mHost->name ? mHost->name : "", ParseHostVersion(mHost->version));
}

IPlugCLAP::~IPlugCLAP()
{
  // Closes an editor that the host left open; after ClapDestroy has already done so, GuiDestroy
  // returns at once because mGuiCreated is false.
  GuiDestroy();
  // Unregisters only a timer that Init actually registered.
  if (mTimerId != CLAP_INVALID_ID && mHostTimerSupport && mHostTimerSupport->unregister_timer)
    mHostTimerSupport->unregister_timer(mHost, mTimerId);
}

// Plug-in to host ---------------------------------------------------------------------------------

void IPlugCLAP::QueueParamToHost(const ParamToHost& message)
{
  // A full queue drops the message: the host keeps the previous value until the next change.
  mParamsToHost.Push(message);
  // Asks the host to call flush or process soon, so the queued message leaves even when no audio
  // is running.
  if (mHostParams && mHostParams->request_flush)
    mHostParams->request_flush(mHost);
}

// Each of these three checks the index with GetParam, so an unknown parameter queues nothing.
void IPlugCLAP::BeginInformHostOfParamChange(int paramIdx)
{
  if (GetParam(paramIdx))
    QueueParamToHost({CLAP_EVENT_PARAM_GESTURE_BEGIN, paramIdx, 0.0});
}

void IPlugCLAP::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // The queue holds plain values, so the normalized value is converted here, on the main thread,
  // before queuing.
  if (const IParam* pParam = GetParam(paramIdx))
    QueueParamToHost({CLAP_EVENT_PARAM_VALUE, paramIdx, pParam->FromNormalized(normalizedValue)});
}

void IPlugCLAP::EndInformHostOfParamChange(int paramIdx)
{
  if (GetParam(paramIdx))
    QueueParamToHost({CLAP_EVENT_PARAM_GESTURE_END, paramIdx, 0.0});
}

void IPlugCLAP::InformHostOfPresetChange()
{
  // Values and display texts are both rescanned, since a preset may change any parameter.
  if (mHostParams && mHostParams->rescan)
    mHostParams->rescan(mHost, CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);
  // A preset change also marks the state dirty so the host knows its saved state is out of date.
  if (mHostState && mHostState->mark_dirty)
    mHostState->mark_dirty(mHost);
}

void IPlugCLAP::SetLatency(int latency)
{
  // Compared before the base class stores the new value; setting the same latency again neither
  // flags a change nor asks for a restart.
  const bool changed = latency != GetLatency();
  IPlugProcessor::SetLatency(latency);
  if (!changed)
    return;
  // Read and cleared by Activate, which reports the change to the host's latency extension.
  mLatencyChanged = true;
  // The latency may only change while the host activates the plug-in.
  if (mActive && mHost && mHost->request_restart)
    mHost->request_restart(mHost);
}

// Drains the whole queue even without an output list, so messages that cannot be sent are
// discarded rather than left to pile up.
void IPlugCLAP::SendQueuedParamsToHost(const clap_output_events_t* pOut)
{
  ParamToHost message;
  while (mParamsToHost.Pop(message))
  {
    if (!pOut || !pOut->try_push)
      continue;
    if (message.type == CLAP_EVENT_PARAM_VALUE)
    {
      PushParamValue(pOut, message.paramIdx, message.value);
    }
    else
    {
      clap_event_param_gesture_t event{};
      // Time 0 places the gesture at the start of the block; flags are 0.
      event.header = {sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, message.type, 0};
      event.param_id = static_cast<clap_id>(message.paramIdx);
      pOut->try_push(pOut, &event.header);
    }
  }
}

// Valid only while the editor is open and the host offers request_resize; the host's answer is
// returned as is.
bool IPlugCLAP::EditorResize(int width, int height)
{
  if (!IsEditorOpen() || width <= 0 || height <= 0 || !mHostGui || !mHostGui->request_resize)
    return false;
  return mHostGui->request_resize(mHost, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Host to plug-in ---------------------------------------------------------------------------------

bool IPlugCLAP::Init()
{
  // Each lookup may yield null; every later use checks both the table and the function it calls.
  mHostParams = HostExtension<clap_host_params_t>(mHost, CLAP_EXT_PARAMS);
  mHostLatency = HostExtension<clap_host_latency_t>(mHost, CLAP_EXT_LATENCY);
  mHostState = HostExtension<clap_host_state_t>(mHost, CLAP_EXT_STATE);
  mHostTimerSupport = HostExtension<clap_host_timer_support_t>(mHost, CLAP_EXT_TIMER_SUPPORT);
  mHostGui = HostExtension<clap_host_gui_t>(mHost, CLAP_EXT_GUI);
  mHostPosixFd = HostExtension<clap_host_posix_fd_support_t>(mHost, CLAP_EXT_POSIX_FD_SUPPORT);
  if (mHostTimerSupport && mHostTimerSupport->register_timer)
  {
    clap_id timerId = CLAP_INVALID_ID;
    // The id is stored only on success, so mTimerId stays CLAP_INVALID_ID and OnClapTimer ignores
    // every tick when registration fails.
    if (mHostTimerSupport->register_timer(mHost, kIdleTimerIntervalMs, &timerId))
      mTimerId = timerId;
  }
  // Init never fails, even when the host offers none of these extensions.
  return true;
}

bool IPlugCLAP::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
  (void) minFrames;
  // A second activation is refused; !(sampleRate > 0.0) also rejects a NaN rate, which a plain <=
  // 0.0 test would let through.
  if (mActive || !(sampleRate > 0.0) || maxFrames == 0)
    return false;

  // ProcessBlock never sees more than this many frames; maxFrames 1024 gives 1024, maxFrames
  // 131072 gives 65536.
  mScratchFrames = static_cast<int>(std::min(maxFrames, kMaxScratchFrames));
  const int nIn = MaxNChannels(kInput);
  const int nOut = MaxNChannels(kOutput);
  // One zeroed buffer per channel of the widest configuration, allocated here on the main thread
  // so that Process never allocates.
  mInputScratch.assign(static_cast<size_t>(nIn), std::vector<sample>(static_cast<size_t>(mScratchFrames), 0.0));
  mOutputScratch.assign(static_cast<size_t>(nOut), std::vector<sample>(static_cast<size_t>(mScratchFrames), 0.0));
  // At least one slot, so data() handed to ProcessBlock points at storage even for a plug-in
  // without inputs or outputs.
  mInputPtrs.assign(static_cast<size_t>(std::max(nIn, 1)), nullptr);
  mOutputPtrs.assign(static_cast<size_t>(std::max(nOut, 1)), nullptr);

  // A rendering mode chosen while inactive is in force from the start.
  const int mode = mPendingRenderMode.exchange(-1);
  if (mode >= 0)
    SetRenderingOffline(mode == CLAP_RENDER_OFFLINE);

  // Sample rate, block size and full connections are set before OnReset so the plug-in resets with
  // the final settings.
  SetSampleRate(sampleRate);
  SetBlockSize(mScratchFrames);
  SetChannelConnections(kInput, 0, nIn, true);
  SetChannelConnections(kOutput, 0, nOut, true);
  OnReset();
  OnActivate(true);

  // exchange clears the flag even when the host has no latency extension, so a change is reported
  // at most once.
  if (mLatencyChanged.exchange(false) && mHostLatency && mHostLatency->changed)
    mHostLatency->changed(mHost);
  // Set last, so Process refuses blocks until the plug-in is fully prepared.
  mActive = true;
  return true;
}

void IPlugCLAP::Deactivate()
{
  if (!mActive)
    return;
  // Cleared before OnActivate(false), so a Process call arriving meanwhile returns an error
  // instead of running.
  mActive = false;
  OnActivate(false);
}

void IPlugCLAP::Reset()
{
  // A reset of an inactive instance is ignored; Activate resets anyway.
  if (mActive)
    OnReset();
}

void IPlugCLAP::ApplyInputEvents(const clap_input_events_t* pIn, const clap_output_events_t* pOut)
{
  // Every part of the list is checked, so a missing list or function applies nothing.
  if (!pIn || !pIn->size || !pIn->get)
    return;
  const uint32_t nEvents = pIn->size(pIn);
  for (uint32_t i = 0; i < nEvents; ++i)
  {
    const clap_event_header_t* pHeader = pIn->get(pIn, i);
    // Only core parameter-value events are taken; notes, gestures and events from other spaces are
    // skipped, as are events too short to hold a value.
    if (!pHeader || pHeader->space_id != CLAP_CORE_EVENT_SPACE_ID || pHeader->type != CLAP_EVENT_PARAM_VALUE
        || pHeader->size < sizeof(clap_event_param_value_t))
      continue;
    const auto* pEvent = reinterpret_cast<const clap_event_param_value_t*>(pHeader);
    const int paramIdx = static_cast<int>(pEvent->param_id);
    // Parameter ids equal indices (ParamInfo reports id = index), so an id at or beyond NParams
    // names no parameter and is skipped.
    if (pEvent->param_id >= static_cast<clap_id>(NParams()))
      continue;
    // The editor learns an applied value on the main thread, at the next timer tick; a parameter
    // that keeps its value in force answers the host with it.
    if (!ApplyHostParameterChange(paramIdx, pEvent->value, static_cast<int>(pHeader->time)))
      PushParamValue(pOut, paramIdx, GetParam(paramIdx)->Value());
  }
}

void IPlugCLAP::ApplyTransport(const clap_event_transport_t* pTransport)
{
  ITimeInfo timeInfo;
  // Fields whose flag is missing keep ITimeInfo's defaults.
  timeInfo.mTempo = -1.0; // no tempo: nothing follows the host's transport
  if (pTransport)
  {
    const uint32_t flags = pTransport->flags;
    const double beatFactor = static_cast<double>(CLAP_BEATTIME_FACTOR);
    if (flags & CLAP_TRANSPORT_HAS_TEMPO)
      timeInfo.mTempo = pTransport->tempo;
    if (flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE)
    {
      // Beat positions arrive in fixed point and are divided by CLAP_BEATTIME_FACTOR to give
      // quarter notes.
      timeInfo.mPPQPos = static_cast<double>(pTransport->song_pos_beats) / beatFactor;
      timeInfo.mLastBar = static_cast<double>(pTransport->bar_start) / beatFactor;
      timeInfo.mCycleStart = static_cast<double>(pTransport->loop_start_beats) / beatFactor;
      timeInfo.mCycleEnd = static_cast<double>(pTransport->loop_end_beats) / beatFactor;
    }
    if (flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)
      timeInfo.mSamplePos = static_cast<double>(pTransport->song_pos_seconds)
                            / static_cast<double>(CLAP_SECTIME_FACTOR) * GetSampleRate();
    if (flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE)
    {
      timeInfo.mNumerator = pTransport->tsig_num;
      timeInfo.mDenominator = pTransport->tsig_denom;
    }
    timeInfo.mTransportIsRunning = (flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
    timeInfo.mTransportLoopEnabled = (flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0;
  }
  SetTimeInfo(timeInfo);
}

clap_process_status IPlugCLAP::Process(const clap_process_t* pProcess)
{
  // The host may only process while active; an inactive call is an error, not silence.
  if (!mActive || !pProcess)
    return CLAP_PROCESS_ERROR;

  // A rendering mode chosen while active holds from this block on; the plug-in follows it inside
  // its block processing, without a reset on this thread.
  const int mode = mPendingRenderMode.exchange(-1);
  // exchange reads and clears the pending mode in one step, so a mode set by SetRenderMode is
  // applied exactly once.
  if (mode >= 0)
    SetRenderingOffline(mode == CLAP_RENDER_OFFLINE);

  // Transport and parameter events are applied before any audio, and the whole block shares the
  // same parameter state.
  ApplyTransport(pProcess->transport);
  ApplyInputEvents(pProcess->in_events, pProcess->out_events);
  // Answers to events from this block go out together with messages queued on the main thread.
  SendQueuedParamsToHost(pProcess->out_events);

  const uint32_t nFrames = pProcess->frames_count;
  for (uint32_t start = 0; start < nFrames;)
  {
    // Splits long host blocks; 100000 frames with 65536 scratch frames run as 65536 and then
    // 34464.
    const uint32_t n = std::min(nFrames - start, static_cast<uint32_t>(mScratchFrames));
    ProcessAudio(pProcess, start, n);
    start += n;
  }
  return CLAP_PROCESS_CONTINUE;
}

// Runs one piece of a host block from frame start; only the first audio port on each side is used.
void IPlugCLAP::ProcessAudio(const clap_process_t* pProcess, uint32_t start, uint32_t nFrames)
{
  const clap_audio_buffer_t* pIn = pProcess->audio_inputs_count > 0 ? pProcess->audio_inputs : nullptr;
  clap_audio_buffer_t* pOut = pProcess->audio_outputs_count > 0 ? pProcess->audio_outputs : nullptr;
  const int nIn = static_cast<int>(mInputScratch.size());
  const int nOut = static_cast<int>(mOutputScratch.size());
  // Host channels beyond the plug-in's scratch count are ignored, and missing host channels read
  // as silence.
  const int hostIn = pIn ? std::min(static_cast<int>(pIn->channel_count), nIn) : 0;
  const int hostOut = pOut ? std::min(static_cast<int>(pOut->channel_count), nOut) : 0;

  for (int c = 0; c < nIn; ++c)
  {
    sample* pDest = mInputScratch[static_cast<size_t>(c)].data();
    // Inputs are always copied, 64-bit first, then 32-bit converted; a channel with neither buffer
    // is zero-filled.
    if (c < hostIn && pIn->data64 && pIn->data64[c])
      std::copy(pIn->data64[c] + start, pIn->data64[c] + start + nFrames, pDest);
    else if (c < hostIn && pIn->data32 && pIn->data32[c])
      std::transform(pIn->data32[c] + start, pIn->data32[c] + start + nFrames, pDest,
                     [](float x) { return static_cast<sample>(x); });
    else
      std::fill(pDest, pDest + nFrames, 0.0);
    mInputPtrs[static_cast<size_t>(c)] = pDest;
  }
  for (int c = 0; c < nOut; ++c)
  {
    // A 64-bit host channel is written in place; otherwise the plug-in writes to scratch.
    const bool direct = c < hostOut && pOut->data64 && pOut->data64[c];
    mOutputPtrs[static_cast<size_t>(c)] =
      direct ? pOut->data64[c] + start : mOutputScratch[static_cast<size_t>(c)].data();
  }

  // Connections are reset on every piece because the host's channel counts may differ between
  // calls.
  SetChannelConnections(kInput, 0, kMaxChannels, false);
  SetChannelConnections(kInput, 0, hostIn, true);
  SetChannelConnections(kOutput, 0, kMaxChannels, false);
  SetChannelConnections(kOutput, 0, hostOut, true);
  ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), static_cast<int>(nFrames));

  if (pOut)
  {
    // No channel is flagged constant, so the host reads every output sample.
    pOut->constant_mask = 0;
    for (int c = 0; c < hostOut; ++c)
    {
      // Converts scratch to float only when the host offers no 64-bit buffers at all; 64-bit
      // channels were written directly.
      if (!pOut->data64 && pOut->data32 && pOut->data32[c])
      {
        const sample* pSrc = mOutputScratch[static_cast<size_t>(c)].data();
        std::transform(pSrc, pSrc + nFrames, pOut->data32[c] + start, [](sample x) { return static_cast<float>(x); });
      }
    }
  }
}

uint32_t IPlugCLAP::AudioPortsCount(bool isInput) const
{
  // One CLAP port per bus of the plug-in's largest configuration.
  return static_cast<uint32_t>(MaxNBuses(isInput ? kInput : kOutput));
}

bool IPlugCLAP::AudioPortInfo(uint32_t index, bool isInput, clap_audio_port_info_t* pInfo) const
{
  const ERoute direction = isInput ? kInput : kOutput;
  if (!pInfo || index >= AudioPortsCount(isInput))
    return false;
  int nChannels = 0;
  // The port's channel count is its bus's widest across all IO configurations; configs with 1 and
  // 2 channels on bus 0 give 2, a stereo port.
  for (int i = 0; i < NIOConfigs(); ++i)
    nChannels = std::max(nChannels, GetIOConfig(i)->NChansOnBus(direction, static_cast<int>(index)));

  std::memset(pInfo, 0, sizeof(*pInfo));
  pInfo->id = index;
  std::snprintf(pInfo->name, sizeof(pInfo->name), "%s %u", isInput ? "Input" : "Output", index + 1);
  // The port advertises 64-bit support and a preference for it, matching the direct path in
  // ProcessAudio.
  pInfo->flags = CLAP_AUDIO_PORT_SUPPORTS_64BITS | CLAP_AUDIO_PORT_PREFERS_64BITS;
  if (index == 0)
    pInfo->flags |= CLAP_AUDIO_PORT_IS_MAIN;
  pInfo->channel_count = static_cast<uint32_t>(nChannels);
  // Other counts get no port type.
  pInfo->port_type = nChannels == 2 ? CLAP_PORT_STEREO : nChannels == 1 ? CLAP_PORT_MONO : nullptr;
  // No port is paired for in-place processing; inputs are always copied anyway.
  pInfo->in_place_pair = CLAP_INVALID_ID;
  return true;
}

// Reports the range and default in the parameter's plain units, the same units as values exchanged
// in events.
bool IPlugCLAP::ParamInfo(uint32_t paramIdx, clap_param_info_t* pInfo) const
{
  const IParam* pParam = GetParam(static_cast<int>(paramIdx));
  if (!pParam || !pInfo)
    return false;
  std::memset(pInfo, 0, sizeof(*pInfo));
  pInfo->id = paramIdx;
  uint32_t flags = 0;
  if (pParam->GetStepped())
    flags |= CLAP_PARAM_IS_STEPPED;
  // Enum and bool parameters count as both stepped and enum, whether or not GetStepped says so.
  if (pParam->Type() == IParam::kTypeEnum || pParam->Type() == IParam::kTypeBool)
    flags |= CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM;
  // A parameter that takes no host change is read-only to the host: the plug-in alone changes it
  // (its editor, a preset, a state), and the host's form shows it without offering a change.
  flags |= pParam->GetCanAutomate() ? CLAP_PARAM_IS_AUTOMATABLE : CLAP_PARAM_IS_READONLY;
  pInfo->flags = flags;
  // No cookie: the host identifies parameters by id alone.
  pInfo->cookie = nullptr;
  CopyToHostBuffer(pInfo->name, sizeof(pInfo->name), pParam->GetName());
  CopyToHostBuffer(pInfo->module, sizeof(pInfo->module), pParam->GetGroup());
  pInfo->min_value = pParam->GetMin();
  pInfo->max_value = pParam->GetMax();
  pInfo->default_value = pParam->GetDefault();
  return true;
}

bool IPlugCLAP::ParamValue(clap_id paramId, double* pValue) const
{
  const IParam* pParam = GetParam(static_cast<int>(paramId));
  if (!pParam || !pValue || paramId >= static_cast<clap_id>(NParams()))
    return false;
  *pValue = pParam->Value();
  return true;
}

bool IPlugCLAP::ParamValueToText(clap_id paramId, double value, char* pBuffer, uint32_t capacity) const
{
  // The id is range-checked before GetParam, so GetParam is dereferenced only for a known
  // parameter.
  if (paramId >= static_cast<clap_id>(NParams()) || !pBuffer || capacity == 0)
    return false;
  WDL_String text;
  GetParam(static_cast<int>(paramId))->GetDisplayWithLabel(value, false, text);
  // The host's capacity is passed through to CopyToHostBuffer.
  CopyToHostBuffer(pBuffer, capacity, text.Get());
  return true;
}

bool IPlugCLAP::ParamTextToValue(clap_id paramId, const char* text, double* pValue) const
{
  if (paramId >= static_cast<clap_id>(NParams()) || !pValue)
    return false;
  // Parsing goes through ParseParamText against this parameter; its result is returned as is.
  return ParseParamText(*GetParam(static_cast<int>(paramId)), text, pValue);
}

// The same event handling as Process without any audio, for flushes while the host is not
// processing.
void IPlugCLAP::ParamsFlush(const clap_input_events_t* pIn, const clap_output_events_t* pOut)
{
  ApplyInputEvents(pIn, pOut);
  SendQueuedParamsToHost(pOut);
}

// Failure of serialization or of any write returns false; the host gets no partial-success signal.
bool IPlugCLAP::SaveState(const clap_ostream_t* pStream)
{
  if (!pStream || !pStream->write)
    return false;
  IByteChunk chunk;
  if (!SerializeState(chunk))
    return false;
  // The container goes out unchanged; a stream that takes part of it is offered the rest.
  const uint8_t* pData = chunk.GetData();
  int64_t remaining = chunk.Size();
  while (remaining > 0)
  {
    const int64_t written = pStream->write(pStream, pData, static_cast<uint64_t>(remaining));
    // A zero, negative or oversized count ends the save; a stream taking 600 of 1000 bytes is then
    // offered the remaining 400.
    if (written <= 0 || written > remaining)
      return false;
    pData += written;
    remaining -= written;
  }
  return true;
}

// Reads the whole stream before unserializing, so the plug-in sees the state only once it is
// complete.
bool IPlugCLAP::LoadState(const clap_istream_t* pStream)
{
  if (!pStream || !pStream->read)
    return false;
  IByteChunk chunk;
  uint8_t piece[kStateReadPiece];
  for (;;)
  {
    const int64_t nRead = pStream->read(pStream, piece, sizeof(piece));
    // A read reporting more than was asked for, or an error, abandons the load before anything is
    // applied.
    if (nRead < 0 || nRead > kStateReadPiece)
      return false;
    if (nRead == 0)
      break;
    if (!chunk.PutBytes(piece, static_cast<int>(nRead)))
      return false;
  }
  // A state the plug-in does not take (nothing read, or refused) changed nothing.
  if (UnserializeState(chunk, 0) <= 0)
    return false;
  // Only a state that was taken notifies the plug-in.
  OnRestoreState();
  return true;
}

bool IPlugCLAP::SetRenderMode(clap_plugin_render_mode mode)
{
  // Unknown modes are refused and leave the current mode untouched.
  if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE)
    return false;
  if (mActive)
    mPendingRenderMode = mode; // the audio thread applies it before its next block
  else
    SetRenderingOffline(mode == CLAP_RENDER_OFFLINE);
  return true;
}

void IPlugCLAP::OnClapTimer(clap_id timerId)
{
  // Ticks of other timers, or any tick when none was registered, are ignored.
  if (timerId != mTimerId || mTimerId == CLAP_INVALID_ID)
    return;
  // Without the host watching the editor's descriptor, its events are served here.
  if (IsEditorOpen() && mGuiRegisteredFd < 0)
    ProcessEditorEvents();
  // Runs on every tick of this timer, whether or not the editor is open.
  OnHostTimer();
}

// The editor -----------------------------------------------------------------------------------------

namespace {

// The window system the editor embeds in: X11 on Linux, Win32 on Windows.
#if defined(_WIN32)
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
#else
// The same api string is offered by get_preferred_api and required by is_api_supported and
// set_parent.
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
#endif

bool IsOurWindowApi(const char* api) { return api && !std::strcmp(api, kWindowApi); }

// The host's parent window as the editor's window layer takes it.
void* ParentOf(const clap_window_t& window)
{
#if defined(_WIN32)
  return window.win32;
#else
  // An X11 window id is an integer and is carried to the window layer as a pointer-sized value.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window.x11));
#endif
}

} // namespace

bool IPlugCLAP::GuiIsApiSupported(const char* api, bool isFloating) const
{
  // The editor lives in a window of the host's; it has no floating window of its own.
  return OffersEditor() && IsOurWindowApi(api) && !isFloating;
}

bool IPlugCLAP::GuiCreate(const char* api, bool isFloating)
{
  // A second create before destroy is refused.
  if (mGuiCreated || !GuiIsApiSupported(api, isFloating))
    return false;
  int w = 0, h = 0;
  // An editor without a positive size is refused at create, so every later call can assume one.
  if (!GetEditorSize(w, h) || w <= 0 || h <= 0)
    return false;
  mGuiCreated = true;
  return true;
}

void IPlugCLAP::GuiDestroy()
{
  if (!mGuiCreated)
    return;
  // The descriptor is unregistered before the window closes, so the host stops watching it first.
  if (mGuiRegisteredFd >= 0 && mHostPosixFd && mHostPosixFd->unregister_fd)
    mHostPosixFd->unregister_fd(mHost, mGuiRegisteredFd);
  mGuiRegisteredFd = -1;
  if (IsEditorOpen())
    CloseWindow();
  mGuiCreated = false;
}

bool IPlugCLAP::GuiSetScale(double scale)
{
  // Scales that are zero, negative, infinite or NaN are refused.
  if (!mGuiCreated || !std::isfinite(scale) || !(scale > 0.0))
    return false;
  SetEditorScaleFromHost(static_cast<float>(scale));
  return true;
}

bool IPlugCLAP::GuiGetSize(uint32_t* pWidth, uint32_t* pHeight)
{
  int w = 0, h = 0;
  // The size comes from the editor each time, so it follows any resize the editor made.
  if (!mGuiCreated || !pWidth || !pHeight || !GetEditorSize(w, h) || w <= 0 || h <= 0)
    return false;
  *pWidth = static_cast<uint32_t>(w);
  *pHeight = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::GuiCanResize()
{
  EditorSizeLimits geometry;
  if (!mGuiCreated || !GetEditorSizeLimits(geometry) || geometry.baseWidth <= 0 || geometry.baseHeight <= 0)
    return false;
  // Without scaling the editor takes any size; in scale mode it resizes only when the scale range
  // is not a single point, so minScale 1.0 and maxScale 1.0 give false.
  return !geometry.scaleMode || geometry.minScale < geometry.maxScale;
}

bool IPlugCLAP::GuiGetResizeHints(clap_gui_resize_hints_t* pHints)
{
  EditorSizeLimits geometry;
  if (!pHints || !mGuiCreated || !GetEditorSizeLimits(geometry) || geometry.baseWidth <= 0 || geometry.baseHeight <= 0)
    return false;
  const bool resizable = GuiCanResize();
  pHints->can_resize_horizontally = resizable;
  pHints->can_resize_vertically = resizable;
  // Scaling keeps the base size's proportion.
  pHints->preserve_aspect_ratio = geometry.scaleMode;
  pHints->aspect_ratio_width = geometry.scaleMode ? static_cast<uint32_t>(geometry.baseWidth) : 0;
  pHints->aspect_ratio_height = geometry.scaleMode ? static_cast<uint32_t>(geometry.baseHeight) : 0;
  return true;
}

bool IPlugCLAP::GuiAdjustSize(uint32_t* pWidth, uint32_t* pHeight)
{
  EditorSizeLimits geometry;
  if (!pWidth || !pHeight || !mGuiCreated || !GetEditorSizeLimits(geometry) || geometry.baseWidth <= 0
      || geometry.baseHeight <= 0)
    return false;
  if (!geometry.scaleMode)
  {
    *pWidth = std::max<uint32_t>(1, *pWidth);
    *pHeight = std::max<uint32_t>(1, *pHeight);
    return true;
  }
  // Host sizes above INT32_MAX are clamped before being turned into int.
  int w = static_cast<int>(std::min<uint32_t>(*pWidth, INT32_MAX));
  int h = static_cast<int>(std::min<uint32_t>(*pHeight, INT32_MAX));
  // The values FitScaled leaves in w and h are what the host receives.
  geometry.FitScaled(w, h);
  *pWidth = static_cast<uint32_t>(w);
  *pHeight = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::GuiSetSize(uint32_t width, uint32_t height)
{
  // Refused for an editor that cannot resize, so a fixed-size editor ignores host resizes.
  if (!mGuiCreated || width == 0 || height == 0 || !GuiCanResize())
    return false;
  uint32_t w = width, h = height;
  // The size is fitted before use, so the editor receives a size GuiAdjustSize would itself
  // propose.
  if (!GuiAdjustSize(&w, &h))
    return false;
  SetEditorSizeFromHost(static_cast<int>(w), static_cast<int>(h));
  return true;
}

// A second set_parent while open, a null or foreign window, or a zero parent handle is refused.
bool IPlugCLAP::GuiSetParent(const clap_window_t* pWindow)
{
  // Embedded once per create, in a window that the host names.
  if (!mGuiCreated || IsEditorOpen() || !pWindow || !IsOurWindowApi(pWindow->api) || !ParentOf(*pWindow))
    return false;
  if (!OpenWindowInHost(ParentOf(*pWindow)))
    return false;
  const int fd = GetEditorEventFD();
  // A failed or unavailable registration still returns true: mGuiRegisteredFd stays -1 and
  // OnClapTimer serves the editor's events.
  if (fd >= 0 && mHostPosixFd && mHostPosixFd->register_fd && mHostPosixFd->register_fd(mHost, fd, CLAP_POSIX_FD_READ))
    mGuiRegisteredFd = fd;
  return true;
}

bool IPlugCLAP::GuiShow()
{
  // The editor's window is mapped inside the host's from set_parent on.
  return IsEditorOpen();
}

// Nothing is hidden; the call succeeds whenever an editor exists, and show returns true again
// while the window stays open.
bool IPlugCLAP::GuiHide() { return mGuiCreated; }

void IPlugCLAP::OnClapFd(int fd, clap_posix_fd_flags_t flags)
{
  (void) flags;
  // Only the descriptor registered by GuiSetParent is served; flags are not examined, since it was
  // registered for reading.
  if (IsEditorOpen() && fd >= 0 && fd == mGuiRegisteredFd)
    ProcessEditorEvents();
}

// The C functions the host calls -------------------------------------------------------------------
// Each finds the instance and refuses a call that breaks the interface's rules with a safe answer.

namespace {

bool ClapInit(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  // Init fails only for a record without an instance.
  return pPlug && pPlug->Init();
}

void ClapDestroy(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  if (!pPlug)
    return;
  // The editor is closed and the instance deactivated before delete, regardless of what the host
  // did first.
  pPlug->GuiDestroy();
  pPlug->Deactivate();
  delete pPlug;
}

bool ClapActivate(const clap_plugin_t* pPlugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->Activate(sampleRate, minFrames, maxFrames);
}

void ClapDeactivate(const clap_plugin_t* pPlugin)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->Deactivate();
}

bool ClapStartProcessing(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  // Processing may start only on an active instance; stop has nothing to undo.
  return pPlug && pPlug->IsActive();
}

void ClapStopProcessing(const clap_plugin_t* pPlugin) { (void) pPlugin; }

void ClapReset(const clap_plugin_t* pPlugin)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->Reset();
}

clap_process_status ClapProcess(const clap_plugin_t* pPlugin, const clap_process_t* pProcess)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug ? pPlug->Process(pProcess) : CLAP_PROCESS_ERROR;
}

void ClapOnMainThread(const clap_plugin_t* pPlugin)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->OnMainThread();
}

uint32_t AudioPortsCount(const clap_plugin_t* pPlugin, bool isInput)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug ? pPlug->AudioPortsCount(isInput) : 0;
}

bool AudioPortsGet(const clap_plugin_t* pPlugin, uint32_t index, bool isInput, clap_audio_port_info_t* pInfo)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->AudioPortInfo(index, isInput, pInfo);
}

uint32_t ParamsCount(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug ? static_cast<uint32_t>(pPlug->NParams()) : 0;
}

bool ParamsGetInfo(const clap_plugin_t* pPlugin, uint32_t paramIdx, clap_param_info_t* pInfo)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->ParamInfo(paramIdx, pInfo);
}

bool ParamsGetValue(const clap_plugin_t* pPlugin, clap_id paramId, double* pValue)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->ParamValue(paramId, pValue);
}

bool ParamsValueToText(const clap_plugin_t* pPlugin, clap_id paramId, double value, char* pBuffer,
                       uint32_t capacity)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->ParamValueToText(paramId, value, pBuffer, capacity);
}

bool ParamsTextToValue(const clap_plugin_t* pPlugin, clap_id paramId, const char* text, double* pValue)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->ParamTextToValue(paramId, text, pValue);
}

void ParamsFlush(const clap_plugin_t* pPlugin, const clap_input_events_t* pIn, const clap_output_events_t* pOut)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->ParamsFlush(pIn, pOut);
}

bool StateSave(const clap_plugin_t* pPlugin, const clap_ostream_t* pStream)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->SaveState(pStream);
}

bool StateLoad(const clap_plugin_t* pPlugin, const clap_istream_t* pStream)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->LoadState(pStream);
}

uint32_t LatencyGet(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  // A negative latency is reported as 0 rather than wrapping to a huge unsigned count.
  return pPlug ? static_cast<uint32_t>(std::max(pPlug->GetLatencyInForce(), 0)) : 0;
}

bool RenderHasHardRealtimeRequirement(const clap_plugin_t* pPlugin)
{
  (void) pPlugin;
  // The plug-in also accepts non-realtime processing.
  return false;
}

bool RenderSet(const clap_plugin_t* pPlugin, clap_plugin_render_mode mode)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->SetRenderMode(mode);
}

void TimerOnTimer(const clap_plugin_t* pPlugin, clap_id timerId)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->OnClapTimer(timerId);
}

bool GuiIsApiSupported(const clap_plugin_t* pPlugin, const char* api, bool isFloating)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiIsApiSupported(api, isFloating);
}

bool GuiGetPreferredApi(const clap_plugin_t* pPlugin, const char** pApi, bool* pIsFloating)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  if (!pPlug || !pPlug->OffersEditor() || !pApi || !pIsFloating)
    return false;
  *pApi = kWindowApi;
  *pIsFloating = false;
  return true;
}

bool GuiCreate(const clap_plugin_t* pPlugin, const char* api, bool isFloating)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiCreate(api, isFloating);
}

void GuiDestroy(const clap_plugin_t* pPlugin)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->GuiDestroy();
}

bool GuiSetScale(const clap_plugin_t* pPlugin, double scale)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiSetScale(scale);
}

bool GuiGetSize(const clap_plugin_t* pPlugin, uint32_t* pWidth, uint32_t* pHeight)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiGetSize(pWidth, pHeight);
}

bool GuiCanResize(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiCanResize();
}

bool GuiGetResizeHints(const clap_plugin_t* pPlugin, clap_gui_resize_hints_t* pHints)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiGetResizeHints(pHints);
}

bool GuiAdjustSize(const clap_plugin_t* pPlugin, uint32_t* pWidth, uint32_t* pHeight)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiAdjustSize(pWidth, pHeight);
}

bool GuiSetSize(const clap_plugin_t* pPlugin, uint32_t width, uint32_t height)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiSetSize(width, height);
}

bool GuiSetParent(const clap_plugin_t* pPlugin, const clap_window_t* pWindow)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiSetParent(pWindow);
}

// Floating windows are not offered.
bool GuiSetTransient(const clap_plugin_t* pPlugin, const clap_window_t* pWindow)
{
  (void) pPlugin;
  (void) pWindow;
  return false;
}

// The title is ignored, since no floating window exists to carry it.
void GuiSuggestTitle(const clap_plugin_t* pPlugin, const char* title)
{
  (void) pPlugin;
  (void) title;
}

bool GuiShow(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiShow();
}

bool GuiHide(const clap_plugin_t* pPlugin)
{
  IPlugCLAP* pPlug = FromClap(pPlugin);
  return pPlug && pPlug->GuiHide();
}

void PosixFdOnFd(const clap_plugin_t* pPlugin, int fd, clap_posix_fd_flags_t flags)
{
  if (IPlugCLAP* pPlug = FromClap(pPlugin))
    pPlug->OnClapFd(fd, flags);
}

// The extension tables ------------------------------------------------------------------------------

const clap_plugin_audio_ports_t kAudioPorts = {AudioPortsCount, AudioPortsGet};
// Entries follow the order of the CLAP table's fields; reordering would bind host calls to the
// wrong functions.
const clap_plugin_params_t kParams = {ParamsCount, ParamsGetInfo, ParamsGetValue,
                                      ParamsValueToText, ParamsTextToValue, ParamsFlush};
const clap_plugin_state_t kState = {StateSave, StateLoad};
const clap_plugin_latency_t kLatency = {LatencyGet};
const clap_plugin_render_t kRender = {RenderHasHardRealtimeRequirement, RenderSet};
const clap_plugin_timer_support_t kTimerSupport = {TimerOnTimer};
const clap_plugin_gui_t kGui = {GuiIsApiSupported, GuiGetPreferredApi, GuiCreate, GuiDestroy, GuiSetScale,
                                GuiGetSize, GuiCanResize, GuiGetResizeHints, GuiAdjustSize, GuiSetSize,
                                GuiSetParent, GuiSetTransient, GuiSuggestTitle, GuiShow, GuiHide};
const clap_plugin_posix_fd_support_t kPosixFdSupport = {PosixFdOnFd};

// The editor's extensions only when the plug-in has an editor.
const void* ClapGetExtension(const clap_plugin_t* pPlugin, const char* id)
{
  if (!id)
    return nullptr;
  // The instance is needed only for the editor extensions; all others are shared by every
  // instance.
  const IPlugCLAP* pPlug = FromClap(pPlugin);
  if (!std::strcmp(id, CLAP_EXT_GUI))
    return pPlug && pPlug->OffersEditor() ? &kGui : nullptr;
#if !defined(_WIN32) // a Windows window takes its events from the system
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT))
    return pPlug && pPlug->OffersEditor() ? &kPosixFdSupport : nullptr;
#endif
  if (!std::strcmp(id, CLAP_EXT_AUDIO_PORTS))
    return &kAudioPorts;
  if (!std::strcmp(id, CLAP_EXT_PARAMS))
    return &kParams;
  if (!std::strcmp(id, CLAP_EXT_STATE))
    return &kState;
  if (!std::strcmp(id, CLAP_EXT_LATENCY))
    return &kLatency;
  if (!std::strcmp(id, CLAP_EXT_RENDER))
    return &kRender;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT))
    return &kTimerSupport;
  return nullptr;
}

// desc and plugin_data stay null here and are set per instance by the constructor after it copies
// this table.
const clap_plugin_t kClapPluginTemplate = {
  nullptr, nullptr, ClapInit, ClapDestroy, ClapActivate, ClapDeactivate, ClapStartProcessing,
  ClapStopProcessing, ClapReset, ClapProcess, ClapGetExtension, ClapOnMainThread};

} // namespace

} // namespace iplug
