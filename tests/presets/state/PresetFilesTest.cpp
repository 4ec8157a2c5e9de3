// Preset files: save, load, the default preset taken at construction, and the user preset scan.

#include "PresetTestSupport.h"

#include "presets/PresetXMLDocument.h"
#include "util/FifoGuard.h"

#include <fstream>
#include <sstream>

using namespace presettest;

namespace {

// Reads the whole file as raw bytes, so CR LF line ends and non-ASCII names survive unchanged for
// comparison.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets its own data home; the constructor body creates its folders after the members are
// built, so the fixture's instance is made before those folders exist.
class PresetFilesTest : public ::testing::Test
{
protected:
  PresetFilesTest() { mHome.CreateFolders(); }

  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  // A preset file of this plug-in naming the given parameters.
  std::string PresetFile(const std::string& presetName, const std::vector<std::pair<std::string, std::string>>& params,
                         const std::string& pluginName = "Sheercut")
  {
    std::string lines;
    for (const auto& p : params)
      lines += ParamLine(p.first, p.second);
    return Document("<Preset name=\"" + presetName + "\">", lines, "Kestrune", pluginName);
  }
};

TEST_F(PresetFilesTest, SavedFileLoadsBackEveryParameter)
{
  // Seed 51 moves every parameter, so a load that skips any of them leaves a difference.
  const std::vector<double> saved = SetAllToOtherValues(*mPlug, 51);
  const std::string path = mHome.Folder() / "My Preset.krs";
  ASSERT_TRUE(mPlug->SavePresetFile(path.c_str()));

  const std::string text = ReadFile(path);
  // The file starts with the XML declaration and version 1 of the preset tree, and the preset
  // takes its name from the file name without ".krs".
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n", 0), 0u);
  EXPECT_NE(text.find("    <Preset name=\"My Preset\">\n"), std::string::npos);

  auto other = MakePlug();
  const int reports = other->mPresetChangeReports;
  ASSERT_TRUE(other->LoadPresetFile(path.c_str()));
  EXPECT_EQ(ParamValues(*other), saved); // editor, view and A/B switch included
  EXPECT_STREQ(other->GetPreset(0)->mName, "My Preset");
  // A successful load adds exactly one change report.
  EXPECT_EQ(other->mPresetChangeReports, reports + 1);
  // The current slot holds the loaded state.
  auto third = MakePlug();
  EXPECT_EQ(third->UnserializeState(other->GetPreset(0)->mChunk, 0), other->GetPreset(0)->mChunk.Size());
  EXPECT_EQ(ParamValues(*third), saved);
}

// A file named with non-ASCII characters, its line ends turned into CR LF by some editor.
TEST_F(PresetFilesTest, NonASCIINamesAndCRLFLineEnds)
{
  mPlug->GetParam(kClip3Ceiling_dBFS)->Set(-5.5);
  // The name mixes an umlaut and an en dash, so both the file name and the preset name carry
  // multibyte UTF-8.
  const std::string path = mHome.Folder() / "Bässe – warm.krs";
  ASSERT_TRUE(mPlug->SavePresetFile(path.c_str()));
  std::string text = ReadFile(path);
  EXPECT_NE(text.find("<Preset name=\"Bässe – warm\">"), std::string::npos);
  std::string crlf;
  // Every LF becomes CR LF before the file is written back, and the load must still give the same
  // name and ceiling.
  for (char c : text)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(mHome.Folder().WriteFile("Bässe – warm.krs", crlf));

  auto other = MakePlug();
  ASSERT_TRUE(other->LoadPresetFile(path.c_str()));
  EXPECT_STREQ(other->GetPreset(0)->mName, "Bässe – warm");
  EXPECT_EQ(other->GetParam(kClip3Ceiling_dBFS)->Value(), -5.5);
}

// The name is the last path component without its last extension; dots in a folder stay out, a
// name made of only ".hidden" is empty, and a 400-character stem is cut to 259 characters.
TEST_F(PresetFilesTest, PresetNameComesFromTheFileName)
{
  struct Case
  {
    const char* path;
    const char* name;
  } cases[] = {{"/x/My Preset.krs", "My Preset"}, {"/x/a.b/plain", "plain"},   {"/x/two.dots.krs", "two.dots"},
               {"name.krs", "name"},              {"/x/.hidden", ""},          {"", ""}};
  for (const Case& c : cases)
  {
    WDL_String name;
    PresetNameFromPath(c.path, name);
    EXPECT_STREQ(name.Get(), c.name) << c.path;
  }
  WDL_String name;
  const std::string longName(400, 'n');
  PresetNameFromPath(("/x/" + longName + ".krs").c_str(), name);
  EXPECT_EQ(name.GetLength(), 259);
}

// Named parameters take the file's values, the other table parameters drop to their defaults, and
// parameters outside the table keep their earlier values unless named, as the GUI scale at 2 is.
TEST_F(PresetFilesTest, FileNamingSomeParametersResetsTheOtherPresetParameters)
{
  SetAllToOtherValues(*mPlug, 61);
  const std::vector<double> before = ParamValues(*mPlug);
  ASSERT_TRUE(mHome.Folder().WriteFile("part.krs", PresetFile("Part", {{"Clip0 ceiling P", "-2.5"}, {"GUI scale", "2"}})));
  ASSERT_TRUE(mPlug->LoadPresetFile((mHome.Folder() / "part.krs").c_str()));
  for (int i = 0; i < kNumParams; ++i)
  {
    double expected = IsInPresetParamTable(kPresetParamTable, i) ? mPlug->GetParam(i)->GetDefault() : before[i];
    if (i == kClip0Ceiling_dBFS)
      expected = -2.5;
    if (i == kGUIScale)
      expected = 2.0;
    EXPECT_EQ(mPlug->GetParam(i)->Value(), expected) << mPlug->GetParam(i)->GetName();
  }
}

// Each refused file is refused after the reset: the preset parameter at -7 ends at its default 0
// while the editor's GUI scale keeps 1.7. The plug-in name must match exactly, case included.
TEST_F(PresetFilesTest, RefusedFilesAfterTheReset)
{
  struct Case
  {
    const char* what;
    std::string text;
  } cases[] = {
    {"other plug-in name", PresetFile("P", {{"Clip0 ceiling P", "-2"}}, "Sheercut2")},
    {"name differing in case", PresetFile("P", {{"Clip0 ceiling P", "-2"}}, "SheerCut")},
    {"name sorting before", PresetFile("P", {{"Clip0 ceiling P", "-2"}}, "Sheercus")},
    {"name sorting after", PresetFile("P", {{"Clip0 ceiling P", "-2"}}, "Sheercuu")},
    {"other vendor", Document("<Preset name=\"P\">", ParamLine("Clip0 ceiling P", "-2"), "Other")},
    {"attribute before name", Document("<Preset a=\"1\" name=\"P\">", ParamLine("Clip0 ceiling P", "-2"))},
    {"not XML", "Sheercut"},
    {"stray element after a value",
     Document("<Preset name=\"P\">", ParamLine("Clip0 ceiling P", "-2") + ParamLine("GUI scale", "2") + "<Other />\n")},
    // The parser would read past a text that ends inside a UTF-8 sequence.
    {"text ending inside a UTF-8 sequence", "<?xml version=\"1.0\" ?><a b=\"\xF0"},
    {"overlong UTF-8 in the preset name", PresetFile("P\xC0\xAF", {{"Clip0 ceiling P", "-2"}})},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-7.0); // a preset parameter
    mPlug->GetParam(kGUIScale)->Set(1.7);           // an editor parameter
    ASSERT_TRUE(mHome.Folder().WriteFile("bad.krs", c.text));
    EXPECT_FALSE(mPlug->LoadPresetFile((mHome.Folder() / "bad.krs").c_str()));
    EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
    EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.7);
  }
  mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-7.0);
  // A missing file is also refused after resetting the preset parameters, and an empty path is
  // refused.
  EXPECT_FALSE(mPlug->LoadPresetFile((mHome.Folder() / "missing.krs").c_str()));
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  EXPECT_FALSE(mPlug->LoadPresetFile(""));
}

