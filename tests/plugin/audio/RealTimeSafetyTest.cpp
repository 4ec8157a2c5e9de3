// Processing never allocates, in any configuration.

#include "plugin/PluginHarness.h"
#include "util/AllocationCounter.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace testutil;

TEST(RealTimeSafety, ProcessBlockAllocatesNothing)
{
  struct Config
  {
    int param;
    double value;
  };
  const std::vector<std::vector<Config>> configs = {
    {},
    {{kOSMode, 3}},
    {{kOSMode, 8}},
    {{kEnableMultiBand, 1}, {kMBFilterSlope_mode, 1}},
    {{kDelta_mode, 1}, {kFinisher_Mode, 1}, {kDCBlock_mode, 1}},
    {{kClip0Mode, 4}, {kClip0SatPower, 1}, {kClip0SatType, 1}, {kClip0SatDrive_pct, 60}},
    {{kEnableMultiBand, 1}, {kMonitor_mode, 1}, {kBypass_mode, 1}},
    // Every curve of the block path, and its heaviest use: each band "Clip Adv" with the tube.
    {{kClip0Mode, 1}, {kClip0ProcessingMode, 3}},
    {{kClip0Mode, 2}, {kClip0DualMode, 1}, {kClip0ProcessingMode, 4}},
    {{kClip0Mode, 3}, {kClip0SatPower, 1}, {kClip0SatType, 5}, {kClip0SatDrive_pct, 40}},
    {{kOSMode, 3}, {kEnableMultiBand, 1}, {kClip1Mode, 4}, {kClip2Mode, 4}, {kClip3Mode, 4}, {kClip1SatPower, 1},
     {kClip2SatPower, 1}, {kClip3SatPower, 1}, {kClip1SatType, 1}, {kClip2SatType, 1}, {kClip3SatType, 1},
     {kClip1SatDrive_pct, 50}, {kClip2SatDrive_pct, 50}, {kClip3SatDrive_pct, 50}},
  };
  // Changed between counted blocks: levels and mix ramp inside the block path, a ceiling and a tone
  // through the per-sample path.
  const std::vector<Config> levels = {{kClip0Mix_pct, 80}, {kClip0InputVolume_dB, 3}, {kClip2OutputVolume_dB, -2}};
  const std::vector<Config> shapes = {{kClip0Ceiling_dBFS, -4}, {kClip1Tone_pct, 30}};
  const int block = 128;
  const auto input = Noise(block * 8, 0.9, 2);
  for (size_t i = 0; i < configs.size(); ++i)
  {
    auto plug = MakePlug(48000.0, block);
    for (const auto& c : configs[i])
      SetParamValue(*plug, c.param, c.value);
    const Stereo in = {input, input};
    Stereo out = in;
    std::vector<double*> ins = {const_cast<double*>(in[0].data()), const_cast<double*>(in[1].data())};
    std::vector<double*> outs = {out[0].data(), out[1].data()};
    plug->HostProcess(ins.data(), outs.data(), block); // the host's first block
    size_t allocations = 0;
    for (int b = 0; b < 8; ++b)
    {
      for (const auto& c : b == 3 ? levels : b == 5 ? shapes : std::vector<Config>())
        SetParamValue(*plug, c.param, c.value);
      double* blockIn[] = {ins[0] + b * block, ins[1] + b * block};
      double* blockOut[] = {outs[0] + b * block, outs[1] + b * block};
      CountAllocations counter;
      plug->ProcessBlock(blockIn, blockOut, block);
      allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0u) << "configuration " << i;
  }
}

namespace {

// An audio thread as a host runs one: a block every block period, each inside the DSP lock as
// ProcessBlock holds it. It records the longest time it waited for the lock.
class AudioThread
{
public:
  AudioThread(Sheercut& plug, int blockSize)
    : mPlug(plug)
    , mBlockSize(blockSize)
    , mInput(Noise(blockSize, 0.9, 5))
    , mOutput(2, std::vector<double>(static_cast<size_t>(blockSize)))
    , mThread([this] { Run(); })
  {
  }
  ~AudioThread() { Stop(); }

  void Stop()
  {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
  }
  int Blocks() const { return mBlocks; }
  std::chrono::nanoseconds LongestWait() const { return std::chrono::nanoseconds(mLongestWaitNs.load()); }

private:
  void Run()
  {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000LL * mBlockSize / 48000);
    auto next = Clock::now();
    double* in[] = {mInput.data(), mInput.data()};
    double* out[] = {mOutput[0].data(), mOutput[1].data()};
    while (!mStop)
    {
      const auto t0 = Clock::now();
      mPlug.mCriticalSection.Enter();
      const auto waited = Clock::now() - t0;
      mPlug.ProcessBlock(in, out, mBlockSize);
      mPlug.mCriticalSection.Leave();
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count();
      if (ns > mLongestWaitNs)
        mLongestWaitNs = ns;
      ++mBlocks;
      // The next block's audio arrives one period later; a late block leaves a short pause.
      next = std::max(next + period, Clock::now() + std::chrono::microseconds(200));
      std::this_thread::sleep_until(next);
    }
  }

  Sheercut& mPlug;
  const int mBlockSize;
  std::vector<double> mInput;
  std::vector<std::vector<double>> mOutput;
  std::atomic<bool> mStop{false};
  std::atomic<int> mBlocks{0};
  std::atomic<long long> mLongestWaitNs{0};
  std::thread mThread;
};

// The longest wait allowed. Instrumented builds (the sanitizers) run the swap many times slower:
// there the bound only tells a swap from a set-up inside the lock, which takes hundreds of ms.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::chrono::milliseconds kLongestWait(25);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::chrono::milliseconds kLongestWait(25);
#else
constexpr std::chrono::milliseconds kLongestWait(1);
#endif
#else
constexpr std::chrono::milliseconds kLongestWait(1);
#endif

} // namespace

// "OS mode" changes from the editor thread while the audio plays: the resamplers and storage of
// the new factor are built outside the DSP lock, which is held only to swap them in, so the audio
// thread never waits for as long as a millisecond (a 512-frame block lasts 10.7 ms). A thread of
// the test run may be preempted by other processes while it holds the lock; that is not the
// plug-in's doing, so a run whose longest wait shows it is repeated, up to three runs.
TEST(RealTimeSafety, OSModeChangesKeepTheAudioThreadWaitingUnderAMillisecond)
{
  const int modes[] = {8, 0, 3, 8, 1, 7, 2, 6, 4, 5};
  std::chrono::nanoseconds best = std::chrono::hours(1);
  for (int run = 0; run < 3 && best >= kLongestWait; ++run)
  {
    auto plug = MakePlug(48000.0, 512);
    AudioThread audio(*plug, 512);
    for (int change = 0; change < 100; ++change)
    {
      const int blocks = audio.Blocks();
      SetParamValue(*plug, kOSMode, modes[change % 10] == plug->mOSMode ? 0 : modes[change % 10]);
      while (audio.Blocks() < blocks + 2) // the new factor plays before the next change
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    audio.Stop();
    std::printf("run %d: longest wait of the audio thread %.1f us\n", run, audio.LongestWait().count() / 1e3);
    best = std::min(best, audio.LongestWait());
  }
  EXPECT_LT(best, kLongestWait);
}
