// The preset library: factory presets, preset slot 0, recalls and regrouping.

#include "PresetTestSupport.h"

#include "presets/StateContainer.h"

using namespace presettest;

namespace {

// Each test gets its own data home and a fresh instance whose preset library is filled at
// construction.
class FactoryPresetsTest : public ::testing::Test
{
protected:
  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  // Matches on both name and group, because names repeat across categories ("Distortion" exists in
  // groups 2 and 3); returns nullptr when nothing matches.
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

  // The values a preset chunk restores (full recall) into an instance of its own, which every
  // chunk here sets whole (each names all 149 parameters).
  std::vector<double> ValuesOf(const iplug::IPreset& preset)
  {
    // One reader instance is made on first use and reused; since every chunk read here sets all
    // 149 parameters, an earlier read leaves no trace in the next result.
    if (!mReader)
      mReader = MakePlug();
    // Reading must consume the whole chunk, so the returned position equals the chunk size.
    EXPECT_EQ(mReader->ReadStateContainer(preset.mChunk, 0), preset.mChunk.Size());
    return ParamValues(*mReader);
  }

  // Empty until ValuesOf first needs it.
  std::unique_ptr<Sheercut> mReader;
};

// The library holds exactly these 26 presets in this order, grouped by category 0 to 5, and each
// is marked initialized.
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

// Slot 0 is named "Init" but has group -1, while the factory "Init" has group 0; the slot's chunk,
// the factory chunk and the live values all equal the defaults.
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

// Expected layout: a 4-byte size at offset 4, a 4-byte length k at offset 20, and a total of 24 +
// k padded to an even size. For k = 1001 the chunk is 1026 bytes and the size field 1018; the text
// starts at offset 28.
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
    // Searching again from pos + 1 counts every "<Param " once, and each preset must name all 149
    // parameters.
    for (size_t pos = text.find("<Param "); pos != std::string::npos; pos = text.find("<Param ", pos + 1))
      ++count;
    EXPECT_EQ(count, 149u);
  }
}

// Spot checks of the characteristic settings, and the settings every factory preset shares.
TEST_F(FactoryPresetsTest, CharacteristicSettings)
{
  // One expected value of one factory preset, found by name and group.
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
    // The tolerance of 1e-9 allows for values read back from decimal text such as 4154.18115.
    EXPECT_NEAR(ValuesOf(*pPreset)[static_cast<size_t>(c.param)], c.value, 1e-9);
  }
  // Starting at 1 skips "Init" at index 0; every other preset has delta clip on, filter slope 0,
  // offline oversampling 0, MB ceiling 0 and all four stages active.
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

// The defaults of the parameter table: global parameters 0 to 19, the thirty fields of a stage,
// the display and view parameters 140 to 148.
const double kGlobalDefaults[20] = {1.0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0.0, 200.0, 3000.0, 0, 0.0};
// (By field offset: active, processing mode, input and output volume, mode, dual mode, the links,
// ceiling P, tone P, power P, PA to PD, ceiling N, tone N, power N, NA to ND, saturation feedback,
// drive, power and type, unity gain, mix, solo, mute.)
const double kStageDefaults[kNumStageFields] = {1,    0,     0.0,  0.0,   0,   0,    0,     0,    0.0,   0.0,
                                                1,    50.0,  100.0, 50.0, 100.0, 0.0, 0.0,  1,    50.0,  100.0,
                                                50.0, 100.0, 0.0,  0.0,   0,   0,    0,     100.0, 0,     0};
// The nine display and view defaults, in parameter order from the first index after the stage
// block.
const double kViewDefaults[9] = {4, 2, 0, 0, 0, 0, 0, 0, 0};

// Maps an index to its default by range: the 20 globals, then the stage block where (index - base)
// % stride picks the field, then the view parameters. With base 20 and stride 30, index 77 gives
// field 27, the mix, default 100; index 145 gives view entry 5. Valid only for indices below
// kNumParams.
double DefaultOf(int paramIdx)
{
  if (paramIdx < kClipStageBase)
    return kGlobalDefaults[paramIdx];
  if (paramIdx < kClipStageBase + kNumClipStages * kClipStageStride)
    return kStageDefaults[(paramIdx - kClipStageBase) % kClipStageStride];
  return kViewDefaults[paramIdx - kClipStageBase - kNumClipStages * kClipStageStride];
}

