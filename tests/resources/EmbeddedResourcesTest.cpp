/*
 * Checks the table of embedded fonts and SVG pictures, then the editor graphics that load from it.
 * The table tests query EmbeddedResources directly: each entry's upper-case name, its type taken
 * from the file extension, the font bytes against their source files, and a lookup that ignores
 * case but refuses any other change to a name. The ResourcesTest fixture opens a headless 960 by
 * 720 editor window at a chosen draw scale and, unless told not to, installs the embedded lookup
 * into its IGraphics. Open must run before Render, RenderPictures or InkedPixels, which all use g.
 * Drawing goes through DrawFuncControl, so each test paints with a lambda and then reads the
 * pixels back.
 */
#include "resources/EmbeddedResources.h"

#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "util/ScreenshotPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// The pictures the editor loads, with the view boxes its layout relies on.
struct PictureSpec
{
  const char* file;
  // The picture's expected view-box width and height. Fit and the drawing checks use these in
  // place of the loaded picture's size.
  float w, h;
};

// 32 names here end in _off.svg, each with an _on.svg partner, which OffAndOnPicturesLookDifferent
// counts. The four other pictures stand alone.
const PictureSpec kPictures[] = {
  {"filemenu_off.svg", 512, 512}, {"filemenu_on.svg", 512, 512},
  {"plugin_logo.svg", 512, 116}, {"company_logo.svg", 512, 96},
  {"button_prev_off.svg", 512, 512}, {"button_prev_on.svg", 512, 512},
  {"button_next_off.svg", 512, 512}, {"button_next_on.svg", 512, 512},
  {"downloadicon_off.svg", 512, 512}, {"downloadicon_on.svg", 512, 512},
  {"ab_off.svg", 68, 50}, {"ab_on.svg", 68, 50},
  {"abcopy1_off.svg", 68, 50}, {"abcopy1_on.svg", 68, 50},
  {"abcopy2_off.svg", 68, 50}, {"abcopy2_on.svg", 68, 50},
  {"button_multiband_off.svg", 512, 128}, {"button_multiband_on.svg", 512, 128},
  {"button_peak_off.svg", 512, 512}, {"button_peak_on.svg", 512, 512},
  {"button_spectrum_off.svg", 512, 512}, {"button_spectrum_on.svg", 512, 512},
  {"button_response_off.svg", 512, 512}, {"button_response_on.svg", 512, 512},
  {"button_pause_off.svg", 512, 512}, {"button_pause_on.svg", 512, 512},
  {"button_set_off.svg", 512, 512}, {"button_set_on.svg", 512, 512},
  {"buttonlink_off.svg", 512, 512}, {"buttonlink_on.svg", 512, 512},
  {"faderhandle.svg", 512, 512}, {"knob.svg", 512, 512},
  {"buttonpower_off.svg", 512, 512}, {"buttonpower_on.svg", 512, 512},
  {"button_band1_off.svg", 512, 256}, {"button_band1_on.svg", 512, 256},
  {"button_band2_off.svg", 512, 256}, {"button_band2_on.svg", 512, 256},
  {"button_band3_off.svg", 512, 256}, {"button_band3_on.svg", 512, 256},
  {"button_multiband2448_off.svg", 128, 128}, {"button_multiband2448_on.svg", 128, 128},
  {"button_solo_off.svg", 128, 128}, {"button_solo_on.svg", 128, 128},
  {"button_mute_off.svg", 128, 128}, {"button_mute_on.svg", 128, 128},
  {"button_monitor_off.svg", 128, 128}, {"button_monitor_on.svg", 128, 128},
  {"button_bypass_off.svg", 128, 128}, {"button_bypass_on.svg", 128, 128},
  {"button_reset_off.svg", 128, 128}, {"button_reset_on.svg", 128, 128},
  {"button_unitygain_off.svg", 128, 128}, {"button_unitygain_on.svg", 128, 128},
  {"button_dual_off.svg", 128, 128}, {"button_dual_on.svg", 128, 128},
  {"button_delta_off.svg", 512, 512}, {"button_delta_on.svg", 512, 512},
  {"button_dcblock_off.svg", 512, 512}, {"button_dcblock_on.svg", 512, 512},
  {"button_finish_off.svg", 512, 512}, {"button_finish_on.svg", 512, 512},
  {"button_dawsync_off.svg", 512, 512}, {"button_dawsync_on.svg", 512, 512},
  {"button_score_off.svg", 512, 256}, {"button_score_on.svg", 512, 256},
  // The corner resizer's grip; its size is the resizer's own choice.
  {"resize_off.svg", 128, 128}, {"resize_on.svg", 128, 128},
};
constexpr size_t kNumPictures = sizeof(kPictures) / sizeof(kPictures[0]);
// The count also sets the contact sheet's layout: 68 cells fill all ten columns of the first six
// rows and eight cells of the seventh.
static_assert(kNumPictures == 68, "the editor loads 68 pictures");

