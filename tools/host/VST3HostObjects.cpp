/*
 * Implements the host-side VST3 objects: a byte-vector stream with test switches for short or
 * failing reads, parameter change queues, a host application, a component handler that records and
 * forwards edits, an idle run loop, and an editor frame. Every single-interface object answers
 * queries through Answer, which adds a reference only on success. On Linux, HostPlugFrame passes
 * the plug-in's descriptor and timer registrations to the editor context's HostRunLoop. Each
 * registration holds one reference until it is unregistered or RemoveAll runs. SetContext must
 * therefore come before the view registers anything, and RemoveAll before the context goes away.
 */
#include "tools/host/VST3HostObjects.h"

#include "tools/host/HostRunLoop.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace sheercut_host {

namespace {

// Answers FUnknown and the one given interface. A hit adds a reference for the caller to release,
// and a miss leaves obj null.
template <class Interface>
tresult Answer(Interface* pSelf, const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid))
  {
    pSelf->addRef();
    *obj = pSelf;
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

} // namespace

// Copies at most 127 characters, so the terminator lands at dest[127] at the latest. Each byte is
// widened as unsigned, so 0xE9 becomes 0x00E9 rather than a sign-extended value.
void CopyHostText(String128 dest, const std::string& text)
{
  size_t i = 0;
  for (; i < text.size() && i < 127; ++i)
    dest[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
  dest[i] = 0;
}

std::string HostTextOf(const String128 text)
{
  std::string result;
  for (int i = 0; i < 128 && text[i]; ++i)
    result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return result;
}

// HostMemoryStream ----------------------------------------------------------------------------------

tresult PLUGIN_API HostMemoryStream::queryInterface(const TUID iid, void** obj)
{
  return Answer<IBStream>(this, iid, obj);
}

tresult PLUGIN_API HostMemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead)
    *numBytesRead = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  // The position may lie past the end after a seek, so available is clamped to 0. Example: with 10
  // bytes, position 8 and a 4-byte request, n is 2 and the position ends at 10.
  const int64 available = std::max<int64>(static_cast<int64>(mData.size()) - mPosition, 0);
  int64 n = std::min<int64>(numBytes, available);
  // With mMaxReadBytes 1, that same request delivers 1 byte, which lets tests force partial reads.
  if (mMaxReadBytes > 0)
    n = std::min<int64>(n, mMaxReadBytes);
  if (n > 0)
    std::memcpy(buffer, mData.data() + mPosition, static_cast<size_t>(n));
  mPosition += n;
  if (numBytesRead)
    *numBytesRead = static_cast<int32>(n);
  // The bytes are already copied and the position advanced, so only the result code differs.
  if (mReadsReportFailure)
    return kResultFalse;
  // A zero-byte request succeeds even at the end, while a non-empty request that gets nothing
  // returns kResultFalse.
  return n > 0 || numBytes == 0 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API HostMemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  // Counted before argument checks, so rejected calls count too.
  ++mWriteCalls;
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  const size_t end = static_cast<size_t>(mPosition) + static_cast<size_t>(numBytes);
  // Writing past the end grows the vector, and a gap left by seeking beyond the end is zero-filled
  // by resize.
  if (mData.size() < end)
    mData.resize(end);
  std::memcpy(mData.data() + mPosition, buffer, static_cast<size_t>(numBytes));
  mPosition = static_cast<int64>(end);
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult PLUGIN_API HostMemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  int64 target = pos;
  if (mode == kIBSeekCur)
    target = mPosition + pos;
  else if (mode == kIBSeekEnd)
    target = static_cast<int64>(mData.size()) + pos;
  else if (mode != kIBSeekSet)
    return kInvalidArgument;
  // Only negative targets are refused, and they leave the position unchanged. Positions past the
  // end are allowed, and read and write handle them.
  if (target < 0)
    return kResultFalse;
  mPosition = target;
  if (result)
    *result = mPosition;
  return kResultOk;
}

tresult PLUGIN_API HostMemoryStream::tell(int64* pos)
{
  if (!pos)
    return kInvalidArgument;
  *pos = mPosition;
  return kResultOk;
}

// Parameter changes ---------------------------------------------------------------------------------

tresult PLUGIN_API HostParamValueQueue::queryInterface(const TUID iid, void** obj)
{
  return Answer<IParamValueQueue>(this, iid, obj);
}

tresult PLUGIN_API HostParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
  // The index is bounds-checked against the current point count, so a stale index fails instead of
  // reading outside mPoints.
  if (index < 0 || index >= getPointCount())
    return kInvalidArgument;
  sampleOffset = mPoints[static_cast<size_t>(index)].first;
  value = mPoints[static_cast<size_t>(index)].second;
  return kResultOk;
}

