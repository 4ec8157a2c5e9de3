/*
 * Tests the clip-response operations of Sheercut: copying one stage's thirteen parameters to a
 * clipboard shared by all instances, pasting, resetting to defaults, saving and loading hex .clp
 * files, listing those files, and running each as an action. A stage is addressed by a base (0,
 * 30, 60 or 90 here) added to every offset in kClipResponseParams. The clipboard (mValueClipboard,
 * gValueClipboardFilled) outlives instances, so tests that depend on its first state call
 * ForgetClipboard before building an instance. Besides parameter values, tests check
 * mInformedParamChanges, the changes an instance reported to the host, which must list only values
 * that really moved.
 */
#include "plugin/SheercutClipResponse.h"

#include "plugin/Sheercut.h"

#include "ClpText.h"
#include "util/ScopedDataHome.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace clptest;
using testutil::TempFolder;

namespace {

// Stage-0 defaults of the clip response, in list order (mode, dual mode, tone link, tone P,
// adv PA..PD, tone N, adv NA..ND).
const std::vector<double> kDefaults = {0, 0, 0, 0, 50, 100, 50, 100, 0, 50, 100, 50, 100};

// Fixture for every test below: each test gets a fresh data home, and the helpers read or write
// parameters by index so results can be compared as whole vectors.
class SheercutClipResponseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Stops a test before any file path is built from an empty folder.
    ASSERT_FALSE(mHome.Path().empty());
  }

  static std::unique_ptr<Sheercut> MakePlug() { return std::make_unique<Sheercut>(iplug::InstanceInfo{}); }

  // The clipboard as a new process has it, before any instance exists.
  static void ForgetClipboard()
  {
    // One zero with the flag cleared, not thirteen values; the first instance built afterwards
    // refills it with the stage-0 defaults, as the first test checks.
    mValueClipboard.assign(1, 0.0);
    gValueClipboardFilled = false;
  }

  // Vector position equals parameter index, which the tests use to patch single entries of a
  // whole-instance snapshot.
  static std::vector<double> AllValues(const Sheercut& plug)
  {
    std::vector<double> values;
    for (int i = 0; i < plug.NParams(); ++i)
      values.push_back(plug.GetParam(i)->Value());
    return values;
  }

  // Returns values in kClipResponseParams order, so the result lines up entry by entry with
  // kDefaults and SampleValues.
  static std::vector<double> StageValues(const Sheercut& plug, int base)
  {
    std::vector<double> values;
    for (int index : kClipResponseParams)
      values.push_back(plug.GetParam(base + index)->Value());
    return values;
  }

  // Goes through SetParamAndInform, so each value is clamped and reported as a host change would
  // be; values needs at least kNumClipResponseParams entries.
  static void SetStage(Sheercut& plug, int base, const std::vector<double>& values)
  {
    for (int i = 0; i < kNumClipResponseParams; ++i)
      plug.SetParamAndInform(base + kClipResponseParams[i], values[static_cast<size_t>(i)]);
  }

  static std::vector<int> InformedIndices(const Sheercut& plug)
  {
    std::vector<int> indices;
    for (const auto& report : plug.mInformedParamChanges)
      indices.push_back(report.paramIdx);
    return indices;
  }

  // The data home, a fresh folder for each test.
  testutil::ScopedDataHome mDataHome;
  // Declared after mDataHome so that the reference is bound only after the data home exists.
  const TempFolder& mHome = mDataHome.Folder();
};

// Sizes are asserted first so the loop never indexes past the shorter vector; do/while(false)
// makes the macro one statement after an if.
#define EXPECT_VALUES_NEAR(actual, expected)                                                       \
  do                                                                                               \
  {                                                                                                \
    const std::vector<double> a_ = (actual), e_ = (expected);                                      \
    ASSERT_EQ(a_.size(), e_.size());                                                               \
    for (size_t i_ = 0; i_ < a_.size(); ++i_)                                                      \
      EXPECT_NEAR(a_[i_], e_[i_], 1e-9) << "entry " << i_;                                         \
  } while (false)

TEST_F(SheercutClipResponseTest, FirstInstanceFillsTheClipboardWithStage0Defaults)
{
  ForgetClipboard();
  auto plug = MakePlug();
  EXPECT_TRUE(gValueClipboardFilled);
  EXPECT_EQ(mValueClipboard, kDefaults);
}

