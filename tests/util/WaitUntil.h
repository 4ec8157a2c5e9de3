#pragma once
// Waiting for a condition in a test, with a limit, in place of a fixed sleep: the condition is
// asked at once and then every step until it holds or the time runs out.

#include <chrono>
#include <functional>
#include <thread>

namespace testutil
{

// True as soon as done() holds; false when limit passed without it.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds step = std::chrono::milliseconds(20))
{
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;)
  {
    if (done())
      return true;
    if (std::chrono::steady_clock::now() >= end)
      return false;
    std::this_thread::sleep_for(step);
  }
}

} // namespace testutil
