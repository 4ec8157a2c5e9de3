// Timing and contract of the resampler: which ratios it accepts, what it withholds at the start,
// how many samples each call gives, and where an impulse comes out.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/r8b/CDSPResampler24_44k.h"
#include "util/Signals.h"

namespace {

using r8b::CDSPResampler;
using r8b::CDSPResampler24_44k;

constexpr double kRate = 48000.0;
const int kFactors[] = {2, 4, 8, 16, 32, 64, 128, 256};

// Inputs fed one zero at a time before the first output appears, not counting the first feed.
int CountFeedsBeforeFirstOutput(CDSPResampler& resampler)
{
  double zero = 0.0;
  double* out = nullptr;
  int count = 0;
  while (resampler.process(&zero, 1, out) == 0 && count < 1 << 20)
    ++count;
  return count;
}

TEST(CDSPResampler, RefusesWhatItCannotDoAndPassesNothing)
{
  struct Case
  {
    double src, dst;
    int maxInLen;
    double transBand, atten;
    r8b::EDSPFilterPhaseResponse phase;
  };
  const Case cases[] = {
      {48000.0, 144000.0, 64, 9.0, 136.32, r8b::kLinearPhase},      // 3x
      {44100.0, 48000.0, 64, 9.0, 136.32, r8b::kLinearPhase},       // not a power of two
      {48000.0, 48000.0 * 512, 64, 9.0, 136.32, r8b::kLinearPhase}, // 512x
      {48000.0 * 512, 48000.0, 64, 9.0, 136.32, r8b::kLinearPhase}, // 1/512
      {48000.0, 96000.0, 64, 9.0, 136.32, r8b::kMinimumPhase},
      {48000.0, 96000.0, 64, 0.1, 136.32, r8b::kLinearPhase}, // transition band too narrow
      {48000.0, 96000.0, 64, 9.0, 300.0, r8b::kLinearPhase},  // attenuation out of range
      {48000.0, 96000.0, 0, 9.0, 136.32, r8b::kLinearPhase},  // no input length
      {0.0, 96000.0, 64, 9.0, 136.32, r8b::kLinearPhase},
  };
  for (const Case& c : cases)
  {
    CDSPResampler resampler(c.src, c.dst, c.maxInLen, c.transBand, c.atten, c.phase);
    EXPECT_FALSE(resampler.IsValid()) << c.src << " -> " << c.dst;
    std::vector<double> in(64, 0.5);
    double* out = nullptr;
    for (int call = 0; call < 100; ++call)
      EXPECT_EQ(resampler.process(in.data(), 64, out), 0);
    resampler.clear();
  }
}

TEST(CDSPResampler, RatioOnePassesSamplesThroughWithoutDelay)
{
  CDSPResampler24_44k resampler(kRate, kRate, 256);
  ASSERT_TRUE(resampler.IsValid());
  std::vector<double> in = testutil::Noise(256, 1.0, 7);
  const std::vector<double> copy = in;
  for (int len : {256, 1, 17})
  {
    double* out = nullptr;
    ASSERT_EQ(resampler.process(in.data(), len, out), len);
    for (int i = 0; i < len; ++i)
      EXPECT_EQ(out[i], copy[static_cast<size_t>(i)]);
  }
}

TEST(CDSPResampler, RefusesCallsLongerThanItsMaximum)
{
  CDSPResampler24_44k resampler(kRate, 2 * kRate, 32);
  std::vector<double> in(33, 0.0);
  double* out = nullptr;
  EXPECT_EQ(resampler.process(in.data(), 33, out), 0);
}

// Up by k: once the start has been withheld, every call of n inputs gives k * n outputs, whatever
// n.
TEST(CDSPResampler, UpsamplerGivesRatioTimesInputEveryCallAfterTheStart)
{
  const int callLengths[] = {1, 7, 64, 3, 64, 2, 31, 64, 1, 1, 50};
  for (int k : kFactors)
  {
    CDSPResampler24_44k up(kRate, k * kRate, 64);
    std::vector<double> in = testutil::Noise(64, 1.0, 3);
    bool started = false;
    for (int round = 0; round < 12; ++round)
      for (int len : callLengths)
      {
        double* out = nullptr;
        const int n = up.process(in.data(), len, out);
        if (started)
        {
          ASSERT_EQ(n, k * len) << "factor " << k;
        }
        started = started || n > 0;
      }
    EXPECT_TRUE(started) << "factor " << k;
  }
}

// Down by k: the first output comes with input D + 1 (D the measured delay), and from then on each
// call of k * m inputs gives m outputs; in all, ceil((N - D) / k) outputs after N inputs.
TEST(CDSPResampler, DownsamplerCountsFollowItsMeasuredDelay)
{
  for (int k : kFactors)
  {
    CDSPResampler24_44k down(k * kRate, kRate, 64 * k);
    const int delay = CountFeedsBeforeFirstOutput(down);
    down.clear();
    ASSERT_GT(delay, 0);

    std::vector<double> in = testutil::Noise(64 * k, 1.0, 5);
    const int callLengths[] = {k, 64 * k, 3 * k, 1, k - 1, 17 * k, 64 * k, 5};
    long long inputs = 0;
    long long outputs = 0;
    for (int round = 0; round < 8; ++round)
      for (int len : callLengths)
      {
        double* out = nullptr;
        outputs += down.process(in.data(), len, out);
        inputs += len;
        const long long expected = inputs > delay ? (inputs - delay + k - 1) / k : 0;
        ASSERT_EQ(outputs, expected) << "factor " << k << " after " << inputs << " inputs";
      }
  }
}

// An impulse at input k * m comes out as a response symmetric around output m, D inputs after the
// impulse went in: the measured count is the downsampler's true delay, and it is linear phase.
TEST(CDSPResampler, DownsamplerImpulseEmergesAfterTheMeasuredDelay)
{
  for (int k : {2, 8, 256})
  {
    CDSPResampler24_44k down(k * kRate, kRate, k);
    const int delay = CountFeedsBeforeFirstOutput(down);
    down.clear();

    const int m = 300;
    const int impulseAt = k * m;
    std::vector<double> outputs;
    std::vector<int> emergedAfter; // input index at which each output appeared
    for (int i = 0; i < impulseAt + delay + 400 * k; ++i)
    {
      double x = i == impulseAt ? 1.0 : 0.0;
      double* out = nullptr;
      const int n = down.process(&x, 1, out);
      for (int j = 0; j < n; ++j)
      {
        outputs.push_back(out[j]);
        emergedAfter.push_back(i);
      }
    }
    ASSERT_GT(outputs.size(), static_cast<size_t>(m + 200));
    size_t peak = 0;
    for (size_t j = 0; j < outputs.size(); ++j)
      if (std::fabs(outputs[j]) > std::fabs(outputs[peak]))
        peak = j;
    EXPECT_EQ(peak, static_cast<size_t>(m)) << "factor " << k;
    EXPECT_EQ(emergedAfter[peak], impulseAt + delay) << "factor " << k;
    for (int j = 1; j < 200; ++j)
      EXPECT_NEAR(outputs[peak + j], outputs[peak - j], 1e-15) << "factor " << k;
  }
}

// Up by k: an impulse at input m is centred exactly on output k * m (aligned, linear phase).
TEST(CDSPResampler, UpsamplerOutputIsAlignedWithItsInput)
{
  for (int k : {2, 16, 256})
  {
    CDSPResampler24_44k up(kRate, k * kRate, 16);
    const int m = 400;
    std::vector<double> outputs;
    for (int i = 0; i < 2 * m; i += 16)
    {
      std::vector<double> in(16, 0.0);
      if (m >= i && m < i + 16)
        in[static_cast<size_t>(m - i)] = 1.0;
      double* out = nullptr;
      const int n = up.process(in.data(), 16, out);
      outputs.insert(outputs.end(), out, out + n);
    }
    const size_t centre = static_cast<size_t>(k * m);
    ASSERT_GT(outputs.size(), centre + 250 * k);
    // The band-limited impulse: its centre is the mean of the amplitude response over the base
    // band, which is 1 up to 91 % of it and at most 1 in the transition band.
    EXPECT_GT(outputs[centre], 0.91) << "factor " << k;
    EXPECT_LT(outputs[centre], 1.0) << "factor " << k;
    for (int j = 1; j < 250 * k; ++j)
    {
      ASSERT_NEAR(outputs[centre + j], outputs[centre - j], 1e-15) << "factor " << k;
      ASSERT_LT(std::fabs(outputs[centre + j]), outputs[centre]) << "factor " << k;
    }
  }
}

TEST(CDSPResampler, ClearReturnsToTheStateAfterConstruction)
{
  for (int k : {4, 64})
  {
    CDSPResampler24_44k up(kRate, k * kRate, 100);
    CDSPResampler24_44k down(k * kRate, kRate, 100 * k);
    std::vector<double> noise = testutil::Noise(100 * k, 1.0, 11);
    auto run = [&](std::vector<double>& upOut, std::vector<double>& downOut) {
      for (int call = 0; call < 5; ++call)
      {
        double* out = nullptr;
        int n = up.process(noise.data(), 100, out);
        upOut.insert(upOut.end(), out, out + n);
        n = down.process(noise.data(), 100 * k, out);
        downOut.insert(downOut.end(), out, out + n);
      }
    };
    std::vector<double> upFirst, downFirst, upAgain, downAgain;
    run(upFirst, downFirst);
    up.clear();
    down.clear();
    run(upAgain, downAgain);
    EXPECT_EQ(upFirst, upAgain);
    EXPECT_EQ(downFirst, downAgain);
  }
}

} // namespace
