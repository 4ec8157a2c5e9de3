#include "tools/host/HostRunLoop.h"

#include <algorithm>
#include <cerrno>
#if defined(_WIN32)
#include <windows.h>
#else
#include <poll.h>
#endif

namespace sheercut_host {

namespace {

// How long to wait for a due time, in whole milliseconds rounded up: rounded down, the loop would
// wake before the time and spin through the last millisecond.
long long WaitMs(HostRunLoop::Clock::duration left)
{
  return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

} // namespace

void DispatchThreadMessages()
{
#if defined(_WIN32)
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
  {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
#endif
}

int HostRunLoop::AddFD(int fd, Callback onReadable)
{
  if (fd < 0 || !onReadable)
    return 0;
  Entry entry;
  entry.id = mNextId++;
  entry.fd = fd;
  entry.callback = std::move(onReadable);
  mEntries.push_back(std::move(entry));
  return mEntries.back().id;
}

int HostRunLoop::AddTimer(int periodMs, Callback onTick)
{
  if (!onTick)
    return 0;
  Entry entry;
  entry.id = mNextId++;
  entry.period = std::chrono::milliseconds(std::max(1, periodMs));
  entry.due = Clock::now() + entry.period;
  entry.callback = std::move(onTick);
  mEntries.push_back(std::move(entry));
  return mEntries.back().id;
}

HostRunLoop::Entry* HostRunLoop::Find(int id)
{
  for (Entry& entry : mEntries)
  {
    if (entry.id == id && !entry.removed)
      return &entry;
  }
  return nullptr;
}

void HostRunLoop::Remove(int id)
{
  // Only marked: a callback may remove entries while the loop walks them.
  if (Entry* pEntry = Find(id))
    pEntry->removed = true;
}

bool HostRunLoop::Has(int id) const
{
  return std::any_of(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

int HostRunLoop::NFDs() const
{
  return static_cast<int>(
    std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.removed && e.fd >= 0; }));
}

int HostRunLoop::NTimers() const
{
  return static_cast<int>(
    std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.removed && e.fd < 0; }));
}

void HostRunLoop::Fire(int id)
{
  Entry* pEntry = Find(id);
  if (!pEntry)
    return;
  // A copy: the callback may add entries (moving the vector) or remove its own.
  const Callback callback = pEntry->callback;
  callback();
}

void HostRunLoop::Run(std::chrono::milliseconds duration, const std::function<bool()>& keepRunning)
{
  mStopped = false;
  const Clock::time_point end = Clock::now() + duration;
#if !defined(_WIN32)
  std::vector<pollfd> fds;
  std::vector<int> fdIds;
#endif
  std::vector<int> dueIds;
  while (!mStopped && (!keepRunning || keepRunning()))
  {
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.removed; }),
                   mEntries.end());
    Clock::time_point now = Clock::now();
    if (now >= end)
      break;
    Clock::time_point wake = end;
#if defined(_WIN32)
    // Windows: the thread's messages (the windows' events, the plug-in's own timers) are what
    // wakes the loop; there are no descriptors.
    for (const Entry& entry : mEntries)
      if (entry.fd < 0)
        wake = std::min(wake, entry.due);
    const auto waitMs = WaitMs(wake - now);
    ++mWaits;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::max<long long>(0, waitMs)), QS_ALLINPUT);
    DispatchThreadMessages();
#else
    fds.clear();
    fdIds.clear();
    for (const Entry& entry : mEntries)
    {
      if (entry.fd >= 0)
      {
        fds.push_back({entry.fd, POLLIN, 0});
        fdIds.push_back(entry.id);
      }
      else
        wake = std::min(wake, entry.due);
    }
    const auto waitMs = WaitMs(wake - now);
    ++mWaits;
    const int result = poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, waitMs)));
    if (result < 0 && errno != EINTR)
      break;
    for (size_t i = 0; result > 0 && i < fds.size(); ++i)
    {
      if (fds[i].revents & POLLNVAL)
        Remove(fdIds[i]); // closed behind our back: stop watching rather than spin
      else if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
        Fire(fdIds[i]);
    }
#endif
    now = Clock::now();
    dueIds.clear();
    for (Entry& entry : mEntries)
    {
      if (entry.fd < 0 && !entry.removed && entry.due <= now)
      {
        // Late ticks are not made up: the next one is at least a period from now.
        entry.due += entry.period;
        if (entry.due <= now)
          entry.due = now + entry.period;
        dueIds.push_back(entry.id);
      }
    }
    for (int id : dueIds)
      Fire(id);
  }
}

} // namespace sheercut_host