// A path that names no regular file is refused at once, never read or waited on; the preset
// parameters are reset first as for any other refused file.
TEST_F(PresetFilesTest, PathsThatAreNoRegularFilesAreRefusedAtOnce)
{
  // A named pipe, a folder and a device are all refused; FinishesWithoutWaitingOn requires each
  // call to return without blocking on the pipe, for both the menu load and the array loader.
  const std::string fifo = mHome.Folder() / "fifo.krs";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, mHome.Folder().Path(), std::string("/dev/zero")})
  {
    SCOPED_TRACE(path);
    mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-7.0);
    bool loaded = true;
    EXPECT_TRUE(testutil::FinishesWithoutWaitingOn(fifo, [&] { loaded = mPlug->LoadPresetFile(path.c_str()); }));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
    std::vector<double> values(kNumParams, 0.0);
    WDL_String name;
    EXPECT_TRUE(testutil::FinishesWithoutWaitingOn(
      fifo, [&] { loaded = mPlug->LoadPresetXML2ParamArray(mPlug.get(), path.c_str(), values.data(), name); }));
    EXPECT_FALSE(loaded);
  }
}

// Saving fails both when the folder chain is missing and when the path is itself a folder.
TEST_F(PresetFilesTest, SaveFailsWhereNoFileCanBeMade)
{
  EXPECT_FALSE(mPlug->SavePresetFile((mHome.Folder() / "no/such/folder/x.krs").c_str()));
  EXPECT_FALSE(mPlug->SavePresetFile(mHome.Folder().Path().c_str())); // a folder
}