tresult PLUGIN_API HostParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
  // Points are appended in call order with no sorting by sample offset, and index reports the new
  // point's slot.
  index = getPointCount();
  mPoints.emplace_back(sampleOffset, value);
  return kResultOk;
}

tresult PLUGIN_API HostParameterChanges::queryInterface(const TUID iid, void** obj)
{
  return Answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
  return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<size_t>(index)] : nullptr;
}

IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const ParamID& id, int32& index)
{
  // There is one queue per id, found by linear search, so a repeated id reuses its queue.
  for (size_t i = 0; i < mQueues.size(); ++i)
  {
    if (mQueues[i].mID == id)
    {
      index = static_cast<int32>(i);
      return &mQueues[i];
    }
  }
  // The constructor's reserve keeps emplace_back from reallocating below this cap, so queue
  // pointers already handed out stay valid.
  if (mQueues.size() >= kMaxQueues)
    return nullptr;
  index = static_cast<int32>(mQueues.size());
  mQueues.emplace_back(id);
  return &mQueues.back();
}

void HostParameterChanges::Add(ParamID id, double value, int sampleOffset)
{
  int32 index = 0;
  // When the cap is reached the point is dropped without notice.
  if (IParamValueQueue* pQueue = addParameterData(id, index))
    pQueue->addPoint(sampleOffset, value, index);
}

// Run loop ----------------------------------------------------------------------------------------

#if SMTG_OS_LINUX
tresult PLUGIN_API HostIdleRunLoop::queryInterface(const TUID iid, void** obj)
{
  return Answer<Linux::IRunLoop>(this, iid, obj);
}

tresult PLUGIN_API HostIdleRunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
  (void) handler;
  (void) fd;
  // The idle loop serves timers only.
  return kNotImplemented;
}

tresult PLUGIN_API HostIdleRunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
  (void) handler;
  return kNotImplemented;
}

tresult PLUGIN_API HostIdleRunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
  // A zero interval is refused. The stored interval is never consulted, because Tick fires every
  // timer on each call.
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  mTimers.emplace_back(handler, milliseconds);
  return kResultOk;
}

tresult PLUGIN_API HostIdleRunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
  // Removes every entry for the handler and returns kResultFalse when there was none.
  const auto end = std::remove_if(mTimers.begin(), mTimers.end(), [&](const auto& timer) { return timer.first == handler; });
  if (end == mTimers.end())
    return kResultFalse;
  mTimers.erase(end, mTimers.end());
  return kResultOk;
}

void HostIdleRunLoop::Tick()
{
  // A timer unregistered by an earlier handler during this Tick still fires once from the copy.
  const auto timers = mTimers; // a handler may unregister itself
  for (const auto& timer : timers)
    timer.first->onTimer();
}

#else
// Off Linux, Tick only pumps the thread's messages.
void HostIdleRunLoop::Tick() { DispatchThreadMessages(); }
#endif

// Host application and component handler ------------------------------------------------------------

