/*
 * Tests the analysis engine, which works in memory the caller provides: AnalysisEngine_GetSize
 * gives the size, and AnalysisEngine_Init must set that memory up before any
 * AnalysisEngine_Process call. EngineMemory holds the block with a guard pattern after it. The
 * tests read the engine's state straight out of the memory: resampler, FIFO, current frame,
 * features, frame counter and decision. The reference checks feed exactly one frame's input per
 * call, rebuild the features from the engine's own frames with reference::Analysis, and score them
 * with StumpClassifier_Score. The other tests cover decision timing, silence, block-size
 * independence, allocation, memory size and refused arguments.
 */
#include "formats/aax/analysis/AnalysisEngine.h"

#include "util/AllocationCounter.h"
#include "ReferenceFeatures.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An engine in memory of exactly the size it asks for, followed by a guard pattern.
class EngineMemory
{
public:
  // mSize / 8 + 1 eight-byte words always cover mSize bytes, and the kGuardWords words after them
  // hold the guard, so a write that runs past the engine's block changes what GuardIntact reports.
  EngineMemory(int rate, int maxBlock)
    : mSize(AnalysisEngine_GetSize(rate, maxBlock)), mBytes(mSize / 8 + 1 + kGuardWords)
  {
    for (size_t i = 0; i < kGuardWords; ++i)
      mBytes[mBytes.size() - 1 - i] = kGuard;
    // Every rate used here, including the unsupported 96000, is expected to initialise with 0.
    EXPECT_EQ(AnalysisEngine_Init(Memory(), nullptr, rate, maxBlock), 0);
  }

  void* Memory() { return mBytes.data(); }
  // The engine's state sits at the start of its memory, so the tests read fields such as
  // frameCounter, features and pFrame through this cast.
  const AnalysisEngine& Engine() { return *static_cast<const AnalysisEngine*>(Memory()); }
  // Feeds count samples starting at index from; the caller keeps from + count within x.
  int Process(const std::vector<float>& x, size_t from, int count)
  {
    return AnalysisEngine_Process(Memory(), x.data() + from, count);
  }
  bool GuardIntact() const
  {
    for (size_t i = 0; i < kGuardWords; ++i)
      if (mBytes[mBytes.size() - 1 - i] != kGuard)
        return false;
    return true;
  }

private:
  static constexpr size_t kGuardWords = 64;
  static constexpr uint64_t kGuard = 0xA5A5F00DCAFEBABEULL;
  size_t mSize;
  std::vector<uint64_t> mBytes;
};

// A signal that moves every feature: an amplitude-modulated tone, noise bursts, a stretch of digital
// silence and a stretch too quiet for the spectral slope but not for the silence gate.
std::vector<float> MixedSignal(int rate, double seconds)
{
  const int n = static_cast<int>(seconds * rate);
  const auto tone = testutil::Sine(n, 440.0, rate, 0.3);
  const auto noise = testutil::Noise(n, 0.2, 17);
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
  {
    const double t = static_cast<double>(i) / rate;
    // Each 3 s cycle: up to 1.6 s the modulated tone, with noise added in the first 0.1 s of every
    // 0.3 s; up to 2.2 s exact zeros; up to 2.5 s the tone scaled from 0.3 down to 4e-5; then
    // noise whose level swings at 1.5 Hz.
    const double cycle = std::fmod(t, 3.0);
    double v = 0.0;
    if (cycle < 1.6)
      v = tone[static_cast<size_t>(i)] * (0.6 + 0.4 * std::sin(2.0 * testutil::kPi * 4.0 * t)) +
          (std::fmod(t, 0.3) < 0.1 ? noise[static_cast<size_t>(i)] : 0.0);
    else if (cycle < 2.2)
      v = 0.0;
    else if (cycle < 2.5)
      v = 4e-5 * tone[static_cast<size_t>(i)] / 0.3;
    else
      v = noise[static_cast<size_t>(i)] * (0.5 + 0.5 * std::sin(2.0 * testutil::kPi * 1.5 * t));
    x[static_cast<size_t>(i)] = static_cast<float>(v);
  }
  return x;
}