// The factory preset table: name, category, "OS mode", "Enable MB", the other global settings
// it names and, per characteristic stage (Clip0 for single-band presets, Clip1 to Clip3 for the
// bands of multiband ones), the stage settings it names. Curves: Tanh 0, Sin 1, Exp 2, Clip Pro 3,
// Clip Adv 4; saturation types: Tube clean 0, Tube warm 1, Tape clean 3, Tape warm 4; "saturation"
// means "sat power" on; "power P off" is "power P" 0; "Mid" is processing mode 3.
struct FactoryPresetRow
{
  // Preset name as listed in the library; with category it selects the preset through Factory.
  const char* name;
  int category;
  // Expected "OS mode" value.
  int osMode;
  // 1 for multiband presets, which also decides whether stages holds one or three entries.
  int multiband;
  // Global parameters the preset sets away from their defaults, as index and value.
  std::vector<std::pair<int, double>> globals;
  // Per characteristic stage, the fields it sets as stage field offset and value; every field not
  // listed is expected at kStageDefaults.
  std::vector<std::vector<std::pair<int, double>>> stages; // Clip0, or Clip1 to Clip3
};

// One row per factory preset except "Init", 25 in all, each listing only what it sets away from
// the defaults.
const FactoryPresetRow kPresetTable[] = {
  {"MB Tape", 1, 2, 1, {{kMB0CrossOverFreq, 200}, {kMB1CrossOverFreq, 4154.18115}, {kMBOutputVolume_dB, -6}},
   {{{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatDrive_pct, 20}, {kStageSatType, 0},
     {kStageOutputVolume_dB, -5.36}, {kStageMix_pct, 50.9}},
    {{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatDrive_pct, 20}, {kStageSatType, 0},
     {kStageOutputVolume_dB, -7.31}, {kStageMix_pct, 50.77}},
    {{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatDrive_pct, 20}, {kStageSatType, 3},
     {kStageOutputVolume_dB, 2.22}, {kStageMix_pct, 51.65}}}},
  {"MB Tube Drive", 1, 2, 1, {{kMB0CrossOverFreq, 576.2}, {kMB1CrossOverFreq, 9643.07422}, {kMBOutputVolume_dB, -2.92}},
   {{{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 60.19},
     {kStageOutputVolume_dB, 1.44}},
    {{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 45.14},
     {kStageOutputVolume_dB, 3.27}},
    {{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 34.39},
     {kStageOutputVolume_dB, -2.61}}}},
  {"Overdrive", 1, 0, 0, {},
   {{{kStageInputVolume_dB, 2.88}, {kStageOutputVolume_dB, 2}, {kStageMode, 3}, {kStageDualMode, 1},
     {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -3}, {kStageTone_pct, 19.26}, {kStageToneN_pct, 28.2}}}},
  {"Tape Saturation", 1, 2, 0, {},
   {{{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatType, 4}, {kStageSatDrive_pct, 25}}}},
  {"Tube Saturation", 1, 2, 0, {},
   {{{kStageMode, 0}, {kStageTonePower, 0}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 25}}}},
  {"Distortion", 2, 3, 0, {{kDCBlock_mode, 1}},
   {{{kStageMode, 2}, {kStageDualMode, 1}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -12}, {kStageTone_pct, 25},
     {kStageAdvancedA_pct, 0}, {kStageAdvancedB_pct, 100}, {kStageAdvancedC_pct, 0}, {kStageAdvancedD_pct, 0},
     {kStageToneN_pct, 75}}}},
  {"Final Maximizer", 2, 3, 0, {},
   {{{kStageInputVolume_dB, -0.5}, {kStageOutputVolume_dB, -0.2}, {kStageMode, 2}, {kStageTone_pct, 12.7}}}},
  {"Harcore", 2, 3, 0, {}, {{{kStageMode, 3}, {kStageCeiling_dBFS, -18}, {kStageTone_pct, 84}}}},
  {"Hard Clip +3dB", 2, 2, 0, {},
   {{{kStageInputVolume_dB, 3}, {kStageOutputVolume_dB, -0.1}, {kStageMode, 0}, {kStageTone_pct, 0.1}}}},
  {"Hard Drive", 2, 3, 0, {}, {{{kStageMode, 0}, {kStageCeiling_dBFS, -12}, {kStageTone_pct, 60}}}},
  {"Maximizer", 2, 0, 0, {},
   {{{kStageMode, 2}, {kStageTone_pct, 25}, {kStageAdvancedA_pct, 0}, {kStageAdvancedB_pct, 100},
     {kStageAdvancedC_pct, 0}, {kStageAdvancedD_pct, 0}}}},
  {"More Loudness", 2, 3, 0, {},
   {{{kStageMode, 1}, {kStageCeiling_dBFS, 3}, {kStageTone_pct, 50}, {kStageAdvancedA_pct, 0},
     {kStageAdvancedB_pct, 100}, {kStageAdvancedC_pct, 0}, {kStageAdvancedD_pct, 0}}}},
  {"Slight Touch", 2, 2, 0, {},
   {{{kStageOutputVolume_dB, 2}, {kStageMode, 3}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -3},
     {kStageTone_pct, 10}}}},
  {"Soft Clip +3dB", 2, 3, 0, {},
   {{{kStageInputVolume_dB, 3}, {kStageMode, 1}, {kStageTone_pct, 100}, {kStageAdvancedA_pct, 0},
     {kStageAdvancedB_pct, 100}, {kStageAdvancedC_pct, 0}, {kStageAdvancedD_pct, 0}}}},
  {"Soft", 2, 3, 0, {}, {{{kStageOutputVolume_dB, -0.1}, {kStageMode, 1}, {kStageTone_pct, 68.11}}}},
  {"Distortion", 3, 3, 0, {{kDCBlock_mode, 1}},
   {{{kStageMode, 4}, {kStageDualMode, 1}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -6}, {kStageTone_pct, 100},
     {kStageAdvancedA_pct, 12.2}, {kStageAdvancedB_pct, 70.72}, {kStageAdvancedC_pct, 60.98},
     {kStageAdvancedD_pct, 32.07}, {kStageToneN_pct, 100}, {kStageAdvancedNA_pct, 61.61},
     {kStageAdvancedNB_pct, 44.23}, {kStageAdvancedNC_pct, 23.71}, {kStageAdvancedND_pct, 47.02}}}},
  {"Enhance", 3, 2, 0, {},
   {{{kStageInputVolume_dB, 4.24}, {kStageMode, 2}, {kStageDualMode, 1}, {kStageTone_pct, 24.42},
     {kStageToneN_pct, 28.02}}}},
  {"Front", 3, 2, 0, {},
   {{{kStageInputVolume_dB, 5.16}, {kStageMode, 3}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -1},
     {kStageTone_pct, 25}}}},
  {"Hard Hit", 3, 2, 0, {{kFinisher_Mode, 1}},
   {{{kStageInputVolume_dB, 10.52}, {kStageMode, 2}, {kStageDualMode, 1}, {kStageLinkCeilPN_mode, 1},
     {kStageCeiling_dBFS, -1}, {kStageTone_pct, 61.8}, {kStageToneN_pct, 80.43}}}},
  {"MB Mix", 3, 0, 1, {{kMB0CrossOverFreq, 200}, {kMB1CrossOverFreq, 3000}, {kMBOutputVolume_dB, 3}},
   {{{kStageProcessingMode, 3}, {kStageOutputVolume_dB, 4.57}, {kStageCeiling_dBFS, -13.99}, {kStageTone_pct, 44},
     {kStageSatPower, 1}, {kStageSatType, 0}, {kStageSatDrive_pct, 28.66}, {kStageSatFeedback_pct, 40.84}},
    {{kStageOutputVolume_dB, -9.14}, {kStageCeiling_dBFS, -14.43}, {kStageTone_pct, 68.44}, {kStageSatPower, 1},
     {kStageSatType, 0}, {kStageSatDrive_pct, 45.14}},
    {{kStageOutputVolume_dB, -6.53}, {kStageTonePower, 0}}}},
  {"Slam", 3, 0, 0, {},
   {{{kStageOutputVolume_dB, 9.81}, {kStageMode, 3}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -9.81},
     {kStageTone_pct, 50.25}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 17.2},
     {kStageSatFeedback_pct, 20.78}}}},
  {"Push", 4, 2, 0, {{kDCBlock_mode, 1}},
   {{{kStageOutputVolume_dB, 3}, {kStageMode, 2}, {kStageCeiling_dBFS, -3}, {kStageTone_pct, 25}, {kStageSatPower, 1},
     {kStageSatType, 1}, {kStageSatDrive_pct, 15}, {kStageSatFeedback_pct, 20}}}},
  {"Kaputt", 5, 3, 0, {{kDCBlock_mode, 1}},
   {{{kStageMode, 4}, {kStageDualMode, 1}, {kStageLinkCeilPN_mode, 1}, {kStageCeiling_dBFS, -8.01},
     {kStageTone_pct, 100},
     {kStageAdvancedA_pct, 12.2}, {kStageAdvancedB_pct, 70.72}, {kStageAdvancedC_pct, 54.83},
     {kStageAdvancedD_pct, 39.1}, {kStageToneN_pct, 100}, {kStageAdvancedNA_pct, 68.21},
     {kStageAdvancedNB_pct, 42.83}, {kStageAdvancedNC_pct, 0}, {kStageAdvancedND_pct, 100}}}},
  {"MB Details", 5, 0, 1, {{kMB0CrossOverFreq, 200}, {kMB1CrossOverFreq, 3000}, {kMBOutputVolume_dB, 3.36}},
   {{{kStageOutputVolume_dB, -6}, {kStageCeiling_dBFS, -15.67}, {kStageTone_pct, 1}},
    {{kStageOutputVolume_dB, -1}, {kStageMode, 1}, {kStageCeiling_dBFS, -8.83}, {kStageTone_pct, 69.77},
     {kStageSatPower, 1}, {kStageSatType, 0}, {kStageSatDrive_pct, 25}, {kStageSatFeedback_pct, 21}},
    {{kStageOutputVolume_dB, -3}, {kStageCeiling_dBFS, -11.53}, {kStageTone_pct, 1}}}},
  {"More Volume", 5, 2, 0, {},
   {{{kStageInputVolume_dB, -3}, {kStageOutputVolume_dB, 3}, {kStageMode, 3}, {kStageCeiling_dBFS, -3},
     {kStageTone_pct, 20}, {kStageSatPower, 1}, {kStageSatType, 1}, {kStageSatDrive_pct, 15},
     {kStageSatFeedback_pct, 1}}}},
};

