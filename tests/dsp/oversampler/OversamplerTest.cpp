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
  // Factor 1 does not resample: the block processing runs the clip path on the block itself.
  if (os.GetCurrentFactor() == 1)
    return std::vector<double>(in, in + nFrames);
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

// Prepares factor for the rate and block size and makes it current.
void Select(Oversampler& os, int factor, int blockSize)
{
  ASSERT_TRUE(os.Prepare(factor, kRate, blockSize));
  ASSERT_EQ(os.Select(factor, kRate, blockSize), factor);
}

TEST(Oversampler, RefusesSettingsOutOfRange)
{
  Oversampler os;
  EXPECT_FALSE(os.Prepare(3, kRate, 64));
  EXPECT_FALSE(os.Prepare(512, kRate, 64));
  EXPECT_FALSE(os.Prepare(2, 0.0, 64));
  EXPECT_FALSE(os.Prepare(2, kRate, 0));
  EXPECT_EQ(os.GetMemoryBytes(), sizeof(Oversampler));
  EXPECT_EQ(os.Select(2, kRate, 64), 1);
  EXPECT_EQ(os.Upsample(0, 16), 0);
  EXPECT_EQ(os.Downsample(1, 16), 0);
}

TEST(Oversampler, BuffersAreAlignedAndSizedForTheirFactor)
{
  Oversampler os;
  Select(os, 256, 48);
  for (int c = 0; c < Oversampler::kChannels; ++c)
  {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(os.GetUpInput(c)) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(os.GetProcessingBuffer(c)) % 64, 0u);
  }
  // A block of B frames at factor 256 fills 256 * B samples of the processing buffer once the start
  // has passed, and gives B frames back.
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

// The latency is worked out from the stage filters' delays; feeding single samples until the first
// output appears must count the same, for every factor, up and down.
TEST(Oversampler, InputBeforeTheFirstOutputIsWhatTheFilterDelaysGive)
{
  for (int factor : kFactors)
  {
    r8b::CDSPResampler24_44k up(kRate, factor * kRate, 16);
    r8b::CDSPResampler24_44k down(factor * kRate, kRate, 16);
    EXPECT_EQ(MeasureProcessorLatency(up), up.GetInLenBeforeOutput()) << "factor " << factor;
    EXPECT_EQ(MeasureProcessorLatency(down), down.GetInLenBeforeOutput()) << "factor " << factor;
  }
}

