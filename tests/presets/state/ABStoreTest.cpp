// The A/B store: set-up, swap, copy and its text.

#include "PresetTestSupport.h"

using namespace presettest;

namespace {

// Each test gets its own data home and a fresh instance, so both A/B slots start at the parameter
// defaults and the list of change notifications starts empty.
class ABStoreTest : public ::testing::Test
{
protected:
  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  // Finds the store entry for a parameter by a linear search over the entries; returns -1 when no
  // entry maps to that parameter.
  int EntryOf(int paramIdx) const
  {
    for (int i = 0; i < mPlug->NEntries(); ++i)
      if (mPlug->GetEntryParamIdx(i) == paramIdx)
        return i;
    return -1;
  }

  // Keeps the parameter indices of the recorded change notifications in report order, duplicates
  // included, so a test can compare against an exact sequence.
  std::vector<int> InformedParams() const
  {
    std::vector<int> params;
    for (const auto& report : mPlug->mInformedParamChanges)
      params.push_back(report.paramIdx);
    return params;
  }
};

// The store has 131 entries: entry i belongs to row i of kPresetParamTable and starts at that
// parameter's default.
TEST_F(ABStoreTest, BothSlotsStartAtTheDefaultsInTableOrder)
{
  ASSERT_EQ(mPlug->NEntries(), 131);
  for (int i = 0; i < 131; ++i)
  {
    EXPECT_EQ(mPlug->GetEntryParamIdx(i), kPresetParamTable[i].mParamIdx);
    EXPECT_EQ(mPlug->GetStoredValue(i), mPlug->GetParam(kPresetParamTable[i].mParamIdx)->GetDefault());
  }
}

TEST_F(ABStoreTest, SwapRightAfterConstructionSetsNothing)
{
  // Entry 0 is written with the live value it already matches, so the swap that follows finds no
  // difference to report.
  mPlug->SetStoredValue(0, mPlug->GetParam(kOSMode)->Value()); // equal values, rewritten anyway
  // With both slots equal, the swap must report no parameter at all, and afterwards each stored
  // value still equals its live value.
  mPlug->Swap();
  EXPECT_TRUE(mPlug->mInformedParamChanges.empty());
  for (int i = 0; i < mPlug->NEntries(); ++i)
    EXPECT_EQ(mPlug->GetStoredValue(i), mPlug->GetParam(mPlug->GetEntryParamIdx(i))->Value());
}

// Trace: A's ceiling is -9.5 and B's is still the default 0. The first swap makes 0 live, stores
// -9.5 and reports the parameter once; the second swap reverses both and reports it again.
TEST_F(ABStoreTest, ChangedCeilingTravelsBetweenTheSlots)
{
  const int entry = EntryOf(kClip0Ceiling_dBFS);
  mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-9.5); // edit in A
  mPlug->Swap();                                  // to B
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  EXPECT_EQ(mPlug->GetStoredValue(entry), -9.5);
  EXPECT_EQ(InformedParams(), std::vector<int>{kClip0Ceiling_dBFS});

  mPlug->Swap(); // back to A
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -9.5);
  EXPECT_EQ(mPlug->GetStoredValue(entry), 0.0);
  EXPECT_EQ(InformedParams(), (std::vector<int>{kClip0Ceiling_dBFS, kClip0Ceiling_dBFS}));
}

// Stored values are fitted to the parameter on the way in: tone 250 is clamped to its maximum 100,
// mode 2.6 lands on step 3, and a NaN counts as different from the live 40, so a finite value goes
// live while 40 is stored.
TEST_F(ABStoreTest, SwapBringsStoredValuesIntoRangeAndOntoSteps)
{
  mPlug->SetStoredValue(EntryOf(kClip1Tone_pct), 250.0);
  mPlug->SetStoredValue(EntryOf(kClip1Mode), 2.6);
  mPlug->SetStoredValue(EntryOf(kClip1Mix_pct), std::nan(""));
  mPlug->GetParam(kClip1Mix_pct)->Set(40.0);
  mPlug->Swap();
  EXPECT_EQ(mPlug->GetParam(kClip1Tone_pct)->Value(), 100.0);
  EXPECT_EQ(mPlug->GetParam(kClip1Mode)->Value(), 3.0);
  EXPECT_TRUE(std::isfinite(mPlug->GetParam(kClip1Mix_pct)->Value())); // NaN counts as different
  EXPECT_EQ(mPlug->GetStoredValue(EntryOf(kClip1Mix_pct)), 40.0);
}

// Copying the live values (moved with seed 21) into the store makes both slots equal, so the swap
// changes and reports nothing.
TEST_F(ABStoreTest, AfterCopySwapSetsNothing)
{
  SetAllToOtherValues(*mPlug, 21);
  mPlug->CopyLiveValues();
  const std::vector<double> live = ParamValues(*mPlug);
  mPlug->Swap();
  EXPECT_TRUE(mPlug->mInformedParamChanges.empty());
  EXPECT_EQ(ParamValues(*mPlug), live);
}