// Every factory preset against the table: the values it names, the settings all presets share,
// and every setting of its characteristic stages that it does not name at its default. "Init"
// holds every parameter's default.
TEST_F(FactoryPresetsTest, EveryPresetHoldsWhatThePresetTableSays)
{
  // "Init" is checked against DefaultOf, a table kept in this file, rather than GetDefault, so a
  // changed parameter default fails here.
  const iplug::IPreset* pInit = Factory("Init", 0);
  ASSERT_NE(pInit, nullptr);
  const std::vector<double> init = ValuesOf(*pInit);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(init[static_cast<size_t>(i)], DefaultOf(i)) << "Init: " << mPlug->GetParam(i)->GetName();

  // The table must cover all 25 non-Init presets; together with the 26 in the library this leaves
  // only "Init" unlisted.
  ASSERT_EQ(std::size(kPresetTable), 25u);
  for (const FactoryPresetRow& row : kPresetTable)
  {
    SCOPED_TRACE(row.name);
    const iplug::IPreset* pPreset = Factory(row.name, row.category);
    ASSERT_NE(pPreset, nullptr);
    const std::vector<double> values = ValuesOf(*pPreset);
    // The wider tolerance of 1e-6 covers values such as 9643.07422 that pass through the preset
    // text.
    auto expect = [&](int paramIdx, double value) {
      EXPECT_NEAR(values[static_cast<size_t>(paramIdx)], value, 1e-6) << mPlug->GetParam(paramIdx)->GetName();
    };
    expect(kOSMode, row.osMode);
    expect(kEnableMultiBand, row.multiband);
    for (const auto& [paramIdx, value] : row.globals)
      expect(paramIdx, value);
    // Shared by every factory preset.
    expect(kDeltaClip_mode, 1);
    expect(kMBFilterSlope_mode, 0);
    expect(kOSOfflineMode, 0);
    for (int stage = 0; stage < kNumClipStages; ++stage)
      expect(StageParamIdx(stage, kStageActive), 1);

    // Single-band presets are checked on Clip0, multiband ones on Clip1 to Clip3, so row entry s
    // maps to stage firstStage + s; for "MB Tape", s = 2 is Clip3 with saturation type 3.
    const int firstStage = row.multiband ? 1 : 0;
    ASSERT_EQ(row.stages.size(), row.multiband ? 3u : 1u);
    for (size_t s = 0; s < row.stages.size(); ++s)
    {
      const int stage = firstStage + static_cast<int>(s);
      // Every field of a characteristic stage is checked: the value the row names, or the stage
      // default when it names none; if a field were listed twice the last listing would win.
      for (int field = 0; field < kNumStageFields; ++field)
      {
        double value = kStageDefaults[field];
        for (const auto& [named, namedValue] : row.stages[s])
          if (named == field)
            value = namedValue;
        expect(StageParamIdx(stage, field), value);
      }
    }
  }
}