// An impulse sent through up and down comes out exactly OversamplerLatency samples later, as a
// response symmetric around that sample: the reported latency is the true delay at every factor.
TEST(Oversampler, RoundTripDelayIsTheReportedLatency)
{
  Oversampler os;
  const int blockSize = 64;
  for (int factor : kFactors)
  {
    Select(os, factor, blockSize);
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
  const std::vector<int> sizes = {64, 1, 17, 33, 64, 5, 2, 63};
  for (int factor : {2, 8, 256})
  {
    Select(os, factor, 64);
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
  const int window = 3072; // 64 periods of 1 kHz at 48 kHz
  const int bin = 64;
  const double amplitude = testutil::FromDb(-1.0);
  for (int factor : kFactors)
  {
    Select(os, factor, blockSize);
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

// Preparing again with the same settings changes nothing: the buffers and even the resamplers'
// running state stay, so the output carries on as if Prepare had not been called.
TEST(Oversampler, PreparingTwiceWithTheSameSettingsChangesNothing)
{
  Oversampler os, reference;
  Select(os, 8, 64);
  Select(reference, 8, 64);
  const std::vector<double> noise = testutil::Noise(64 * 30, 0.5, 21);
  std::vector<double> first(noise.begin(), noise.begin() + 64 * 15);
  std::vector<double> second(noise.begin() + 64 * 15, noise.end());
  ProcessAll(os, first, 64);
  ProcessAll(reference, first, 64);
  double* up0 = os.GetUpInput(0);
  double* processing1 = os.GetProcessingBuffer(1);
  const size_t bytes = os.GetMemoryBytes();
  EXPECT_TRUE(os.Prepare(8, kRate, 64));
  EXPECT_EQ(os.GetUpInput(0), up0);
  EXPECT_EQ(os.GetProcessingBuffer(1), processing1);
  EXPECT_EQ(os.GetMemoryBytes(), bytes);
  EXPECT_EQ(os.GetCurrentFactor(), 8);
  EXPECT_EQ(ProcessAll(os, second, 64), ProcessAll(reference, second, 64));
}

// A set prepared for another block size while the current one plays leaves the current one
// untouched until Select swaps it in; Release then frees the old one.
TEST(Oversampler, APreparedReplacementWaitsForSelect)
{
  Oversampler os, reference;
  Select(os, 8, 64);
  Select(reference, 8, 64);
  const std::vector<double> noise = testutil::Noise(64 * 20, 0.5, 5);
  std::vector<double> first(noise.begin(), noise.begin() + 64 * 10);
  std::vector<double> second(noise.begin() + 64 * 10, noise.end());
  ProcessAll(os, first, 64);
  ProcessAll(reference, first, 64);
  const size_t bytes = os.GetMemoryBytes();
  ASSERT_TRUE(os.Prepare(8, kRate, 96));
  EXPECT_TRUE(os.IsPrepared(8, kRate, 96));
  EXPECT_TRUE(os.IsPrepared(8, kRate, 64));
  EXPECT_EQ(ProcessAll(os, second, 64), ProcessAll(reference, second, 64));
  EXPECT_EQ(os.Select(8, kRate, 96), 8);
  EXPECT_EQ(os.GetBlockSize(), 96);
  os.Release(8);
  EXPECT_FALSE(os.IsPrepared(8, kRate, 64));
  EXPECT_GT(os.GetMemoryBytes(), bytes); // a set for larger blocks
}

// Release keeps the current set and the one asked for, and frees the rest.
TEST(Oversampler, ReleaseKeepsTheCurrentAndTheKeptFactor)
{
  Oversampler os;
  for (int factor : {2, 16, 256})
    ASSERT_TRUE(os.Prepare(factor, kRate, 32));
  ASSERT_EQ(os.Select(16, kRate, 32), 16);
  os.Release(2);
  EXPECT_TRUE(os.IsPrepared(2, kRate, 32));
  EXPECT_TRUE(os.IsPrepared(16, kRate, 32));
  EXPECT_FALSE(os.IsPrepared(256, kRate, 32));
  os.Release(1);
  EXPECT_FALSE(os.IsPrepared(2, kRate, 32));
  EXPECT_TRUE(os.IsPrepared(16, kRate, 32));
}

// Select clears only the history the filters read: a set that played before plays a new signal
// exactly as a set built for it.
TEST(Oversampler, ASelectedSetPlaysAsAFreshOne)
{
  const std::vector<double> noise = testutil::Noise(64 * 12, 0.7, 8);
  const std::vector<double> other = testutil::Noise(64 * 12, 0.9, 3);
  for (int factor : {2, 32, 256})
  {
    Oversampler os, fresh;
    Select(os, factor, 64);
    ProcessAll(os, other, std::vector<int>{64, 7, 33});
    ASSERT_EQ(os.Select(factor, kRate, 64), factor);
    Select(fresh, factor, 64);
    EXPECT_EQ(ProcessAll(os, noise, 64), ProcessAll(fresh, noise, 64)) << "factor " << factor;
  }
}

// However a set starts (built by Prepare, selected again after it played, kept by Release after it
// played), its first block comes out whole: an impulse at the first sample comes out as a later
// one does, its whole response (the ringing ahead of the peak included) delayed by the latency.
TEST(Oversampler, FromTheFirstBlockOnTheRoundTripIsWholeAndDelayedByTheLatency)
{
  constexpr int kTail = 300;
  for (int factor : {2, 16, 256})
    for (int blockSize : {1, 64})
    {
      const int latency = Oversampler::GetLatency(factor);
      const int later = 2 * latency + kTail + 3 * blockSize + 5;
      std::vector<double> in(static_cast<size_t>(later + latency + kTail), 0.0);
      in[0] = in[static_cast<size_t>(later)] = 1.0;
      auto check = [&](Oversampler& os, const char* start) {
        SCOPED_TRACE(testing::Message() << "factor " << factor << ", block " << blockSize << ", " << start);
        const std::vector<double> out = ProcessAll(os, in, blockSize);
        ASSERT_GT(std::fabs(out[static_cast<size_t>(latency)]), 0.5);
        for (int t = 0; t < latency + kTail; ++t)
          ASSERT_NEAR(out[static_cast<size_t>(t)], out[static_cast<size_t>(later + t)], 1e-14) << "sample " << t;
      };
      const int otherFactor = factor == 2 ? 4 : 2;
      Oversampler os;
      Select(os, factor, blockSize);
      check(os, "built");
      ASSERT_EQ(os.Select(factor, kRate, blockSize), factor);
      check(os, "selected again");
      Select(os, otherFactor, blockSize);
      os.Release(factor);
      ASSERT_EQ(os.Select(factor, kRate, blockSize), factor);
      check(os, "kept by Release");
    }
}

TEST(Oversampler, FactorsThatWereNotPreparedUseFactorOne)
{
  Oversampler os;
  ASSERT_TRUE(os.Prepare(16, kRate, 32));
  EXPECT_EQ(OversamplerLatency(os, 16), 0); // prepared, not current
  for (int factor : {3, 32, 0, 1})
  {
    EXPECT_EQ(os.Select(factor, kRate, 32), 1) << "factor " << factor;
    EXPECT_EQ(OversamplerLatency(os, factor), 0);
    EXPECT_EQ(os.Upsample(0, 32), 0);
  }
  EXPECT_EQ(os.Select(16, kRate, 64), 1); // prepared for another block size
  os.FreeAll();
  EXPECT_FALSE(os.IsPrepared(16, kRate, 32));
  EXPECT_EQ(os.Select(16, kRate, 32), 1);
}

TEST(Oversampler, ProcessingAndSelectingAllocateNothing)
{
  Oversampler os;
  for (int factor : kFactors)
    ASSERT_TRUE(os.Prepare(factor, kRate, 32));
  std::vector<double> in = testutil::Noise(32, 0.5, 2);
  std::vector<double> out(32);
  gAllocations = 0;
  gCountAllocations = true;
  for (int factor : kFactors)
  {
    os.Select(factor, kRate, 32);
    for (int block = 0; block < 4 && factor > 1; ++block)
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
