#pragma once
// For tests of readers that must never wait on a FIFO: runs a call on another thread and waits a
// while for it. A call still held by a blocking open of the FIFO (nobody ever writes to it) is
// then released by opening the FIFO for writing once, so that a failing test ends instead of
// hanging.

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testutil {

// True when call returned within the timeout.
template <class Call>
bool FinishesWithoutWaitingOn(const std::string& fifoPath, Call call,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(timeout) == std::future_status::ready)
    return true;
  const int fd = open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0)
    close(fd);
  done.wait();
  return false;
}

} // namespace testutil
