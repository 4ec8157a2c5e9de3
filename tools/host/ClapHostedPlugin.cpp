#include "tools/host/ClapHostedPlugin.h"

#include <cstring>

namespace sheercut_host {

namespace {

constexpr clap_id kTimerId = 7;

// An input event list over a vector of parameter events.
struct InputEvents
{
  static uint32_t Size(const clap_input_events_t* pList)
  {
    return static_cast<uint32_t>(static_cast<const std::vector<clap_event_param_value_t>*>(pList->ctx)->size());
  }
  static const clap_event_header_t* Get(const clap_input_events_t* pList, uint32_t index)
  {
    const auto* pEvents = static_cast<const std::vector<clap_event_param_value_t>*>(pList->ctx);
    return index < pEvents->size() ? &(*pEvents)[index].header : nullptr;
  }
};

bool PushOutputEvent(const clap_output_events_t* pList, const clap_event_header_t* pEvent)
{
  auto* pHost = static_cast<ClapHostedPlugin*>(pList->ctx);
  if (pEvent->space_id == CLAP_CORE_EVENT_SPACE_ID && pEvent->type == CLAP_EVENT_PARAM_VALUE)
  {
    const auto* pValue = reinterpret_cast<const clap_event_param_value_t*>(pEvent);
    pHost->mParamEventsFromPlugin.emplace_back(pValue->param_id, pValue->value);
  }
  return true;
}

int64_t WriteToVector(const clap_ostream_t* pStream, const void* pBuffer, uint64_t size)
{
  auto* pData = static_cast<std::vector<unsigned char>*>(pStream->ctx);
  const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
  pData->insert(pData->end(), pBytes, pBytes + size);
  return static_cast<int64_t>(size);
}

struct ReadCursor
{
  const std::vector<unsigned char>* pData;
  size_t pos;
};

int64_t ReadFromVector(const clap_istream_t* pStream, void* pBuffer, uint64_t size)
{
  auto* pCursor = static_cast<ReadCursor*>(pStream->ctx);
  const size_t n = std::min<size_t>(static_cast<size_t>(size), pCursor->pData->size() - pCursor->pos);
  if (n > 0)
    std::memcpy(pBuffer, pCursor->pData->data() + pCursor->pos, n);
  pCursor->pos += n;
  return static_cast<int64_t>(n);
}

void HostRequestRestart(const clap_host_t* pHost);
void HostRequestProcess(const clap_host_t* pHost) { (void) pHost; }
void HostRequestCallback(const clap_host_t* pHost) { (void) pHost; }

void HostParamsRescan(const clap_host_t* pHost, clap_param_rescan_flags flags);
void HostParamsClear(const clap_host_t* pHost, clap_id paramId, clap_param_clear_flags flags)
{
  (void) pHost;
  (void) paramId;
  (void) flags;
}
void HostParamsRequestFlush(const clap_host_t* pHost);
void HostLatencyChanged(const clap_host_t* pHost);
bool HostRegisterTimer(const clap_host_t* pHost, uint32_t periodMs, clap_id* pTimerId);
bool HostUnregisterTimer(const clap_host_t* pHost, clap_id timerId);
void HostStateMarkDirty(const clap_host_t* pHost) { (void) pHost; }

const clap_host_params_t kHostParams = {HostParamsRescan, HostParamsClear, HostParamsRequestFlush};
const clap_host_latency_t kHostLatency = {HostLatencyChanged};
const clap_host_timer_support_t kHostTimerSupport = {HostRegisterTimer, HostUnregisterTimer};
const clap_host_state_t kHostState = {HostStateMarkDirty};

} // namespace

ClapHostedPlugin* ClapHostedPlugin::FromHost(const clap_host_t* pHost)
{
  return pHost ? static_cast<ClapHostedPlugin*>(pHost->host_data) : nullptr;
}

namespace {

void HostRequestRestart(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mRestartRequests++;
}

void HostParamsRescan(const clap_host_t* pHost, clap_param_rescan_flags flags)
{
  (void) flags;
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mRescans++;
}

void HostParamsRequestFlush(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mFlushRequests++;
}

void HostLatencyChanged(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mLatencyChangedCalls++;
}

bool HostRegisterTimer(const clap_host_t* pHost, uint32_t periodMs, clap_id* pTimerId)
{
  auto* pSelf = static_cast<ClapHostedPlugin*>(pHost->host_data);
  pSelf->mTimerRegistered = true;
  pSelf->mTimerPeriodMs = periodMs;
  *pTimerId = kTimerId;
  return true;
}

bool HostUnregisterTimer(const clap_host_t* pHost, clap_id timerId)
{
  auto* pSelf = static_cast<ClapHostedPlugin*>(pHost->host_data);
  if (timerId != kTimerId || !pSelf->mTimerRegistered)
    return false;
  pSelf->mTimerRegistered = false;
  return true;
}

} // namespace

const void* ClapHostedPlugin::HostGetExtension(const clap_host_t* pHost, const char* id)
{
  (void) pHost;
  if (!id)
    return nullptr;
  if (!std::strcmp(id, CLAP_EXT_PARAMS))
    return &kHostParams;
  if (!std::strcmp(id, CLAP_EXT_LATENCY))
    return &kHostLatency;
  if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT))
    return &kHostTimerSupport;
  if (!std::strcmp(id, CLAP_EXT_STATE))
    return &kHostState;
  return nullptr;
}