// Building the second instance must not overwrite what the first copied, so the clipboard is
// checked before the paste.
TEST_F(SheercutClipResponseTest, SecondInstancePastesWhatTheFirstCopied)
{
  ForgetClipboard();
  auto first = MakePlug();
  SetStage(*first, 0, SampleValues());
  CopyClipResponse(first.get(), kClipResponseParams, 0);

  auto second = MakePlug();
  EXPECT_VALUES_NEAR(mValueClipboard, SampleValues());
  PasteClipResponse(second.get(), kClipResponseParams, 0);
  EXPECT_VALUES_NEAR(StageValues(*second, 0), SampleValues());
}

TEST_F(SheercutClipResponseTest, PasteFromClip0IntoClip2ChangesOnlyItsClipResponse)
{
  auto plug = MakePlug();
  SetStage(*plug, 0, SampleValues());
  CopyClipResponse(plug.get(), kClipResponseParams, 0);

  // Multiband on with band 1 selects the stage at base 60.
  plug->SetParamAndInform(kEnableMultiBand, 1);
  plug->SetParamAndInform(kActiveBand, 1);
  const int base = GetEditedClipResponseBase(static_cast<int>(plug->GetParam(kEnableMultiBand)->Value()),
                                             static_cast<int>(plug->GetParam(kActiveBand)->Value()));
  ASSERT_EQ(base, 60);
  // Entry 3 of SampleValues is 12.5, so parameter 89 keeps its value and is missing from changed
  // below: paste reports only values that move.
  plug->SetParamAndInform(kClip2Tone_pct, 12.5); // already equal to the copied tone P
  std::vector<double> expected = AllValues(*plug);
  const int changed[] = {84, 85, 87, 91, 92, 93, 94, 96, 98, 99, 100, 101};
  // Cleared so only the paste's reports are compared.
  plug->mInformedParamChanges.clear();

  PasteClipResponse(plug.get(), kClipResponseParams, base);

  const std::vector<double> sample = SampleValues();
  // Base 60 plus each clip-response offset, in list order.
  const int indices[] = {84, 85, 87, 89, 91, 92, 93, 94, 96, 98, 99, 100, 101};
  // Only these entries may differ, so a paste that touched any other parameter fails the
  // whole-vector comparison.
  for (int i = 0; i < kNumClipResponseParams; ++i)
    expected[static_cast<size_t>(indices[i])] = sample[static_cast<size_t>(i)];
  EXPECT_VALUES_NEAR(AllValues(*plug), expected);
  EXPECT_EQ(InformedIndices(*plug), std::vector<int>(std::begin(changed), std::end(changed)));
}

TEST_F(SheercutClipResponseTest, PasteBeforeAnyCopyWritesStage0Defaults)
{
  // With no copy, the clipboard holds the defaults the new instance put there, so pasting turns
  // the sample at base 30 back into kDefaults.
  ForgetClipboard();
  auto plug = MakePlug();
  SetStage(*plug, 30, SampleValues());
  PasteClipResponse(plug.get(), kClipResponseParams, 30);
  EXPECT_VALUES_NEAR(StageValues(*plug, 30), kDefaults);
}

TEST_F(SheercutClipResponseTest, ResetReturnsTheStageToDefaultsAndTellsTheHostOfEachChange)
{
  auto plug = MakePlug();
  SetStage(*plug, 90, SampleValues());
  plug->SetParamAndInform(kClip3Ceiling_dBFS, -3.0);
  plug->mInformedParamChanges.clear();
  ResetClipResponse(plug.get(), kClipResponseParams, 90);
  EXPECT_VALUES_NEAR(StageValues(*plug, 90), kDefaults);
  // All thirteen sample values differ from the defaults, so each of them is reported.
  EXPECT_EQ(plug->mInformedParamChanges.size(), 13u);
  EXPECT_NEAR(plug->GetParam(kClip3Ceiling_dBFS)->Value(), -3.0, 1e-9); // not part of a clip response

  plug->mInformedParamChanges.clear();
  // A second reset finds every value at its default and reports nothing.
  ResetClipResponse(plug.get(), kClipResponseParams, 90);
  EXPECT_TRUE(plug->mInformedParamChanges.empty());
}