struct FontSpec
{
  // The ID a font is registered under by LoadFont and named by in IText.
  const char* fontID;
  const char* file;
  const char* source; // the Debian file the build embeds
};

// Both Verdana IDs embed Roboto files, so Verdana Normal carries the same bytes as Roboto-Regular.
const FontSpec kFonts[] = {
  {"Roboto-Regular", "Roboto-Regular.ttf", SHEERCUT_FONT_ROBOTO_REGULAR_FILE},
  {"Verdana Normal", "verdana.ttf", SHEERCUT_FONT_ROBOTO_REGULAR_FILE},
  {"Verdana Bold", "verdanab.ttf", SHEERCUT_FONT_ROBOTO_BOLD_FILE},
};

// Upper-cases ASCII letters only and leaves other bytes alone, so "ab_off.svg" becomes
// "AB_OFF.SVG", the form the table names are compared with.
std::string Upper(std::string s)
{
  for (char& c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<unsigned char> ReadFileBytes(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes. A file that cannot be opened yields an empty vector, which the
  // size check in the font test then rejects.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorHost : public IPlugHeadless
{
public:
  // A plug-in with no parameters, one preset, and stereo in and out.
  static Config MakeConfig()
  {
    Config config;
    config.nParams = 0;
    config.nPresets = 1;
    config.channelIOStr = "2-2";
    config.pluginName = "ResourcesTest";
    return config;
  }
  explicit EditorHost(float scale) : IPlugHeadless(InstanceInfo{}, MakeConfig())
  {
    // The factory builds a 960 by 720 IGraphics at the given draw scale. InkedPixels multiplies
    // editor units by that scale to reach device pixels.
    mMakeGraphicsFunc = [this, scale]() { return new IGraphics(*this, 960, 720, scale); };
  }
};

class DrawFuncControl : public IControl
{
public:
  // Lets a test draw anything during the graphics' normal draw pass by handing in a function.
  DrawFuncControl(const IRECT& bounds, std::function<void(IGraphics&)> func) : IControl(bounds), mFunc(std::move(func)) {}
  void Draw(IGraphics& g) override { mFunc(g); }
  std::function<void(IGraphics&)> mFunc;
};

// The rectangle of aspect w : h centred in cell, as large as fits.
IRECT Fit(const IRECT& cell, float w, float h)
{
  // k is the smaller of the two scale factors, so the picture fits both ways. In an 80 by 86.9
  // cell, a 512 by 116 picture gets k = min(0.156, 0.749) = 0.156 and becomes 80 by 18.1, centred
  // vertically.
  const float k = std::min(cell.W() / w, cell.H() / h);
  const float cx = cell.MW(), cy = cell.MH();
  return IRECT(cx - 0.5f * k * w, cy - 0.5f * k * h, cx + 0.5f * k * w, cy + 0.5f * k * h);
}

class ResourcesTest : public ::testing::Test
{
protected:
  void Open(float scale = 1.f, bool install = true)
  {
    // Replacing mHost drops the earlier host, so each call starts from a new window. With install
    // false no lookup is set, which WithoutTheLookupNothingIsFoundOnDisk relies on.
    mHost = std::make_unique<EditorHost>(scale);
    mHost->OpenWindow(nullptr);
    g = mHost->GetUI();
    ASSERT_NE(g, nullptr);
    if (install)
      EmbeddedResources::Install(*g);
  }

  void Render(std::function<void(IGraphics&)> func)
  {
    // Clearing first keeps earlier controls from painting over the new drawing.
    g->RemoveAllControls();
    g->AttachControl(new DrawFuncControl(g->GetBounds(), std::move(func)));
    g->DrawAll();
  }

  // Draws each picture in its own control, as the editor does: control i covers cells[i] and draws
  // svgs[i] fitted into it; each control reaches spill units beyond its cell, so that a picture
  // that overflows its rectangle shows. The controls are drawn over an optional background colour.
  void RenderPictures(const std::vector<ISVG>& svgs, const std::vector<IRECT>& cells, const IColor* pBackground = nullptr,
                      float spill = 0.f)
  {
    g->RemoveAllControls();
    if (pBackground)
    {
      const IColor background = *pBackground;
      // Attached first, so it is drawn beneath the picture controls.
      g->AttachControl(new DrawFuncControl(g->GetBounds(), [background](IGraphics& gr) { gr.FillRect(background, gr.GetBounds()); }));
    }
    for (size_t i = 0; i < svgs.size(); ++i)
    {
      // Captured by value, so each lambda keeps its own picture and cell after this call returns.
      const ISVG svg = svgs[i];
      const IRECT r = cells[i];
      g->AttachControl(
        new DrawFuncControl(r.GetPadded(spill), [svg, r](IGraphics& gr) { gr.DrawSVG(svg, Fit(r, svg.W(), svg.H())); }));
    }
    g->DrawAll();
  }

  // The contact-sheet cell of picture i: ten columns, seven rows over the editor, 8 units apart.
  static IRECT Cell(size_t i)
  {
    // Columns are 960 / 10 = 96 units wide and rows are 720 / 7, about 102.86 units high. Picture
    // 13 sits in column 3, row 1, giving (296, 110.86, 376, 197.71).
    const float w = 96.f, h = 720.f / 7.f;
    const float l = static_cast<float>(i % 10) * w, t = static_cast<float>(i / 10) * h;
    return IRECT(l + 8.f, t + 8.f, l + w - 8.f, t + h - 8.f);
  }

  // Device pixels of r (editor units) whose alpha exceeds 32.
  int InkedPixels(const IRECT& r) const
  {
    const float s = g->GetDrawScale();
    int n = 0;
    // Editor units are scaled to device pixels, and floor and ceil widen the span so partly
    // covered pixels count. At scale 3, an edge at 8.2 starts at pixel 24.
    for (int y = static_cast<int>(std::floor(r.T * s)); y < static_cast<int>(std::ceil(r.B * s)); ++y)
      for (int x = static_cast<int>(std::floor(r.L * s)); x < static_cast<int>(std::ceil(r.R * s)); ++x)
        if (g->GetPixel(x, y).A > 32)
          ++n;
    return n;
  }

  std::unique_ptr<EditorHost> mHost;
  IGraphics* g = nullptr;
};

TEST(EmbeddedResourcesTable, HoldsExactlyTheFontsAndPicturesUnderUpperCaseNames)
{
  std::vector<std::string> expected;
  for (const FontSpec& f : kFonts)
    expected.push_back(Upper(f.file));
  for (const PictureSpec& p : kPictures)
    expected.push_back(Upper(p.file));

  size_t count = 0;
  // Table reports its entry count through count.
  const EmbeddedResource* pTable = EmbeddedResources::Table(count);
  ASSERT_NE(pTable, nullptr);
  EXPECT_EQ(count, expected.size());
  for (size_t i = 0; i < count; ++i)
  {
    const EmbeddedResource& r = pTable[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(std::string(r.name), Upper(r.name));
    EXPECT_NE(std::find(expected.begin(), expected.end(), r.name), expected.end()) << "unexpected resource";
    const std::string name(r.name);
    // The type is the text after the last dot of the name, such as TTF or SVG.
    const std::string ext = name.substr(name.rfind('.') + 1);
    EXPECT_STREQ(r.type, ext.c_str());
    ASSERT_GT(r.size, 0u);
#if !defined(_WIN32) // Windows' module resources are the files' bytes alone
    // Elsewhere one zero byte must follow the size bytes.
    EXPECT_EQ(r.data[r.size], 0) << "bytes end with a zero";
#endif
  }
  for (const std::string& name : expected)
    EXPECT_NE(EmbeddedResources::Find(name.c_str()), nullptr) << name;
}

TEST(EmbeddedResourcesTable, FontsAreTheDebianFilesByteForByte)
{
  for (const FontSpec& f : kFonts)
  {
    SCOPED_TRACE(f.file);
    const std::vector<unsigned char> disk = ReadFileBytes(f.source);
    // A floor of 10000 bytes catches an empty or unreadable source file before the comparison.
    ASSERT_GT(disk.size(), 10000u);
    const EmbeddedResource* pRes = EmbeddedResources::Find(f.file);
    ASSERT_NE(pRes, nullptr);
    EXPECT_STREQ(pRes->type, "TTF");
    ASSERT_EQ(pRes->size, disk.size());
    EXPECT_EQ(std::memcmp(pRes->data, disk.data(), disk.size()), 0);
  }
}

TEST(EmbeddedResourcesTable, PicturesAreSmallSvgDocuments)
{
  for (const PictureSpec& p : kPictures)
  {
    const EmbeddedResource* pRes = EmbeddedResources::Find(p.file);
    ASSERT_NE(pRes, nullptr) << p.file;
    const std::string text(reinterpret_cast<const char*>(pRes->data), pRes->size);
    // rfind starting at position 0 can only match at the start, so this checks that the text
    // begins with "<svg ".
    EXPECT_EQ(text.rfind("<svg ", 0), 0u) << p.file;
    EXPECT_LT(pRes->size, 4096u) << p.file;
  }
}

TEST(EmbeddedResourcesLookup, IgnoresCaseAndRefusesEverythingElse)
{
  // Found under upper case. The lower-case and mixed-case spellings below must return the very
  // same entry.
  const EmbeddedResource* pAbOff = EmbeddedResources::Find("AB_OFF.SVG");
  ASSERT_NE(pAbOff, nullptr);
  for (const char* name : {"ab_off.svg", "Ab_Off.Svg", "aB_oFF.sVG"})
    EXPECT_EQ(EmbeddedResources::Find(name), pAbOff) << name;
  const EmbeddedResource* pRoboto = EmbeddedResources::Find("Roboto-Regular.ttf");
  ASSERT_NE(pRoboto, nullptr);
  EXPECT_STREQ(pRoboto->name, "ROBOTO-REGULAR.TTF");
  EXPECT_EQ(EmbeddedResources::Find("VERDANAB.TTF"), EmbeddedResources::Find("verdanab.ttf"));
  EXPECT_NE(EmbeddedResources::Find("verdana.ttf"), EmbeddedResources::Find("verdanab.ttf"));

  // Refused names: empty, missing or changed extension, a leading or trailing space, a trailing
  // newline, path prefixes, and near misses.
  for (const char* name : {"", "ab_off", "ab_off.svg ", " ab_off.svg", "ab_off.svgz", "ab_of.svg", "img/ab_off.svg",
                           "/ab_off.svg", "../ab_off.svg", "ab_off.png", "verdana", "AB_OFF.SVG\n"})
  {
    EXPECT_EQ(EmbeddedResources::Find(name), nullptr) << "'" << name << "'";
    // Sentinel values that LookUp must not overwrite when it fails.
    const void* pData = reinterpret_cast<const void*>(0x1);
    size_t size = 7;
    EXPECT_FALSE(EmbeddedResources::LookUp(name, pData, size)) << name;
    EXPECT_EQ(pData, reinterpret_cast<const void*>(0x1)) << "a refused lookup leaves its outputs alone";
    EXPECT_EQ(size, 7u);
  }
  EXPECT_EQ(EmbeddedResources::Find(nullptr), nullptr);

  const void* pData = nullptr;
  size_t size = 0;
  // On success, LookUp yields the same data pointer and size as Find.
  ASSERT_TRUE(EmbeddedResources::LookUp("knob.svg", pData, size));
  EXPECT_EQ(pData, EmbeddedResources::Find("KNOB.SVG")->data);
  EXPECT_EQ(size, EmbeddedResources::Find("KNOB.SVG")->size);
}

TEST_F(ResourcesTest, WithoutTheLookupNothingIsFoundOnDisk)
{
  // Without Install the same names fail, so the passes in the other fixture tests come from the
  // embedded table.
  Open(1.f, false);
  EXPECT_FALSE(g->LoadSVG("ab_off.svg").IsValid());
  EXPECT_FALSE(g->LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
}

TEST_F(ResourcesTest, EveryPictureLoadsByItsLowerCaseNameWithItsViewBox)
{
  Open();
  for (const PictureSpec& p : kPictures)
  {
    SCOPED_TRACE(p.file);
    // Loaded with px units at 72 dpi, and the loaded width and height must equal the view box
    // listed in kPictures.
    const ISVG svg = g->LoadSVG(p.file, "px", 72.f);
    ASSERT_TRUE(svg.IsValid());
    EXPECT_FLOAT_EQ(svg.W(), p.w);
    EXPECT_FLOAT_EQ(svg.H(), p.h);
  }
  EXPECT_FALSE(g->LoadSVG("no_such_picture.svg").IsValid());
}

// Every picture drawn into its cell covers a fair part of the cell's fitted rectangle and draws
// nothing outside it, at draw scales 1 and 3.
TEST_F(ResourcesTest, EveryPictureDrawsInsideItsRectangleAtScales1And3)
{
  for (float scale : {1.f, 3.f})
  {
    SCOPED_TRACE(scale);
    Open(scale);
    std::vector<ISVG> svgs;
    std::vector<IRECT> cells;
    for (size_t i = 0; i < kNumPictures; ++i)
    {
      svgs.push_back(g->LoadSVG(kPictures[i].file));
      cells.push_back(Cell(i));
    }
    // Each control reaches 7 units past its cell. Cells are 16 units apart, so neighbouring 7-unit
    // margins never overlap and any ink in a margin belongs to that picture.
    RenderPictures(svgs, cells, nullptr, 7.f);
    for (size_t i = 0; i < kNumPictures; ++i)
    {
      SCOPED_TRACE(kPictures[i].file);
      const IRECT r = Fit(Cell(i), kPictures[i].w, kPictures[i].h);
      const IRECT margin = Cell(i).GetPadded(7.f);
      // Counted over the fitted rectangle grown by one unit, so antialiased edge pixels fall
      // inside.
      const int inside = InkedPixels(r.GetPadded(1.f));
      // Area in device pixels, since both sides scale. More than a twentieth of it must be inked.
      const int area = static_cast<int>(r.W() * r.H() * scale * scale);
      EXPECT_GT(inside, area / 20) << "the picture draws next to nothing";
      // The margin contains the inside region, so any ink beyond the fitted rectangle shows as a
      // positive difference.
      EXPECT_EQ(InkedPixels(margin) - inside, 0) << "the picture draws outside its rectangle";
    }
  }
}

// Each off picture and its on picture differ over a clear part of the picture.
TEST_F(ResourcesTest, OffAndOnPicturesLookDifferent)
{
  Open();
  int pairs = 0;
  for (size_t i = 0; i < kNumPictures; ++i)
  {
    const std::string off = kPictures[i].file;
    // Only names ending in _off.svg start a pair, and the on name swaps that ending.
    const size_t at = off.rfind("_off.svg");
    if (at == std::string::npos)
      continue;
    const std::string on = off.substr(0, at) + "_on.svg";
    SCOPED_TRACE(off);
    // At scale 1, pixel and unit coordinates agree. The on picture is drawn 200 units to the
    // right, clear of the 128-unit box.
    const IRECT a = Fit(IRECT(0, 0, 128, 128), kPictures[i].w, kPictures[i].h);
    const IRECT b = a.GetTranslated(200.f, 0.f);
    const ISVG svgOff = g->LoadSVG(off.c_str());
    const ISVG svgOn = g->LoadSVG(on.c_str());
    ASSERT_TRUE(svgOff.IsValid());
    ASSERT_TRUE(svgOn.IsValid());
    RenderPictures({svgOff, svgOn}, {a, b});
    int differing = 0, total = 0;
    for (int y = static_cast<int>(a.T); y < static_cast<int>(a.B); ++y)
      for (int x = static_cast<int>(a.L); x < static_cast<int>(a.R); ++x, ++total)
      {
        const IColor p = g->GetPixel(x, y), q = g->GetPixel(x + 200, y);
        // A pixel counts as different when its four channel differences sum to more than 60. More
        // than 2% of the box must differ.
        if (std::abs(p.A - q.A) + std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B) > 60)
          ++differing;
      }
    EXPECT_GT(differing, total / 50);
    ++pairs;
  }
  // All 32 pairs in kPictures must be found.
  EXPECT_EQ(pairs, 32);
}

// The knob control never rotates its picture: it draws the pointer and the value arc over it. A
// pointer painted into the picture would show a wrong value, so the picture must look the same
// turned by any quarter.
TEST_F(ResourcesTest, KnobPictureLooksTheSameTurnedByAQuarter)
{
  Open();
  const ISVG knob = g->LoadSVG("knob.svg");
  ASSERT_TRUE(knob.IsValid());
  const int n = 128;
  Render([&](IGraphics& gr) { gr.DrawSVG(knob, IRECT(0.f, 0.f, static_cast<float>(n), static_cast<float>(n))); });
  int worst = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
    {
      // Over the whole square, each pixel is compared with the one a quarter turn away, and the
      // largest single channel difference must stay below 40.
      const IColor p = g->GetPixel(x, y), q = g->GetPixel(n - 1 - y, x); // p turned by 90 degrees
      worst = std::max({worst, std::abs(p.A - q.A), std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)});
    }
  EXPECT_LT(worst, 40);
}

TEST_F(ResourcesTest, TheThreeFontsLoadFromTheirFileNamesAndMeasureText)
{
  Open();
  for (const FontSpec& f : kFonts)
    EXPECT_TRUE(g->LoadFont(f.fontID, f.file)) << f.file;
  for (const FontSpec& f : kFonts)
    EXPECT_TRUE(g->HasFont(f.fontID)) << f.fontID;

  const char* kSample = "Clip Score -0.3 dB";
  auto width = [&](const char* fontID, const char* str) {
    IRECT bounds(0.f, 0.f, 400.f, 40.f);
    // Measured at 13 points inside a 400 by 40 box, so widths are comparable across fonts.
    return g->MeasureText(IText(13.f, IColor(255, 0, 0, 0), fontID), str, bounds);
  };
  for (const FontSpec& f : kFonts)
  {
    SCOPED_TRACE(f.fontID);
    const float w = width(f.fontID, kSample);
    EXPECT_GT(w, 60.f);
    EXPECT_LT(w, 200.f);
    // Four W glyphs must be more than twice as wide as four i glyphs, which a face with
    // proportional metrics gives.
    EXPECT_GT(width(f.fontID, "WWWW"), 2.f * width(f.fontID, "iiii"));
  }
  // Roboto in the place of Verdana: its bold wider than its regular, which also stands for Verdana.
  EXPECT_GT(width("Verdana Bold", kSample), width("Verdana Normal", kSample));
  // Exactly equal because the Verdana Normal entry embeds the Roboto Regular file.
  EXPECT_EQ(width("Roboto-Regular", kSample), width("Verdana Normal", kSample));
}

// Renders every picture on the editor's background at scale 2 for a person to look at.
TEST_F(ResourcesTest, WritesAContactSheet)
{
  Open(2.f);
  // sheet fills the whole window and ground fills each cell.
  const IColor sheet(255, 30, 32, 34), ground(255, 20, 22, 24);
  std::vector<ISVG> svgs;
  std::vector<IRECT> cells;
  for (size_t i = 0; i < kNumPictures; ++i)
  {
    svgs.push_back(g->LoadSVG(kPictures[i].file));
    cells.push_back(Cell(i));
  }
  g->RemoveAllControls();
  // The background control paints the sheet and every cell, and the picture controls attached
  // after it draw on top.
  g->AttachControl(new DrawFuncControl(g->GetBounds(), [&](IGraphics& gr) {
    gr.FillRect(sheet, gr.GetBounds());
    for (const IRECT& cell : cells)
      gr.FillRect(ground, cell);
  }));
  for (size_t i = 0; i < kNumPictures; ++i)
  {
    const ISVG svg = svgs[i];
    // Pictures are inset 4 units inside their cells, so the ground shows around each one.
    const IRECT r = cells[i].GetPadded(-4.f);
    g->AttachControl(new DrawFuncControl(r, [svg, r](IGraphics& gr) { gr.DrawSVG(svg, Fit(r, svg.W(), svg.H())); }));
  }
  EXPECT_TRUE(g->SaveAsPNG(testutil::ScreenshotPath("resources_contact_sheet.png").c_str()));

  // The same at about the size the editor draws them: 20 units high, at scale 1.
  Open(1.f);
  svgs.clear();
  cells.clear();
  float x = 8.f, y = 8.f;
  for (size_t i = 0; i < kNumPictures; ++i)
  {
    svgs.push_back(g->LoadSVG(kPictures[i].file));
    // Keeps the view box's aspect at 20 units high, capped at 100. A 512 by 116 picture gets 88.3.
    // A 512 by 96 picture would get 106.7 but is held to 100, and Fit then draws it shorter.
    const float w = std::min(20.f * kPictures[i].w / kPictures[i].h, 100.f);
    // Starts a new row 28 units further down once a picture would pass x = 300.
    if (x + w > 300.f)
    {
      x = 8.f;
      y += 28.f;
    }
    cells.push_back(IRECT(x, y, x + w, y + 20.f));
    x += w + 8.f;
  }
  RenderPictures(svgs, cells, &ground);
  EXPECT_TRUE(g->SaveAsPNG(testutil::ScreenshotPath("resources_contact_sheet_small.png").c_str()));
}

} // namespace
