// The packets the audio thread queues for the editor's peak and spectrum displays.

#include "plugin/PluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testutil;

namespace display_feed_test {

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// A signal whose magnitude is constant within each 96-sample window and grows window by window.
std::vector<double> Steps(int windows, int windowLength)
{
  std::vector<double> x;
  for (int w = 0; w < windows; ++w)
    for (int i = 0; i < windowLength; ++i)
      x.push_back((i % 2 ? -1.0 : 1.0) * 0.05 * (w + 1));
  return x;
}

} // namespace

TEST(DisplayFeed, PeakWindowsReachTheQueueOneWindowLate)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kPeakDisplaySpeed, 0); // 2 ms: windows of 96 samples at 48 kHz
  const auto input = Steps(3, 96);
  auto part = [&](int window) {
    const std::vector<double> x(input.begin() + 96 * window, input.begin() + 96 * (window + 1));
    Render(*plug, StereoOf(x, x), kBlock);
  };
  // The 96th sample closes the first window; its values wait for the next window to close.
  part(0);
  EXPECT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 0u);
  part(1);
  ASSERT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 1u);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  const auto& first = plug->mPeakDisplaySender.GetTransferData();
  EXPECT_EQ(first.ctrlTag, kCtrlTagPeakDisplay);
  EXPECT_EQ(first.nChans, 5);
  EXPECT_EQ(first.bufferSize, 1);
  EXPECT_EQ(first.bufferCount, 1);
  EXPECT_EQ(first.sampleRate, 48000.0f);
  EXPECT_EQ(first.reserved, -1);
  // Channel 0: largest magnitude after clip and mix; channel 1: after input gain.
  const double k = std::pow(0.1, 1.1);
  EXPECT_EQ(first.vals[1][0], 0.05f);
  EXPECT_FLOAT_EQ(first.vals[0][0], static_cast<float>(std::tanh(k * 0.05) / std::tanh(k)));
  EXPECT_EQ(first.vals[2][0], 0.0f);

  // The sample that closes a window counts for the next one.
  part(2);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_EQ(plug->mPeakDisplaySender.GetTransferData().vals[1][0], 0.10f);
}

TEST(DisplayFeed, AFullPeakQueueDropsPacketsAndAResetTravelsInTheNextPacket)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kPeakDisplaySpeed, 0);
  const auto input = Noise(96 * 60, 0.5, 9);
  Render(*plug, StereoOf(input, input), kBlock);
  EXPECT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 32u);

  while (plug->mPeakDisplaySender.PopData())
  {
  }
  plug->OnParamChange(kActionResetMeasurement, iplug::kUI, -1);
  const std::vector<double> more(96 * 3, 0.25);
  Render(*plug, StereoOf(more, more), kBlock);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_TRUE(plug->mPeakDisplaySender.GetTransferData().reset);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_FALSE(plug->mPeakDisplaySender.GetTransferData().reset);
}

TEST(DisplayFeed, AResetAskedForWhileThePeakQueueIsFullTravelsInTheFirstPacketThatGetsThrough)
{
  auto plug = MakePlug(kRate, kBlock);
  // The speed change asks for a reset too. The first window completes with no packet held: the
  // reset waits for the second, the first packet queued.
  SetParamValue(*plug, kPeakDisplaySpeed, 0);
  const auto noise = Noise(96 * 40, 0.5, 3);
  Render(*plug, StereoOf(noise, noise), kBlock);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_TRUE(plug->mPeakDisplaySender.GetTransferData().reset);
  Render(*plug, StereoOf(noise, noise), kBlock);
  ASSERT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 32u);

  // Every window that completes now finds the queue full: its packet, and the reset it would have
  // carried, are dropped.
  plug->OnParamChange(kActionResetMeasurement, iplug::kUI, -1);
  Render(*plug, StereoOf(noise, noise), kBlock);
  ASSERT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 32u);
  while (plug->mPeakDisplaySender.PopData())
    ASSERT_FALSE(plug->mPeakDisplaySender.GetTransferData().reset);

  const std::vector<double> more(96 * 3, 0.25);
  Render(*plug, StereoOf(more, more), kBlock);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_TRUE(plug->mPeakDisplaySender.GetTransferData().reset);
  ASSERT_TRUE(plug->mPeakDisplaySender.PopData());
  EXPECT_FALSE(plug->mPeakDisplaySender.GetTransferData().reset);
}

TEST(DisplayFeed, TheFollowersReadingsArePublishedAtTheEndOfEachBlock)
{
  auto plug = MakePlug(kRate, kBlock);
  std::vector<double> left(kBlock, 0.0), right(kBlock, 0.0);
  left[10] = 0.5;
  right[20] = -0.25;
  Render(*plug, StereoOf(left, right), kBlock);
  const MeterLevels& levels = plug->mMeterLevels;
  // The followers themselves are the reference: the published readings are their state after the
  // block, whole.
  EXPECT_EQ(levels.stageInput, plug->mStageInputFollower.Envelope());
  EXPECT_EQ(levels.input[0].maxPeak, 0.5);
  EXPECT_EQ(levels.input[1].maxPeak, 0.25);
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_EQ(levels.input[c].peak, plug->mInputFast[c].Envelope());
    EXPECT_EQ(levels.input[c].hold, plug->mInputHold[c].Envelope());
    EXPECT_EQ(levels.output[c].peak, plug->mOutputFast[c].Envelope());
    EXPECT_EQ(levels.output[c].hold, plug->mOutputHold[c].Envelope());
    EXPECT_EQ(levels.output[c].maxPeak, plug->mOutputFast[c].HeldMaximum());
  }
  // The hold followers keep the peak for two seconds; the fast ones have fallen since.
  EXPECT_EQ(levels.input[0].hold, 0.5);
  EXPECT_LT(levels.input[0].peak, 0.5);
  EXPECT_GT(levels.input[0].peak, 0.49);
}

TEST(DisplayFeed, SpectrumPacketLeavesWithThe4097thSample)
{
  auto plug = MakePlug(kRate, kBlock);
  auto left = Noise(4096, 0.5, 1);
  auto right = Noise(4096, 0.5, 2);
  Render(*plug, StereoOf(left, right), kBlock);
  EXPECT_EQ(plug->mSpectrumSender.ElementsAvailable(), 0u);
  const std::vector<double> one(1, 0.0);
  Render(*plug, StereoOf(one, one), 1);
  ASSERT_EQ(plug->mSpectrumSender.ElementsAvailable(), 1u);
  ASSERT_TRUE(plug->mSpectrumSender.PopData());
  const auto& packet = plug->mSpectrumSender.GetTransferData();
  EXPECT_EQ(packet.ctrlTag, kCtrlTagSpectrum);
  EXPECT_EQ(packet.bufferSize, 4096);
  EXPECT_EQ(packet.sampleRate, 48000.0f);
  for (size_t i = 0; i < 4096; ++i)
    ASSERT_EQ(packet.vals[0][i], static_cast<float>((left[i] + right[i]) * 0.5)) << i;
}

TEST(DisplayFeed, DisabledAnimationsQueueNothing)
{
  auto plug = MakePlug(kRate, kBlock);
  SetParamValue(*plug, kDisableDisplayAnimations, 1);
  SetParamValue(*plug, kPeakDisplaySpeed, 0);
  const auto input = Noise(10000, 0.5, 4);
  Render(*plug, StereoOf(input, input), kBlock);
  EXPECT_EQ(plug->mSpectrumSender.ElementsAvailable(), 0u);
  EXPECT_EQ(plug->mPeakDisplaySender.ElementsAvailable(), 0u);
}

} // namespace display_feed_test