// The saved state holds both slots and the A/B switch: the restored instance comes up with B live
// (switch 1, ceiling -12), and one swap brings back A's -4.
TEST_F(ABStoreTest, StateSavedWhileBIsActiveRestoresBothSlots)
{
  mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-4.0); // A
  mPlug->Swap();
  mPlug->GetParam(kParameterAB)->Set(1.0);        // B is active now
  mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-12.0); // B's own ceiling
  iplug::IByteChunk chunk;
  ASSERT_TRUE(mPlug->SerializeState(chunk));

  auto other = MakePlug();
  ASSERT_EQ(other->UnserializeState(chunk, 0), chunk.Size());
  EXPECT_EQ(other->GetParam(kParameterAB)->Value(), 1.0);
  EXPECT_EQ(other->GetParam(kClip0Ceiling_dBFS)->Value(), -12.0);
  other->Swap();
  EXPECT_EQ(other->GetParam(kClip0Ceiling_dBFS)->Value(), -4.0);
}

// The store text is a preset document named "AB" listing all 131 entries in table order, values
// printed with "%f" (-1.5 becomes "-1.500000"); the find checks the indentation and that "OS mode"
// comes first.
TEST_F(ABStoreTest, TextListsEveryEntryUnderTheNameAB)
{
  mPlug->SetStoredValue(EntryOf(kMBCeil_dBFS), -1.5);
  iplug::IByteChunk chunk;
  ASSERT_TRUE(mPlug->CMABStore_Serialize(chunk));
  std::string params;
  for (int i = 0; i < 131; ++i)
  {
    char val[64];
    std::snprintf(val, sizeof(val), "%f", mPlug->GetStoredValue(i));
    params += ParamLine(mPlug->GetParam(kPresetParamTable[i].mParamIdx)->GetName(), val);
  }
  const std::string text = TextAt(chunk, 0);
  EXPECT_EQ(text, Document("<Preset name=\"AB\">", params));
  EXPECT_NE(text.find("<Parameter>\n            <Param name=\"OS mode\" "), std::string::npos);
}

// Reading takes any preset name and stores table values unclamped (150.25, 2.5); "GUI scale" has
// no entry and "Unknown" matches nothing, so both are skipped and the live GUI scale stays 1.0.
// Success returns the chunk size.
TEST_F(ABStoreTest, TextIsReadAsStoredWithoutClampingAndIgnoresOtherParameters)
{
  const std::string params = ParamLine("GUI scale", "2.5") + ParamLine("Clip3 tone P", "150.25") +
                             ParamLine("Clip3 mode", "2.5") + ParamLine("Unknown", "1");
  const std::string text = Document("<Preset name=\"whatever\">", params);
  const iplug::IByteChunk chunk = ChunkOf(LengthPrefixed(text));
  const std::vector<double> before = ABValues(*mPlug);
  EXPECT_EQ(mPlug->CMABStore_UnSerialize(chunk, 0), chunk.Size());
  std::vector<double> expected = before;
  expected[EntryOf(kClip3Tone_pct)] = 150.25;
  expected[EntryOf(kClip3Mode)] = 2.5;
  EXPECT_EQ(ABValues(*mPlug), expected);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.0);
}

// Each refused text returns 0 and leaves every stored value as it was: foreign vendor, foreign
// plug-in name, an attribute before the name, broken or empty text, text ending inside a UTF-8
// sequence, and a stray element between parameter lines.
TEST_F(ABStoreTest, RefusedTextsLeaveTheStoreAlone)
{
  const std::string params = ParamLine("Clip3 tone P", "15");
  const std::vector<double> before = ABValues(*mPlug);
  for (const std::string& text :
       {Document("<Preset name=\"AB\">", params, "Other"), Document("<Preset name=\"AB\">", params, "Kestrune", "X"),
        Document("<Preset x=\"1\" name=\"AB\">", params), std::string("<not xml"), std::string(),
        std::string("<?xml version=\"1.0\" ?><a b=\"\xF0"),
        Document("<Preset name=\"AB\">", params + "            <Other />\n" + ParamLine("Clip2 tone P", "5"))})
  {
    EXPECT_EQ(mPlug->CMABStore_UnSerialize(ChunkOf(LengthPrefixed(text)), 0), 0);
    EXPECT_EQ(ABValues(*mPlug), before);
  }
  // Two raw bytes, not a length-prefixed text, are refused as well.
  EXPECT_EQ(mPlug->CMABStore_UnSerialize(ChunkOf("ab"), 0), 0);
}

} // namespace