TEST_F(SheercutClipResponseTest, FileSavedFromClip1LoadsIntoClip3)
{
  auto plug = MakePlug();
  SetStage(*plug, 30, SampleValues());
  // Saved from base 30 and loaded below into base 90, so the file carries no stage of its own.
  const std::string path = mHome / "curve.clp";
  ASSERT_TRUE(SaveClipResponseFile(plug.get(), kClipResponseParams, 30, path.c_str()));

  FILE* pFile = std::fopen(path.c_str(), "rb");
  ASSERT_NE(pFile, nullptr);
  char text[300] = {};
  const size_t length = std::fread(text, 1, sizeof(text), pFile);
  std::fclose(pFile);
  // 116 bytes printed as two hex digits each give 232 characters; the 300-byte buffer lets a
  // longer file show as a larger count.
  EXPECT_EQ(length, 232u);
  // Hex of the four magic bytes then the int32 version 1, low byte first.
  EXPECT_EQ(std::string(text, 16), "20504C4301000000");

  ASSERT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 90, path.c_str()), kClipResponseFileOK);
  EXPECT_VALUES_NEAR(StageValues(*plug, 90), SampleValues());
}

TEST_F(SheercutClipResponseTest, LoadedValuesLandInsideTheParameterRanges)
{
  auto plug = MakePlug();
  // Out-of-range entries must be clamped, not refused: 150 lands on 100, -1e300 on 0, 1e300 on
  // 100, and 3.6 in the first entry ends as 4.
  const std::vector<double> wild = {3.6, -5, 7, 150, -1, 100.5, 35, 90, 44.4, 1e300, -1e300, 25, 60};
  ASSERT_TRUE(mHome.WriteFile("wild.clp", Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, wild, {' ', 'P', 'L', 'C'}})));
  ASSERT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 0, (mHome / "wild.clp").c_str()),
            kClipResponseFileOK);
  EXPECT_VALUES_NEAR(StageValues(*plug, 0), (std::vector<double>{4, 0, 1, 100, 0, 100, 35, 90, 44.4, 100, 0, 25, 60}));
}

TEST_F(SheercutClipResponseTest, RefusedFilesChangeNothing)
{
  // Each case differs from this valid text in one way: a trailing newline, version 2, a changed
  // first magic byte, a cut after twelve values (16 header characters plus 12 × 16), two non-hex
  // characters, a NaN, or no text at all.
  const std::string valid = Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, SampleValues(), {' ', 'P', 'L', 'C'}});
  std::vector<double> nanValues = SampleValues();
  nanValues[3] = std::numeric_limits<double>::quiet_NaN();
  const struct
  {
    const char* name;
    std::string text;
    EClipResponseFileResult expected;
  } cases[] = {
    {"linebreak.clp", valid + "\n", kClipResponseFileNotHex},
    {"version2.clp", Text(ClpLayout{{' ', 'P', 'L', 'C'}, 2, SampleValues(), {' ', 'P', 'L', 'C'}}),
     kClipResponseFileBadVersion},
    {"magic.clp", Text(ClpLayout{{'X', 'P', 'L', 'C'}, 1, SampleValues(), {' ', 'P', 'L', 'C'}}),
     kClipResponseFileBadMagic},
    {"twelve.clp", valid.substr(0, 16 + 12 * 16), kClipResponseFileTooFewValues},
    {"nothex.clp", valid.substr(0, 100) + "zz" + valid.substr(102), kClipResponseFileNotHex},
    {"nan.clp", Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, nanValues, {' ', 'P', 'L', 'C'}}), kClipResponseFileBadValue},
    {"empty.clp", "", kClipResponseFileEmpty},
  };
  auto plug = MakePlug();
  // Taken once, so every refused case, the missing file and the folder path are all checked
  // against the same starting values.
  const std::vector<double> before = AllValues(*plug);
  for (const auto& c : cases)
  {
    ASSERT_TRUE(mHome.WriteFile(c.name, c.text));
    EXPECT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 0, (mHome / c.name).c_str()), c.expected)
      << c.name;
  }
  EXPECT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 0, (mHome / "missing.clp").c_str()),
            kClipResponseFileCannotOpen);
  // A folder exists but cannot be read as a file.
  EXPECT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 0, mHome.Path().c_str()),
            kClipResponseFileCannotOpen);
  EXPECT_EQ(AllValues(*plug), before);
  // No refused load may report any change to the host.
  EXPECT_TRUE(plug->mInformedParamChanges.empty());
}