// Syllable-like bursts of irregular length: voiced stretches (a pitched pulse train, few zero
// crossings), fricatives (noise with many) and pauses between them. The kind of signal the positive
// class stands for.
std::vector<float> SpeechLikeSignal(int rate, double seconds)
{
  const size_t n = static_cast<size_t>(seconds * rate);
  std::vector<float> x(n, 0.0f);
  uint64_t state = 1234;
  // The generator is seeded and deterministic, so every run sees the same bursts; the shift keeps
  // the top bits and the division scales them into [0, 1).
  auto uniform = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  size_t at = 0;
  while (at < n)
  {
    // Bursts last 0.08 to 0.33 s, for example 2560 to 10560 samples at 32000 Hz; kind 0 is the
    // pulse train, 1 is noise and 2 leaves v at zero, giving a pause.
    const size_t length = static_cast<size_t>((0.08 + 0.25 * uniform()) * rate);
    const int kind = static_cast<int>(uniform() * 3.0);
    const double pitchHz = 100.0 + 120.0 * uniform();
    const double level = 0.05 + 0.4 * uniform();
    double phase = 0.0;
    for (size_t i = 0; i < length && at + i < n; ++i)
    {
      // A half-sine envelope starts and ends each burst at zero, so there is no step at its edges.
      const double envelope = std::sin(testutil::kPi * static_cast<double>(i) / static_cast<double>(length));
      double v = 0.0;
      if (kind == 0)
      {
        phase += pitchHz / rate;
        const double p = phase - std::floor(phase);
        // In each pitch period this gives a decaying 700 Hz burst plus a sine at the pitch:
        // pitched, with few zero crossings.
        v = std::exp(-p * 12.0) * std::sin(2.0 * testutil::kPi * 700.0 * p / pitchHz) + 0.3 * std::sin(2.0 * testutil::kPi * phase);
      }
      else if (kind == 1)
        v = 2.0 * uniform() - 1.0;
      x[at + i] = static_cast<float>(level * envelope * v);
    }
    at += length;
  }
  return x;
}

// Runs the engine frame by frame and compares every decision's features with the direct computation
// on the frames the engine produced, and the decision with the classifier's verdict on them.
void CheckAgainstReference(int rate, bool speechLike)
{
  SCOPED_TRACE(rate);
  SCOPED_TRACE(speechLike ? "speech-like" : "mixed");
  const auto x = speechLike ? SpeechLikeSignal(rate, 6.2) : MixedSignal(rate, 6.2);
  // A maximum block of 4096 is above every per-frame input count, the largest being 3072 at 48000
  // Hz.
  EngineMemory memory(rate, 4096);
  reference::Analysis expected;
  std::vector<float> scores;
  size_t position = 0;
  int frames = 0;
  int decisions = 0;
  int ones = 0;
  for (;;)
  {
    // Giving exactly the count that completes the next frame makes each Process call produce one
    // frame, so pFrame after the call is that frame.
    const int count = AnalysisResampler_InputCountForNextFrame(memory.Engine().pResampler);
    if (position + static_cast<size_t>(count) > x.size())
      break;
    const int decision = memory.Process(x, position, count);
    position += static_cast<size_t>(count);
    ++frames;
    reference::Analysis::Frame frame;
    // The reference sees only the engine's own frames, so this comparison checks the feature and
    // decision stages without the resampler.
    std::memcpy(frame.data(), memory.Engine().pFrame, sizeof(frame));
    expected.AddFrame(frame);
    // Decisions fall on frame 32 and on every 8th frame after it; the features are compared only
    // there.
    if (frames < 32 || frames % 8 != 0)
      continue;

    const auto f = expected.Features();
    const float* pGot = memory.Engine().features;
    SCOPED_TRACE(frames);
    EXPECT_NEAR(pGot[0], f[0], 2e-3);
    EXPECT_NEAR(pGot[1], f[1], 1e-2);
    EXPECT_EQ(pGot[2], f[2]);
    EXPECT_NEAR(pGot[3], f[3], 1e-4);
    EXPECT_NEAR(pGot[4], f[4], 1e-5);
    EXPECT_NEAR(pGot[5], f[5], 2e-3);
    EXPECT_NEAR(pGot[6], f[6], 2e-3);

    float features[7];
    for (int i = 0; i < 7; ++i)
      features[i] = static_cast<float>(f[static_cast<size_t>(i)]);
    scores.push_back(StumpClassifier_Score(features));
    float sum = 0.0f;
    // The decision is the sign of the sum of the latest scores, at most four and this one
    // included: one score at the first decision, the last four from the fourth decision on. A sum
    // of exactly 0 counts as 1.
    for (size_t i = scores.size() - std::min<size_t>(4, scores.size()); i < scores.size(); ++i)
      sum += scores[i];
    EXPECT_EQ(decision, sum >= 0.0f ? 1 : 0);
    ++decisions;
    ones += decision;
  }
  EXPECT_GE(decisions, 8);
  // The syllable-like signal is mostly classed positive, the steady mixture never.
  if (speechLike)
    EXPECT_GE(ones, decisions / 2);
  else
    EXPECT_EQ(ones, 0);
  EXPECT_TRUE(memory.GuardIntact());
}

