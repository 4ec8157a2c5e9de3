// The host's switch between real-time and offline rendering while audio runs: the plug-in follows
// it at the first block of the new mode, on the audio thread, without allocating, building or
// waiting, restarts cleanly in the new mode, and reports the delay it then applies.

#include "plugin/PluginHarness.h"
#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cmath>
#include <thread>
#if !defined(_WIN32)
#include <dlfcn.h>
#endif

using namespace testutil;

#if !defined(_WIN32)
namespace {
thread_local bool tCountingDraws = false;
thread_local int tDraws = 0;
} // namespace

// The C generator's draws this thread makes while counted: this program's rand stands in front of
// the C library's and hands every call on to it.
extern "C" int rand() noexcept
{
  static const auto pLibraryRand = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "rand"));
  if (tCountingDraws)
    ++tDraws;
  return pLibraryRand();
}
#endif

namespace render_mode_switch_test {

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 128;

struct Modes
{
  int osMode;        // "OS mode": factor 2^osMode online
  int offlineMode;   // "OS offline mode": 0 the online factor, 1 none, k factor 2^(k - 1)
  int offlineFactor; // what offline rendering runs at
};

// Switches that change the factor either way, one that keeps it, and the largest factor.
const Modes kCases[] = {{3, 1, 1}, {0, 4, 8}, {2, 0, 4}, {1, 9, 256}, {4, 2, 2}};

// Every sample through the per-sample path: the first block of an instance ramps its parameters
// from their defaults, which the block path leaves to it, and the two paths' curves agree only to
// the last units.
std::unique_ptr<Sheercut> MakeConfigured(const Modes& modes)
{
  auto plug = MakePlug(kRate, kBlock, 2, "Cubase 13");
  plug->mPlainStageProcessing = true;
  SetParamValue(*plug, kOSMode, modes.osMode);
  SetParamValue(*plug, kOSOfflineMode, modes.offlineMode);
  return plug;
}

// One block of the input from frame `at` into out, counting the allocations it makes.
size_t ProcessCounted(Sheercut& plug, const Stereo& in, Stereo& out, size_t at)
{
  double* ins[] = {const_cast<double*>(in[0].data()) + at, const_cast<double*>(in[1].data()) + at};
  double* outs[] = {out[0].data() + at, out[1].data() + at};
  CountAllocations count;
  plug.ProcessBlock(ins, outs, kBlock);
  return count.Count();
}

int LatencyOfFactor(int factor)
{
  auto reference = MakePlug(kRate, kBlock);
  SetParamValue(*reference, kOSMode, std::log2(factor));
  return reference->ComputeLatency();
}

} // namespace

// Both ways, for every kind of switch: the block that first sees the new mode runs it, allocates
// nothing, and from then on the output is exactly that of an instance set up for the mode from the
// start (a clean restart, nothing left of the old mode's resamplers, filters or ramps); the delay
// in force and the delay pending for the host's report are the new mode's.
TEST(RenderModeSwitch, FollowsTheHostAtTheNextBlockWithoutAllocatingAndRestartsCleanly)
{
  const int blocks = 40;
  const Stereo input = {Noise(kBlock * blocks, 0.9, 3), Noise(kBlock * blocks, 0.9, 4)};
  for (const Modes& c : kCases)
  {
    for (bool toOffline : {true, false})
    {
      auto plug = MakeConfigured(c);
      if (!toOffline)
      {
        plug->HostSetOffline(true);
        plug->HostReset(kRate, kBlock);
      }
      const int newFactor = toOffline ? c.offlineFactor : 1 << c.osMode;
      Stereo out(2, std::vector<double>(input[0].size(), 0.0));
      const int switchAt = 10;
      size_t allocations = 0;
      for (int b = 0; b < blocks; ++b)
      {
        if (b == switchAt)
          plug->HostSetOffline(toOffline);
        allocations += ProcessCounted(*plug, input, out, static_cast<size_t>(b * kBlock));
      }
      SCOPED_TRACE(::testing::Message() << "OS mode " << c.osMode << ", offline mode " << c.offlineMode
                                        << (toOffline ? ", to offline" : ", to real time"));
      EXPECT_EQ(allocations, 0u);
      EXPECT_EQ(plug->mOnline, !toOffline);
      EXPECT_EQ(Sheercut::FactorForModeIndex(plug->mOSModeIndex), newFactor);
      const int latency = LatencyOfFactor(newFactor);
      EXPECT_EQ(plug->GetLatencyInForce(), latency);
      EXPECT_EQ(plug->mPendingLatency.Load(), latency);

      // The reference: set up for the new mode from the start, fed the same input from the switch.
      // A switch that keeps the factor changes nothing: there the reference never switched.
      const bool restarts = c.offlineFactor != 1 << c.osMode;
      auto reference = MakeConfigured(c);
      reference->HostSetOffline(toOffline == restarts);
      reference->HostReset(kRate, kBlock);
      const size_t from = restarts ? static_cast<size_t>(switchAt * kBlock) : 0;
      Stereo tail(2), expected(2, std::vector<double>(input[0].size() - from, 0.0));
      for (size_t ch = 0; ch < 2; ++ch)
        tail[ch].assign(input[ch].begin() + static_cast<std::ptrdiff_t>(from), input[ch].end());
      for (size_t at = 0; at < tail[0].size(); at += kBlock)
        ProcessCounted(*reference, tail, expected, at);
      bool same = true;
      for (size_t ch = 0; ch < 2; ++ch)
        same = same && std::equal(expected[ch].begin(), expected[ch].end(),
                                  out[ch].begin() + static_cast<std::ptrdiff_t>(from));
      EXPECT_TRUE(same);
    }
  }
}

