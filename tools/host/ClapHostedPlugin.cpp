/*
 * Hosts one CLAP plug-in from a loaded module: the constructor creates the factory's first plug-in
 * and asks for its extensions, and each call from the plug-in comes back through static callbacks
 * that find the object in host_data. Parameter changes queue as events that go out through a
 * params flush while the plug-in is inactive, or with the next process call while it is active;
 * what the plug-in sends back is logged in arrival order. State travels through byte-vector
 * streams. While an editor exists, its run loop serves the plug-in's timer, file descriptors and
 * flush requests, and CloseEditor drains them; Idle fires the timer on each call.
 */
#include "tools/host/ClapHostedPlugin.h"

#include "platform/clap/ClapParamValueEvent.h"
#include "tools/host/HostRunLoop.h"

#include <algorithm>
#include <cstring>

namespace sheercut_host {

namespace {

// The window system editors embed in.
#if defined(_WIN32)
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
#else
// Every non-Windows build asks for X11.
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
#endif

// The single timer id handed out; OnUnregisterTimer refuses any other.
constexpr clap_id kTimerId = 7;

// An input event list over a vector of parameter events.
struct InputEvents
{
  // ctx is read as the vector of parameter events queued in mPendingEvents; Get gives nullptr for
  // an index past its end.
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

// Receives the plug-in's output events, ctx being the host object. Value changes go to both logs,
// gesture begins and ends only to the ordered log FlushFromEditor replays, and everything else,
// other event spaces included, is dropped; it always returns true, so no push fails.
bool PushOutputEvent(const clap_output_events_t* pList, const clap_event_header_t* pEvent)
{
  auto* pHost = static_cast<ClapHostedPlugin*>(pList->ctx);
  if (pEvent->space_id != CLAP_CORE_EVENT_SPACE_ID)
    return true;
  if (pEvent->type == CLAP_EVENT_PARAM_VALUE)
  {
    const auto* pValue = reinterpret_cast<const clap_event_param_value_t*>(pEvent);
    pHost->mParamEventsFromPlugin.emplace_back(pValue->param_id, pValue->value);
    pHost->mParamEventOrderFromPlugin.emplace_back(pEvent->type, pValue->param_id);
  }
  else if (pEvent->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || pEvent->type == CLAP_EVENT_PARAM_GESTURE_END)
  {
    const auto* pGesture = reinterpret_cast<const clap_event_param_gesture_t*>(pEvent);
    pHost->mParamEventOrderFromPlugin.emplace_back(pEvent->type, pGesture->param_id);
  }
  return true;
}

// Appends the whole buffer to the vector in ctx and reports every byte as written.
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
  // Gives at most what is left: with 10 bytes left, a 4096-byte read returns 10 and the next one
  // 0, the end of the stream.
  const size_t n = std::min<size_t>(static_cast<size_t>(size), pCursor->pData->size() - pCursor->pos);
  if (n > 0)
    std::memcpy(pBuffer, pCursor->pData->data() + pCursor->pos, n);
  pCursor->pos += n;
  return static_cast<int64_t>(n);
}

// Declared ahead of their bodies, which come after FromHost, because the extension tables below
// take their addresses.
void HostRequestRestart(const clap_host_t* pHost);
// Process and callback requests, and below the clear, state-dirty, resize-hint and closed notices,
// are accepted and ignored.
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
bool HostRegisterFd(const clap_host_t* pHost, int fd, clap_posix_fd_flags_t flags);
bool HostModifyFd(const clap_host_t* pHost, int fd, clap_posix_fd_flags_t flags);
bool HostUnregisterFd(const clap_host_t* pHost, int fd);
void HostGuiResizeHintsChanged(const clap_host_t* pHost) { (void) pHost; }
bool HostGuiRequestResize(const clap_host_t* pHost, uint32_t width, uint32_t height);
// The editor is embedded: the host's window shows it as long as it exists.
bool HostGuiRequestShow(const clap_host_t* pHost)
{
  (void) pHost;
  return false;
}
bool HostGuiRequestHide(const clap_host_t* pHost)
{
  (void) pHost;
  return false;
}
void HostGuiClosed(const clap_host_t* pHost, bool wasDestroyed)
{
  (void) pHost;
  (void) wasDestroyed;
}

// Static tables, so the pointers HostGetExtension hands out stay valid as long as the program
// runs.
const clap_host_params_t kHostParams = {HostParamsRescan, HostParamsClear, HostParamsRequestFlush};
const clap_host_latency_t kHostLatency = {HostLatencyChanged};
const clap_host_timer_support_t kHostTimerSupport = {HostRegisterTimer, HostUnregisterTimer};
const clap_host_state_t kHostState = {HostStateMarkDirty};
const clap_host_posix_fd_support_t kHostPosixFdSupport = {HostRegisterFd, HostModifyFd, HostUnregisterFd};
const clap_host_gui_t kHostGui = {HostGuiResizeHintsChanged, HostGuiRequestResize, HostGuiRequestShow,
                                  HostGuiRequestHide, HostGuiClosed};

} // namespace

// A null host gives nullptr; otherwise the host_data the constructor set.
ClapHostedPlugin* ClapHostedPlugin::FromHost(const clap_host_t* pHost)
{
  return pHost ? static_cast<ClapHostedPlugin*>(pHost->host_data) : nullptr;
}

namespace {

// Restart, rescan and latency-change calls only raise counters.
void HostRequestRestart(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mRestartRequests++;
}

void HostParamsRescan(const clap_host_t* pHost, clap_param_rescan_flags flags)
{
  (void) flags;
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mRescans++;
}

// Flush requests need more than a count: OnRequestFlush may schedule one on the editor's run loop.
void HostParamsRequestFlush(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->OnRequestFlush();
}

void HostLatencyChanged(const clap_host_t* pHost)
{
  static_cast<ClapHostedPlugin*>(pHost->host_data)->mLatencyChangedCalls++;
}

bool HostRegisterTimer(const clap_host_t* pHost, uint32_t periodMs, clap_id* pTimerId)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnRegisterTimer(periodMs, pTimerId);
}

bool HostUnregisterTimer(const clap_host_t* pHost, clap_id timerId)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnUnregisterTimer(timerId);
}

