/*
 * Tests AnalysisResampler, which turns 32000, 44100 or 48000 Hz input into frames at 16000 Hz,
 * using history memory the caller provides. Harness configures one resampler and feeds it frame by
 * frame, each time with exactly the count InputCountForNextFrame returns. ReferenceResample
 * recomputes the same outputs from the whole signal with absolute indices. The tests compare the
 * output values, the per-frame input counts, the sample carried at 44100 Hz, and how pass-band and
 * aliasing tones are filtered.
 */
#include "formats/aax/analysis/AnalysisResampler.h"

#include "util/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The resampler written out over the whole input signal with absolute indices: no ring buffer, no
// blocks, no carried sample. Output m sums coefficient[j] x x[newest - (j - phase) / L].
std::vector<double> ReferenceResample(int inputRateHz, const std::vector<float>& x, int outputCount)
{
  const AnalysisResamplerConfig& config = *AnalysisResampler_FindConfig(inputRateHz, 16000);
  const float* pCoef = AnalysisResampler_GetPrototype(config);
  std::vector<double> y(static_cast<size_t>(outputCount));
  // newest is the index of the latest input an output may use; indices below 0 contribute zero.
  long newest = 0;
  int phase = 0;
  for (int m = 0; m < outputCount; ++m)
  {
    double sum = 0.0;
    long index = newest;
    // Taps phase, phase + L and so on meet successively older inputs, so each output uses a single
    // polyphase branch.
    for (int j = phase; j < config.tapCount; j += config.upFactor, --index)
      sum += index >= 0 ? static_cast<double>(pCoef[j]) * x[static_cast<size_t>(index)] : 0.0;
    y[static_cast<size_t>(m)] = sum;
    // Each output advances the phase by M, and each time it exceeds L one more input becomes
    // newest. At 48000 Hz (L 1, M 3) the first output moves newest by two, and every later one by
    // three.
    phase += config.downFactor;
    while (phase > config.upFactor)
    {
      phase -= config.upFactor;
      ++newest;
    }
  }
  return y;
}

struct Harness
{
  explicit Harness(int rate) : history(static_cast<size_t>(AnalysisResampler_HistorySizeFor(rate)))
  {
    configured = AnalysisResampler_Configure(&resampler, rate, history.data());
  }

  // Feeds frames the way the engine does: each call takes the count the resampler asks for.
  std::vector<float> Run(const std::vector<float>& x, int frames, std::vector<int>* pCounts = nullptr)
  {
    // Frames of kAnalysisFrameLength are laid out back to back.
    std::vector<float> y(static_cast<size_t>(frames) * kAnalysisFrameLength);
    size_t position = 0;
    for (int f = 0; f < frames; ++f)
    {
      const int count = AnalysisResampler_InputCountForNextFrame(&resampler);
      AnalysisResampler_Process(&resampler, x.data() + position, count, y.data() + static_cast<size_t>(f) * kAnalysisFrameLength);
      position += static_cast<size_t>(count);
      if (pCounts)
        pCounts->push_back(count);
    }
    return y;
  }

  AnalysisResampler resampler{};
  std::vector<float> history;
  bool configured = false;
};

std::vector<float> ToFloat(const std::vector<double>& x) { return std::vector<float>(x.begin(), x.end()); }

TEST(AnalysisResampler, ConfiguresTheThreeRatesAndRefusesOthers)
{
  struct Case { int rate, inputCount, historySize; };
  for (const Case& c : {Case{32000, 2048, 256}, Case{44100, 2823, 256}, Case{48000, 3072, 256}})
  {
    // The counts are the frame length scaled by the rate ratio: 1024 x 2, 1024 x 441 / 160 =
    // 2822.4 taken as 2823 for the first frame, and 1024 x 3. The history is 256 at every rate.
    EXPECT_EQ(AnalysisResampler_InputCountFor(c.rate), c.inputCount);
    EXPECT_EQ(AnalysisResampler_HistorySizeFor(c.rate), c.historySize);
    Harness h(c.rate);
    EXPECT_TRUE(h.configured);
    EXPECT_TRUE(AnalysisResampler_IsConfigured(&h.resampler));
    EXPECT_EQ(AnalysisResampler_InputCountForNextFrame(&h.resampler), c.inputCount);
  }
  for (int rate : {0, 22050, 88200, 96000})
  {
    EXPECT_EQ(AnalysisResampler_InputCountFor(rate), 0);
    float history[256];
    AnalysisResampler r;
    EXPECT_FALSE(AnalysisResampler_Configure(&r, rate, history));
    EXPECT_FALSE(AnalysisResampler_IsConfigured(&r));
  }
}