// Live and stored values are moved apart (seed 32 live, seed 31 kept in the store by the swap), so
// any parameter the recall wrongly touches shows as a change.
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
  // A listed recall sets only the parameters of kPresetParamTable from the preset; all others keep
  // their live values, the A/B store is untouched, slot 0 takes the preset's name and group, and
  // exactly one change report follows.
  mPlug->RecallListedPreset(*pPreset);

  for (int i = 0; i < kNumParams; ++i)
  {
    const double expected = IsInPresetParamTable(kPresetParamTable, i) ? preset[i] : live[i];
    EXPECT_EQ(mPlug->GetParam(i)->Value(), expected) << mPlug->GetParam(i)->GetName();
  }
  // The MB ceiling is in the table but every factory preset leaves it at 0, so the recall moves it
  // back to 0 from its seeded value.
  EXPECT_EQ(mPlug->GetParam(kMBCeil_dBFS)->Value(), 0.0); // in the table, set by no factory preset
  EXPECT_EQ(ABValues(*mPlug), ab);
  EXPECT_FALSE(mPlug->mPresetLibrary.mPartialLoad);
  EXPECT_STREQ(mPlug->GetPreset(0)->mName, "Harcore");
  EXPECT_EQ(mPlug->GetPreset(0)->mGroup, 2);
  EXPECT_EQ(mPlug->mPresetChangeReports, reports + 1);
}