bool HostRegisterFd(const clap_host_t* pHost, int fd, clap_posix_fd_flags_t flags)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnRegisterFd(fd, flags);
}

bool HostModifyFd(const clap_host_t* pHost, int fd, clap_posix_fd_flags_t flags)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnModifyFd(fd, flags);
}

bool HostUnregisterFd(const clap_host_t* pHost, int fd)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnUnregisterFd(fd);
}

bool HostGuiRequestResize(const clap_host_t* pHost, uint32_t width, uint32_t height)
{
  return static_cast<ClapHostedPlugin*>(pHost->host_data)->OnRequestResize(width, height);
}

} // namespace

// Answers six extensions by exact id; a null or other id gives nullptr, telling the plug-in the
// host lacks it.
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
  if (!std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT))
    return &kHostPosixFdSupport;
  if (!std::strcmp(id, CLAP_EXT_GUI))
    return &kHostGui;
  return nullptr;
}

// On failure error is set and mPlugin stays null, which the destructor checks; callers must check
// error before using the object.
ClapHostedPlugin::ClapHostedPlugin(std::shared_ptr<PluginModule> pModule, std::string& error)
: mModule(std::move(pModule))
{
  // host_data is this and the plug-in receives &mHost, so the object must keep its address while
  // the plug-in lives.
  mHost = {clap::kClapVersion, this, "Sheercut Host", "Kestrune", nullptr, "1.0.0",
           HostGetExtension, HostRequestRestart, HostRequestProcess, HostRequestCallback};

  const clap_plugin_factory_t* pFactory = mModule->GetClapFactory();
  // Only the factory's first descriptor is used.
  const clap_plugin_descriptor_t* pDescriptor =
    pFactory->get_plugin_count(pFactory) > 0 ? pFactory->get_plugin_descriptor(pFactory, 0) : nullptr;
  if (!pDescriptor)
  {
    error = "the CLAP factory describes no plug-in";
    return;
  }
  const clap_plugin_t* pPlugin = pFactory->create_plugin(pFactory, &mHost, pDescriptor->id);
  // A created plug-in whose init fails is destroyed here, since mPlugin never takes it.
  if (!pPlugin || !pPlugin->init(pPlugin))
  {
    if (pPlugin)
      pPlugin->destroy(pPlugin);
    error = "the CLAP factory could not create the plug-in";
    return;
  }
  mPlugin = pPlugin;
  // Any extension may come back null; the methods check their pointer before use.
  mParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
  mState = static_cast<const clap_plugin_state_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_STATE));
  mLatency = static_cast<const clap_plugin_latency_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_LATENCY));
  mRender = static_cast<const clap_plugin_render_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_RENDER));
  mTimerSupport =
    static_cast<const clap_plugin_timer_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_TIMER_SUPPORT));
  mAudioPorts = static_cast<const clap_plugin_audio_ports_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_AUDIO_PORTS));
  mGui = static_cast<const clap_plugin_gui_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_GUI));
  mPosixFd =
    static_cast<const clap_plugin_posix_fd_support_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_POSIX_FD_SUPPORT));
  // Channel counts come from the first input and first output port; without them the counts keep
  // their initial values.
  if (mAudioPorts)
  {
    clap_audio_port_info_t info{};
    if (mAudioPorts->count(mPlugin, true) > 0 && mAudioPorts->get(mPlugin, 0, true, &info))
      mNInputs = static_cast<int>(info.channel_count);
    if (mAudioPorts->count(mPlugin, false) > 0 && mAudioPorts->get(mPlugin, 0, false, &info))
      mNOutputs = static_cast<int>(info.channel_count);
  }
}