TEST(AnalysisResampler, FramesMatchTheDirectComputationAcrossBlocksAndCarries)
{
  constexpr int kFrames = 12;
  for (int rate : {32000, 44100, 48000})
  {
    SCOPED_TRACE(rate);
    // 3100 samples per frame exceed the largest count, 3072, so the input never runs out.
    const auto x = ToFloat(testutil::Noise(kFrames * 3100, 20000.0, 3));
    Harness h(rate);
    const auto y = h.Run(x, kFrames);
    const auto expected = ReferenceResample(rate, x, kFrames * kAnalysisFrameLength);
    double maxError = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
      maxError = std::fmax(maxError, std::fabs(y[i] - expected[i]));
    EXPECT_LT(maxError, 0.05); // float sums of up to 177 terms on a 20000 scale
  }
}

TEST(AnalysisResampler, At44100ConsumesAlternately2822Or2823WithOneSampleCarried)
{
  Harness h(44100);
  const auto x = ToFloat(testutil::Noise(40 * 2823, 1000.0, 5));
  std::vector<int> counts;
  h.Run(x, 40, &counts);
  // 2822.4 samples per frame means counts of 2822 or 2823, with the leftover fraction held as one
  // carried sample; the first frame takes 2823.
  EXPECT_EQ(counts[0], 2823);
  long total = 0;
  int shortOnes = 0;
  for (int c : counts)
  {
    ASSERT_TRUE(c == 2822 || c == 2823) << c;
    shortOnes += c == 2822;
    total += c;
  }
  EXPECT_GT(shortOnes, 0);
  // 40 frames at 16000 Hz take 40 x 1024 x 441 / 160 input samples, give or take the carried one.
  const double exact = 40.0 * 1024.0 * 441.0 / 160.0;
  // Exactly 40 x 2822.4 = 112896 samples; a sample still carried at the end is not counted.
  EXPECT_NEAR(static_cast<double>(total) - (h.resampler.hasCarry ? 1 : 0), exact, 1.0);
}

TEST(AnalysisResampler, At32000And48000EveryFrameTakesTheWholeBlock)
{
  for (int rate : {32000, 48000})
  {
    Harness h(rate);
    const auto x = ToFloat(testutil::Noise(10 * 3072, 1000.0, 9));
    std::vector<int> counts;
    h.Run(x, 10, &counts);
    for (int c : counts)
      EXPECT_EQ(c, AnalysisResampler_InputCountFor(rate));
    // 2048 and 3072 come out whole, so nothing is carried.
    EXPECT_EQ(h.resampler.hasCarry, 0);
  }
}

TEST(AnalysisResampler, PassesTheSpeechBandAndRejectsWhatWouldAlias)
{
  struct Case { int rate; double passHz, aliasHz, stopDb; };
  for (const Case& c : {Case{32000, 1000.0, 12000.0, -88.0}, Case{44100, 1000.0, 10000.0, -95.0},
                        Case{48000, 1000.0, 9000.0, -90.0}})
  {
    SCOPED_TRACE(c.rate);
    constexpr int kFrames = 8;
    const int n = kFrames * 3100;
    for (bool pass : {true, false})
    {
      // 12000, 10000 and 9000 Hz would fold to 4000, 6000 and 7000 Hz at the 16000 Hz output, all
      // inside the band that is passed.
      const double f = pass ? c.passHz : c.aliasHz;
      Harness h(c.rate);
      const auto y = h.Run(ToFloat(testutil::Sine(n, f, c.rate)), kFrames);
      const std::vector<double> yd(y.begin(), y.end());
      // Where the tone lands at 16000 Hz; measured over whole periods after the filter has filled.
      const double landedHz = std::fabs(f - 16000.0 * std::round(f / 16000.0));
      const double amplitude = testutil::ToneAmplitude(yd, landedHz, 16000.0, 1024, 4000);
      // The pass tone must come out at the 0.99 DC gain, within 0.05 dB; for the alias tone,
      // adding 1e-12 keeps the log finite if the tone vanishes.
      if (pass)
        EXPECT_NEAR(testutil::ToDb(amplitude), testutil::ToDb(0.99), 0.05);
      else
        EXPECT_LT(testutil::ToDb(amplitude + 1e-12), c.stopDb);
    }
  }
}

} // namespace
