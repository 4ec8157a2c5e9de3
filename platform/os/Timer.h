#pragma once

// A periodic timer on the message loop of the thread that starts it (Windows' SetTimer): the
// callback runs on that thread, between the messages it dispatches. Only Windows has it: Linux
// hosts drive the plug-in's timer through their own run loops.
//
// [main-thread] Start, stop and the callback all belong to the starting thread.

#if defined(_WIN32)

#include <functional>
#include <cstdint>
#include <memory>

namespace os
{

class Timer
{
public:
  // A running timer calling func every intervalMs milliseconds; null when the system refused one.
  static std::unique_ptr<Timer> Start(std::function<void()> func, unsigned intervalMs);

  // Stops the timer: its callback runs no more.
  ~Timer();

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

private:
  Timer() = default;

  struct Registration;
  std::function<void()> mFunc;
  uintptr_t mId = 0;
};

} // namespace os

#endif