// Editor first, then processing and activation stop, and only then destroy, the teardown order
// CLAP asks for.
ClapHostedPlugin::~ClapHostedPlugin()
{
  if (!mPlugin)
    return;
  CloseEditor();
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
  // CLAP parameters always have a range, so hasRange is set for each one.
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
  // value stays 0.0 without a params extension or when get_value writes nothing.
  if (mParams)
    mParams->get_value(mPlugin, static_cast<clap_id>(paramIdx), &value);
  return value;
}

std::string ClapHostedPlugin::GetParamText(int paramIdx) const
{
  // An empty string means no params extension or a failed conversion; 256 bytes is the room given
  // to the plug-in.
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
  // Queued; while active, the event reaches the plug-in with the next ProcessBlock.
  mPendingEvents.push_back(ClapParamValueEvent(static_cast<clap_id>(paramIdx), value));
  // Without processing, the parameters are flushed at once.
  if (!mActive)
    Flush();
  return true;
}

bool ClapHostedPlugin::SetParamText(int paramIdx, const std::string& text)
{
  double value = 0.0;
  // The plug-in parses the text; a parse failure sets nothing.
  if (!mParams || !mParams->text_to_value(mPlugin, static_cast<clap_id>(paramIdx), text.c_str(), &value))
    return false;
  return SetParamValue(paramIdx, value);
}

// Callers make sure mParams is set. The queue goes in as input events, what the plug-in sends back
// lands in the logs through PushOutputEvent, and the queue is emptied whatever the plug-in did
// with it.
void ClapHostedPlugin::Flush()
{
  clap_input_events_t in = {&mPendingEvents, InputEvents::Size, InputEvents::Get};
  clap_output_events_t out = {this, PushOutputEvent};
  mParams->flush(mPlugin, &in, &out);
  mPendingEvents.clear();
}

bool ClapHostedPlugin::Activate(double sampleRate, int maxBlockSize)
{
  // Refuses a second activation and a non-positive block size; the plug-in may see blocks from 1
  // to maxBlockSize frames.
  if (mActive || maxBlockSize <= 0)
    return false;
  if (!mPlugin->activate(mPlugin, sampleRate, 1, static_cast<uint32_t>(maxBlockSize)))
    return false;
  // mActive is set even when start_processing fails, so that call returns false yet Deactivate
  // still deactivates, and SetParamValue keeps queueing instead of flushing.
  mActive = true;
  mProcessing = mPlugin->start_processing(mPlugin);
  return mProcessing;
}

void ClapHostedPlugin::Deactivate()
{
  if (!mActive)
    return;
  // stop_processing before deactivate, as CLAP orders them.
  if (mProcessing)
    mPlugin->stop_processing(mPlugin);
  mProcessing = false;
  mPlugin->deactivate(mPlugin);
  mActive = false;
}