TEST(AnalysisEngine, FeaturesMatchDirectComputationsOnTheEnginesOwnFrames)
{
  for (int rate : {32000, 44100, 48000})
    for (bool speechLike : {false, true})
      CheckAgainstReference(rate, speechLike);
}

TEST(AnalysisEngine, DecidesAfter32FramesThenEvery8Frames)
{
  // At 32000 Hz, 2048 samples make one frame: 32 calls (2.048 s) to the first decision, then one
  // every 8 calls (0.512 s).
  const auto x = MixedSignal(32000, 4.2);
  EngineMemory memory(32000, 2048);
  std::vector<float> previous(7, -1000.0f);
  for (int call = 1; call * 2048 <= static_cast<int>(x.size()); ++call)
  {
    const int decision = memory.Process(x, static_cast<size_t>(call - 1) * 2048, 2048);
    const AnalysisEngine& e = memory.Engine();
    const bool decides = call >= 32 && call % 8 == 0;
    if (call < 32)
    {
      // Before the first decision the counter climbs from -24: -23 after call 1, 0 after call 24,
      // 7 after call 31.
      ASSERT_EQ(decision, -1) << call;
      ASSERT_EQ(e.frameCounter, -24 + call);
    }
    else
    {
      ASSERT_TRUE(decision == 0 || decision == 1) << call;
      // From call 32 on the counter wraps to 0 at each decision, so it reads call % 8.
      ASSERT_EQ(e.frameCounter, call % 8) << call;
    }
    // previous starts at -1000, so the first call's comparison is skipped. After that the features
    // must change exactly on deciding calls and stay the same between them.
    const bool changed = std::memcmp(previous.data(), e.features, sizeof(e.features)) != 0;
    if (call > 1)
    {
      ASSERT_EQ(changed, decides) << call;
    }
    std::memcpy(previous.data(), e.features, sizeof(e.features));
  }
}

TEST(AnalysisEngine, DigitalSilenceGivesZeroFeaturesAndDecisionZero)
{
  for (int rate : {32000, 44100, 48000})
  {
    SCOPED_TRACE(rate);
    // Below one 16-bit step: the silence gate zeroes every block.
    const auto x = testutil::Noise(rate * 3, 0.9 / 32768.0, 23);
    const std::vector<float> xf(x.begin(), x.end());
    EngineMemory memory(rate, 512);
    int decision = -2;
    int decisions = 0;
    for (size_t at = 0; at + 512 <= xf.size(); at += 512)
    {
      const int before = memory.Engine().frameCounter;
      decision = memory.Process(xf, at, 512);
      // A decision resets the counter to 0, so a drop to a non-negative value marks one; the
      // warm-up climb from -24 never drops. 3 s is about 46 frames at each rate, for example 95744
      // / 2048, which gives decisions at frames 32 and 40.
      decisions += memory.Engine().frameCounter < before && memory.Engine().frameCounter >= 0;
    }
    EXPECT_GE(decisions, 2);
    EXPECT_EQ(decision, 0);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(memory.Engine().features[i], 0.0f) << i;
    // The classifier's score for all-zero features is negative, so the decision is 0.
    EXPECT_NEAR(StumpClassifier_Score(memory.Engine().features), -0.8785, 1e-4);
  }
}

TEST(AnalysisEngine, BlockSizesDoNotChangeTheResult)
{
  // Frame by frame (with the carried sample at 44100 Hz) against odd block lengths, some longer than
  // the maximum and taken in pieces.
  for (int rate : {44100, 48000})
  {
    SCOPED_TRACE(rate);
    const auto x = MixedSignal(rate, 3.0);
    // 3072 covers the largest per-frame input count, so byFrame takes every frame whole; byBlock
    // is promised only 700.
    EngineMemory byFrame(rate, 3072);
    EngineMemory byBlock(rate, 700);
    size_t position = 0;
    for (;;)
    {
      const int count = AnalysisResampler_InputCountForNextFrame(byFrame.Engine().pResampler);
      if (position + static_cast<size_t>(count) > x.size())
        break;
      byFrame.Process(x, position, count);
      position += static_cast<size_t>(count);
    }
    uint64_t seed = 99;
    size_t at = 0;
    while (at < position)
    {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // Block lengths run from 1 to 1900, many above byBlock's 700, and are clipped so that both
      // engines stop at the same sample, position.
      const size_t count = std::min<size_t>(1 + (seed >> 33) % 1900, position - at);
      byBlock.Process(x, at, static_cast<int>(count));
      at += count;
    }
    EXPECT_EQ(std::memcmp(byFrame.Engine().features, byBlock.Engine().features, sizeof(float) * 7), 0);
    EXPECT_EQ(byFrame.Engine().decision, byBlock.Engine().decision);
    EXPECT_EQ(byFrame.Engine().frameCounter, byBlock.Engine().frameCounter);
    // The 4096 bytes of the current frame are compared byte for byte, as the features are above.
    EXPECT_EQ(std::memcmp(byFrame.Engine().pFrame, byBlock.Engine().pFrame, 4096), 0);
    EXPECT_TRUE(byBlock.GuardIntact());
  }
}

