// The oversampler as the block processing drives it: blocks in, the clip path's buffer filled,
// blocks out. Round-trip delay and distortion are measured on the output, against the latency it
// reports.

#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "dsp/Oversampler.h"
#include "dsp/OversamplerLatency.h"
#include "util/Signals.h"

// Counts allocations made while gCountAllocations is set.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};
} // namespace

// GCC takes the free below for a mismatch with the replaced operator new; the pair is consistent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
  if (gCountAllocations)
    ++gAllocations;
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr double kRate = 48000.0;
const int kFactors[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// One block through the oversampler the way the block processing runs it, with a clip path that
// passes its input. Returns the block's output, or silence when the counts fell short (the block
// processing mutes such blocks).
std::vector<double> ProcessBlock(Oversampler& os, const double* in, int nFrames)
{
  std::vector<double> out(static_cast<size_t>(nFrames), 0.0);
  bool complete = true;
  for (int c = 0; c < Oversampler::kChannels; ++c)
  {
    std::memcpy(os.GetUpInput(c), in, static_cast<size_t>(nFrames) * sizeof(double));
    const int nUp = os.Upsample(c, nFrames);
    std::memcpy(os.GetProcessingBuffer(c), os.GetUpOutput(c),
                static_cast<size_t>(nUp) * sizeof(double));
    const int nDown = os.Downsample(c, nUp);
    complete = complete && nDown == nFrames;
    if (c == 0 && nDown == nFrames)
      std::memcpy(out.data(), os.GetDownOutput(c), static_cast<size_t>(nFrames) * sizeof(double));
  }
  if (!complete)
    std::fill(out.begin(), out.end(), 0.0);
  return out;
}

// The whole input in blocks of the given sizes, taken in turn (the last block may be shorter).
std::vector<double> ProcessAll(Oversampler& os, const std::vector<double>& in,
                               const std::vector<int>& blockSizes)
{
  std::vector<double> out;
  size_t at = 0;
  for (size_t i = 0; at < in.size(); ++i)
  {
    const int n = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(blockSizes[i % blockSizes.size()]), in.size() - at));
    const std::vector<double> block = ProcessBlock(os, in.data() + at, n);
    out.insert(out.end(), block.begin(), block.end());
    at += static_cast<size_t>(n);
  }
  return out;
}

std::vector<double> ProcessAll(Oversampler& os, const std::vector<double>& in, int blockSize)
{
  return ProcessAll(os, in, std::vector<int>{blockSize});
}

void Select(Oversampler& os, int factor)
{
  os.SetCurrentFactor(factor);
  os.SelectFactor();
}

TEST(Oversampler, RefusesSettingsOutOfRange)
{
  Oversampler os;
  EXPECT_FALSE(os.Build(3, kRate, 64));
  EXPECT_FALSE(os.Build(512, kRate, 64));
  EXPECT_FALSE(os.Build(256, 0.0, 64));
  EXPECT_FALSE(os.Build(256, kRate, 0));
  EXPECT_FALSE(os.IsBuilt());
  EXPECT_EQ(os.Upsample(0, 16), 0);
  EXPECT_EQ(os.Downsample(1, 16), 0);
}

TEST(Oversampler, BuffersAreAlignedAndSizedForTheLargestFactor)
{
  Oversampler os;
  ASSERT_TRUE(os.Build(256, kRate, 48));
  for (int c = 0; c < Oversampler::kChannels; ++c)
  {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(os.GetUpInput(c)) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(os.GetProcessingBuffer(c)) % 64, 0u);
  }
  // A block of B frames at factor 256 fills 256 * B samples of the processing buffer once the start
  // has passed, and gives B frames back.
  Select(os, 256);
  std::vector<double> in = testutil::Noise(48, 0.5, 9);
  int nUp = 0, nDown = 0;
  for (int block = 0; block < 12; ++block)
    for (int c = 0; c < Oversampler::kChannels; ++c)
    {
      std::memcpy(os.GetUpInput(c), in.data(), 48 * sizeof(double));
      nUp = os.Upsample(c, 48);
      std::memcpy(os.GetProcessingBuffer(c), os.GetUpOutput(c),
                  static_cast<size_t>(nUp) * sizeof(double));
      nDown = os.Downsample(c, nUp);
    }
  EXPECT_EQ(nUp, 256 * 48);
  EXPECT_EQ(nDown, 48);
  // More than a block is refused rather than overrun.
  EXPECT_EQ(os.Upsample(0, 49), 0);
  EXPECT_EQ(os.Downsample(0, 256 * 48 + 1), 0);
}