ClapHostedPlugin::ClapHostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error)
: mModule(std::move(pModule))
{
  mHost = {clap::kClapVersion, this, "Sheercut Host", "Kestrune", nullptr, "1.0.0",
           HostGetExtension, HostRequestRestart, HostRequestProcess, HostRequestCallback};

  const clap_plugin_factory_t* pFactory = mModule->GetClapFactory();
  const clap_plugin_descriptor_t* pDescriptor =
    pFactory->get_plugin_count(pFactory) > 0 ? pFactory->get_plugin_descriptor(pFactory, 0) : nullptr;
  if (!pDescriptor)
  {
    error = "the CLAP factory describes no plug-in";
    return;
  }
  const clap_plugin_t* pPlugin = pFactory->create_plugin(pFactory, &mHost, pDescriptor->id);
  if (!pPlugin || !pPlugin->init(pPlugin))
  {
    if (pPlugin)
      pPlugin->destroy(pPlugin);
    error = "the CLAP factory could not create the plug-in";
    return;
  }
  mPlugin = pPlugin;
  mParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
  mState = static_cast<const clap_plugin_state_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_STATE));
  mLatency = static_cast<const clap_plugin_latency_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_LATENCY));
  mRender = static_cast<const clap_plugin_render_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_RENDER));
  mTimerSupport =
    static_cast<const clap_plugin_timer_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_TIMER_SUPPORT));
  mAudioPorts = static_cast<const clap_plugin_audio_ports_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_AUDIO_PORTS));
  if (mAudioPorts)
  {
    clap_audio_port_info_t info{};
    if (mAudioPorts->count(mPlugin, true) > 0 && mAudioPorts->get(mPlugin, 0, true, &info))
      mNInputs = static_cast<int>(info.channel_count);
    if (mAudioPorts->count(mPlugin, false) > 0 && mAudioPorts->get(mPlugin, 0, false, &info))
      mNOutputs = static_cast<int>(info.channel_count);
  }
}

ClapHostedPlugin::~ClapHostedPlugin()
{
  if (!mPlugin)
    return;
  Deactivate();
  mPlugin->destroy(mPlugin);
}

int ClapHostedPlugin::NParams() const
{
  return mParams ? static_cast<int>(mParams->count(mPlugin)) : 0;
}

