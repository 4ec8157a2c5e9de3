/*
 * Tests a recursive lock. The owning thread may enter it repeatedly, and must leave as often as it
 * entered before another thread's TryEnter succeeds. Scoped guards keep four threads from ever
 * being inside the section together.
 */
#include "platform/os/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(CriticalSection, OwnerMayEnterAgainOthersMayNot)
{
  os::CriticalSection section;
  section.Enter();
  section.Enter(); // recursive: no dead-lock
  bool otherEntered = true;
  // TryEnter runs on a fresh thread because the owner itself would succeed recursively; join makes
  // the result visible before the check.
  std::thread([&] { otherEntered = section.TryEnter(); }).join();
  EXPECT_FALSE(otherEntered);

  section.Leave();
  std::thread([&] { otherEntered = section.TryEnter(); }).join();
  EXPECT_FALSE(otherEntered) << "still held once";

  section.Leave();
  std::thread([&] {
    otherEntered = section.TryEnter();
    if (otherEntered)
      section.Leave();
  }).join();
  EXPECT_TRUE(otherEntered);
}

TEST(CriticalSection, LockSerialisesThreads)
{
  os::CriticalSection section;
  long counter = 0; // plain, not atomic: only the lock keeps the increments whole
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i)
      {
        os::CriticalSectionLock lock(section);
        os::CriticalSectionLock again(section); // nested guard on the same thread
        // A nonzero previous value means another thread was inside at the same moment.
        if (inside.fetch_add(1) != 0)
          overlap = true;
        ++counter;
        inside.fetch_sub(1);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(counter, 80000);
  EXPECT_FALSE(overlap);
  EXPECT_TRUE(section.TryEnter()); // every guard left
  section.Leave();
}