// Unlike a listed recall, the Init recall resets every parameter, editor and view ones included,
// and renames slot 0 "Init".
TEST_F(FactoryPresetsTest, InitRecallResetsAllParameters)
{
  SetAllToOtherValues(*mPlug, 41);
  mPlug->RecallInitPreset();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(mPlug->GetParam(i)->Value(), mPlug->GetParam(i)->GetDefault()) << i;
  EXPECT_STREQ(mPlug->GetPreset(0)->mName, "Init");
}

// Enumeration values are cut to whole numbers (2.9 becomes 2, unlike the swap which rounds 2.6 up
// to 3), the not-given marker yields the default (50), and continuous values such as 12.345 and
// the GUI scale 1.5 are kept as given.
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

// The source name fills its whole buffer with 'x'; slot 0 must end up with a terminated name of
// 255 characters plus the source's group and an equal chunk.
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

// Expected: grouped presets sorted by group with their order kept inside a group ("a" before "d"),
// ungrouped ones after them, "e" with group 9 gone, and an uninitialized "empty" entry at the end
// so the list keeps 6 entries.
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
    // AddEmpty appends a blank preset that the loop then names, groups and marks initialized.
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

// The copy replaces the destination's old chunk, takes the name and group, and marks the
// destination initialized even though the source was never marked.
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
