// The host-visible parameters against the published parameter table, row by row.

#include "plugin/Sheercut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using iplug::IParam;

namespace {

// Row: one expected parameter. `flags` holds only the bits that survive the test's mask of
// cannot-automate and sign-display. `group` is left empty in the stage template and filled in by
// AllRows.
struct Row
{
  int index;
  const char* name;
  bool isDouble;
  double min, max, step, defaultValue;
  const char* label;
  int flags;
  const char* group;
  // Empty for doubles. For enumerations, entry v is the display text of value v, and the count
  // must equal NDisplayTexts.
  std::vector<std::string> texts; // enumerations: one per value
};

// Shared by every two-state switch, so a change to the Off/On wording is made once.
const std::vector<std::string> kOffOn = {"Off", "On"};

// Indices 0 to 19 and 140 to 148. The gap is filled by AllRows with four stages of 30: 20 + 4 * 30
// = 140, which is exactly where the second block starts.
const std::vector<Row> kGlobalRows = {
  {0, "GUI scale", true, 1.0, 3.0, 0.01, 1.0, "", 1, "GUI", {}},
  {1, "Toggle tooltips", false, 0, 1, 1, 1, "", 1, "GUI", kOffOn},
  {2, "Auto update check", false, 0, 1, 1, 1, "", 1, "GUI", kOffOn},
  {3, "Parameter AB", false, 0, 1, 1, 0, "", 1, "Processing", {"A", "B"}},
  {4, "OS mode", false, 0, 8, 1, 0, "", 1, "Processing", {"Off", "2x", "4x", "8x", "16x", "32x", "64x", "128x", "256x"}},
  {5, "OS offline mode", false, 0, 9, 1, 0, "", 1, "Processing",
   {"1:1", "Off", "2x", "4x", "8x", "16x", "32x", "64x", "128x", "256x"}},
  {6, "Smart silence processing mode", false, 0, 1, 1, 0, "", 1, "Processing", kOffOn},
  {7, "Bypass mode", false, 0, 1, 1, 0, "", 0, "Processing", kOffOn},
  {8, "Finisher mode", false, 0, 1, 1, 0, "", 0, "Processing", kOffOn},
  {9, "DC Block mode", false, 0, 1, 1, 0, "", 0, "Processing", kOffOn},
  {10, "Delta clip mode", false, 0, 1, 1, 1, "", 0, "Processing", kOffOn},
  {11, "Delta mode", false, 0, 1, 1, 0, "", 0, "Processing", kOffOn},
  {12, "Monitor mode", false, 0, 1, 1, 0, "", 1, "Processing", kOffOn},
  {13, "DAW sync mode", false, 0, 1, 1, 1, "", 1, "GUI", kOffOn},
  {14, "Enable MB", false, 0, 1, 1, 0, "", 1, "Processing", kOffOn},
  {15, "MB output volume", true, -24, 24, 0.01, 0.0, "dB", 8, "Processing", {}},
  {16, "MB co freq 1", true, 10, 20000, 1, 200.0, "Hz", 8, "Processing", {}},
  {17, "MB co freq 2", true, 10, 20000, 1, 3000.0, "Hz", 8, "Processing", {}},
  {18, "MB filter slope", false, 0, 1, 1, 0, "", 1, "Processing", {"24 dB/Oct", "48 dB/Oct"}},
  {19, "MB ceil", true, -48, 6, 0.01, 0.0, "dBFS", 8, "Processing", {}},
  {140, "Peak display meter scale", false, 0, 6, 1, 4, "", 1, "Peak display",
   {"-12dB", "-18dB", "-24dB", "-36dB", "-48dB", "-72dB", "-96dB"}},
  {141, "Peak display speed", false, 0, 6, 1, 2, "", 1, "Peak display",
   {"2ms", "5ms", "10ms", "20ms", "50ms", "100ms", "infinite"}},
  {142, "Peak display pause", false, 0, 1, 1, 0, "", 1, "Peak display", kOffOn},
  {143, "Disable display animations", false, 0, 1, 1, 0, "", 1, "GUI", kOffOn},
  {144, "Disable meter animations", false, 0, 1, 1, 0, "", 1, "GUI", kOffOn},
  {145, "Disable response animations", false, 0, 1, 1, 0, "", 1, "GUI", kOffOn},
  {146, "Info view mode", false, 0, 1, 1, 0, "", 1, "GUI", {"Loudness info", "Sat/Clip info"}},
  {147, "Active band", false, 0, 2, 1, 0, "", 1, "GUI", {"Band 0", "Band 1", "Band 2"}},
  {148, "Big view mode", false, 0, 2, 1, 0, "", 1, "GUI", {"Peak", "Spectrum", "Clip response"}},
};

// One stage's 30 rows, by field offset; index and group are filled in per stage.
const std::vector<Row> kStageRows = {
  {0, "active", false, 0, 1, 1, 1, "", 0, "", kOffOn},
  {1, "processing mode", false, 0, 4, 1, 0, "", 0, "", {"Stereo", "Left", "Right", "Mid", "Side"}},
  {2, "input volume", true, -24, 24, 0.01, 0, "dB", 8, "", {}},
  {3, "output volume", true, -24, 24, 0.01, 0, "dB", 8, "", {}},
  {4, "mode", false, 0, 4, 1, 0, "", 0, "", {"Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv"}},
  {5, "dual mode", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {6, "link ceilPN mode", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {7, "link tonePN mode", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {8, "ceiling P", true, -48, 6, 0.01, 0, "dBFS", 8, "", {}},
  {9, "tone P", true, 0, 100, 0.1, 0, "%", 0, "", {}},
  {10, "power P", false, 0, 1, 1, 1, "", 0, "", kOffOn},
  {11, "adv PA", true, 0, 100, 0.1, 50, "%", 0, "", {}},
  {12, "adv PB", true, 0, 100, 0.1, 100, "%", 0, "", {}},
  {13, "adv PC", true, 0, 100, 0.1, 50, "%", 0, "", {}},
  {14, "adv PD", true, 0, 100, 0.1, 100, "%", 0, "", {}},
  {15, "ceiling N", true, -48, 6, 0.01, 0, "dBFS", 8, "", {}},
  {16, "tone N", true, 0, 100, 0.1, 0, "%", 0, "", {}},
  {17, "power N", false, 0, 1, 1, 1, "", 0, "", kOffOn},
  {18, "adv NA", true, 0, 100, 0.1, 50, "%", 0, "", {}},
  {19, "adv NB", true, 0, 100, 0.1, 100, "%", 0, "", {}},
  {20, "adv NC", true, 0, 100, 0.1, 50, "%", 0, "", {}},
  {21, "adv ND", true, 0, 100, 0.1, 100, "%", 0, "", {}},
  {22, "sat feedback", true, 0, 100, 0.1, 0, "%", 0, "", {}},
  {23, "sat drive", true, 0, 100, 0.1, 0, "%", 0, "", {}},
  {24, "sat power", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {25, "sat type", false, 0, 5, 1, 0, "", 0, "",
   {"Tube clean", "Tube warm", "Tube dirty", "Tape clean", "Tape warm", "Tape dirty"}},
  {26, "unity gain", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {27, "mix", true, 0, 100, 0.1, 100, "%", 0, "", {}},
  {28, "solo", false, 0, 1, 1, 0, "", 0, "", kOffOn},
  {29, "mute", false, 0, 1, 1, 0, "", 0, "", kOffOn},
};

// Builds the full expectation: 29 global rows plus 4 stages of 30 gives the 149 that the first
// test asserts.
std::vector<Row> AllRows()
{
  std::vector<Row> rows = kGlobalRows;
  // Each stage name serves twice: as the prefix of every parameter name and as the parameter's
  // group.
  static const char* const stageNames[] = {"Clip0", "Clip1", "Clip2", "Clip3"};
  // Row.name is a raw pointer, so the joined strings must outlive the returned vector. The reserve
  // of 120 keeps the vector from reallocating during the first 120 pushes, which would move the
  // strings and leave earlier c_str pointers dangling.
  static std::vector<std::string> names; // keeps the joined names alive
  names.reserve(120);
  for (int s = 0; s < 4; ++s)
  {
    for (const Row& stageRow : kStageRows)
    {
      Row row = stageRow;
      // Example: stage 3 field 27 ("mix") gives 20 + 90 + 27 = 137, the index the mix display test
      // uses.
      row.index = 20 + 30 * s + stageRow.index;
      names.push_back(std::string(stageNames[s]) + " " + stageRow.name);
      row.name = names.back().c_str();
      row.group = stageNames[s];
      rows.push_back(row);
    }
  }
  return rows;
}

} // namespace

// A fresh instance with default instance info must hold, for every index, exactly the values of
// its row, including the current value.
TEST(ParameterTable, EveryParameterMatchesItsRow)
{
  Sheercut plug(iplug::InstanceInfo{});
  // The count is asserted first, so a size mismatch stops the test before GetParam is called with
  // an index the plugin does not have.
  ASSERT_EQ(plug.NParams(), 149);
  const auto rows = AllRows();
  ASSERT_EQ(rows.size(), 149u);
  for (const Row& row : rows)
  {
    // Tags every failure inside this loop iteration with the row's index.
    SCOPED_TRACE(row.index);
    const IParam* p = plug.GetParam(row.index);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetName(), row.name);
    // Only two parameter types are expected: a row is either a double or an enumeration.
    EXPECT_EQ(p->Type(), row.isDouble ? IParam::kTypeDouble : IParam::kTypeEnum);
    EXPECT_DOUBLE_EQ(p->GetMin(), row.min);
    EXPECT_DOUBLE_EQ(p->GetMax(), row.max);
    EXPECT_DOUBLE_EQ(p->GetStep(), row.step);
    EXPECT_DOUBLE_EQ(p->GetDefault(), row.defaultValue);
    // Value must equal the default, so construction must leave no parameter moved from its
    // default.
    EXPECT_DOUBLE_EQ(p->Value(), row.defaultValue);
    EXPECT_STREQ(p->GetLabel(), row.label);
    // Enumerations also carry the stepped flag; compare the table's flags only.
    EXPECT_EQ(p->GetFlags() & (IParam::kFlagCannotAutomate | IParam::kFlagSignDisplay), row.flags);
    // Stepped is checked separately from the masked flags: it must be set exactly for
    // enumerations.
    EXPECT_EQ(p->GetStepped(), !row.isDouble);
    EXPECT_STREQ(p->GetGroup(), row.group);
    if (!row.isDouble)
    {
      // Asserted rather than expected, so the loop below never asks for a text index beyond what
      // the parameter has.
      ASSERT_EQ(p->NDisplayTexts(), static_cast<int>(row.texts.size()));
      for (size_t v = 0; v < row.texts.size(); ++v)
        EXPECT_STREQ(p->GetDisplayText(static_cast<double>(v)), row.texts[v].c_str());
    }
  }
}

TEST(ParameterTable, CrossoverFrequenciesUseAFourthPowerCurve)
{
  Sheercut plug(iplug::InstanceInfo{});
  for (int idx : {kMB0CrossOverFreq, kMB1CrossOverFreq})
  {
    const IParam* p = plug.GetParam(idx);
    EXPECT_DOUBLE_EQ(p->FromNormalized(0.0), 10.0);
    EXPECT_DOUBLE_EQ(p->FromNormalized(1.0), 20000.0);
    EXPECT_DOUBLE_EQ(p->FromNormalized(0.5), 10.0 + 19990.0 / 16.0);
  }
  // Every other double parameter is linear.
  const IParam* gain = plug.GetParam(kClip1InputVolume_dB);
  // Linear mapping of -24..24 at 0.25: -24 + 0.25 * 48 = -12.
  EXPECT_DOUBLE_EQ(gain->FromNormalized(0.25), -12.0);
}

// Index 137 is the last stage's mix (20 + 3 * 30 + 27). Only the exact ends are replaced by words;
// any value between keeps the number and its "%" label.
TEST(ParameterTable, MixShowsDryAndWetAtItsEndsAndNumbersBetween)
{
  Sheercut plug(iplug::InstanceInfo{});
  IParam* mix = plug.GetParam(137);
  WDL_String text;
  mix->Set(0.0);
  mix->GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "Dry");
  mix->Set(100.0);
  mix->GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "Wet");
  mix->Set(33.3);
  mix->GetDisplayWithLabel(text);
  EXPECT_STREQ(text.Get(), "33.3 %");
}

// The loop covers every index. Stage parameters 20 to 139 are absent from the list, so all of them
// must be automatable, and each listed index must not be.
TEST(ParameterTable, CannotAutomateSet)
{
  Sheercut plug(iplug::InstanceInfo{});
  const std::vector<int> cannot = {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 18, 140, 141, 142, 143, 144, 145, 146, 147, 148};
  for (int i = 0; i < plug.NParams(); ++i)
  {
    // True when i is not in the list.
    const bool expected = std::find(cannot.begin(), cannot.end(), i) == cannot.end();
    EXPECT_EQ(plug.GetParam(i)->GetCanAutomate(), expected) << i;
  }
}