// An impulse sent through up and down comes out exactly OversamplerLatency samples later, as a
// response symmetric around that sample: the reported latency is the true delay at every factor.
TEST(Oversampler, RoundTripDelayIsTheReportedLatency)
{
  Oversampler os;
  const int blockSize = 64;
  ASSERT_TRUE(os.Build(256, kRate, blockSize));
  for (int factor : kFactors)
  {
    Select(os, factor);
    const int latency = OversamplerLatency(os, factor);
    const int at = 20 * blockSize + 37;
    std::vector<double> in(static_cast<size_t>(at + latency + 40 * blockSize), 0.0);
    in[static_cast<size_t>(at)] = 1.0;
    const std::vector<double> out = ProcessAll(os, in, blockSize);

    size_t peak = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (std::fabs(out[i]) > std::fabs(out[peak]))
        peak = i;
    EXPECT_EQ(static_cast<int>(peak) - at, latency) << "factor " << factor;
    if (factor == 1)
    {
      EXPECT_EQ(latency, 0);
      EXPECT_EQ(out[static_cast<size_t>(at)], 1.0);
      continue;
    }
    EXPECT_GT(latency, 0);
    for (size_t j = 1; j < 400; ++j)
      ASSERT_NEAR(out[peak + j], out[peak - j], 1e-14) << "factor " << factor << " at " << j;
    std::printf("factor %3d: latency %d samples\n", factor, latency);
  }
}

// Hosts send blocks of any size up to the announced one: the delay stays the reported latency.
TEST(Oversampler, RoundTripDelayHoldsForBlocksOfAnySize)
{
  Oversampler os;
  ASSERT_TRUE(os.Build(256, kRate, 64));
  const std::vector<int> sizes = {64, 1, 17, 33, 64, 5, 2, 63};
  for (int factor : {2, 8, 256})
  {
    Select(os, factor);
    const int latency = OversamplerLatency(os, factor);
    const int at = 1501;
    std::vector<double> in(static_cast<size_t>(at + latency + 1000), 0.0);
    in[static_cast<size_t>(at)] = 1.0;
    const std::vector<double> out = ProcessAll(os, in, sizes);
    size_t peak = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (std::fabs(out[i]) > std::fabs(out[peak]))
        peak = i;
    EXPECT_EQ(static_cast<int>(peak) - at, latency) << "factor " << factor;
    for (size_t j = 1; j < 400; ++j)
      ASSERT_NEAR(out[peak + j], out[peak - j], 1e-14) << "factor " << factor << " at " << j;
  }
}

