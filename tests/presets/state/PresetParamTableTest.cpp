/*
 * Checks the preset parameter table against a list composed here by hand: each of the 131 rows in
 * order, with its identifier, parameter index, value type and print format. It also checks the row
 * that ends the table and which parameter indices IsInPresetParamTable reports as members. The
 * composed list and the membership set agree on 131, so a row added to or dropped from the table
 * fails both tests.
 */
#include "presets/PresetParamTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct ExpectedRow
{
  std::string identifier;
  int index;
  int type;
};

// The rows as the preset format defines them, composed independently of the table's source.
std::vector<ExpectedRow> ExpectedRows()
{
  // Row order follows the preset format and not index order; for example AdvancedD (offset 14)
  // comes before AdvancedC (offset 13), and ProcessingMode (offset 1) comes late in each stage.
  std::vector<ExpectedRow> rows = {{"kOSMode", 4, 3}, {"kOSOfflineMode", 5, 3}};
  const struct
  {
    const char* suffix;
    int offset;
    int type;
  } stageRows[30] = {
    {"Active", 0, 3},           {"InputVolume_dB", 2, 4},  {"OutputVolume_dB", 3, 4}, {"Mode", 4, 3},
    {"DualMode", 5, 3},         {"LinkCeilPN_mode", 6, 3}, {"LinkTonePN_mode", 7, 3}, {"Ceiling_dBFS", 8, 4},
    {"Tone_pct", 9, 4},         {"TonePower", 10, 3},      {"AdvancedA_pct", 11, 4},  {"AdvancedB_pct", 12, 4},
    {"AdvancedD_pct", 14, 4},   {"AdvancedC_pct", 13, 4},  {"CeilingN_dBFS", 15, 4},  {"ToneN_pct", 16, 4},
    {"ToneNPower", 17, 3},      {"AdvancedNA_pct", 18, 4}, {"AdvancedNB_pct", 19, 4}, {"AdvancedND_pct", 21, 4},
    {"AdvancedNC_pct", 20, 4},  {"SatFeedback_pct", 22, 4}, {"SatDrive_pct", 23, 4},  {"SatPower", 24, 3},
    {"SatType", 25, 3},         {"UnityGainMode", 26, 3},  {"ProcessingMode", 1, 3},  {"Mix_pct", 27, 4},
    {"Solo", 28, 3},            {"Mute", 29, 3}};
  // Each of the four stages starts at index 20 + 30 * s, so stage 1's "Mute" (offset 29) becomes
  // "kClip1Mute" at 20 + 30 + 29 = 79.
  for (int s = 0; s < 4; ++s)
    for (const auto& r : stageRows)
      rows.push_back({"kClip" + std::to_string(s) + r.suffix, 20 + 30 * s + r.offset, r.type});
  const std::vector<ExpectedRow> tail = {{"kFinisher_Mode", 8, 3},      {"kDCBlock_mode", 9, 3},
                                         {"kDeltaClip_mode", 10, 3},    {"kEnableMultiBand", 14, 3},
                                         {"kMB0CrossOverFreq", 16, 4},  {"kMB1CrossOverFreq", 17, 4},
                                         {"kMBOutputVolume_dB", 15, 4}, {"kMBCeil_dBFS", 19, 4},
                                         {"kMBFilterSlope_mode", 18, 3}};
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

TEST(PresetParamTable, RowsMatchThePresetFormatInOrder)
{
  const std::vector<ExpectedRow> expected = ExpectedRows();
  // 2 leading rows + 4 stages * 30 + 9 tail rows = 131; this guards the composer itself before any
  // row is compared.
  ASSERT_EQ(expected.size(), 131u);
  for (size_t i = 0; i < expected.size(); ++i)
  {
    SCOPED_TRACE(expected[i].identifier);
    const PresetParamEntry& row = kPresetParamTable[i];
    ASSERT_NE(row.mIdentifier, nullptr);
    EXPECT_EQ(row.mIdentifier, expected[i].identifier);
    EXPECT_EQ(row.mParamIdx, expected[i].index);
    EXPECT_EQ(row.mValueType, expected[i].type);
    // Rows of type 3 expect the integer format, and all other types expect the three-decimal one.
    EXPECT_STREQ(row.mValueFormat, expected[i].type == 3 ? "%d" : "%.03lf");
  }
}

// The table is walked until its end row in both ways callers may use: an index of -1 or a null
// identifier. Both walks must stop at row 131, and that row must also have type 0 and a null
// format.
TEST(PresetParamTable, WalksByIndexAndByIdentifierStopAtTheSameEndRow)
{
  int byIndex = 0;
  while (kPresetParamTable[byIndex].mParamIdx != -1)
    ++byIndex;
  int byIdentifier = 0;
  while (kPresetParamTable[byIdentifier].mIdentifier)
    ++byIdentifier;
  EXPECT_EQ(byIndex, 131);
  EXPECT_EQ(byIdentifier, 131);
  EXPECT_EQ(kPresetParamTable[131].mValueType, 0);
  EXPECT_EQ(kPresetParamTable[131].mValueFormat, nullptr);
}

TEST(PresetParamTable, MembershipIsExactlyTheSoundParameters)
{
  // Of indices 0..148, these 18 are not members, which leaves 149 - 18 = 131, the table's row
  // count; the loop also probes -2, -1 and 149..151.
  const std::set<int> outside = {0, 1, 2, 3, 6, 7, 11, 12, 13, 140, 141, 142, 143, 144, 145, 146, 147, 148};
  for (int idx = -2; idx < 152; ++idx)
  {
    const bool expected = idx >= 0 && idx < 149 && outside.count(idx) == 0;
    EXPECT_EQ(IsInPresetParamTable(kPresetParamTable, idx), expected) << idx;
  }
  EXPECT_TRUE(IsInPresetParamTable(kPresetParamTable, 19)); // "MB ceil", which no factory preset lists
  // A null table reports no membership instead of being walked.
  EXPECT_FALSE(IsInPresetParamTable(nullptr, 4));
}

} // namespace