// After the switch, each way, a processed impulse comes out exactly the reported latency later.
TEST(RenderModeSwitch, ImpulseDelayEqualsTheLatencyAfterTheSwitchBothWays)
{
  const Modes c = {0, 4, 8}; // none online, 8x offline
  auto plug = MakeConfigured(c);
  const size_t length = 40 * kBlock;
  for (bool offline : {true, false, true})
  {
    plug->HostSetOffline(offline);
    Stereo in(2, std::vector<double>(length, 0.0));
    const size_t impulseAt = 20 * kBlock + 17;
    in[0][impulseAt] = 1e-3;
    in[1][impulseAt] = -1e-3;
    const Stereo out = Render(*plug, in, kBlock);
    const int latency = plug->GetLatencyInForce();
    EXPECT_EQ(latency, LatencyOfFactor(offline ? 8 : 1));
    EXPECT_EQ(PeakIndex(out[0]), impulseAt + static_cast<size_t>(latency)) << offline;
    EXPECT_EQ(PeakIndex(out[1]), impulseAt + static_cast<size_t>(latency)) << offline;
    // The host hears of the change from its main thread.
    plug->HostIdle();
    EXPECT_EQ(plug->GetLatency(), latency);
  }
}

// A reconfiguration holding its lock on another thread (an "OS mode" change being prepared) does
// not hold up the audio thread: its blocks keep coming in the old mode, and the first block after
// the reconfiguration ends switches.
TEST(RenderModeSwitch, NeverWaitsForAReconfigurationInProgress)
{
  auto plug = MakeConfigured({0, 4, 8});
  const Stereo input = {Noise(kBlock, 0.5, 1), Noise(kBlock, 0.5, 2)};
  Stereo out = input;
  ProcessCounted(*plug, input, out, 0);

  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  std::thread reconfiguration([&] {
    plug->mReconfigureSection.Enter();
    held = true;
    while (!release)
      std::this_thread::yield();
    plug->mReconfigureSection.Leave();
  });
  while (!held)
    std::this_thread::yield();
  plug->HostSetOffline(true);
  for (int b = 0; b < 3; ++b)
    EXPECT_EQ(ProcessCounted(*plug, input, out, 0), 0u);
  EXPECT_TRUE(plug->mOnline);
  EXPECT_EQ(plug->mOSModeIndex, 0);
  release = true;
  reconfiguration.join();

  EXPECT_EQ(ProcessCounted(*plug, input, out, 0), 0u);
  EXPECT_FALSE(plug->mOnline);
  EXPECT_EQ(plug->mOSModeIndex, 3);
}

// "OS offline mode" changed while the host plays in real time: the new offline factor is prepared
// at once, so the later switch to it still builds nothing on the audio thread.
TEST(RenderModeSwitch, AChangedOfflineModeIsPreparedBeforeTheSwitch)
{
  auto plug = MakeConfigured({1, 0, 2});
  SetParamValue(*plug, kOSOfflineMode, 8); // 128x
  const Stereo input = {Noise(kBlock, 0.5, 1), Noise(kBlock, 0.5, 2)};
  Stereo out = input;
  ProcessCounted(*plug, input, out, 0);
  plug->HostSetOffline(true);
  EXPECT_EQ(ProcessCounted(*plug, input, out, 0), 0u);
  EXPECT_EQ(plug->mOSModeIndex, 7);
  EXPECT_EQ(plug->GetLatencyInForce(), LatencyOfFactor(128));
}

#if !defined(_WIN32)
// The switch restarts the saturators with new drift starts, which come from the C generator; the
// audio thread draws none (glibc's generator takes a lock that could make the block wait): they
// were drawn ahead, and the idle task draws the next ones for the switch back.
TEST(RenderModeSwitch, DrawsNoDriftStartOnTheAudioThreadEitherWay)
{
  auto plug = MakeConfigured({0, 4, 8});
  const Stereo input = {Noise(kBlock, 0.5, 1), Noise(kBlock, 0.5, 2)};
  Stereo out = input;
  ProcessCounted(*plug, input, out, 0);
  for (bool offline : {true, false, true})
  {
    plug->HostSetOffline(offline);
    tDraws = 0;
    tCountingDraws = true;
    ProcessCounted(*plug, input, out, 0);
    tCountingDraws = false;
    EXPECT_EQ(tDraws, 0) << offline;
    EXPECT_EQ(plug->mOnline, !offline);
    EXPECT_EQ(plug->mOSModeIndex, offline ? 3 : 0);
    plug->HostIdle();
  }
  // The count sees the saturators' draws: a saturator started here draws its two.
  tDraws = 0;
  tCountingDraws = true;
  Saturator saturator;
  saturator.Init(kRate);
  tCountingDraws = false;
  EXPECT_EQ(tDraws, 2);
}
#endif

} // namespace render_mode_switch_test
