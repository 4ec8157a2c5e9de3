/*
 * Tests the preset XML helpers along both of their paths. Writing goes through a builder that
 * prints the header, the preset name and the Param lines to a string or a file, with version and
 * value text formatted apart from the process locale. Reading first passes raw text through
 * ParsePresetXMLText, which refuses empty, malformed, too deep, attribute-heavy and non-UTF-8
 * input. CheckPresetXMLDocument then checks the header and fills a PresetXMLContent even when it
 * refuses. ForEachPresetXMLParam finally walks the Param elements.
 */
#include "presets/PresetXMLDocument.h"

#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <string>

namespace {

TEST(PresetXMLDocument, PrintsTheDocumentWithFourSpaceIndentAndNewlines)
{
  // Version word 65539 is 1 << 16 plus 3, which prints as "v1.0.3"; the preset name's &, < and >
  // must come out escaped.
  PresetXMLDocumentBuilder doc("Kestrune", "Sheercut", 65539, "Bass & <Drums>");
  doc.AddParam("GUI scale", 1.0);
  doc.AddParam("Clip0 ceiling P", -3.125);
  // Each nesting level adds four spaces, every line ends in a newline, and values print with six
  // decimals.
  const std::string expected = "<?xml version=\"1.0\" ?>\n"
                               "<PresetXMLTree version=\"1\">\n"
                               "    <PluginVendor>Kestrune</PluginVendor>\n"
                               "    <PluginName>Sheercut</PluginName>\n"
                               "    <PluginVersion>v1.0.3</PluginVersion>\n"
                               "    <Preset name=\"Bass &amp; &lt;Drums&gt;\">\n"
                               "        <Parameter>\n"
                               "            <Param name=\"GUI scale\" val=\"1.000000\" />\n"
                               "            <Param name=\"Clip0 ceiling P\" val=\"-3.125000\" />\n"
                               "        </Parameter>\n"
                               "    </Preset>\n"
                               "</PresetXMLTree>\n";
  EXPECT_EQ(doc.PrintToString(), expected);
}

TEST(PresetXMLDocument, FilePrintingMatchesTheChunkText)
{
  PresetXMLDocumentBuilder doc("Kestrune", "Sheercut", 65539, "A");
  doc.AddParam("OS mode", 2.0);
  testutil::TempFolder folder;
  // The file is read back in full (up to 4096 bytes, then trimmed to what fread returned) so it
  // can be compared byte for byte with the string output.
  const std::string path = folder / "a.krs";
  FILE* pFile = std::fopen(path.c_str(), "wb");
  ASSERT_NE(pFile, nullptr);
  EXPECT_TRUE(doc.PrintToFile(pFile));
  std::fclose(pFile);

  pFile = std::fopen(path.c_str(), "rb");
  std::string text(4096, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), pFile));
  std::fclose(pFile);
  EXPECT_EQ(text, doc.PrintToString());
}

TEST(PresetXMLDocument, VersionTextFromTheVersionWord)
{
  WDL_String text;
  FormatPresetXMLVersion(65539, text);
  EXPECT_STREQ(text.Get(), "v1.0.3");
  FormatPresetXMLVersion((2 << 16) | (10 << 8) | 255, text);
  EXPECT_STREQ(text.Get(), "v2.10.255");
}

TEST(PresetXMLDocument, ValuesPrintLikePrintfWithSixDecimals)
{
  // The cases cover a negative zero, a value that rounds to "0.000000", and -DBL_MAX, whose
  // six-decimal text runs past 300 characters and so must fit kPresetXMLValueTextSize.
  for (double value : {0.0, -0.0, 1.0, -3.125, 4154.18115, 1e-7, 123456789.123456789, -1.7976931348623157e308})
  {
    char expected[kPresetXMLValueTextSize];
    std::snprintf(expected, sizeof(expected), "%f", value);
    char text[kPresetXMLValueTextSize];
    FormatPresetXMLValue(value, text);
    EXPECT_STREQ(text, expected) << value;
  }
}