TEST_F(SheercutClipResponseTest, RandomlyDamagedFilesAreAppliedWholeOrNotAtAll)
{
  auto plug = MakePlug();
  const std::string valid = Text(ClpLayout{{' ', 'P', 'L', 'C'}, 1, SampleValues(), {' ', 'P', 'L', 'C'}});
  const std::string path = mHome / "damaged.clp";
  // Fixed seed, so a failing damage pattern shows up again on every run.
  std::mt19937 random(7);
  for (int iteration = 0; iteration < 300; ++iteration)
  {
    std::string text = valid;
    // Replaces one character with any byte, then half the time truncates to a length from 0 to the
    // full size.
    text[random() % text.size()] = static_cast<char>(random() % 256);
    if (random() % 2)
      text.resize(random() % (text.size() + 1));
    ASSERT_TRUE(mHome.WriteFile("damaged.clp", text));
    // Each round starts from the stage-0 defaults, so a load that fails partway would show as a
    // difference from before.
    ResetClipResponse(plug.get(), kClipResponseParams, 0);
    const std::vector<double> before = AllValues(*plug);

    double decoded[kNumClipResponseParams];
    // The decoder gives the result and values that loading must match, so the test needs no list
    // of damage kinds.
    const EClipResponseFileResult expected = DecodeClipResponse(text.data(), text.size(), decoded);
    ASSERT_EQ(LoadClipResponseFile(plug.get(), kClipResponseParams, 0, path.c_str()), expected);
    std::vector<double> after = AllValues(*plug);
    if (expected != kClipResponseFileOK)
    {
      ASSERT_EQ(after, before) << text;
      continue;
    }
    for (int i = 0; i < kNumClipResponseParams; ++i)
    {
      const iplug::IParam* pParam = plug->GetParam(kClipResponseParams[i]);
      // Round-tripping through normalized form yields the in-range value the parameter would hold;
      // the test requires exact equality with it.
      const double clamped = pParam->FromNormalized(pParam->ToNormalized(decoded[i]));
      ASSERT_EQ(after[static_cast<size_t>(kClipResponseParams[i])], clamped) << text;
      // Clearing the stage's entries back to before lets the next comparison prove nothing outside
      // the stage moved.
      after[static_cast<size_t>(kClipResponseParams[i])] = before[static_cast<size_t>(kClipResponseParams[i])];
    }
    ASSERT_EQ(after, before) << "only the clip response changes: " << text;
  }
}

TEST_F(SheercutClipResponseTest, LoadsTheFileTheListSelects)
{
  auto plug = MakePlug();
  const std::string folder = plug->GetDataPath().Get();
  SetStage(*plug, 0, SampleValues());
  // b holds the sample values and a the defaults, so a load from the wrong file would show.
  ASSERT_TRUE(SaveClipResponseFile(plug.get(), kClipResponseParams, 0, (folder + "/b.clp").c_str()));
  ResetClipResponse(plug.get(), kClipResponseParams, 0);
  ASSERT_TRUE(SaveClipResponseFile(plug.get(), kClipResponseParams, 0, (folder + "/a.clp").c_str()));

  ScanClipResponseFolder(plug.get());
  ASSERT_EQ(plug->mClipResponseFiles.GetSize(), 2);
  // Entry 1 is b, so a comes first in the list and names are kept without the .clp suffix.
  EXPECT_STREQ(plug->mClipResponseFiles.Get(1)->mName, "b");

  // Nothing selected yet.
  EXPECT_EQ(LoadListedClipResponseFile(plug.get(), kClipResponseParams, 30), kClipResponseFileCannotOpen);
  EXPECT_VALUES_NEAR(StageValues(*plug, 30), kDefaults);

  plug->mClipResponseFiles.SetSelectedIdx(1);
  EXPECT_EQ(LoadListedClipResponseFile(plug.get(), kClipResponseParams, 30), kClipResponseFileOK);
  EXPECT_VALUES_NEAR(StageValues(*plug, 30), SampleValues());

  // Index 2 is past the two listed files.
  plug->mClipResponseFiles.SetSelectedIdx(2);
  EXPECT_EQ(LoadListedClipResponseFile(plug.get(), kClipResponseParams, 60), kClipResponseFileCannotOpen);

  // A listed file that has gone since the scan changes nothing.
  ASSERT_EQ(unlink((folder + "/b.clp").c_str()), 0);
  plug->mClipResponseFiles.SetSelectedIdx(1);
  EXPECT_EQ(LoadListedClipResponseFile(plug.get(), kClipResponseParams, 60), kClipResponseFileCannotOpen);
  EXPECT_VALUES_NEAR(StageValues(*plug, 60), kDefaults);
}