TEST(AnalysisEngine, ProcessingAllocatesNothing)
{
  const auto x = MixedSignal(44100, 3.0);
  // Init runs outside the counted scope; only the Process calls are counted.
  EngineMemory memory(44100, 1024);
  {
    testutil::CountAllocations counter;
    for (size_t at = 0; at + 1024 <= x.size(); at += 1024)
      memory.Process(x, at, 1024);
    EXPECT_EQ(counter.Count(), 0u);
  }
  // 3 s at 44100 Hz is about 46 frames (132300 / 2822.4), past the first decision at frame 32.
  EXPECT_NE(memory.Engine().decision, -1);
}

TEST(AnalysisEngine, SizeFollowsRateAndBlockLength)
{
  const size_t at32 = AnalysisEngine_GetSize(32000, 512);
  const size_t at44 = AnalysisEngine_GetSize(44100, 512);
  const size_t at48 = AnalysisEngine_GetSize(48000, 512);
  // Block buffer and FIFO grow with the input count per frame (2048, 2823, 3072).
  EXPECT_LT(at32, at44);
  EXPECT_LT(at44, at48);
  // Between 48000 and 32000 Hz that is at least 4 x 3 x 1024 = 12288 bytes.
  EXPECT_GE(at48 - at32, sizeof(float) * 3 * (3072 - 2048));
  // Longer blocks than the frame's input count double into the FIFO and add to the scratch.
  EXPECT_GE(AnalysisEngine_GetSize(48000, 10000) - at48, sizeof(float) * 3 * (10000 - 3072));
  // No resampler history and no block buffer at an unsupported rate.
  EXPECT_LT(AnalysisEngine_GetSize(96000, 512), at32);
}

TEST(AnalysisEngine, UnsupportedRateIsLaidOutButRefusesToProcess)
{
  EngineMemory memory(96000, 512);
  // Init still lays out the state: no decision yet, and the counter at its starting value of -24.
  EXPECT_EQ(memory.Engine().decision, -1);
  EXPECT_EQ(memory.Engine().frameCounter, -24);
  const auto x = MixedSignal(96000, 1.0);
  for (size_t at = 0; at + 512 <= x.size(); at += 512)
    ASSERT_EQ(memory.Process(x, at, 512), -1);
  // Refused blocks leave nothing queued in the FIFO.
  EXPECT_EQ(AnalysisFifo_Available(memory.Engine().pFifo), 0);
  EXPECT_TRUE(memory.GuardIntact());
}

TEST(AnalysisEngine, BadArgumentsAreRefused)
{
  EXPECT_EQ(AnalysisEngine_Init(nullptr, nullptr, 48000, 512), -1);
  EXPECT_EQ(AnalysisEngine_Process(nullptr, nullptr, 10), -1);
  EngineMemory memory(48000, 512);
  EXPECT_EQ(AnalysisEngine_Process(memory.Memory(), nullptr, 100), -1);
  const std::vector<float> x(512, 0.5f);
  // Negative and zero counts are refused and queue nothing, as the FIFO check below shows.
  EXPECT_EQ(memory.Process(x, 0, -5), -1);
  EXPECT_EQ(memory.Process(x, 0, 0), -1);
  EXPECT_EQ(AnalysisFifo_Available(memory.Engine().pFifo), 0);
  // Two spare words leave room for the block after the one-byte offset, and Init refuses the
  // pointer one byte past an eight-byte-aligned start.
  std::vector<uint64_t> misaligned(AnalysisEngine_GetSize(48000, 512) / 8 + 2);
  EXPECT_EQ(AnalysisEngine_Init(reinterpret_cast<unsigned char*>(misaligned.data()) + 1, nullptr, 48000, 512), -1);
  // Aligned memory with a negative maximum block length is refused as well.
  EXPECT_EQ(AnalysisEngine_Init(misaligned.data(), nullptr, 48000, -1), -1);
}

} // namespace