bool ClapHostedPlugin::GetParamInfo(int paramIdx, HostedParamInfo& info) const
{
  clap_param_info_t clapInfo{};
  if (!mParams || paramIdx < 0 || !mParams->get_info(mPlugin, static_cast<uint32_t>(paramIdx), &clapInfo))
    return false;
  info = HostedParamInfo();
  info.name = clapInfo.name;
  info.group = clapInfo.module;
  info.hasRange = true;
  info.minValue = clapInfo.min_value;
  info.maxValue = clapInfo.max_value;
  info.defaultValue = clapInfo.default_value;
  info.automatable = (clapInfo.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
  info.stepped = (clapInfo.flags & CLAP_PARAM_IS_STEPPED) != 0;
  return true;
}

double ClapHostedPlugin::GetParamValue(int paramIdx) const
{
  double value = 0.0;
  if (mParams)
    mParams->get_value(mPlugin, static_cast<clap_id>(paramIdx), &value);
  return value;
}

std::string ClapHostedPlugin::GetParamText(int paramIdx) const
{
  char text[256] = {};
  if (!mParams || !mParams->value_to_text(mPlugin, static_cast<clap_id>(paramIdx), GetParamValue(paramIdx), text,
                                          sizeof(text)))
    return std::string();
  return text;
}

bool ClapHostedPlugin::SetParamValue(int paramIdx, double value)
{
  if (!mParams || paramIdx < 0 || paramIdx >= NParams())
    return false;
  clap_event_param_value_t event{};
  event.header = {sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = static_cast<clap_id>(paramIdx);
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.value = value;
  mPendingEvents.push_back(event);
  // Without processing, the parameters are flushed at once.
  if (!mActive)
    Flush();
  return true;
}

bool ClapHostedPlugin::SetParamText(int paramIdx, const std::string& text)
{
  double value = 0.0;
  if (!mParams || !mParams->text_to_value(mPlugin, static_cast<clap_id>(paramIdx), text.c_str(), &value))
    return false;
  return SetParamValue(paramIdx, value);
}

void ClapHostedPlugin::Flush()
{
  clap_input_events_t in = {&mPendingEvents, InputEvents::Size, InputEvents::Get};
  clap_output_events_t out = {this, PushOutputEvent};
  mParams->flush(mPlugin, &in, &out);
  mPendingEvents.clear();
}

bool ClapHostedPlugin::Activate(double sampleRate, int maxBlockSize)
{
  if (mActive || maxBlockSize <= 0)
    return false;
  if (!mPlugin->activate(mPlugin, sampleRate, 1, static_cast<uint32_t>(maxBlockSize)))
    return false;
  mActive = true;
  mProcessing = mPlugin->start_processing(mPlugin);
  return mProcessing;
}

void ClapHostedPlugin::Deactivate()
{
  if (!mActive)
    return;
  if (mProcessing)
    mPlugin->stop_processing(mPlugin);
  mProcessing = false;
  mPlugin->deactivate(mPlugin);
  mActive = false;
}

bool ClapHostedPlugin::SetOffline(bool offline)
{
  return mRender && mRender->set(mPlugin, offline ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
}

void ClapHostedPlugin::SetTransport(double tempo, bool playing)
{
  mHasTransport = tempo > 0.0;
  mTransport = clap_event_transport_t{};
  mTransport.header = {sizeof(mTransport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  mTransport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_TIME_SIGNATURE
                     | (playing ? CLAP_TRANSPORT_IS_PLAYING : 0);
  mTransport.tempo = tempo;
  mTransport.tsig_num = 4;
  mTransport.tsig_denom = 4;
}

template <class T>
bool ClapHostedPlugin::ProcessBlock(T** inputs, T** outputs, int nFrames)
{
  if (!mProcessing || nFrames <= 0)
    return false;
  clap_audio_buffer_t in{};
  clap_audio_buffer_t out{};
  if constexpr (std::is_same<T, double>::value)
  {
    in.data64 = inputs;
    out.data64 = outputs;
  }
  else
  {
    in.data32 = inputs;
    out.data32 = outputs;
  }
  in.channel_count = static_cast<uint32_t>(mNInputs);
  out.channel_count = static_cast<uint32_t>(mNOutputs);

  clap_input_events_t inEvents = {&mPendingEvents, InputEvents::Size, InputEvents::Get};
  clap_output_events_t outEvents = {this, PushOutputEvent};
  clap_process_t process{};
  process.steady_time = mSteadyTime;
  process.frames_count = static_cast<uint32_t>(nFrames);
  process.transport = mHasTransport ? &mTransport : nullptr;
  process.audio_inputs = &in;
  process.audio_outputs = &out;
  process.audio_inputs_count = mNInputs > 0 ? 1 : 0;
  process.audio_outputs_count = mNOutputs > 0 ? 1 : 0;
  process.in_events = &inEvents;
  process.out_events = &outEvents;
  const clap_process_status status = mPlugin->process(mPlugin, &process);
  mPendingEvents.clear();
  mSteadyTime += nFrames;
  return status != CLAP_PROCESS_ERROR;
}

bool ClapHostedPlugin::Process(float** inputs, float** outputs, int nFrames)
{
  return ProcessBlock(inputs, outputs, nFrames);
}

bool ClapHostedPlugin::Process(double** inputs, double** outputs, int nFrames)
{
  return ProcessBlock(inputs, outputs, nFrames);
}

bool ClapHostedPlugin::SaveState(std::vector<unsigned char>& data)
{
  data.clear();
  clap_ostream_t stream = {&data, WriteToVector};
  return mState && mState->save(mPlugin, &stream);
}

bool ClapHostedPlugin::LoadState(const std::vector<unsigned char>& data)
{
  ReadCursor cursor{&data, 0};
  clap_istream_t stream = {&cursor, ReadFromVector};
  return mState && mState->load(mPlugin, &stream);
}

int ClapHostedPlugin::GetLatency()
{
  return mLatency ? static_cast<int>(mLatency->get(mPlugin)) : 0;
}

void ClapHostedPlugin::Idle()
{
  if (mTimerSupport && mTimerRegistered)
    mTimerSupport->on_timer(mPlugin, kTimerId);
}

} // namespace sheercut_host
