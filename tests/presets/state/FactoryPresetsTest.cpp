// The preset library: factory presets, preset slot 0, recalls and regrouping.

#include "PresetTestSupport.h"

#include "presets/StateContainer.h"

using namespace presettest;

namespace {

class FactoryPresetsTest : public ::testing::Test
{
protected:
  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  iplug::IPreset* Factory(const char* pName, int group)
  {
    for (int i = 0; i < mPlug->mPresetLibrary.mFactoryPresets.GetSize(); ++i)
    {
      iplug::IPreset* pPreset = mPlug->mPresetLibrary.mFactoryPresets.Get(i);
      if (std::strcmp(pPreset->mName, pName) == 0 && pPreset->mGroup == group)
        return pPreset;
    }
    return nullptr;
  }

  // The values a preset chunk restores into a fresh instance (full recall).
  std::vector<double> ValuesOf(const iplug::IPreset& preset)
  {
    auto plug = MakePlug();
    EXPECT_EQ(plug->ReadStateContainer(preset.mChunk, 0), preset.mChunk.Size());
    return ParamValues(*plug);
  }
};

TEST_F(FactoryPresetsTest, TwentySixPresetsInCategoryOrder)
{
  const std::vector<std::pair<std::string, int>> expected = {
    {"Init", 0},           {"MB Tape", 1},        {"MB Tube Drive", 1},  {"Overdrive", 1},     {"Tape Saturation", 1},
    {"Tube Saturation", 1}, {"Distortion", 2},    {"Final Maximizer", 2}, {"Harcore", 2},      {"Hard Clip +3dB", 2},
    {"Hard Drive", 2},     {"Maximizer", 2},      {"More Loudness", 2},  {"Slight Touch", 2},  {"Soft Clip +3dB", 2},
    {"Soft", 2},           {"Distortion", 3},     {"Enhance", 3},        {"Front", 3},         {"Hard Hit", 3},
    {"MB Mix", 3},         {"Slam", 3},           {"Push", 4},           {"Kaputt", 5},        {"MB Details", 5},
    {"More Volume", 5}};
  const auto& list = mPlug->mPresetLibrary.mFactoryPresets;
  ASSERT_EQ(list.GetSize(), 26);
  for (int i = 0; i < 26; ++i)
  {
    EXPECT_EQ(list.Get(i)->mName, expected[i].first) << i;
    EXPECT_EQ(list.Get(i)->mGroup, expected[i].second) << i;
    EXPECT_TRUE(list.Get(i)->mInitialized);
  }
}

TEST_F(FactoryPresetsTest, SlotZeroStartsAsInitWithTheDefaults)
{
  iplug::IPreset* pSlot = mPlug->GetPreset(0);
  EXPECT_STREQ(pSlot->mName, "Init");
  EXPECT_EQ(pSlot->mGroup, -1);
  EXPECT_TRUE(pSlot->mInitialized);
  EXPECT_EQ(Factory("Init", 0)->mGroup, 0);
  std::vector<double> defaults;
  for (int i = 0; i < kNumParams; ++i)
    defaults.push_back(mPlug->GetParam(i)->GetDefault());
  EXPECT_EQ(ValuesOf(*pSlot), defaults);
  EXPECT_EQ(ValuesOf(*Factory("Init", 0)), defaults);
  EXPECT_EQ(ParamValues(*mPlug), defaults);
}

TEST_F(FactoryPresetsTest, PresetChunksHoldTheParameterSubChunkOnly)
{
  for (int i = 0; i < mPlug->mPresetLibrary.mFactoryPresets.GetSize(); ++i)
  {
    const iplug::IByteChunk& chunk = mPlug->mPresetLibrary.mFactoryPresets.Get(i)->mChunk;
    int32_t size = 0, k = 0;
    chunk.Get(&size, 4);
    chunk.Get(&k, 20);
    EXPECT_EQ(chunk.Size(), 24 + k + (k % 2)) << i;
    EXPECT_EQ(size, chunk.Size() - 8) << i;
    const std::string text = TextAt(chunk, 28);
    EXPECT_NE(text.find(std::string("<Preset name=\"") + mPlug->mPresetLibrary.mFactoryPresets.Get(i)->mName + "\">"),
              std::string::npos);
    size_t count = 0;
    for (size_t pos = text.find("<Param "); pos != std::string::npos; pos = text.find("<Param ", pos + 1))
      ++count;
    EXPECT_EQ(count, 149u);
  }
}

// Spot checks of the characteristic settings, and the settings every factory preset shares.
TEST_F(FactoryPresetsTest, CharacteristicSettings)
{
  struct Check
  {
    const char* preset;
    int group;
    int param;
    double value;
  } checks[] = {
    {"MB Tape", 1, kOSMode, 2},
    {"MB Tape", 1, kEnableMultiBand, 1},
    {"MB Tape", 1, kMB1CrossOverFreq, 4154.18115},
    {"MB Tape", 1, kMBOutputVolume_dB, -6},
    {"MB Tape", 1, kClip3SatType, 3},
    {"MB Tape", 1, kClip2Mix_pct, 50.77},
    {"MB Tape", 1, kClip1TonePower, 0},
    {"MB Tube Drive", 1, kClip2SatDrive_pct, 45.14},
    {"Overdrive", 1, kClip0InputVolume_dB, 2.88},
    {"Overdrive", 1, kClip0ToneN_pct, 28.2},
    {"Tape Saturation", 1, kClip0SatType, 4},
    {"Distortion", 2, kDCBlock_mode, 1},
    {"Distortion", 2, kClip0AdvancedB_pct, 100},
    {"Distortion", 2, kOSMode, 3},
    {"Harcore", 2, kClip0Ceiling_dBFS, -18},
    {"More Loudness", 2, kClip0Ceiling_dBFS, 3},
    {"Distortion", 3, kClip0Mode, 4},
    {"Distortion", 3, kClip0AdvancedND_pct, 47.02},
    {"Hard Hit", 3, kFinisher_Mode, 1},
    {"MB Mix", 3, kClip1ProcessingMode, 3},
    {"MB Mix", 3, kClip1SatFeedback_pct, 40.84},
    {"MB Mix", 3, kClip3TonePower, 0},
    {"MB Mix", 3, kMB1CrossOverFreq, 3000},
    {"Push", 4, kClip0SatFeedback_pct, 20},
    {"Kaputt", 5, kClip0AdvancedNC_pct, 0},
    {"Kaputt", 5, kClip0Ceiling_dBFS, -8.01},
    {"MB Details", 5, kClip2Mode, 1},
    {"MB Details", 5, kMBOutputVolume_dB, 3.36},
    {"More Volume", 5, kClip0SatFeedback_pct, 1},
  };
  for (const Check& c : checks)
  {
    SCOPED_TRACE(std::string(c.preset) + " " + mPlug->GetParam(c.param)->GetName());
    iplug::IPreset* pPreset = Factory(c.preset, c.group);
    ASSERT_NE(pPreset, nullptr);
    EXPECT_NEAR(ValuesOf(*pPreset)[static_cast<size_t>(c.param)], c.value, 1e-9);
  }
  for (int i = 1; i < 26; ++i)
  {
    const iplug::IPreset* pPreset = mPlug->mPresetLibrary.mFactoryPresets.Get(i);
    SCOPED_TRACE(pPreset->mName);
    const std::vector<double> values = ValuesOf(*pPreset);
    EXPECT_EQ(values[kDeltaClip_mode], 1.0);
    EXPECT_EQ(values[kMBFilterSlope_mode], 0.0);
    EXPECT_EQ(values[kOSOfflineMode], 0.0);
    EXPECT_EQ(values[kMBCeil_dBFS], 0.0);
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(values[static_cast<size_t>(StageParamIdx(s, kStageActive))], 1.0);
  }
}

TEST_F(FactoryPresetsTest, ListedRecallChangesExactlyThePresetParameters)
{
  const std::vector<double> before = SetAllToOtherValues(*mPlug, 31);
  mPlug->Swap();
  SetAllToOtherValues(*mPlug, 32);
  const std::vector<double> live = ParamValues(*mPlug);
  const std::vector<double> ab = ABValues(*mPlug);
  (void) before;

  iplug::IPreset* pPreset = Factory("Harcore", 2);
  const std::vector<double> preset = ValuesOf(*pPreset);
  const int reports = mPlug->mPresetChangeReports;
  mPlug->RecallListedPreset(*pPreset);

  for (int i = 0; i < kNumParams; ++i)
  {
    const double expected = IsInPresetParamTable(kPresetParamTable, i) ? preset[i] : live[i];
    EXPECT_EQ(mPlug->GetParam(i)->Value(), expected) << mPlug->GetParam(i)->GetName();
  }
  EXPECT_EQ(mPlug->GetParam(kMBCeil_dBFS)->Value(), 0.0); // in the table, set by no factory preset
  EXPECT_EQ(ABValues(*mPlug), ab);
  EXPECT_FALSE(mPlug->mPresetLibrary.mPartialLoad);
  EXPECT_STREQ(mPlug->GetPreset(0)->mName, "Harcore");
  EXPECT_EQ(mPlug->GetPreset(0)->mGroup, 2);
  EXPECT_EQ(mPlug->mPresetChangeReports, reports + 1);
}

TEST_F(FactoryPresetsTest, InitRecallResetsAllParameters)
{
  SetAllToOtherValues(*mPlug, 41);
  mPlug->RecallInitPreset();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(mPlug->GetParam(i)->Value(), mPlug->GetParam(i)->GetDefault()) << i;
  EXPECT_STREQ(mPlug->GetPreset(0)->mName, "Init");
}

TEST_F(FactoryPresetsTest, PairsAreWholeNumbersForEnumerationsAndTheMarkerMeansDefault)
{
  iplug::IPreset preset;
  preset.mGroup = 4;
  const PresetValuePair pairs[] = {{kClip0Mode, 2.9}, {kClip0AdvancedA_pct, kPresetValueNotGiven},
                                   {kClip0Tone_pct, 12.345}, {kGUIScale, 1.5}};
  mPlug->MakePresetFromPairs(preset, "Pairs", 4, pairs);
  EXPECT_TRUE(preset.mInitialized);
  EXPECT_EQ(preset.mGroup, 4);
  const std::vector<double> values = ValuesOf(preset);
  EXPECT_EQ(values[kClip0Mode], 2.0);
  EXPECT_EQ(values[kClip0AdvancedA_pct], 50.0);
  EXPECT_NEAR(values[kClip0Tone_pct], 12.345, 1e-12);
  EXPECT_EQ(values[kGUIScale], 1.5);
}

TEST_F(FactoryPresetsTest, CopyToFirstPresetCutsLongNames)
{
  iplug::IPreset source;
  std::memset(source.mName, 'x', sizeof(source.mName) - 1);
  source.mName[sizeof(source.mName) - 1] = '\0';
  source.mGroup = 3;
  source.mChunk.PutBytes("abcd", 4);
  mPlug->CopyToFirstPreset(source);
  EXPECT_EQ(std::strlen(mPlug->GetPreset(0)->mName), 255u);
  EXPECT_EQ(mPlug->GetPreset(0)->mGroup, 3);
  EXPECT_TRUE(mPlug->GetPreset(0)->mChunk.IsEqual(source.mChunk));
}

TEST(PresetListRegroup, StableByCategoryWithUngroupedLast)
{
  WDL_PtrList_DeleteOnDestroy<iplug::IPreset> list;
  const struct
  {
    const char* name;
    int group;
  } presets[] = {{"a", 2}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", 9}, {"f", 5}};
  for (const auto& p : presets)
  {
    iplug::IPreset* pPreset = PresetList::AddEmpty(list);
    std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", p.name);
    pPreset->mGroup = p.group;
    pPreset->mInitialized = true;
  }
  PresetList::Regroup(list);
  const std::vector<std::pair<std::string, int>> expected = {{"c", 0}, {"a", 2}, {"d", 2},
                                                             {"f", 5}, {"b", -1}, {"empty", -1}};
  ASSERT_EQ(list.GetSize(), 6);
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_EQ(list.Get(i)->mName, expected[i].first) << i;
    EXPECT_EQ(list.Get(i)->mGroup, expected[i].second) << i;
  }
  EXPECT_FALSE(list.Get(5)->mInitialized);
}

TEST(PresetListCopy, CopiesChunkGroupAndName)
{
  iplug::IPreset source, destination;
  std::snprintf(source.mName, sizeof(source.mName), "%s", "Source");
  source.mGroup = 1;
  source.mChunk.PutBytes("xyz", 3);
  destination.mChunk.PutBytes("old data", 8);
  PresetList::CopyPreset(source, destination);
  EXPECT_TRUE(destination.mInitialized);
  EXPECT_STREQ(destination.mName, "Source");
  EXPECT_EQ(destination.mGroup, 1);
  EXPECT_TRUE(destination.mChunk.IsEqual(source.mChunk));
}

} // namespace