TEST_F(SheercutClipResponseTest, OperationsWithoutAStageChangeNothing)
{
  auto plug = MakePlug();
  const std::vector<double> clipboard = mValueClipboard;
  const std::vector<double> before = AllValues(*plug);
  // -1 and 200 name no stage: copy, paste and reset do nothing and save returns false without
  // creating the file.
  for (int base : {-1, 200})
  {
    CopyClipResponse(plug.get(), kClipResponseParams, base);
    PasteClipResponse(plug.get(), kClipResponseParams, base);
    ResetClipResponse(plug.get(), kClipResponseParams, base);
    EXPECT_FALSE(SaveClipResponseFile(plug.get(), kClipResponseParams, base, (mHome / "x.clp").c_str()));
  }
  EXPECT_EQ(mValueClipboard, clipboard);
  EXPECT_EQ(AllValues(*plug), before);
  EXPECT_NE(access((mHome / "x.clp").c_str(), F_OK), 0);
}

// Multiband off always edits base 0 whatever the band; on, band n edits base 30 × (n + 1), so band
// 2 gives 90, and bands 3 and -1 give -1.
TEST(EditedClipResponseBase, FollowsMultibandAndActiveBand)
{
  const struct
  {
    int enableMB, activeBand, base;
  } cases[] = {{0, 0, 0}, {0, 2, 0}, {0, 7, 0}, {1, 0, 30}, {1, 1, 60}, {1, 2, 90}, {1, 3, -1}, {1, -1, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(GetEditedClipResponseBase(c.enableMB, c.activeBand), c.base) << c.enableMB << " " << c.activeBand;
}

TEST_F(SheercutClipResponseTest, SetParamAndInformTellsTheHostOnlyOfRealChanges)
{
  auto plug = MakePlug();
  // Each of these four calls either leaves the stored value as it is after clamping or names no
  // parameter, so none is reported.
  plug->SetParamAndInform(kClip0Tone_pct, 0.0);     // the default: no change
  plug->SetParamAndInform(kClip0Mode, -3.0);        // lands on 0, the current value
  plug->SetParamAndInform(kClip0AdvancedB_pct, 250); // lands on 100, the current value
  plug->SetParamAndInform(kNumParams, 1.0);         // no such parameter
  EXPECT_TRUE(plug->mInformedParamChanges.empty());

  plug->SetParamAndInform(kClip0Tone_pct, 25.0);
  ASSERT_EQ(plug->mInformedParamChanges.size(), 1u);
  EXPECT_EQ(plug->mInformedParamChanges[0].paramIdx, kClip0Tone_pct);
  // A tone of 25 is reported as normalized 0.25.
  EXPECT_NEAR(plug->mInformedParamChanges[0].normalizedValue, 0.25, 1e-12);
  EXPECT_NEAR(plug->GetParam(kClip0Tone_pct)->Value(), 25.0, 1e-12);
}

} // namespace

namespace {

// Same fixture, grouped apart for the action tests.
class ClipResponseActionTest : public SheercutClipResponseTest
{
};

TEST_F(ClipResponseActionTest, ActionsWorkOnTheEditedStage)
{
  auto plug = MakePlug();
  const std::string path = mHome / "action.clp";

  // Multiband off: stage 0 is edited.
  SetStage(*plug, 0, SampleValues());
  // The expected returns per action are fixed here: copy and save give false, reset, paste and
  // load give true.
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseCopy));
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseSave, path.c_str()));
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponseReset));
  EXPECT_VALUES_NEAR(StageValues(*plug, 0), kDefaults);

  // Multiband on, band 2: stage 3.
  plug->mEnableMB = 1;
  plug->mActiveBand = 2;
  // Paste finds the sample copied from stage 0 before the reset, so base 90 receives it.
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponsePaste));
  EXPECT_VALUES_NEAR(StageValues(*plug, 90), SampleValues());

  // Band 0: stage 1, loaded from the saved file, by path and from the list.
  plug->mActiveBand = 0;
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponseLoad, path.c_str()));
  EXPECT_VALUES_NEAR(StageValues(*plug, 30), SampleValues());
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseLoad, ""));

  const std::string listed = std::string(plug->GetDataPath().Get()) + "/x.clp";
  ASSERT_TRUE(SaveClipResponseFile(plug.get(), kClipResponseParams, 30, listed.c_str()));
  // The rescan must pick up x.clp saved just above into the data folder.
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseRescan));
  ASSERT_EQ(plug->mClipResponseFiles.GetSize(), 1);
  plug->mClipResponseFiles.SetSelectedIdx(0);
  plug->mActiveBand = 1;
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponseLoadListed));
  EXPECT_VALUES_NEAR(StageValues(*plug, 60), SampleValues());
}

