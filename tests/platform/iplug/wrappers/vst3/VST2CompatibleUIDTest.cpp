// The VST3 class identifier hosts derive for a VST2 plug-in from its unique ID and name.

#include "platform/iplug/wrappers/vst3/VST2CompatibleUID.h"

#include <gtest/gtest.h>

using namespace iplug;

namespace {

constexpr int kKS84 = ('K' << 24) | ('S' << 16) | ('8' << 8) | '4';

} // namespace

TEST(VST2CompatibleUID, TextOfVSTTheIDAndNineNameBytes)
{
  const struct
  {
    const char* name;
    const char* expected;
  } cases[] = {
    // Eight characters: the ninth position is a zero byte.
    {"Sheercut", "5653544B533834736865657263757400"},
    // Upper case reads as lower case.
    {"SHEERCUT", "5653544B533834736865657263757400"},
    // Longer names give their first nine characters only.
    {"Sheercut Pro", "5653544B533834736865657263757420"},
    {"", "5653544B533834000000000000000000"},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(MakeVST2CompatibleUIDText(kKS84, c.name), c.expected) << c.name;
    EXPECT_EQ(FUIDToText(MakeVST2CompatibleUID(kKS84, c.name)), c.expected) << c.name;
  }
}

TEST(VST2CompatibleUID, WordsReadInTheTextsOrder)
{
  const Steinberg::FUID uid = MakeVST2CompatibleUID(kKS84, "Sheercut");
  EXPECT_EQ(uid.getLong1(), 0x5653544Bu);
  EXPECT_EQ(uid.getLong2(), 0x53383473u);
  EXPECT_EQ(uid.getLong3(), 0x68656572u);
  EXPECT_EQ(uid.getLong4(), 0x63757400u);
}
