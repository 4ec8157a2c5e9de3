#include "platform/os/Timer.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace os
{
namespace
{

// Thread timers report only their id: the running timers by id.
std::mutex gTimersMutex;
std::map<UINT_PTR, Timer*>& RunningTimers()
{
  static std::map<UINT_PTR, Timer*> timers;
  return timers;
}

} // namespace

struct Timer::Registration
{
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
  {
    Timer* pTimer = nullptr;
    {
      std::lock_guard<std::mutex> lock(gTimersMutex);
      const auto found = RunningTimers().find(id);
      if (found != RunningTimers().end())
        pTimer = found->second;
    }
    // Stopping happens on this thread too, so the timer outlives its own callback.
    if (pTimer && pTimer->mFunc)
      pTimer->mFunc();
  }
};

std::unique_ptr<Timer> Timer::Start(std::function<void()> func, unsigned intervalMs)
{
  std::unique_ptr<Timer> timer(new Timer());
  timer->mFunc = std::move(func);
  const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, &Registration::OnTimer);
  if (id == 0)
    return nullptr;
  timer->mId = id;
  std::lock_guard<std::mutex> lock(gTimersMutex);
  RunningTimers()[id] = timer.get();
  return timer;
}

Timer::~Timer()
{
  if (mId == 0)
    return;
  KillTimer(nullptr, mId);
  std::lock_guard<std::mutex> lock(gTimersMutex);
  RunningTimers().erase(mId);
}

} // namespace os