TEST_F(PresetFilesTest, CheckOnlyTouchesNothing)
{
  mPlug->GetParam(kClip0Ceiling_dBFS)->Set(-7.0);
  ASSERT_TRUE(mHome.Folder().WriteFile("p.krs", PresetFile("Checked", {{"Clip0 ceiling P", "-2"}})));
  WDL_String name;
  // With the final flag set, the call reports success and gives the preset name, yet the parameter
  // keeps -7.
  EXPECT_TRUE(mPlug->_LoadPresetXML(mPlug.get(), (mHome.Folder() / "p.krs").c_str(), name, false, true));
  EXPECT_STREQ(name.Get(), "Checked");
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -7.0);
}

// The array loader stores values as read, unclamped and off-step (99, 2.5, 7); unnamed table
// parameters get their defaults, and the others keep whatever the caller put there (-1234).
TEST_F(PresetFilesTest, ArrayLoaderStoresValuesAsRead)
{
  ASSERT_TRUE(mHome.Folder().WriteFile(
    "a.krs", PresetFile("Arr", {{"Clip0 ceiling P", "99"}, {"Clip0 mode", "2.5"}, {"GUI scale", "7"}})));
  std::vector<double> values(kNumParams, -1234.0);
  WDL_String name;
  EXPECT_TRUE(mPlug->LoadPresetXML2ParamArray(mPlug.get(), (mHome.Folder() / "a.krs").c_str(), values.data(), name));
  EXPECT_STREQ(name.Get(), "Arr");
  EXPECT_EQ(values[kClip0Ceiling_dBFS], 99.0);
  EXPECT_EQ(values[kClip0Mode], 2.5);
  EXPECT_EQ(values[kGUIScale], 7.0);
  EXPECT_EQ(values[kClip1Tone_pct], 0.0);        // a preset parameter starts at its default
  EXPECT_EQ(values[kPeakDisplaySpeed], -1234.0); // others are left to the caller
}

TEST_F(PresetFilesTest, DefaultPresetIsTakenAtConstruction)
{
  // A default.krs in the headless format folder is loaded while the instance is built.
  ASSERT_TRUE(mHome.Folder().WriteFile("Sheercut/Headless/default.krs",
                                       PresetFile("Studio", {{"GUI scale", "2.25"}, {"Clip0 ceiling P", "-3"}})));
  auto plug = MakePlug();
  // The GUI scale parameter and mGuiScale both take 2.25 from the default file.
  EXPECT_EQ(plug->GetParam(kGUIScale)->Value(), 2.25);
  EXPECT_EQ(plug->mGuiScale, 2.25);
  EXPECT_EQ(plug->GetParam(kClip0Ceiling_dBFS)->Value(), -3.0);
  EXPECT_STREQ(plug->GetPreset(0)->mName, "Studio");
  // Only the live slot changes; the A/B store keeps the defaults.
  for (int i = 0; i < plug->NEntries(); ++i)
    EXPECT_EQ(plug->GetStoredValue(i), plug->GetParam(plug->GetEntryParamIdx(i))->GetDefault());
  // The construction-time load sends no change notification and no preset change report.
  EXPECT_TRUE(plug->mInformedParamChanges.empty());
  EXPECT_EQ(plug->mPresetChangeReports, 0);
}

