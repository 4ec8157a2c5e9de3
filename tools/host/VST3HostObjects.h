#pragma once
// The host side of the VST3 interfaces, as the headless host (and the tests playing a host)
// provide them: a memory stream, parameter change queues, the host application, a component
// handler that records what the plug-in asks for, a run loop with timers ticked by hand, and the
// frame of an editor view with the run loop that serves its window.
// These objects live on the host's stack or in its members: reference counts are kept for the
// plug-in's sake, but the owner destroys them.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include "tools/host/HostedPlugin.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace sheercut_host {

// Reference counting for host objects whose owner destroys them.
#define SHEERCUT_HOST_REFCOUNT                                                           \
  Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++mRefCount); } \
  Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--mRefCount); } \
  Steinberg::int32 mRefCount = 1;

class HostMemoryStream final : public Steinberg::IBStream
{
public:
  HostMemoryStream() = default;
  explicit HostMemoryStream(std::vector<unsigned char> data) : mData(std::move(data)) {}

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                      Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

  std::vector<unsigned char> mData;
  Steinberg::int64 mPosition = 0;
  // Reads report failure while still delivering their bytes (as some hosts' streams do).
  bool mReadsReportFailure = false;
  // Reads deliver at most this many bytes each (0: no limit).
  Steinberg::int32 mMaxReadBytes = 0;
  int mWriteCalls = 0;
};

class HostParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
  explicit HostParamValueQueue(Steinberg::Vst::ParamID id) : mID(id) {}

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mID; }
  Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override;
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override;

  Steinberg::Vst::ParamID mID;
  std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
};

class HostParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
  HostParameterChanges() { mQueues.reserve(kMaxQueues); }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override;

  // Adds a point to the parameter's queue.
  void Add(Steinberg::Vst::ParamID id, double value, int sampleOffset = 0);
  void Clear() { mQueues.clear(); }
  bool Empty() const { return mQueues.empty(); }

private:
  static constexpr size_t kMaxQueues = 1024;
  std::vector<HostParamValueQueue> mQueues;
};

#if SMTG_OS_LINUX
// The run loop the host context offers: timers only, fired by Tick (the host's idle call).
class HostIdleRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // Fires every registered timer once.
  void Tick();

  std::vector<std::pair<Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval>> mTimers;
};
#else
// Windows plug-ins keep their own timers on the host's UI thread: the host's idle call lets the
// thread's messages through (their timer callbacks among them).
class HostIdleRunLoop final
{
public:
  void Tick();
};
#endif

class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
  // pRunLoop, when given, is answered to IRunLoop queries on the host context.
  explicit HostApplication(std::string name, HostIdleRunLoop* pRunLoop = nullptr)
  : mName(std::move(name))
  , mRunLoop(pRunLoop)
  {
  }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

  std::string mName;
  HostIdleRunLoop* mRunLoop;
};

class HostComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

  std::vector<Steinberg::int32> mRestarts;
  std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> mEdits;
  int mBeginEdits = 0;
  int mEndEdits = 0;
  // Called when the plug-in asks for a restart (a host would re-read what the flags name).
  void (*mOnRestart)(void* context, Steinberg::int32 flags) = nullptr;
  void* mOnRestartContext = nullptr;
  // Called for each performEdit, with the parameter and its new normalised value.
  void (*mOnEdit)(void* context, Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) = nullptr;
  void* mOnEditContext = nullptr;
  // Called for each beginEdit (begin true) and endEdit, with mOnEditContext.
  void (*mOnGesture)(void* context, Steinberg::Vst::ParamID id, bool begin) = nullptr;
};

// The host's side of an open editor view: the frame the view asks to resize the window through,
// and the IRunLoop it finds on the frame, served by the editor context's HostRunLoop (descriptors
// and timers). Each registration holds a reference on its handler until it is unregistered.
class HostPlugFrame final : public Steinberg::IPlugFrame
#if SMTG_OS_LINUX
  , public Steinberg::Linux::IRunLoop
#endif
{
public:
  HostPlugFrame() = default;
  ~HostPlugFrame();
  HostPlugFrame(const HostPlugFrame&) = delete;
  HostPlugFrame& operator=(const HostPlugFrame&) = delete;

  // The context whose run loop and window serve the view; null disconnects (after RemoveAll).
  void SetContext(const HostEditorContext* pContext) { mContext = pContext; }
  // Drops whatever the plug-in left registered.
  void RemoveAll();
  int NEventHandlers() const { return static_cast<int>(mEventHandlers.size()); }
  int NTimers() const { return static_cast<int>(mTimers.size()); }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  SHEERCUT_HOST_REFCOUNT
  // IPlugFrame: the window takes the size, then the view hears it through onSize.
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
#if SMTG_OS_LINUX
  // Linux::IRunLoop
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;
#endif

private:
  template <class Handler>
  struct Registration
  {
    Handler* pHandler;
    int id; // the HostRunLoop's
  };

  // Drops every registration of pHandler; false when it had none.
  template <class Handler>
  bool Unregister(std::vector<Registration<Handler>>& registrations, Handler* pHandler);

  const HostEditorContext* mContext = nullptr;
#if SMTG_OS_LINUX
  std::vector<Registration<Steinberg::Linux::IEventHandler>> mEventHandlers;
  std::vector<Registration<Steinberg::Linux::ITimerHandler>> mTimers;
#else
  std::vector<Registration<Steinberg::FUnknown>> mEventHandlers, mTimers; // none on Windows
#endif
  bool mResizing = false;
};

// The platform type of the windows this host embeds editors in.
inline Steinberg::FIDString HostViewPlatformType()
{
#if SMTG_OS_LINUX
  return Steinberg::kPlatformTypeX11EmbedWindowID;
#else
  return Steinberg::kPlatformTypeHWND;
#endif
}

// The host's name as a UTF-16 String128.
void CopyHostText(Steinberg::Vst::String128 dest, const std::string& text);
// A String128 (ASCII) as text.
std::string HostTextOf(const Steinberg::Vst::String128 text);

} // namespace sheercut_host