bool ClapHostedPlugin::SetOffline(bool offline)
{
  // False without a render extension.
  return mRender && mRender->set(mPlugin, offline ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
}

void ClapHostedPlugin::SetTransport(double tempo, bool playing)
{
  // A tempo of zero or less sends no transport; otherwise a fixed 4/4 with the tempo and play
  // state, stamped at frame 0.
  mHasTransport = tempo > 0.0;
  mTransport = clap_event_transport_t{};
  mTransport.header = {sizeof(mTransport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  mTransport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_TIME_SIGNATURE
                     | (playing ? CLAP_TRANSPORT_IS_PLAYING : 0);
  mTransport.tempo = tempo;
  mTransport.tsig_num = 4;
  mTransport.tsig_denom = 4;
}

// One audio port each way in the sample type T. Queued parameter events go in with the block and
// are cleared after it, so each is delivered once; steady time advances by nFrames, so two
// 512-frame blocks start 512 apart. Only CLAP_PROCESS_ERROR counts as failure.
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
  // A side with no channels passes no port at all.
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

// Fires the registered timer once per Idle call, at the caller's pace rather than the period the
// plug-in asked for.
void ClapHostedPlugin::Idle()
{
  DispatchThreadMessages();
  if (mTimerSupport && mTimerRegistered)
    mTimerSupport->on_timer(mPlugin, kTimerId);
}

} // namespace sheercut_host

namespace sheercut_host {

// The plug-in's requests -----------------------------------------------------------------------------

void ClapHostedPlugin::OnRequestFlush()
{
  // Without an editor loop the request is only counted. With one, a 1 ms one-shot is scheduled,
  // and a nonzero mFlushLoopId means one is pending, so requests in between merge into one flush.
  mFlushRequests++;
  // With an editor, the flush runs from the run loop, outside the plug-in's call that asked.
  HostRunLoop* pLoop = EditorLoop();
  if (!pLoop || mFlushLoopId)
    return;
  // The timer removes itself and clears the id before flushing, so a request made during that
  // flush schedules a fresh one.
  mFlushLoopId = pLoop->AddTimer(1, [this]() {
    if (HostRunLoop* pOwnLoop = EditorLoop())
      pOwnLoop->Remove(mFlushLoopId);
    mFlushLoopId = 0;
    FlushFromEditor();
  });
}

void ClapHostedPlugin::FlushFromEditor()
{
  // While processing, the plug-in hands its changes to the next process call instead.
  if (!mParams || mProcessing)
    return;
  // Only log entries added by this flush are reported: with 3 entries before and a gesture begin
  // plus a value after, indexes 3 and 4 go to the editor callbacks, each only if that callback is
  // set.
  const size_t first = mParamEventOrderFromPlugin.size();
  Flush();
  for (size_t i = first; i < mParamEventOrderFromPlugin.size(); ++i)
  {
    const auto [type, id] = mParamEventOrderFromPlugin[i];
    if (type == CLAP_EVENT_PARAM_VALUE && mEditorContext.onParamFromEditor)
      mEditorContext.onParamFromEditor(static_cast<int>(id));
    else if (type != CLAP_EVENT_PARAM_VALUE && mEditorContext.onGestureFromEditor)
      mEditorContext.onGestureFromEditor(static_cast<int>(id), type == CLAP_EVENT_PARAM_GESTURE_BEGIN);
  }
}

std::vector<ClapHostedPlugin::FdRegistration>::iterator ClapHostedPlugin::FindFdRegistration(int fd)
{
  return std::find_if(mFdRegistrations.begin(), mFdRegistrations.end(),
                      [fd](const FdRegistration& r) { return r.fd == fd; });
}

bool ClapHostedPlugin::OnRegisterTimer(uint32_t periodMs, clap_id* pTimerId)
{
  // One timer per plug-in.
  if (!pTimerId || mTimerRegistered)
    return false;
  // Without an editor loop, StartLoopTimer waits for CreateEditor to call it again; Idle fires the
  // timer meanwhile.
  mTimerRegistered = true;
  mTimerPeriodMs = periodMs;
  *pTimerId = kTimerId;
  StartLoopTimer();
  return true;
}

bool ClapHostedPlugin::OnUnregisterTimer(clap_id timerId)
{
  if (timerId != kTimerId || !mTimerRegistered)
    return false;
  StopLoopTimer();
  mTimerRegistered = false;
  return true;
}

void ClapHostedPlugin::StartLoopTimer()
{
  HostRunLoop* pLoop = EditorLoop();
  // Starts at most once, and only with a loop, a registered timer and the timer extension; a
  // period of 0 ms becomes 1 ms.
  if (!pLoop || !mTimerRegistered || mTimerLoopId || !mTimerSupport)
    return;
  mTimerLoopId = pLoop->AddTimer(static_cast<int>(std::max<uint32_t>(1, mTimerPeriodMs)),
                                 [this]() { mTimerSupport->on_timer(mPlugin, kTimerId); });
}

void ClapHostedPlugin::StopLoopTimer()
{
  if (mTimerLoopId && mEditorContext.pLoop)
    mEditorContext.pLoop->Remove(mTimerLoopId);
  mTimerLoopId = 0;
}

bool ClapHostedPlugin::OnRegisterFd(int fd, clap_posix_fd_flags_t flags)
{
  // Descriptors are watched for reading, and only while the editor's run loop exists.
  HostRunLoop* pLoop = EditorLoop();
  // Only read watching is served: registrations without CLAP_POSIX_FD_READ are refused, as are
  // negative or already-registered descriptors and an AddFD result of 0.
  if (!pLoop || !mPosixFd || fd < 0 || !(flags & CLAP_POSIX_FD_READ))
    return false;
  if (FindFdRegistration(fd) != mFdRegistrations.end())
    return false;
  // The plug-in is told of reads only, whatever flags it registered.
  const int loopId = pLoop->AddFD(fd, [this, fd]() { mPosixFd->on_fd(mPlugin, fd, CLAP_POSIX_FD_READ); });
  if (!loopId)
    return false;
  mFdRegistrations.push_back({fd, loopId});
  return true;
}

bool ClapHostedPlugin::OnModifyFd(int fd, clap_posix_fd_flags_t flags)
{
  // Changes nothing in the loop: accepted only for a registered descriptor still asking for reads.
  return FindFdRegistration(fd) != mFdRegistrations.end() && (flags & CLAP_POSIX_FD_READ) != 0;
}

bool ClapHostedPlugin::OnUnregisterFd(int fd)
{
  const auto it = FindFdRegistration(fd);
  if (it == mFdRegistrations.end())
    return false;
  if (mEditorContext.pLoop)
    mEditorContext.pLoop->Remove(it->loopId);
  mFdRegistrations.erase(it);
  return true;
}

bool ClapHostedPlugin::OnRequestResize(uint32_t width, uint32_t height)
{
  // Counted even when refused; refused before AttachEditor, for a zero size, or without
  // resizeWindow.
  mResizeRequests++;
  if (!mEditorAttached || width == 0 || height == 0 || !mEditorContext.resizeWindow)
    return false;
  return mEditorContext.resizeWindow(static_cast<int>(width), static_cast<int>(height));
}

// The editor -------------------------------------------------------------------------------------------

bool ClapHostedPlugin::HasEditor()
{
  // Only an embedded editor on the platform's window system counts.
  return mGui && mGui->is_api_supported(mPlugin, kWindowApi, false);
}

bool ClapHostedPlugin::CreateEditor(const HostEditorContext& context, int& w, int& h)
{
  // One editor at a time, and only with a run loop.
  if (mEditorCreated || !context.pLoop || !HasEditor())
    return false;
  // The run loop serves the plug-in from here on: the timer it registered at init joins it.
  mEditorContext = context;
  // Marked created before gui->create so a failure can unwind through CloseEditor, which returns
  // early otherwise.
  mEditorCreated = true;
  StartLoopTimer();

  uint32_t width = 0, height = 0;
  if (!mGui->create(mPlugin, kWindowApi, false))
  {
    CloseEditor();
    return false;
  }
  // A zero size counts as failure; the created editor is destroyed again.
  if (!mGui->get_size(mPlugin, &width, &height) || width == 0 || height == 0)
  {
    CloseEditor();
    return false;
  }
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  return true;
}

bool ClapHostedPlugin::AttachEditor(unsigned long parentWindow)
{
  if (!mEditorCreated || mEditorAttached || parentWindow == 0)
    return false;
  clap_window_t window{};
  window.api = kWindowApi;
#if defined(_WIN32)
  window.win32 = reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow));
#else
  window.x11 = parentWindow;
#endif
  if (!mGui->set_parent(mPlugin, &window))
    return false;
  // Stays attached even when show fails, so CloseEditor still hides it.
  mEditorAttached = true;
  return mGui->show(mPlugin);
}

void ClapHostedPlugin::CloseEditor()
{
  if (!mEditorCreated)
    return;
  if (mEditorAttached)
    mGui->hide(mPlugin);
  mGui->destroy(mPlugin);
  mEditorAttached = false;

  // Changes the editor made just before closing still reach the host.
  if (mFlushLoopId)
  {
    // The pending one-shot is cancelled and its flush run now, while the context still holds the
    // editor callbacks.
    mEditorContext.pLoop->Remove(mFlushLoopId);
    mFlushLoopId = 0;
    FlushFromEditor();
  }
  // Whatever the plug-in left registered leaves the run loop; its timer goes back to Idle.
  for (const FdRegistration& registration : mFdRegistrations)
    mEditorContext.pLoop->Remove(registration.loopId);
  mFdRegistrations.clear();
  // mTimerRegistered stays set, so Idle keeps firing the timer after the loop drops it.
  StopLoopTimer();
  mEditorCreated = false;
  // Reset last: the steps above still use the loop and callbacks.
  mEditorContext = HostEditorContext();
}

} // namespace sheercut_host