TEST_F(ClipResponseActionTest, WithoutAnEditedStageOnlyRescanRuns)
{
  auto plug = MakePlug();
  plug->mEnableMB = 1;
  // Band 3 with multiband on gives no stage, as checked in the base test.
  plug->mActiveBand = 3;
  // A one-character file is enough for the listing, which the rescan below must still produce.
  ASSERT_TRUE(mHome.WriteFile("Sheercut/a.clp", "x"));
  const std::vector<double> clipboard = mValueClipboard;
  const std::vector<double> before = AllValues(*plug);
  const std::string path = mHome / "never.clp";

  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseCopy));
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponsePaste)); // visibility update only
  EXPECT_TRUE(DoClipResponseAction(plug.get(), kActionClipResponseReset));
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseSave, path.c_str()));
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseLoadListed));
  EXPECT_FALSE(DoClipResponseAction(plug.get(), kActionClipResponseRescan));

  // The rescan listed the file even though nothing else ran on a stage.
  EXPECT_EQ(plug->mClipResponseFiles.GetSize(), 1);
  EXPECT_EQ(mValueClipboard, clipboard);
  EXPECT_EQ(AllValues(*plug), before);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

} // namespace

namespace {

class ClipResponseDispatchTest : public SheercutClipResponseTest
{
};

// Action codes arrive as parameter indices through OnParamChange from the UI source, with no
// editor open.
TEST_F(ClipResponseDispatchTest, ActionCodesReachTheEditedStageWithoutAnEditor)
{
  auto plug = MakePlug();
  ASSERT_EQ(plug->GetUI(), nullptr);
  SetStage(*plug, 0, SampleValues());
  plug->OnParamChange(kActionClipResponseCopy, iplug::kUI, -1);

  // Here the edited stage follows the kEnableMultiBand and kActiveBand parameters set through the
  // host path.
  plug->SetParamAndInform(kEnableMultiBand, 1);
  plug->SetParamAndInform(kActiveBand, 2);
  plug->OnParamChange(kActionClipResponsePaste, iplug::kUI, -1);
  EXPECT_VALUES_NEAR(StageValues(*plug, 90), SampleValues());

  plug->OnParamChange(kActionClipResponseReset, iplug::kUI, -1);
  EXPECT_VALUES_NEAR(StageValues(*plug, 90), kDefaults);

  ASSERT_TRUE(mHome.WriteFile("Sheercut/listed.clp", "x"));
  plug->OnParamChange(kActionClipResponseRescan, iplug::kUI, -1);
  EXPECT_EQ(plug->mClipResponseFiles.GetSize(), 1);
}

// A valid listed file holding the sample is selected while the stage sits at defaults, so any load
// through dispatch would change the snapshot.
TEST_F(ClipResponseDispatchTest, FileActionsNeedTheEditor)
{
  auto plug = MakePlug();
  SetStage(*plug, 0, SampleValues());
  ASSERT_TRUE(SaveClipResponseFile(plug.get(), kClipResponseParams, 0,
                                   (std::string(plug->GetDataPath().Get()) + "/a.clp").c_str()));
  ResetClipResponse(plug.get(), kClipResponseParams, 0);
  ScanClipResponseFolder(plug.get());
  plug->mClipResponseFiles.SetSelectedIdx(0);
  const std::vector<double> before = AllValues(*plug);
  for (int action : {kActionClipResponseLoad, kActionClipResponseSave, kActionClipResponseLoadListed})
    plug->OnParamChange(action, iplug::kUI, -1);
  EXPECT_EQ(AllValues(*plug), before);
}

} // namespace
