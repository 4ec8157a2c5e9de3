#pragma once
// The host's UI thread: file descriptors to watch and timers to fire, served by poll(). The
// editor window and the plug-in's editor register here (CLAP posix-fd and timer support, VST3's
// IRunLoop); VST2 plug-ins get their idle call from a timer the host adds itself.

#include <chrono>
#include <functional>
#include <vector>

namespace sheercut_host {

// Lets the host's UI thread deliver the messages that wait (Windows: the plug-ins' own timers and
// windows are served there); nothing elsewhere. Each plug-in's Idle starts with it, and the run
// loop calls it whenever it wakes.
void DispatchThreadMessages();

class HostRunLoop
{
public:
  using Callback = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  // Calls onReadable whenever fd is readable; returns an id for Remove (> 0).
  int AddFD(int fd, Callback onReadable);
  // Calls onTick every periodMs (at least 1 ms); returns an id for Remove (> 0).
  int AddTimer(int periodMs, Callback onTick);
  // Stops watching; safe from inside a callback and for ids already removed.
  void Remove(int id);
  // Ids of what is registered now, for tests and checks.
  bool Has(int id) const;
  int NFDs() const;
  int NTimers() const;
  // How many times Run has waited (for a descriptor, a timer or the end), for tests and checks.
  long NWaits() const { return mWaits; }

  // Serves descriptors and timers until the duration has passed, Stop was called or
  // keepRunning (when given) says false.
  void Run(std::chrono::milliseconds duration, const std::function<bool()>& keepRunning = nullptr);
  void Stop() { mStopped = true; }

private:
  struct Entry
  {
    int id = 0;
    int fd = -1;                 // watched descriptor, or -1 for a timer
    std::chrono::milliseconds period{0};
    Clock::time_point due;
    Callback callback;
    bool removed = false;
  };

  void Fire(int id);
  Entry* Find(int id);

  std::vector<Entry> mEntries;
  int mNextId = 1;
  bool mStopped = false;
  long mWaits = 0;
};

} // namespace sheercut_host
