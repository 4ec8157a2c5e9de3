// The parameter text of the state and of preset chunks, read and written through the plug-in.

#include "PresetTestSupport.h"

#include <sstream>

using namespace presettest;

namespace {

// Each test gets a fresh plug-in. mHome is declared before mPlug, so it is constructed first and
// already exists while MakePlug runs.
class XMLParametersTest : public ::testing::Test
{
protected:
  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  // Puts four filler bytes before the length-prefixed text and reads from position 4, so a nonzero
  // result counts from the chunk's start. For a 100-byte text it is 4 + 4 + 100 = 108. partial is
  // passed through unchanged.
  int Read(const std::string& text, bool partial = false)
  {
    const iplug::IByteChunk chunk = ChunkOf("pad!" + LengthPrefixed(text));
    return mPlug->UnSerializeXMLString2Params(mPlug.get(), chunk, 4, partial, kPresetParamTable);
  }
};

TEST_F(XMLParametersTest, StateTextListsEveryParameterByNameInIndexOrder)
{
  // The angle brackets in the name check that the writer escapes them inside the name attribute.
  std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "My <Preset>");
  mPlug->GetParam(kClip1Ceiling_dBFS)->Set(-7.25);
  iplug::IByteChunk chunk;
  ASSERT_TRUE(mPlug->SerializeParams2XMLString(mPlug.get(), chunk));
  const std::string text = TextAt(chunk, 0);
  // The chunk holds a four-byte length word and the text, nothing else.
  EXPECT_EQ(chunk.Size(), 4 + static_cast<int>(text.size()));

  std::string params;
  for (int i = 0; i < kNumParams; ++i)
  {
    char val[64];
    // The expected text is rebuilt with the same %f formatting, so -7.25 must appear as -7.250000
    // and every parameter must match in index order.
    std::snprintf(val, sizeof(val), "%f", mPlug->GetParam(i)->Value());
    params += ParamLine(mPlug->GetParam(i)->GetName(), val);
  }
  EXPECT_EQ(text, Document("<Preset name=\"My &lt;Preset&gt;\">", params));
  EXPECT_NE(text.find("<Param name=\"Clip1 ceiling P\" val=\"-7.250000\" />"), std::string::npos);
}

TEST_F(XMLParametersTest, ReadsNamedValuesInAnyAttributeOrderAndReturnsTheTextEnd)
{
  // The second line puts val before name, one name matches no parameter, and Clip2 tone P appears
  // twice.
  const std::string params = ParamLine("Clip0 ceiling P", "-6.5") + "            <Param val=\"3\" name=\"OS mode\" />\n" +
                             ParamLine("GUI scale", "2.5") + ParamLine("No such parameter", "1") +
                             ParamLine("Clip2 tone P", "10") + ParamLine("Clip2 tone P", "20");
  const std::string text = Document("<Preset name=\"Loaded\">", params);
  // Four filler bytes, four length bytes, then the text: the read reports the position just past
  // the text.
  EXPECT_EQ(Read(text), 4 + 4 + static_cast<int>(text.size()));
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -6.5);
  EXPECT_EQ(mPlug->GetParam(kOSMode)->Value(), 3.0);
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 2.5);
  EXPECT_EQ(mPlug->GetParam(kClip2Tone_pct)->Value(), 20.0); // the later of two wins
  EXPECT_STREQ(mPlug->GetPreset(0)->mName, "Loaded");
  // Parameters the text does not name keep their values.
  EXPECT_EQ(mPlug->GetParam(kClip1Ceiling_dBFS)->Value(), 0.0);
}

TEST_F(XMLParametersTest, ValuesAreRoundedAndClampedIntoRange)
{
  // Set to a nonzero value first, so that 0 afterwards shows the missing val was read as 0 and not
  // skipped.
  mPlug->GetParam(kClip0Tone_pct)->Set(50.0);
  // 99 lies above the ceiling's range and ends at 6.0. 2.7 for the mode rounds to 3.0.
  const std::string params = ParamLine("Clip0 ceiling P", "99") + ParamLine("Clip0 mode", "2.7") +
                             "            <Param name=\"Clip0 tone P\" />\n" + ParamLine("Clip0 adv PA", "junk");
  ASSERT_GT(Read(Document("<Preset name=\"x\">", params)), 0);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 6.0);
  EXPECT_EQ(mPlug->GetParam(kClip0Mode)->Value(), 3.0);
  EXPECT_EQ(mPlug->GetParam(kClip0Tone_pct)->Value(), 0.0);     // missing "val" reads as 0
  EXPECT_EQ(mPlug->GetParam(kClip0AdvancedA_pct)->Value(), 0.0); // unreadable "val" too
}

