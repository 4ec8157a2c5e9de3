// The VST3 class factory's lifetime as a deliverable shares it: one process-wide pointer, read and
// given a new reference under the deliverable's lock, cleared by the last release.

#include "platform/iplug/wrappers/vst3/CPluginFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using iplug::CPluginFactory;

// GetPluginFactory on one thread has found the factory under the lock and is about to add its
// reference while the host drops the last one on another thread: the release waits for the lock,
// so the factory outlives the hand-out and keeps the pointer (before, it was freed under the
// hand-out, a use after free under the sanitizers).
TEST(CPluginFactory, LastReleaseWaitsWhileTheFactoryIsHandedOutUnderTheLock)
{
  std::mutex factoryLock;
  CPluginFactory* pShared = nullptr;
  CPluginFactory* pFactory = new CPluginFactory(Steinberg::PFactoryInfo(), &pShared, &factoryLock);
  pShared = pFactory;

  std::unique_lock<std::mutex> handOut(factoryLock);
  ASSERT_EQ(pShared, pFactory);
  Steinberg::uint32 left = 99;
  std::thread host([&] { left = pFactory->release(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20)); // time for the host to get to its release
  pShared->addRef();
  handOut.unlock();
  host.join();

  EXPECT_EQ(left, 1u);
  ASSERT_EQ(pShared, pFactory);
  EXPECT_EQ(pShared->countClasses(), 0);
  EXPECT_EQ(pShared->release(), 0u);
  EXPECT_EQ(pShared, nullptr);
}
