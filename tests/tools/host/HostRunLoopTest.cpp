// The host tool's UI-thread loop: descriptors are served when readable, timers at their period,
// and registrations can come and go from inside the callbacks.

#include "tools/host/HostRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

using namespace sheercut_host;
using namespace std::chrono;

namespace {

class Pipe
{
public:
  Pipe() { EXPECT_EQ(pipe(mFds), 0); }
  ~Pipe()
  {
    close(mFds[0]);
    close(mFds[1]);
  }
  int ReadEnd() const { return mFds[0]; }
  void Write() { EXPECT_EQ(write(mFds[1], "x", 1), 1); }
  void Drain()
  {
    char c;
    EXPECT_EQ(read(mFds[0], &c, 1), 1);
  }

private:
  int mFds[2] = {-1, -1};
};

TEST(HostRunLoop, TimersFireAtTheirPeriodForTheRunsDuration)
{
  HostRunLoop loop;
  int ticks = 0;
  loop.AddTimer(20, [&]() { ++ticks; });
  const auto start = steady_clock::now();
  loop.Run(milliseconds(210));
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_GE(elapsed, 200);
  // 10 periods fit; a loaded machine may lose a few, but a late tick is never made up twice.
  EXPECT_LE(ticks, 10);
  EXPECT_GE(ticks, 5);
}

TEST(HostRunLoop, WaitsForATimerWithoutSpinning)
{
  // Between ticks the loop sleeps until the next one is due: a wait rounded down to whole
  // milliseconds would wake early and spin, waiting again and again, through up to a millisecond
  // of every period.
  HostRunLoop loop;
  int ticks = 0;
  loop.AddTimer(20, [&]() { ++ticks; });
  loop.Run(milliseconds(300));
  EXPECT_GE(ticks, 5);
  EXPECT_LE(loop.NWaits(), 2L * ticks + 2) << ticks << " ticks";
}

TEST(HostRunLoop, ADescriptorIsServedOnlyWhileReadable)
{
  HostRunLoop loop;
  Pipe pipe;
  int served = 0;
  loop.AddFD(pipe.ReadEnd(), [&]() {
    ++served;
    pipe.Drain();
  });
  loop.Run(milliseconds(30));
  EXPECT_EQ(served, 0);
  pipe.Write();
  loop.AddTimer(10, [&]() { if (served > 0) loop.Stop(); });
  loop.Run(milliseconds(1000));
  EXPECT_EQ(served, 1);
}

TEST(HostRunLoop, CallbacksMayRemoveThemselvesAndAddOthers)
{
  HostRunLoop loop;
  int first = 0, second = 0;
  int firstId = 0;
  firstId = loop.AddTimer(5, [&]() {
    ++first;
    loop.Remove(firstId);
    loop.AddTimer(5, [&]() { ++second; });
  });
  loop.Run(milliseconds(60));
  EXPECT_EQ(first, 1);
  EXPECT_GE(second, 1);
  EXPECT_FALSE(loop.Has(firstId));
  EXPECT_EQ(loop.NTimers(), 1);
  loop.Remove(firstId); // again: nothing happens
  EXPECT_EQ(loop.NTimers(), 1);
}

TEST(HostRunLoop, RunEndsWhenTheConditionFailsOrStopIsCalled)
{
  HostRunLoop loop;
  int ticks = 0;
  loop.AddTimer(5, [&]() { ++ticks; });
  const auto start = steady_clock::now();
  loop.Run(seconds(10), [&]() { return ticks < 3; });
  EXPECT_EQ(ticks, 3);
  EXPECT_LT(steady_clock::now() - start, seconds(5));

  loop.AddTimer(5, [&]() { loop.Stop(); });
  loop.Run(seconds(10));
  EXPECT_LT(steady_clock::now() - start, seconds(5));
}

TEST(HostRunLoop, RefusesWhatCannotBeServed)
{
  HostRunLoop loop;
  EXPECT_EQ(loop.AddFD(-1, []() {}), 0);
  EXPECT_EQ(loop.AddFD(0, nullptr), 0);
  EXPECT_EQ(loop.AddTimer(10, nullptr), 0);
  EXPECT_EQ(loop.NFDs() + loop.NTimers(), 0);
  // A descriptor closed behind the loop's back is dropped instead of spinning the loop.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  close(fds[0]);
  loop.AddFD(fds[0], []() {});
  loop.Run(milliseconds(20));
  EXPECT_EQ(loop.NFDs(), 0);
}

} // namespace