TEST_F(XMLParametersTest, PartialReadAppliesOnlyThePresetParameters)
{
  std::string params;
  // Every parameter is given its maximum, so a parameter left at its old value shows that the
  // partial read skipped it.
  for (int i = 0; i < kNumParams; ++i)
    params += ParamLine(mPlug->GetParam(i)->GetName(), std::to_string(mPlug->GetParam(i)->GetMax()));
  const std::vector<double> before = ParamValues(*mPlug);
  ASSERT_GT(Read(Document("<Preset name=\"x\">", params), true), 0);
  for (int i = 0; i < kNumParams; ++i)
  {
    // Only indexes listed in kPresetParamTable should take the maximum. The rest must equal the
    // values recorded before the read.
    const double expected = IsInPresetParamTable(kPresetParamTable, i) ? mPlug->GetParam(i)->GetMax() : before[i];
    EXPECT_EQ(mPlug->GetParam(i)->Value(), expected) << mPlug->GetParam(i)->GetName();
  }
}

TEST_F(XMLParametersTest, RefusedTextsLeaveTheParametersAlone)
{
  const std::string params = ParamLine("Clip0 ceiling P", "-6");
  const std::string doc = Document("<Preset name=\"Other\">", params);
  // renamesSlot says whether a refused text may still rename preset 0. Every case here expects the
  // name to stay.
  struct Case
  {
    const char* what;
    std::string text;
    bool renamesSlot;
  } cases[] = {
    {"not XML", "this is not a preset", false},
    {"empty", "", false},
    {"other vendor", Document("<Preset name=\"Other\">", params, "Kestrun"), false},
    {"other plug-in", Document("<Preset name=\"Other\">", params, "Kestrune", "Sheercut2"), false},
    {"plug-in name sorting before", Document("<Preset name=\"Other\">", params, "Kestrune", "Sheercus"), false},
    {"attribute before the name", Document("<Preset id=\"3\" name=\"Other\">", params), false},
    {"no Parameter", "<PresetXMLTree><PluginVendor>Kestrune</PluginVendor><PluginName>Sheercut</PluginName>"
                     "<PluginVersion/><Preset name=\"Other\"/></PresetXMLTree>",
     false},
    {"ends inside a UTF-8 sequence", "<?xml version=\"1.0\" ?><a b=\"\xF0", false},
    {"stray element after a value", Document("<Preset name=\"Other\">", params + "            <Other />\n"), false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The name is reset each round, so each case passes or fails on its own behaviour, not on an
    // earlier case's.
    std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "Before");
    // Each refusal returns 0 and leaves the ceiling at 0.0 rather than -6.
    EXPECT_EQ(Read(c.text), 0);
    EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
    EXPECT_STREQ(mPlug->GetPreset(0)->mName, c.renamesSlot ? "Other" : "Before");
  }
}

// A text is applied whole or not at all: a stray element refuses the values before it too, and
// no change handler runs.
TEST_F(XMLParametersTest, StrayElementRefusesTheWholeText)
{
  // The valid line before the stray element must not be applied either.
  const std::string params = ParamLine("Clip0 ceiling P", "-6") + "            <Other />\n" +
                             ParamLine("Clip0 tone P", "30");
  EXPECT_EQ(Read(Document("<Preset name=\"x\">", params)), 0);
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  EXPECT_EQ(mPlug->GetParam(kClip0Tone_pct)->Value(), 0.0);
}

TEST_F(XMLParametersTest, LengthWordOutsideTheChunkIsRefused)
{
  const std::string text = Document("<Preset name=\"x\">", ParamLine("Clip0 ceiling P", "-6"));
  struct Case
  {
    const char* what;
    std::string bytes;
    // pos is the read position handed straight to the reader.
    int pos;
  } cases[] = {{"no length word", "ab", 0},
               {"length past the end", Int32(static_cast<int32_t>(text.size()) + 1) + text, 0},
               {"huge length", Int32(0x7fffffff) + text, 0},
               {"negative length", Int32(-4) + text, 0},
               {"negative position", LengthPrefixed(text), -1}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const iplug::IByteChunk chunk = ChunkOf(c.bytes);
    // Called directly rather than through Read, because these bytes carry no filler and the
    // position varies.
    EXPECT_EQ(mPlug->UnSerializeXMLString2Params(mPlug.get(), chunk, c.pos, false, kPresetParamTable), 0);
    EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  }
}

} // namespace