TEST_F(PresetFilesTest, MissingOrRefusedDefaultLeavesTheDefaults)
{
  // With no file, a foreign plug-in name or broken text, the new instance keeps every default, GUI
  // scale 1.0 and slot name "Init".
  for (const std::string& text : {std::string(), PresetFile("X", {{"GUI scale", "2"}}, "Other"), std::string("<x")})
  {
    // The empty case writes nothing, which leaves the default file missing.
    if (!text.empty())
    {
      ASSERT_TRUE(mHome.Folder().WriteFile("Sheercut/Headless/default.krs", text));
    }
    auto plug = MakePlug();
    for (int i = 0; i < kNumParams; ++i)
      EXPECT_EQ(plug->GetParam(i)->Value(), plug->GetParam(i)->GetDefault()) << i;
    EXPECT_EQ(plug->mGuiScale, 1.0);
    EXPECT_STREQ(plug->GetPreset(0)->mName, "Init");
  }
}

// Saving as default writes default.krs into the format folder under the name "Init", and the next
// instance picks up both the GUI scale and the mix.
TEST_F(PresetFilesTest, SaveAsDefaultIsPickedUpByTheNextInstance)
{
  mPlug->GetParam(kGUIScale)->Set(1.5);
  mPlug->GetParam(kClip2Mix_pct)->Set(33.3);
  ASSERT_TRUE(mPlug->SaveDefaultPresetFile());
  EXPECT_NE(ReadFile(mHome.FormatFolder() + "/default.krs").find("<Preset name=\"Init\">"), std::string::npos);
  auto plug = MakePlug();
  EXPECT_EQ(plug->mGuiScale, 1.5);
  EXPECT_EQ(plug->GetParam(kClip2Mix_pct)->Value(), 33.3);
}

// Expected result: "a.krs.bak" is listed as "Ay", while the foreign c.krs, notes.txt, the folder
// d.krs and the headless default.krs are not; the two presets are sorted Ay, Bee, ungrouped and
// initialized.
TEST_F(PresetFilesTest, ScanListsAcceptedPresetFilesInAlphabeticalOrder)
{
  const testutil::TempFolder& home = mHome.Folder();
  ASSERT_TRUE(home.WriteFile("Sheercut/b.krs", PresetFile("Bee", {{"Clip0 tone P", "20"}})));
  ASSERT_TRUE(home.WriteFile("Sheercut/a.krs.bak", PresetFile("Ay", {{"Clip0 tone P", "10"}})));
  ASSERT_TRUE(home.WriteFile("Sheercut/c.krs", PresetFile("Foreign", {}, "Other")));
  ASSERT_TRUE(home.WriteFile("Sheercut/notes.txt", PresetFile("Txt", {})));
  ASSERT_EQ(mkdir((home / "Sheercut/d.krs").c_str(), 0755), 0);
  ASSERT_TRUE(home.WriteFile("Sheercut/Headless/default.krs", PresetFile("Default", {})));

  mPlug->RescanPresets();
  const auto& list = mPlug->mPresetLibrary.mUserPresets;
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_STREQ(list.Get(0)->mName, "Ay");
  EXPECT_STREQ(list.Get(1)->mName, "Bee");
  EXPECT_EQ(list.Get(0)->mGroup, -1);
  EXPECT_TRUE(list.Get(0)->mInitialized);

  // A user preset recalled from the menu.
  mPlug->GetParam(kGUIScale)->Set(2.0);
  // Recalling a user preset sets its tone of 20 but leaves the editor's GUI scale at 2.0.
  mPlug->RecallListedPreset(*list.Get(1));
  EXPECT_EQ(mPlug->GetParam(kClip0Tone_pct)->Value(), 20.0);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 2.0);

  // A rescan replaces the list.
  std::remove((home / "Sheercut/b.krs").c_str());
  // Each scan rebuilds the list, so the removed b.krs drops out.
  mPlug->RescanPresets();
  EXPECT_EQ(list.GetSize(), 1);
  // Scanning a folder that does not exist leaves an empty list.
  mPlug->ScanPresetFolder((home / "nowhere").c_str());
  EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