// A 1 kHz sine at -1 dBFS through up and down: everything but the tone (harmonics and noise)
// stays below -125 dB. The window holds exactly 64 periods, so the FFT needs no window function.
TEST(Oversampler, RoundTripOfAOneKilohertzSineIsClean)
{
  Oversampler os;
  const int blockSize = 128;
  ASSERT_TRUE(os.Build(256, kRate, blockSize));
  const int window = 3072; // 64 periods of 1 kHz at 48 kHz
  const int bin = 64;
  const double amplitude = testutil::FromDb(-1.0);
  for (int factor : kFactors)
  {
    Select(os, factor);
    const int skip = 8 * blockSize + OversamplerLatency(os, factor);
    const std::vector<double> in =
        testutil::Sine(skip + window + 2 * blockSize, 1000.0, kRate, amplitude, 0.3);
    const std::vector<double> out = ProcessAll(os, in, blockSize);
    ASSERT_GE(out.size(), static_cast<size_t>(skip + window));

    std::vector<double> segment(out.begin() + skip, out.begin() + skip + window);
    fftw_complex* spectrum = fftw_alloc_complex(window / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(window, segment.data(), spectrum, FFTW_ESTIMATE);
    fftw_execute(plan);
    double tone = 0.0, rest = 0.0;
    for (int i = 0; i <= window / 2; ++i)
    {
      const double power = spectrum[i][0] * spectrum[i][0] + spectrum[i][1] * spectrum[i][1];
      (i == bin ? tone : rest) += power;
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    const double thdnDb = 10.0 * std::log10(rest / tone + 1e-300);
    std::printf("factor %3d: THD+N %.1f dB\n", factor, thdnDb);
    EXPECT_LT(thdnDb, -125.0) << "factor " << factor;
    EXPECT_NEAR(testutil::ToDb(2.0 * std::sqrt(tone) / window / amplitude), 0.0, 1e-4);
  }
}

// Building again with the same settings changes nothing: the buffers, the latencies and even the
// resamplers' running state stay, so the output carries on as if Build had not been called.
TEST(Oversampler, BuildingTwiceWithTheSameSettingsChangesNothing)
{
  Oversampler os, reference;
  ASSERT_TRUE(os.Build(256, kRate, 64));
  ASSERT_TRUE(reference.Build(256, kRate, 64));
  Select(os, 8);
  Select(reference, 8);
  const std::vector<double> noise = testutil::Noise(64 * 30, 0.5, 21);
  std::vector<double> first(noise.begin(), noise.begin() + 64 * 15);
  std::vector<double> second(noise.begin() + 64 * 15, noise.end());
  ProcessAll(os, first, 64);
  ProcessAll(reference, first, 64);

  double* up0 = os.GetUpInput(0);
  double* processing1 = os.GetProcessingBuffer(1);
  int latencies[Oversampler::kNumFactors];
  for (int i = 0; i < Oversampler::kNumFactors; ++i)
    latencies[i] = os.GetLatency(1 << i);
  const size_t bytes = os.GetMemoryBytes();

  EXPECT_TRUE(os.Build(256, kRate, 64));
  EXPECT_EQ(os.GetUpInput(0), up0);
  EXPECT_EQ(os.GetProcessingBuffer(1), processing1);
  EXPECT_EQ(os.GetMemoryBytes(), bytes);
  EXPECT_EQ(os.GetCurrentFactor(), 8);
  for (int i = 0; i < Oversampler::kNumFactors; ++i)
    EXPECT_EQ(os.GetLatency(1 << i), latencies[i]);
  EXPECT_EQ(ProcessAll(os, second, 64), ProcessAll(reference, second, 64));

  // Another block size rebuilds, with the same latencies.
  ASSERT_TRUE(os.Build(256, kRate, 96));
  EXPECT_EQ(os.GetBlockSize(), 96);
  for (int i = 0; i < Oversampler::kNumFactors; ++i)
    EXPECT_EQ(os.GetLatency(1 << i), latencies[i]);
}

TEST(Oversampler, FactorsThatWereNotBuiltUseFactorOne)
{
  Oversampler os;
  ASSERT_TRUE(os.Build(16, kRate, 32));
  EXPECT_EQ(os.GetLatency(32), 0);
  EXPECT_EQ(OversamplerLatency(os, 3), 0);
  for (int factor : {3, 32, 0})
  {
    Select(os, factor);
    std::vector<double> in = testutil::Noise(32, 0.5, 4);
    std::memcpy(os.GetUpInput(0), in.data(), 32 * sizeof(double));
    ASSERT_EQ(os.Upsample(0, 32), 32) << "factor " << factor;
    EXPECT_EQ(std::vector<double>(os.GetUpOutput(0), os.GetUpOutput(0) + 32), in);
  }
  os.FreeAll();
  EXPECT_FALSE(os.IsBuilt());
  EXPECT_EQ(os.GetLatency(2), 0);
  EXPECT_EQ(os.Upsample(0, 32), 0);
}

TEST(Oversampler, ProcessingAndSelectingAllocateNothing)
{
  Oversampler os;
  ASSERT_TRUE(os.Build(256, kRate, 32));
  std::vector<double> in = testutil::Noise(32, 0.5, 2);
  std::vector<double> out(32);
  gAllocations = 0;
  gCountAllocations = true;
  for (int factor : kFactors)
  {
    os.SetCurrentFactor(factor);
    os.SelectFactor();
    for (int block = 0; block < 4; ++block)
      for (int c = 0; c < Oversampler::kChannels; ++c)
      {
        std::memcpy(os.GetUpInput(c), in.data(), 32 * sizeof(double));
        const int nUp = os.Upsample(c, 32);
        std::memcpy(os.GetProcessingBuffer(c), os.GetUpOutput(c),
                    static_cast<size_t>(nUp) * sizeof(double));
        const int nDown = os.Downsample(c, nUp);
        std::memcpy(out.data(), os.GetDownOutput(c), static_cast<size_t>(nDown) * sizeof(double));
      }
  }
  gCountAllocations = false;
  EXPECT_EQ(gAllocations, 0);
}

} // namespace
