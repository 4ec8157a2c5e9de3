/*
 * Checks the state a plugin instance has right after construction. Every mirrored settings member
 * must equal its parameter's value, and the identity values, I/O legality and host id must be
 * fixed. A host name reported in the instance info must map through the host table. Repeated
 * construction and destruction must leave each instance with the full parameter set.
 */
#include "plugin/Sheercut.h"
#include "plugin/SettingsMirror.h"

#include <gtest/gtest.h>

#include <cmath>

using testutil::MirrorOf;

TEST(SheercutConstruction, SettingsMembersEqualTheirParametersAfterConstruction)
{
  Sheercut plug(iplug::InstanceInfo{});
  // MirrorOf reads the settings member tied to idx. Comparing all kNumParams catches a member that
  // was left uninitialised or not synchronised.
  for (int idx = 0; idx < kNumParams; ++idx)
    EXPECT_DOUBLE_EQ(MirrorOf(plug, idx), plug.GetParam(idx)->Value()) << idx;
  // Spot checks on members whose defaults are not zero, so a zero-filled member cannot pass by
  // accident.
  EXPECT_EQ(plug.mDeltaClipMode, 1);
  EXPECT_EQ(plug.mDAWSyncMode, 1);
  EXPECT_EQ(plug.mMBCrossOverFreq2, 3000.0);
}

TEST(SheercutConstruction, IdentityAndConfiguration)
{
  Sheercut plug(iplug::InstanceInfo{});
  EXPECT_STREQ(plug.GetPluginName(), "Sheercut");
  EXPECT_STREQ(plug.GetMfrName(), "Kestrune");
  EXPECT_EQ(plug.GetPluginVersion(), 65539);
  EXPECT_EQ(plug.GetUniqueID(), 0x4B533834); // 'KS84'
  EXPECT_EQ(plug.GetMfrID(), 0x4B535452);    // 'KSTR'
  EXPECT_EQ(plug.NPresets(), 1);
  EXPECT_EQ(plug.GetLatency(), 0);
  EXPECT_TRUE(plug.LegalIO(1, 1));
  EXPECT_TRUE(plug.LegalIO(2, 2));
  EXPECT_FALSE(plug.LegalIO(1, 2));
  // With no host name, the host id stays -1, the value the host tests give kHostUninit.
  EXPECT_EQ(plug.GetHost(), -1);
  EXPECT_DOUBLE_EQ(plug.GetGainReduction(), 1.0);
  EXPECT_EQ(plug.mOSModeIndex, 0);
  EXPECT_TRUE(plug.mOnline);
  EXPECT_EQ(plug.GetUI(), nullptr);
}

TEST(SheercutConstruction, HostNameIsLookedUpInTheHostTable)
{
  Sheercut plug(iplug::InstanceInfo{"Ableton Live 11", 0});
  // "Ableton Live 11" resolves to id 9, its row in the host table.
  EXPECT_EQ(plug.GetHost(), 9);
}

TEST(SheercutConstruction, ManyInstancesConstructAndDestroy)
{
  for (int i = 0; i < 20; ++i)
  {
    auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
    EXPECT_EQ(plug->NParams(), 149);
  }
}
