/*
 * Tests parsing of the channel I/O string into per-configuration bus layouts, and a processor's
 * queries over those layouts and its connected channels.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <gtest/gtest.h>

using namespace iplug;

TEST(IPlugProcessor, ParsesChannelLayouts)
{
  std::vector<IOConfig> configs;
  // Spaces separate configurations and a dash separates input from output.
  ASSERT_TRUE(IPlugProcessor::ParseChannelIOStr("1-1 2-2", configs));
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].GetTotalNChannels(kInput), 1);
  EXPECT_EQ(configs[1].GetTotalNChannels(kOutput), 2);

  // A dot separates buses, so "2.2" means two input buses of two channels each, four in all.
  // Configuration 0 is the new one, so a parse refills the list rather than adding to it.
  ASSERT_TRUE(IPlugProcessor::ParseChannelIOStr("2.2-2", configs));
  EXPECT_EQ(configs[0].NBuses(kInput), 2);
  EXPECT_EQ(configs[0].GetTotalNChannels(kInput), 4);

  for (const char* bad : {"", "2", "2-2-2", "a-b", "2-", "99-2"})
    EXPECT_FALSE(IPlugProcessor::ParseChannelIOStr(bad, configs)) << bad;
  EXPECT_FALSE(IPlugProcessor::ParseChannelIOStr(nullptr, configs));
}

TEST(IPlugProcessor, LayoutQueries)
{
  Config config;
  config.channelIOStr = "1-1 2-2";
  IPlugProcessor processor(config, kAPIHeadless);
  // The largest input count across "1-1" and "2-2" is 2. FindIOConfig returns the matching
  // configuration's index, or -1 when none matches.
  EXPECT_EQ(processor.MaxNChannels(kInput), 2);
  EXPECT_TRUE(processor.LegalIO(1, 1));
  EXPECT_FALSE(processor.LegalIO(1, 2));
  EXPECT_EQ(processor.FindIOConfig({2}, {2}), 1);
  EXPECT_EQ(processor.FindIOConfig({2}, {4}), -1);
  EXPECT_EQ(processor.NInChansConnected(), 2);
  // Disconnecting input channel 1 drops the connected count from 2 to 1. An index past the
  // channels reads as not connected.
  processor.SetChannelConnections(kInput, 1, 1, false);
  EXPECT_EQ(processor.NInChansConnected(), 1);
  EXPECT_FALSE(processor.IsChannelConnected(kInput, 1));
  EXPECT_FALSE(processor.IsChannelConnected(kInput, 99));
}