tresult PLUGIN_API HostApplication::queryInterface(const TUID iid, void** obj)
{
#if SMTG_OS_LINUX
  // The given run loop answers IRunLoop queries, with its own reference, ahead of the
  // IHostApplication interfaces.
  if (obj && mRunLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
  {
    mRunLoop->addRef();
    *obj = mRunLoop;
    return kResultOk;
  }
#endif
  return Answer<IHostApplication>(this, iid, obj);
}

tresult PLUGIN_API HostApplication::getName(String128 name)
{
  if (!name)
    return kInvalidArgument;
  CopyHostText(name, mName);
  return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
  (void) cid;
  (void) iid;
  // Creates nothing and always leaves obj null.
  if (obj)
    *obj = nullptr;
  return kNotImplemented;
}

tresult PLUGIN_API HostComponentHandler::queryInterface(const TUID iid, void** obj)
{
  return Answer<IComponentHandler>(this, iid, obj);
}

tresult PLUGIN_API HostComponentHandler::beginEdit(ParamID id)
{
  ++mBeginEdits;
  // The gesture callback shares mOnEditContext with mOnEdit.
  if (mOnGesture)
    mOnGesture(mOnEditContext, id, true);
  return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::performEdit(ParamID id, ParamValue value)
{
  // Each edit is recorded before the callback runs, so a callback sees it already in mEdits.
  mEdits.emplace_back(id, value);
  if (mOnEdit)
    mOnEdit(mOnEditContext, id, value);
  return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::endEdit(ParamID id)
{
  ++mEndEdits;
  if (mOnGesture)
    mOnGesture(mOnEditContext, id, false);
  return kResultOk;
}

tresult PLUGIN_API HostComponentHandler::restartComponent(int32 flags)
{
  // Flags are kept in arrival order, one entry per request.
  mRestarts.push_back(flags);
  if (mOnRestart)
    mOnRestart(mOnRestartContext, flags);
  return kResultOk;
}

} // namespace sheercut_host

namespace sheercut_host {

// Editor frame and its run loop ----------------------------------------------------------------------

HostPlugFrame::~HostPlugFrame()
{
  RemoveAll();
}

void HostPlugFrame::RemoveAll()
{
  // Released after leaving the lists: a release may bring a handler's last words.
  auto eventHandlers = std::move(mEventHandlers);
  auto timers = std::move(mTimers);
  // The lists are cleared explicitly because a moved-from vector is not guaranteed empty.
  mEventHandlers.clear();
  mTimers.clear();
  for (const auto& registration : eventHandlers)
  {
    // Each entry leaves the loop before its release, so the loop never calls a released handler.
    // Without a loop, entries are only released.
    if (mContext && mContext->pLoop)
      mContext->pLoop->Remove(registration.id);
    registration.pHandler->release();
  }
  for (const auto& registration : timers)
  {
    if (mContext && mContext->pLoop)
      mContext->pLoop->Remove(registration.id);
    registration.pHandler->release();
  }
}

tresult PLUGIN_API HostPlugFrame::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  void* pInterface = nullptr;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
    pInterface = static_cast<IPlugFrame*>(this);
#if SMTG_OS_LINUX
  else if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    pInterface = static_cast<Linux::IRunLoop*>(this);
#endif
  *obj = pInterface;
  // Both hits and misses write obj. Only a hit adds a reference.
  if (!pInterface)
    return kNoInterface;
  addRef();
  return kResultOk;
}

tresult PLUGIN_API HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
    return kInvalidArgument;
  // A view that asks again from inside its onSize gets the size it is being given.
  if (mResizing || !mContext || !mContext->resizeWindow)
    return kResultFalse;
  // The window is resized first, and when it refuses, the view is not told.
  if (!mContext->resizeWindow(newSize->getWidth(), newSize->getHeight()))
    return kResultFalse;
  mResizing = true;
  // The view gets a copy, so changes it makes in onSize do not reach the caller's rect.
  ViewRect size = *newSize;
  view->onSize(&size);
  mResizing = false;
  return kResultTrue;
}

#if SMTG_OS_LINUX
tresult PLUGIN_API HostPlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
  if (!handler || fd < 0)
    return kInvalidArgument;
  if (!mContext || !mContext->pLoop)
    return kResultFalse;
  // The lambda holds a raw pointer. The reference added below keeps the handler alive for as long
  // as the registration exists.
  const int id = mContext->pLoop->AddFD(fd, [handler, fd]() {
    // The handler may unregister itself from inside.
    handler->addRef();
    handler->onFDIsSet(fd);
    handler->release();
  });
  handler->addRef();
  mEventHandlers.push_back({handler, id});
  return kResultTrue;
}

tresult PLUGIN_API HostPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
  return Unregister(mEventHandlers, handler) ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API HostPlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  if (!mContext || !mContext->pLoop)
    return kResultFalse;
  // The interval is capped at 2^30 so it fits in int. For example, 0xFFFFFFFF becomes 1073741824
  // ms.
  const int periodMs = static_cast<int>(std::min<Linux::TimerInterval>(milliseconds, 1u << 30));
  const int id = mContext->pLoop->AddTimer(periodMs, [handler]() {
    handler->addRef();
    handler->onTimer();
    handler->release();
  });
  handler->addRef();
  mTimers.push_back({handler, id});
  return kResultTrue;
}

tresult PLUGIN_API HostPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
  return Unregister(mTimers, handler) ? kResultTrue : kInvalidArgument;
}

#endif

// A handler registered twice has two entries. Each is removed from the loop and released once,
// which balances the one reference each registration took. A false result becomes kInvalidArgument
// in the callers.
template <class Handler>
bool HostPlugFrame::Unregister(std::vector<Registration<Handler>>& registrations, Handler* pHandler)
{
  int found = 0;
  for (auto it = registrations.begin(); it != registrations.end();)
  {
    if (it->pHandler != pHandler)
    {
      ++it;
      continue;
    }
    if (mContext && mContext->pLoop)
      mContext->pLoop->Remove(it->id);
    it = registrations.erase(it);
    ++found;
  }
  // Released once the list is settled: a release may bring a handler's last words.
  for (int i = 0; i < found; ++i)
    pHandler->release();
  return found > 0;
}

} // namespace sheercut_host