TEST(PresetXMLDocument, ValuesReadLikeScanf)
{
  struct Case
  {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"0.500000", true, 0.5},     {"  -3.25", true, -3.25}, {"+2", true, 2.0},   {"7abc", true, 7.0},
               {"1e2", true, 100.0},        {"abc", false, 0.0},      {"", false, 0.0},    {"-", false, 0.0},
               {"+-1", false, 0.0},         {"1e400", true, HUGE_VAL}, {"-1e400", true, -HUGE_VAL}};
  for (const Case& c : cases)
  {
    double value = 42.0;
    EXPECT_EQ(ParsePresetXMLValue(c.text, value), c.ok) << c.text;
    // On failure the output must keep its earlier 42, so callers can rely on their default
    // surviving.
    EXPECT_EQ(value, c.ok ? c.value : 42.0) << c.text;
  }
  double value = 0.0;
  // "nan" parses as a success, so any range check falls to the caller.
  EXPECT_TRUE(ParsePresetXMLValue("nan", value));
  EXPECT_TRUE(std::isnan(value));
}

// Builds a locale whose decimal point is a comma (numbers only) in a temporary folder and makes
// it the process's numeric locale, as a host may do; restores everything on destruction.
class ScopedCommaLocale
{
public:
  // Each step that fails returns early with mActive still false, so the test skips instead of
  // running without the locale.
  ScopedCommaLocale()
  {
    if (!mFolder.WriteFile("comma.src", "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                        "grouping 3;3\nEND LC_NUMERIC\n"))
      return;
    const std::string command = "localedef -c -i '" + (mFolder / "comma.src") + "' -f ANSI_X3.4-1968 '" +
                                (mFolder / "xx_XX") + "' > /dev/null 2>&1";
    // A result of -1 only means the command could not be run; a failed localedef shows up below,
    // when setlocale finds no "xx_XX".
    if (std::system(command.c_str()) == -1)
      return;
    const char* pOldPath = std::getenv("LOCPATH");
    mOldPath = pOldPath ? pOldPath : "";
    mHadPath = pOldPath != nullptr;
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returns. It is saved before any change, so an empty mOldLocale tells the destructor that
    // nothing was changed.
    mOldLocale = std::setlocale(LC_NUMERIC, nullptr);
    setenv("LOCPATH", mFolder.Path().c_str(), 1);
    // Checking the decimal point confirms that the locale really took effect, not just that
    // setlocale returned something.
    mActive = std::setlocale(LC_NUMERIC, "xx_XX") && std::localeconv()->decimal_point[0] == ',';
  }
  ~ScopedCommaLocale()
  {
    // If the constructor returned before changing anything, the destructor does nothing either.
    if (mOldLocale.empty())
      return;
    std::setlocale(LC_NUMERIC, mOldLocale.c_str());
    // LOCPATH is put back as it was, or removed if it had not been set.
    if (mHadPath)
      setenv("LOCPATH", mOldPath.c_str(), 1);
    else
      unsetenv("LOCPATH");
  }
  bool Active() const { return mActive; }

private:
  // Holds the compiled locale. Members are destroyed after the destructor body, so the folder is
  // removed only once the locale and LOCPATH are restored.
  testutil::TempFolder mFolder;
  std::string mOldLocale;
  std::string mOldPath;
  bool mHadPath = false;
  bool mActive = false;
};

// A host running in a comma locale must neither write "0,5" nor read "0.5" as 0.
TEST(PresetXMLDocument, NumbersIgnoreTheProcessLocale)
{
  ScopedCommaLocale locale;
  if (!locale.Active())
    GTEST_SKIP() << "no comma locale could be made here";
  char check[32];
  std::snprintf(check, sizeof(check), "%.1f", 0.5);
  // This proves that printf now writes a comma, so the dot output below shows the helpers do not
  // depend on the locale.
  ASSERT_STREQ(check, "0,5"); // the locale is in force

  char text[kPresetXMLValueTextSize];
  FormatPresetXMLValue(-0.5, text);
  EXPECT_STREQ(text, "-0.500000");
  double value = 0.0;
  EXPECT_TRUE(ParsePresetXMLValue("12.75", value));
  EXPECT_EQ(value, 12.75);

  PresetXMLDocumentBuilder doc("Kestrune", "Sheercut", 65539, "x");
  doc.AddParam("a", 2.25);
  EXPECT_NE(doc.PrintToString().find("val=\"2.250000\""), std::string::npos);
}

TEST(PresetXMLDocument, ParsesAFullDocumentAndRefusesWhatNoPresetNeeds)
{
  PresetXMLDocumentBuilder builder("Kestrune", "Sheercut", 65539, "x");
  // A document with 149 params, one more than the table's largest index, must still be accepted.
  for (int i = 0; i < 149; ++i)
    builder.AddParam(("p" + std::to_string(i)).c_str(), i);
  const std::string full = builder.PrintToString();
  TiXmlDocument doc;
  EXPECT_TRUE(ParsePresetXMLText(full.data(), full.size(), doc));

  std::string deep;
  // 200000 nested opening tags must be refused before the parser recurses into them.
  for (int i = 0; i < 200000; ++i)
    deep += "<a>";
  EXPECT_FALSE(ParsePresetXMLText(deep.data(), deep.size(), doc)); // would exhaust the stack

  std::string attributes = "<a ";
  for (int i = 0; i < 100000; ++i)
    attributes += "a" + std::to_string(i) + "='' ";
  attributes += "/>";
  const auto start = std::chrono::steady_clock::now();
  // 100000 attributes on one element are refused, and quickly: the time bound catches a refusal
  // that comes only after slow parsing.
  EXPECT_FALSE(ParsePresetXMLText(attributes.data(), attributes.size(), doc)); // quadratic in the parser
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  const std::string empty;
  // Empty text is refused, as is a close tag that does not match its open tag.
  EXPECT_FALSE(ParsePresetXMLText(empty.data(), 0, doc));
  const std::string broken = "<PresetXMLTree><a></PresetXMLTree>";
  EXPECT_FALSE(ParsePresetXMLText(broken.data(), broken.size(), doc));
  // The parser sees the text up to its first zero byte only.
  const std::string zero = std::string("<a/>\0<b>", 8);
  // Only "<a/>" is seen, so the unclosed "<b>" after the zero byte does not cause a refusal.
  EXPECT_TRUE(ParsePresetXMLText(zero.data(), zero.size(), doc));
}

// Only well-formed UTF-8 reaches the parser, which takes a lead byte's whole sequence at once.
TEST(PresetXMLDocument, TextsThatAreNotUTF8AreRefused)
{
  // Each case names the UTF-8 fault it carries; only the first, with well-formed two-, three- and
  // four-byte sequences, is accepted.
  const struct
  {
    const char* what;
    std::string text;
    bool accepted;
  } cases[] = {
    {"two-, three- and four-byte sequences", "<a b=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>", true},
    {"ends after a four-byte lead", "<?xml version=\"1.0\" ?><a b=\"\xF0", false},
    {"ends inside a three-byte sequence", "<a b=\"\xE2\x82", false},
    {"sequence cut by a quote", "<a b=\"\xE2\x82\"/>", false},
    {"lone continuation byte", "<a b=\"\x80\"/>", false},
    {"overlong slash", "<a b=\"\xC0\xAF\"/>", false},
    {"overlong three-byte form", "<a b=\"\xE0\x80\xAF\"/>", false},
    {"surrogate", "<a b=\"\xED\xA0\x80\"/>", false},
    {"above U+10FFFF", "<a b=\"\xF4\x90\x80\x80\"/>", false},
    {"byte that never occurs", "<a b=\"\xFF\"/>", false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    TiXmlDocument doc;
    EXPECT_EQ(ParsePresetXMLText(c.text.data(), c.text.size(), doc), c.accepted);
  }
}

// The structural checks, each failure with how far the document got.
TEST(PresetXMLDocument, StructuralChecks)
{
  // A valid header: the vendor, the name and the version text the accepted case expects.
  const std::string head = "<PresetXMLTree version=\"1\"><PluginVendor>Kestrune</PluginVendor>"
                           "<PluginName>Sheercut</PluginName><PluginVersion>v1.0.3</PluginVersion>";
  struct Case
  {
    const char* what;
    std::string text;
    bool accepted;
    // Whether mPresetName is set even when the document is refused; it is set once the Preset
    // element's name has been read, as in the last two cases.
    bool nameSeen;
  } cases[] = {
    {"valid", head + "<Preset name=\"P\"><Parameter><Param name=\"a\" val=\"1\"/></Parameter></Preset></PresetXMLTree>",
     true, true},
    {"other root", "<Tree/>", false, false},
    {"vendor case", "<PresetXMLTree><PluginVendor>kestrune</PluginVendor></PresetXMLTree>", false, false},
    {"vendor without text", "<PresetXMLTree><PluginVendor/></PresetXMLTree>", false, false},
    {"other plug-in",
     "<PresetXMLTree><PluginVendor>Kestrune</PluginVendor><PluginName>Sheercutt</PluginName>"
     "<PluginVersion>v1</PluginVersion><Preset name=\"P\"/></PresetXMLTree>",
     false, false},
    {"no version",
     "<PresetXMLTree><PluginVendor>Kestrune</PluginVendor><PluginName>Sheercut</PluginName>"
     "<Preset name=\"P\"/></PresetXMLTree>",
     false, false},
    {"attribute before name", head + "<Preset id=\"1\" name=\"P\"><Parameter><Param/></Parameter></Preset></PresetXMLTree>",
     false, false},
    {"no Parameter", head + "<Preset name=\"P\"></Preset></PresetXMLTree>", false, true},
    {"Parameter starts with text", head + "<Preset name=\"P\"><Parameter>x<Param/></Parameter></Preset></PresetXMLTree>",
     false, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    TiXmlDocument doc;
    ASSERT_TRUE(ParsePresetXMLText(c.text.data(), c.text.size(), doc));
    PresetXMLContent content;
    // The vendor must match exactly ("kestrune" is refused), while the plug-in name goes through
    // the predicate.
    EXPECT_EQ(CheckPresetXMLDocument(doc, "Kestrune", [](const char* p) { return std::string(p) == "Sheercut"; },
                                     content),
              c.accepted);
    EXPECT_EQ(content.mPresetName != nullptr, c.nameSeen);
    if (c.accepted)
    {
      EXPECT_STREQ(content.mVersionText, "v1.0.3");
    }
  }
}

TEST(PresetXMLDocument, ParamWalkSkipsNamelessAndStopsAtStrayElements)
{
  // Walk order: "b" is taken whatever its attribute order, and Params with an empty or missing
  // name are skipped. The comment is passed over, a missing or non-numeric val gives 0, and the
  // Other element ends the walk.
  const std::string text = "<Parameter><Param val=\"2\" name=\"b\"/><Param name=\"\" val=\"3\"/><Param val=\"4\"/>"
                            "<!-- note --><Param name=\"c\"/><Param name=\"d\" val=\"x\"/><Other name=\"e\" val=\"5\"/>"
                            "<Param name=\"f\" val=\"6\"/></Parameter>";
  TiXmlDocument doc;
  ASSERT_TRUE(ParsePresetXMLText(text.data(), text.size(), doc));
  std::string seen;
  const bool complete = ForEachPresetXMLParam(doc.FirstChildElement()->FirstChildElement(),
                                              [&](const char* pName, double value) {
                                                seen += std::string(pName) + "=" + std::to_string(int(value)) + ";";
                                              });
  // The walk stopped at Other and never reached "f", so it reports that it was not complete.
  EXPECT_FALSE(complete);
  EXPECT_EQ(seen, "b=2;c=0;d=0;");
}

} // namespace
