/*
 * Tests the plug-in base through a headless subclass with three parameters and one preset slot,
 * which records each OnParamChange call to show when and from what source the handler runs.
 */
#include "platform/iplug/IPlugHeadless.h"

#include <gtest/gtest.h>

using namespace iplug;

namespace {

Config SmallConfig()
{
  Config config;
  config.nParams = 3;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "Small";
  config.vendorVersion = 0x010003;
  config.plugDoesChunks = true;
  return config;
}

class SmallPlug : public IPlugHeadless
{
public:
  // Each parameter spans 0 to 10 in steps of 0.1, so a normalised 0.5 is a plain 5.0.
  SmallPlug() : IPlugHeadless(InstanceInfo{}, SmallConfig())
  {
    for (int i = 0; i < NParams(); ++i)
      GetParam(i)->InitDouble("p", 0.0, 0.0, 10.0, 0.1);
  }
  void OnParamChange(int paramIdx, EParamSource source, int offset) override
  {
    mChanges.push_back({paramIdx, source, offset});
  }
  struct Change { int idx; EParamSource source; int offset; };
  std::vector<Change> mChanges;
};

} // namespace

TEST(IPluginBase, SetParameterValueInformsTheHostThenTheHandler)
{
  SmallPlug plug;
  // One call informs the host once and runs the handler once, with the UI source and offset -1.
  plug.SetParameterValue(1, 0.5);
  EXPECT_DOUBLE_EQ(plug.GetParam(1)->Value(), 5.0);
  ASSERT_EQ(plug.mInformedParamChanges.size(), 1u);
  EXPECT_EQ(plug.mInformedParamChanges[0].paramIdx, 1);
  ASSERT_EQ(plug.mChanges.size(), 1u);
  EXPECT_EQ(plug.mChanges[0].source, kUI);
  EXPECT_EQ(plug.mChanges[0].offset, -1);
}

TEST(IPluginBase, PresetSlotRoundTripsTheStateAndRunsTheHandlers)
{
  SmallPlug plug;
  // ModifyCurrentPreset stores the current state under the name "First". Restoring it brings back
  // 3.0 and runs the handler once per parameter, three times, with the last call carrying the
  // preset-recall source. Slot 1 lies past the single preset, so restoring it fails.
  EXPECT_FALSE(plug.RestorePreset(0)); // an empty slot is not restored
  plug.GetParam(0)->Set(3.0);
  plug.ModifyCurrentPreset("First");
  EXPECT_STREQ(plug.GetPresetName(0), "First");
  plug.GetParam(0)->Set(7.0);
  plug.mChanges.clear();
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 3.0);
  ASSERT_EQ(plug.mChanges.size(), 3u);
  EXPECT_EQ(plug.mChanges[2].source, kPresetRecall);
  EXPECT_FALSE(plug.RestorePreset(1));
  EXPECT_EQ(plug.GetPreset(0)->mGroup, -1);
}

TEST(IPluginBase, VersionTextAndUnidentifiedHost)
{
  SmallPlug plug;
  WDL_String version;
  plug.GetPluginVersionStr(version);
  // The version 0x010003 reads as the text "1.0.3".
  EXPECT_STREQ(version.Get(), "1.0.3");
  // The host is -1 until identified, and identifying by an unrecognised name gives 0.
  EXPECT_EQ(plug.GetHost(), -1);
  plug.HostIdentify("anything");
  EXPECT_EQ(plug.GetHost(), 0);
}
