// The layout: every control of the editor in attach order, with its class, rectangle, parameter,
// tag, group, tooltip and text. The expected rectangles are computed here from the recipes (areas,
// grids and percentages) and checked against the printed values of the layout's drawings.

#include "SheercutEditorFixture.h"

#include "platform/iplug/graphics/IPanelControl.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "ui/PresetMenu.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/ClipPresetMenu.h"
#include "ui/controls/KnobControls.h"
#include "ui/controls/LayoutHelpers.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/PluginMenu.h"
#include "ui/controls/RadioButtonControls.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "ui/displays/SpectrumDisplay.h"

#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace layouttest {

using namespace editortest;

// Each edge may differ by at most this much in editor units, which absorbs the rounding in
// expected values written to two decimals, e.g. 486.67 against the computed 60 + 640 * 2 / 3 =
// 486.666...
constexpr float kTolerance = 0.01f;

// The layout's rectangle recipes, written out step by step.
IRECT S(const IRECT& r, float l, float t, float w, float h) { return SubRectPct(r, l, t, w, h); }
// Row and column are zero based; the cell is one equal share of the rectangle, e.g. kMain (920 x
// 640) split 3 x 10 gives cells of 92 x 213.33.
IRECT G(const IRECT& r, int row, int col, int rows, int cols) { return r.GetGridCell(row, col, rows, cols); }
// The traced values below match a square whose side is pct percent of the shorter side, centred in
// the rectangle: a 54.4 x 37.55 cell at 100 gives a 37.55 square moved 8.43 to the right.
IRECT Q(const IRECT& r, float pct) { return CentredSquarePct(r, pct); }
// A negative padding shrinks the rectangle on every side, e.g. P(r, -6) takes 6 units off each
// edge.
IRECT P(const IRECT& r, float p) { return r.GetPadded(p); }
// Separate paddings per edge, in the order left, top, right, bottom; the areas below use -4 or -6
// to shrink only the sides.
IRECT P4(const IRECT& r, float l, float t, float rr, float b) { return r.GetPadded(l, t, rr, b); }

// Areas.
const IRECT kMain(20.f, 60.f, 940.f, 700.f);
// Row 0 of a 3 x 10 grid over kMain is 92 x 213.33; at 1000 % wide and 200 % high it becomes (20,
// 60, 940, 486.67), the full width and the top two thirds.
const IRECT kUpper = S(G(kMain, 0, 0, 3, 10), 0, 0, 1000, 200);
// kUpper split into ten 92-wide columns; 300 % of the first gives 276, so the left column ends at
// 296.
const IRECT kLeft = S(G(kUpper, 0, 0, 1, 10), 0, 0, 300, 100);
// Column 3 starts at 20 + 3 * 92 = 296 and 600 % makes it 552 wide, ending at 848.
const IRECT kCentre = S(G(kUpper, 0, 3, 1, 10), 0, 0, 600, 100);
// Column 9 starts at 848 and keeps its own 92 width, ending at 940.
const IRECT kRight = S(G(kUpper, 0, 9, 1, 10), 0, 0, 100, 100);
// 6 % of kCentre's 426.67 height is 25.6, so the top is 85.6; 88 % gives 375.47, so the bottom is
// 461.07; the -4 sides then give 300 to 844.
const IRECT kDisplay = P4(S(kCentre, 0, 6, 100, 88), -4, 0, -4, 0);
// The top 5 % of the centre column, 21.33 high, where the big view titles sit.
const IRECT kTitle = S(kCentre, 0, 0, 100, 5);
// Row 2 of a 3 x 13 grid starts at 486.67; 1300 % of one 70.77-wide column spans the whole 920.
const IRECT kLower = S(G(kMain, 2, 0, 3, 13), 0, 0, 1300, 100);
// One fifth of kLower's 213.33 height is 42.67, so the strip runs from 486.67 to 529.33.
const IRECT kStrip = S(G(kLower, 0, 0, 5, 18), 0, 0, 1800, 100);
// Row 1 at 400 % height covers the remaining four fifths, 529.33 to 700.
const IRECT kSections = S(G(kLower, 1, 0, 5, 18), 0, 0, 1800, 400);
// 20 % of the strip's 42.67 height moves the top to 495.2 and 60 % makes it 25.6 high; 700 % of a
// 102.22-wide ninth gives 715.56, ending at 735.56.
const IRECT kMBRow = S(G(kStrip, 0, 0, 1, 9), 0, 20, 700, 60);
// Column 20 of 25 starts at 20 + 20 * 36.8 = 756 and 500 % reaches the right edge at 940.
const IRECT kSwitchRow = S(G(kStrip, 0, 20, 1, 25), 0, 20, 500, 60);
// The stage sections are four columns wide in a 25-column grid (147.2 units) and all three rows
// high, e.g. Sec(5) starts at 20 + 5 * 36.8 = 204.
IRECT Sec(int c) { return S(G(kSections, 0, c, 3, 25), 0, 0, 400, 300); }
// The same 25-column grid as Sec, from column 20 to the right edge.
const IRECT kInfoBox = S(G(kSections, 0, 20, 3, 25), 0, 0, 500, 300);
// Six units off the left, right and bottom; the top stays at 529.33, giving (762, 529.33, 934,
// 694).
const IRECT kInfo = P4(kInfoBox, -6, 0, -6, -6);

// All four edges must be within kTolerance; one edge outside is enough to fail.
bool Near(const IRECT& a, const IRECT& b)
{
  return std::fabs(a.L - b.L) <= kTolerance && std::fabs(a.T - b.T) <= kTolerance && std::fabs(a.R - b.R) <= kTolerance
         && std::fabs(a.B - b.B) <= kTolerance;
}
// Prints the rectangle to two decimals, the precision of the expected values, so a failure message
// can be compared with them directly.
std::string Str(const IRECT& r)
{
  // Four floats of the editor's size at two decimals fit well inside these 96 bytes; snprintf
  // truncates anything longer.
  char s[96];
  std::snprintf(s, sizeof(s), "(%.2f, %.2f, %.2f, %.2f)", r.L, r.T, r.R, r.B);
  return s;
}

// Each area recipe above, checked against the rectangle the layout's drawings give for it; the
// control rectangles further down are built from these areas.
TEST(SheercutLayoutAreas, AreTheDrawingsValues)
{
  // Pairs of recipe result and expected rectangle; a failure prints both.
  const std::pair<IRECT, IRECT> areas[] = {
    {kUpper, IRECT(20, 60, 940, 486.67f)},         {kLeft, IRECT(20, 60, 296, 486.67f)},
    {kCentre, IRECT(296, 60, 848, 486.67f)},       {kRight, IRECT(848, 60, 940, 486.67f)},
    {kDisplay, IRECT(300, 85.6f, 844, 461.07f)},   {kTitle, IRECT(296, 60, 848, 81.33f)},
    {kLower, IRECT(20, 486.67f, 940, 700)},        {kStrip, IRECT(20, 486.67f, 940, 529.33f)},
    {kSections, IRECT(20, 529.33f, 940, 700)},     {kMBRow, IRECT(20, 495.2f, 735.56f, 520.8f)},
    {kSwitchRow, IRECT(756, 495.2f, 940, 520.8f)}, {Sec(0), IRECT(20, 529.33f, 167.2f, 700)},
    {Sec(5), IRECT(204, 529.33f, 351.2f, 700)},    {Sec(10), IRECT(388, 529.33f, 535.2f, 700)},
    {Sec(15), IRECT(572, 529.33f, 719.2f, 700)},   {kInfoBox, IRECT(756, 529.33f, 940, 700)},
    {kInfo, IRECT(762, 529.33f, 934, 694)},
  };
  for (const auto& area : areas)
    EXPECT_TRUE(Near(area.first, area.second)) << Str(area.first) << " vs " << Str(area.second);
}

// One expected control.
struct Expected
{
  // The class name as text, from KIND, for the trace of a failing control.
  const char* kind;
  // Is<T> for the expected class, so the actual control may also be a subclass of it.
  bool (*isKind)(const IControl*);
  // The expected rectangle in editor units; an empty IRECT for the hidden parameter controls.
  IRECT bounds;
  // Left at kNoParameter for controls that are not tied to a parameter.
  int paramIdx = kNoParameter;
  int tag = kNoTag;
  std::string group;
  // nullptr means the control must have no tooltip; EXPECT_STREQ treats two null pointers as equal
  // and a null against a string as different.
  const char* tooltip = nullptr;
  // Checked only when set; the control is then read as an ITextControl.
  const char* text = nullptr; // text controls
};

// dynamic_cast returns null for any other class, so this holds for T and every class derived from
// it.
template <class T>
bool Is(const IControl* pControl)
{
  // The cast goes through a const pointer, so const controls from GetControl can be tested as they
  // are.
  return dynamic_cast<const T*>(pControl) != nullptr;
}

// Expands to two arguments, the stringized class name and the matching Is<T>, filling the kind and
// isKind fields in a single step.
#define KIND(T) #T, &Is<T>

using Meter = IVMeterControlKS<2>;
using Peak = IVPeakLevelControlKS<5, 1>;
using Radio3 = IBRadioButtonsControlN<3>;

// Every control the layout attaches, in attach order, from the layout's tables.
std::vector<Expected> ExpectedControls()
{
  // Filled in attach order, so index i of this vector is compared with control i of the editor.
  std::vector<Expected> e;
  // The defaulted arguments mirror Expected's field defaults, so a call can stop after the last
  // field it needs.
  auto add = [&e](const char* kind, bool (*is)(const IControl*), IRECT r, int param = kNoParameter, int tag = kNoTag,
                  std::string group = "", const char* tooltip = nullptr, const char* text = nullptr) {
    // The group is moved into the row; the other fields are pointers or small values.
    e.push_back({kind, is, r, param, tag, std::move(group), tooltip, text});
  };
  // A label is always an ITextControl without a tooltip; the tag is set only for the value fields
  // of the info views.
  auto text = [&add](IRECT r, const char* str, std::string group = "", int tag = kNoTag) {
    add(KIND(ITextControl), r, kNoParameter, tag, std::move(group), nullptr, str);
  };
  // Stage 0 to 3 gives Clip0 to Clip3; the suffix names a sub-group, e.g. stage(1, "Monoclip") is
  // Clip1Monoclip.
  auto stage = [](int s, const char* suffix = "") { return "Clip" + std::to_string(s) + suffix; };
  // The first parameter of stage s, 20, 50, 80 or 110; a stage's parameters are offsets from it,
  // e.g. b(1) + 8 is 58.
  auto b = [](int s) { return 20 + 30 * s; };

  // Twelve hidden parameter controls with empty rectangles come first, indices 0 to 11, which puts
  // the background panel at index 12.
  for (int param : {0, 1, 2, 143, 144, 145, 5, 6, 10, 20, 48, 49})
    add(KIND(IVParameterControlHiddenKS), IRECT(), param);
  // The framework's background panel over the whole 960 x 720 editor.
  add(KIND(IPanelControl), IRECT(0, 0, 960, 720));
  // The header bar, the top 40 units; the next two panels are its upper 20 and the body below it.
  add(KIND(IVPanelControlKS), IRECT(0, 0, 960, 40));
  add(KIND(IVPanelControlKS), IRECT(0, 0, 960, 20));
  add(KIND(IVPanelControlKS), IRECT(0, 40, 960, 720));

  // Header.
  add(KIND(ISBInfoMenuKS), IRECT(8, 8, 32, 32), kNoParameter, 1, "", "Plugin menu");
  // The plugin logo; with no group, tooltip or parameter it is told apart from the other
  // ISVGControlKS by its left edge of 32.
  add(KIND(ISVGControlKS), IRECT(32, 6, 160, 35));
  // The panel behind the preset name is narrower than the preset menu that follows it, 572 against
  // 622 on the right.
  add(KIND(IVPanelControlKS), IRECT(388, 8, 572, 32));
  // Tag 3; tag 2 is never used, as the tag test checks.
  add(KIND(SheercutPresetMenu), IRECT(388, 8, 622, 32), kNoParameter, 3, "", "Preset menu");
  add(KIND(ISVGControlKS), IRECT(758, 8, 888, 32));
  add(KIND(IBUpdateControlKS), IRECT(920, 8, 944, 32), kNoParameter, 4, "", "Click to check for update");
  add(KIND(IBSwitchControlKS), IRECT(180, 8, 214, 33), kParameterAB, kNoTag, "",
      "The A/B button switches between the two plugin states the A and B.\nCompare two different plugin states A and "
      "B without having to save a preset.");
  // Both copy buttons share one rectangle and differ only in group, ABCOPY0 or ABCOPY1, and in
  // tooltip.
  add(KIND(IBClickButtonControlKS), IRECT(220, 8, 254, 33), kNoParameter, kNoTag, "ABCOPY0",
      "The Copy button copies the plugin state A to state B.");
  add(KIND(IBClickButtonControlKS), IRECT(220, 8, 254, 33), kNoParameter, kNoTag, "ABCOPY1",
      "The Copy button copies the plugin state B to state A.");
  // The multiband switch; the look test counts accent pixels in this same rectangle.
  add(KIND(IBSwitchControlKS), IRECT(278, 8, 378, 33), kEnableMultiBand);

  // Meters.
  const IRECT meterIn = S(G(kLeft, 0, 0, 1, 3), 10, 0, 80, 100);
  // The whole right column, inset the same 10 %: 848 + 9.2 = 857.2 to 930.8.
  const IRECT meterOut = S(kRight, 10, 0, 80, 100);
  // The meters are full height, from 60 to 486.67.
  EXPECT_TRUE(Near(meterIn, IRECT(29.2f, 60, 102.8f, 486.67f)));
  EXPECT_TRUE(Near(meterOut, IRECT(857.2f, 60, 930.8f, 486.67f)));
  // Each tuple holds the meter's rectangle, group, tag and tooltip; both meters are driven by the
  // meter scale parameter.
  for (const auto& m : {std::make_tuple(meterIn, "MeterIn", 23, "Input meter"),
                        std::make_tuple(meterOut, "MeterOut", 24, "Output meter")})
  {
    // A strip of the top 5 % of the meter (21.33 high) that holds the channel letters.
    const IRECT letters = S(std::get<0>(m), 0, 0, 100, 5);
    // At 20 % of the 73.6 width: 29.2 + 14.72 = 43.92 and 7.36 wide, ending at 51.28.
    text(S(letters, 20, 0, 10, 100), "L", std::get<1>(m));
    // At 70 %: 857.2 + 51.52 = 908.72 for the output meter.
    text(S(letters, 70, 0, 10, 100), "R", std::get<1>(m));
    // Each meter comes after its two letters, so the input meter has index 28 and the output meter
    // 31.
    add(KIND(Meter), std::get<0>(m), kPeakDisplayMeterScale, std::get<2>(m), std::get<1>(m), std::get<3>(m));
  }
  // Twelve hidden controls, four panels and ten header controls come first, so index 26 is the
  // input meter's L.
  EXPECT_TRUE(Near(e[26].bounds, IRECT(43.92f, 60, 51.28f, 81.33f)));
  // Index 30 is the output meter's R, checked against the 70 % trace.
  EXPECT_TRUE(Near(e[30].bounds, IRECT(908.72f, 60, 916.08f, 81.33f)));

  // Display area.
  add(KIND(IVPanelControlKS), IRECT(300, 83.6f, 844, 463.07f));
  // Each big view attaches its title before its display, all on the same kTitle rectangle.
  text(kTitle, "PEAK", "PeakDisplay");
  // The peak display fills kDisplay and has tag 25; the spectrum display and the four clip
  // displays take the same rectangle with tags 26 to 30.
  add(KIND(Peak), kDisplay, kNoParameter, 25, "PeakDisplay", "Peak display");
  // The bottom 10 % of kDisplay starting at 89 % (419.76 to 457.31), moved left by 5 % of 544, so
  // it spans 272.8 to 816.8.
  const IRECT bottom = S(S(kDisplay, 0, 89, 100, 10), -5, 0, 100, 100);
  // Column 3 of ten 54.4-wide columns starts at 436; moved down 3.76, squared to 37.55 and centred
  // gives 444.43, then 6 off each side gives (450.43, 429.52).
  add(KIND(IBSwitchControlKS), P(Q(S(G(bottom, 0, 3, 1, 10), 0, 10, 100, 100), 100), -6), kPeakDisplayPause, kNoTag,
      "PeakDisplay", "Display pause");
  // The pause switch is checked here, while it is the last control added.
  EXPECT_TRUE(Near(e.back().bounds, IRECT(450.43f, 429.52f, 475.97f, 455.07f)));
  // Column 4 at 20 % inset: 272.8 + 217.6 + 10.88 = 501.28, then 160 % of 54.4 is 87.04 wide.
  add(KIND(IVMenuButtonControlKS), S(G(bottom, 0, 4, 1, 10), 20, 0, 160, 100), kPeakDisplaySpeed, kNoTag, "PeakDisplay",
      "Display speed");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(501.28f, 419.76f, 588.32f, 457.31f)));
  // The same recipe two columns further right, 108.8 units on.
  add(KIND(IVMenuButtonControlKS), S(G(bottom, 0, 6, 1, 10), 20, 0, 160, 100), kPeakDisplayMeterScale, kNoTag,
      "PeakDisplay", "Display scale");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(610.08f, 419.76f, 697.12f, 457.31f)));
  // The spectrum view's title and display reuse the peak view's rectangles.
  text(kTitle, "SPECTRUM", "SpectrumDisplay");
  add(KIND(SpectrumDisplayKS), kDisplay, kNoParameter, 26, "SpectrumDisplay",
      "Spectrum display.\nIn multiband mode click on band level selects band controls.\nClick and drag to change "
      "crossover frequency or band level.\nDouble click sets to default values.\nCtrl + double click on band level "
      "activates band.");
  // All four titles come before the four displays, so titles and displays are not interleaved per
  // stage.
  for (int s = 0; s < 4; ++s)
    text(kTitle, "CLIP RESPONSE", "BigSatClipDisplay" + std::to_string(s));
  // Each stage's clip display is tied to that stage's b(s) + 4, the clip mode parameter below, and
  // takes tag 27 + s.
  for (int s = 0; s < 4; ++s)
    add(KIND(IVClipDisplayControlKS), kDisplay, b(s) + 4, 27 + s, "BigSatClipDisplay" + std::to_string(s),
        "Clip response display.");
  // The view switch sits on the left of the title strip, 90 by 25.
  add(KIND(Radio3), IRECT(296, 60, 386, 85), kBigView_mode, kNoTag, "", "Switch peak/spectrum/clip response view");

  // Ceiling column.
  const IRECT mono = S(G(kLeft, 0, 1, 1, 3), 50, 0, 100, 100);
  // The middle and right columns of kLeft, for the positive and negative ceilings.
  const IRECT positive = G(kLeft, 0, 1, 1, 3);
  const IRECT negative = G(kLeft, 0, 2, 1, 3);
  EXPECT_TRUE(Near(mono, IRECT(158, 60, 250, 486.67f)));
  EXPECT_TRUE(Near(positive, IRECT(112, 60, 204, 486.67f)));
  EXPECT_TRUE(Near(negative, IRECT(204, 60, 296, 486.67f)));
  // Title and slider alternate per stage, giving 8 controls for the four stages.
  for (int s = 0; s < 4; ++s)
  {
    text(mono, "CEIL", stage(s, "Monoclip"));
    add(KIND(IVSliderSVGControlKS), mono, b(s) + 8, kNoTag, stage(s, "Monoclip"), "Ceiling");
  }
  // One 38th of the mono column's height (11.23); 70 % across and 15 % above, then 27.6 x 16.84
  // squared to 16.84 and centred gives (227.78, 58.32).
  const IRECT setBox = Q(S(G(mono, 0, 0, 38, 1), 70, -15, 30, 150), 100);
  EXPECT_TRUE(Near(setBox, IRECT(227.78f, 58.32f, 244.62f, 75.16f)));
  // Set buttons for all four stages share one rectangle, placed after all the sliders.
  for (int s = 0; s < 4; ++s)
    add(KIND(IBClickButtonControlKS), setBox, kNoParameter, kNoTag, stage(s, "Monoclip"), "Set ceiling to output volume");
  for (int s = 0; s < 4; ++s)
  {
    text(positive, "CEIL P", stage(s, "Dualclip"));
    add(KIND(IVSliderSVGControlKS), positive, b(s) + 8, kNoTag, stage(s, "Dualclip"), "Ceiling positive");
  }
  // The negative ceiling uses b(s) + 15, not a neighbour of the positive ceiling's b(s) + 8.
  for (int s = 0; s < 4; ++s)
  {
    text(negative, "CEIL N", stage(s, "Dualclipceil"));
    add(KIND(IVSliderSVGControlKS), negative, b(s) + 15, kNoTag, stage(s, "Dualclipceil"), "Ceiling negative");
  }
  // Kept before squaring because its width and height give the aspect for the link tone switches
  // of the clip sections.
  const IRECT linkCeilBox = S(G(positive, 0, 0, 38, 1), 85, -15, 30, 150);
  // 85 % across the 92-wide positive column is 190.2; the 16.84 square centred in 27.6 starts at
  // 195.58.
  const IRECT linkCeil = Q(linkCeilBox, 100);
  EXPECT_TRUE(Near(linkCeil, IRECT(195.58f, 58.32f, 212.42f, 75.16f)));
  // The link switch is tied to b(s) + 6 and sits in each stage's Dualclip group.
  for (int s = 0; s < 4; ++s)
    add(KIND(IBSwitchControlKS), linkCeil, b(s) + 6, kNoTag, stage(s, "Dualclip"), "Link P/N ceiling");

  // Lower band: the separator and the multiband row.
  add(KIND(IVPanelControlKS), S(kStrip, 0, 10, 100, 2));
  EXPECT_TRUE(Near(e.back().bounds, IRECT(20, 490.93f, 940, 491.79f)));
  // The traced values match kMBRow split into 21 equal columns of 34.07; a box is width percent of
  // one column, less 4 on each side.
  auto mbCell = [&](int c, float width) {
    return P4(S(GridCellByBounds(kMBRow, 0, c, {1}, {21}), 0, 0, width, 100), -4, 0, -4, 0);
  };
  // Band boxes start at columns 1, 8 and 15 and are three columns wide; bandBox[1] starts at 20 +
  // 8 * 34.07 + 4 = 296.59.
  const IRECT bandBox[3] = {mbCell(1, 300), mbCell(8, 300), mbCell(15, 300)};
  // Output boxes are two columns wide at columns 4, 11 and 18.
  const IRECT outBox[3] = {mbCell(4, 200), mbCell(11, 200), mbCell(18, 200)};
  // Crossover boxes sit between the band boxes, at columns 6 and 13.
  const IRECT xoverBox[2] = {mbCell(6, 200), mbCell(13, 200)};
  EXPECT_TRUE(Near(bandBox[1], IRECT(296.59f, 495.2f, 390.81f, 520.8f)));
  EXPECT_TRUE(Near(outBox[2], IRECT(637.33f, 495.2f, 697.48f, 520.8f)));
  EXPECT_TRUE(Near(xoverBox[1], IRECT(466.96f, 495.2f, 527.11f, 520.8f)));
  // Each band box gets a panel in the shared MultiBand group and a second panel in the band's own
  // group, MultiBand1 to MultiBand3.
  for (int k = 0; k < 3; ++k)
    add(KIND(IVPanelControlKS), P4(bandBox[k], 2, 0, 2, 0), kNoParameter, kNoTag, "MultiBand");
  for (int k = 0; k < 3; ++k)
    add(KIND(IVPanelControlKS), P4(bandBox[k], 2, 0, 2, 0), kNoParameter, kNoTag, "MultiBand" + std::to_string(k + 1));
  for (int k = 0; k < 2; ++k)
    add(KIND(IVPanelControlKS), P4(xoverBox[k], 2, 0, 2, 0), kNoParameter, kNoTag, "MultiBand");
  for (int k = 0; k < 3; ++k)
    add(KIND(IVPanelControlKS), P4(outBox[k], 2, 0, 2, 0), kNoParameter, kNoTag, "MultiBand");
  // One radio control over the whole multiband row selects the active band.
  add(KIND(Radio3), kMBRow, kActiveBand, kNoTag, "MultiBand", "Band select");
  // Column 0 (20 to 54.07) squared to 25.6 and centred starts at 24.24; 2 off each side gives
  // 26.24.
  add(KIND(IBSwitchControlKS), P(Q(GridCellByBounds(kMBRow, 0, 0, {1}, {21}), 100), -2), kMBFilterSlope_mode, kNoTag,
      "MultiBand", "Multiband filter slope 24/48 dB");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(26.24f, 497.2f, 47.84f, 518.8f)));
  // Percent bounds, so a band box is split into four columns of 20, 40, 20 and 20 %.
  const std::vector<float> bandCols{0, 20, 60, 80, 100};
  auto bandCell = [&](int k, int c) { return GridCellByBounds(bandBox[k], 0, c, {1}, bandCols); };
  // Each band's power switch takes column 0, from 58.07 for band 1: its 18.84 x 25.6 cell squared,
  // centred and shrunk by 2 gives (60.07, 500.58).
  for (int k = 0; k < 3; ++k)
    add(KIND(IBSwitchControlKS), P(Q(bandCell(k, 0), 100), -2), b(k + 1), kNoTag, "MultiBand", "Active");
  // e.size() - 3 is the first of the three just added, band 1's switch.
  EXPECT_TRUE(Near(e[e.size() - 3].bounds, IRECT(60.07f, 500.58f, 74.92f, 515.42f)));
  // Solo sits in column 2, from 60 %: 58.07 + 56.53 + 2 = 116.61; column 1 holds no switch.
  for (int k = 0; k < 3; ++k)
    add(KIND(IBSwitchControlKS), P(Q(bandCell(k, 2), 100), -2), b(k + 1) + 28, kNoTag, "MultiBand", "Solo");
  EXPECT_TRUE(Near(e[e.size() - 3].bounds, IRECT(116.61f, 500.58f, 131.45f, 515.42f)));
  // Mute in column 3, from 80 %: 58.07 + 75.38 + 2 = 135.45.
  for (int k = 0; k < 3; ++k)
    add(KIND(IBSwitchControlKS), P(Q(bandCell(k, 3), 100), -2), b(k + 1) + 29, kNoTag, "MultiBand", "Mute");
  EXPECT_TRUE(Near(e[e.size() - 3].bounds, IRECT(135.45f, 500.58f, 150.3f, 515.42f)));
  // 5 % in and 15 % down of the output box; band 1's box runs 160.29 to 220.43, so the field
  // starts at 163.3.
  for (int k = 0; k < 3; ++k)
    add(KIND(IVParameterControlKS), S(outBox[k], 5, 15, 90, 70), b(k + 1) + 3, kNoTag, "MultiBand", "Output volume");
  EXPECT_TRUE(Near(e[e.size() - 3].bounds, IRECT(163.3f, 499.04f, 217.44f, 516.96f)));
  // Both crossover fields are IVParameterControlRangeKS, not the plain parameter control of the
  // output volumes.
  add(KIND(IVParameterControlRangeKS), S(xoverBox[0], 5, 15, 90, 70), kMB0CrossOverFreq, kNoTag, "MultiBand",
      "Crossover frequency");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(231.45f, 499.04f, 285.58f, 516.96f)));
  add(KIND(IVParameterControlRangeKS), S(xoverBox[1], 5, 15, 90, 70), kMB1CrossOverFreq, kNoTag, "MultiBand",
      "Crossover frequency");

  // Switch row.
  const std::vector<float> weights{20, 20, 10, 20, 20, 10, 20, 10, 20, 20};
  // Column c is weighted, squared, centred and shrunk by 2, e.g. column 0 is 21.65 wide, giving
  // (758, 499.18, 775.65).
  auto rowCell = [&](int c) { return P(Q(GridCellByWeights(kSwitchRow, 0, c, {1}, weights), 100), -2); };
  add(KIND(IBSwitchControlKS), rowCell(0), kMonitor_mode, kNoTag, "", "Output monitoring: listen to processed channel only");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(758, 499.18f, 775.65f, 516.82f)));
  add(KIND(IBSwitchControlKS), rowCell(1), kDelta_mode, kNoTag, "Delta", "Delta: listen to output minus input signal");
  add(KIND(IBSwitchControlKS), rowCell(3), kDCBlock_mode, kNoTag, "", "DC block");
  add(KIND(IBSwitchControlKS), rowCell(4), kFinisher_Mode, kNoTag, "Finisher", "Final ceil");
  // Columns 0 to 5 weigh 100, so column 6 starts at 756 + 100 / 170 * 184 = 864.24, and 866.24
  // once shrunk.
  add(KIND(IBSwitchControlKS), rowCell(6), kBypass_mode, kNoTag, "",
      "Bypasses processing, the input signal is output-volume-compensated");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(866.24f, 499.18f, 883.88f, 516.82f)));
  add(KIND(IBSwitchControlKS), rowCell(8), kDAWSync_mode, kNoTag, "", "Sync measurement to DAW start");
  // Column 9 ends at the row's right edge, 940, minus 2.
  add(KIND(IBClickButtonControlKS), rowCell(9), kNoParameter, kNoTag, "", "Reset measurement");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(920.35f, 499.18f, 938, 516.82f)));

  // Section titles and separators.
  const std::pair<int, const char*> titles[] = {{0, "INPUT"}, {5, "SATURATION"}, {10, "CLIP"}, {15, "OUTPUT"}};
  for (const auto& t : titles)
    text(S(G(kStrip, 0, t.first, 1, 25), 0, 0, 400, 100), t.second, "Clip0");
  // The OUTPUT title starts at 20 + 15 * 36.8 = 572 and is 147.2 wide.
  EXPECT_TRUE(Near(e.back().bounds, IRECT(572, 486.67f, 719.2f, 529.33f)));
  // Thin separators halfway across the columns between sections, 2 % of 36.8 (0.74) wide.
  for (int c : {4, 9, 14, 19})
    add(KIND(IVPanelControlKS), S(G(kSections, 0, c, 3, 25), 50, 30, 2, 240));
  // Column 19: 719.2 + 18.4 = 737.6; 30 % of the 56.89 row height puts the top at 546.4.
  EXPECT_TRUE(Near(e.back().bounds, IRECT(737.6f, 546.4f, 738.34f, 682.93f)));

  // Stage sections.
  auto menuBox = [&](int sec, int k) { return P(S(G(Sec(sec), 0, k, 3, 4), 0, 0, 200, 90), -4); };
  // A knob is two cells wide and 230 % high, raised by 20 % (11.38) and shrunk by 6: knobBox(0, 1,
  // 1) is (62.8, 580.84, 124.4, 699.69).
  auto knobBox = [&](int sec, int r, int k) { return P(S(G(Sec(sec), r, k, 3, 4), 0, -20, 200, 230), -6); };
  // All four stages' oversampling menus share kOSMode and one rectangle; only the stage group
  // differs.
  for (int s = 0; s < 4; ++s)
    add(KIND(IVMenuButtonControlKS), menuBox(0, 0), kOSMode, kNoTag, stage(s), "Oversampling");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(24, 533.33f, 89.6f, 576.53f)));
  for (int s = 0; s < 4; ++s)
    add(KIND(IVMenuButtonControlKS), menuBox(0, 2), b(s) + 1, kNoTag, stage(s), "Processing mode");
  for (int s = 0; s < 4; ++s)
    add(KIND(IVKnobControlSVGKS), knobBox(0, 1, 1), b(s) + 2, kNoTag, stage(s), "Input volume");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(62.8f, 580.84f, 124.4f, 699.69f)));

  // The first cell of band 1's box, 18.84 x 25.6; its width and height give AspectFit the shape of
  // the band row's power buttons.
  const IRECT bandBox1Cell = GridCellByBounds(bandBox[0], 0, 0, {1}, bandCols);
  const float pw = bandBox1Cell.W(), ph = bandBox1Cell.H();
  EXPECT_NEAR(pw, 18.84f, 0.01f);
  EXPECT_NEAR(ph, 25.6f, 0.01f);
  for (int s = 0; s < 4; ++s)
  {
    // The saturation type menu is wider than menuBox (230 %) and moved left by 15 % of a cell.
    add(KIND(IVMenuButtonControlKS), P(S(G(Sec(5), 0, 1, 3, 4), -15, 0, 230, 90), -4), b(s) + 25, kNoTag, stage(s),
        "Saturation type");
    add(KIND(IVKnobControlSVGKS), knobBox(5, 1, 0), b(s) + 23, kNoTag, stage(s), "Saturation drive");
    // The saturation power switch comes between the drive and feedback knobs in attach order.
    add(KIND(IBSwitchControlKS), P(Q(AspectFit(S(G(Sec(5), 1, 0, 3, 4), -5, -20, 200, 230), pw, ph, 0), 100), -2),
        b(s) + 24, kNoTag, stage(s), "Saturation off/on");
    add(KIND(IVKnobControlSVGKS), knobBox(5, 1, 2), b(s) + 22, kNoTag, stage(s), "Saturation feedback");
  }
  // Four controls per stage, so size() - 4 is stage 3's saturation type menu and size() - 2 its
  // power switch.
  EXPECT_TRUE(Near(e[e.size() - 4].bounds, IRECT(239.28f, 533.33f, 315.92f, 576.53f)));
  EXPECT_TRUE(Near(e[e.size() - 2].bounds, IRECT(204.16f, 580.22f, 219, 595.07f)));

  // The first row of the clip section, as wide as the section itself.
  const IRECT topRow = S(G(Sec(10), 0, 0, 3, 4), 0, 0, 400, 100);
  // Row 1 of a 3 x 7 grid over that top row, moved l percent across, squared, centred and shrunk
  // by 2.
  auto topCell = [&](int c, float l) { return P(Q(S(G(topRow, 1, c, 3, 7), l, -10, 100, 140), 100), -2); };
  for (int s = 0; s < 4; ++s)
  {
    // The index of the stage's first control, so the block can be compared with the printed values
    // below.
    const size_t first = e.size();
    add(KIND(IVMenuButtonControlKS), menuBox(10, 1), b(s) + 4, kNoTag, stage(s), "Clip mode");
    // Clip tone and clip tone positive share parameter b(s) + 9 and differ only in group and
    // place.
    add(KIND(IVKnobControlSVGKS), knobBox(10, 1, 1), b(s) + 9, kNoTag, stage(s, "Monoclip"), "Clip tone");
    add(KIND(IVKnobControlSVGKS), knobBox(10, 1, 0), b(s) + 9, kNoTag, stage(s, "Dualclip"), "Clip tone positive");
    add(KIND(IVKnobControlSVGKS), knobBox(10, 1, 2), b(s) + 16, kNoTag, stage(s, "Dualcliptonen"), "Clip tone negative");
    // Each power switch is fitted to the band row's button shape in its own column; the negative
    // switch passes 2 to AspectFit where the others pass 0.
    add(KIND(IBSwitchControlKS), P(Q(AspectFit(S(G(Sec(10), 1, 1, 3, 4), 0, -20, 200, 230), pw, ph, 0), 100), -2),
        b(s) + 10, kNoTag, stage(s, "Monoclip"), "Clip off/on");
    add(KIND(IBSwitchControlKS), P(Q(AspectFit(S(G(Sec(10), 1, 0, 3, 4), -15, -20, 200, 230), pw, ph, 0), 100), -2),
        b(s) + 10, kNoTag, stage(s, "Dualclip"), "Clip positive off/on");
    add(KIND(IBSwitchControlKS), P(Q(AspectFit(S(G(Sec(10), 1, 2, 3, 4), 15, -20, 200, 230), pw, ph, 2), 100), -2),
        b(s) + 17, kNoTag, stage(s, "Dualcliptonen"), "Clip negative off/on");
    // The link tone switch takes the aspect of the link ceiling box and sits at its halfway point,
    // squared.
    add(KIND(IBSwitchControlKS),
        Q(S(AspectFit(S(G(Sec(10), 1, 0, 3, 4), 0, -10, 200, 220), linkCeilBox.W(), linkCeilBox.H(), 2), 50, 0, 100, 100),
          100),
        b(s) + 7, kNoTag, stage(s, "Dualcliptone"), "Link P/N tone");
    // The file menu in column 0, moved left by 15 %; the unity gain and dual mode switches follow
    // in columns 5 and 6.
    add(KIND(IVClickFileMenuControlKS), topCell(0, -15), kNoParameter, kNoTag, stage(s),
        "Copy/paste/save/load clip responses");
    add(KIND(IBSwitchControlKS), topCell(5, 15), b(s) + 26, kNoTag, stage(s),
        "Unity gain: reduces output signal by the input volume to listen at equal loudness");
    add(KIND(IBSwitchControlKS), topCell(6, 15), b(s) + 5, kNoTag, stage(s), "Dual clip mode");
    // Only stage 0 is checked against the drawings; the other stages take the same rectangles.
    if (s == 0)
    {
      const IRECT printed[] = {
        IRECT(428.8f, 533.33f, 494.4f, 576.53f),   IRECT(430.8f, 580.84f, 492.4f, 699.69f),
        IRECT(394, 580.84f, 455.6f, 699.69f),      IRECT(467.6f, 580.84f, 529.2f, 699.69f),
        IRECT(426.8f, 580.22f, 441.64f, 595.07f),  IRECT(384.48f, 580.22f, 399.32f, 595.07f),
        IRECT(523.88f, 580.22f, 538.72f, 595.07f), IRECT(453.18f, 580.53f, 470.02f, 597.38f),
        IRECT(386.85f, 551.16f, 403.87f, 568.19f), IRECT(498.3f, 551.16f, 515.33f, 568.19f),
        IRECT(519.33f, 551.16f, 536.35f, 568.19f)};
      // Eleven controls per stage, in the order of the add calls above.
      for (size_t i = 0; i < 11; ++i)
        EXPECT_TRUE(Near(e[first + i].bounds, printed[i])) << i << " " << Str(e[first + i].bounds);
    }
  }

  // A 2 x 2 grid over the output section (73.6 x 85.33 cells), 120 % wide from 10 % to the left,
  // 110 % high, less 6: (0, 0) gives (570.64, 535.33, 646.96, 617.2).
  auto bandKnob = [&](int r, int k) { return P(S(G(Sec(15), r, k, 2, 2), -10, 0, 120, 110), -6); };
  // Stage 0 keeps full-size knobs for mix and volume, in group Clip0; stages 1 to 3 use the
  // smaller bandKnob cells.
  add(KIND(IVKnobControlSVGKS), knobBox(15, 1, 0), kClip0Mix_pct, kNoTag, "Clip0", "Mix");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(578, 580.84f, 639.6f, 699.69f)));
  for (int s = 1; s < 4; ++s)
    add(KIND(IVKnobControlSVGKS), bandKnob(0, 0), b(s) + 27, kNoTag, stage(s), "Mix");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(570.64f, 535.33f, 646.96f, 617.2f)));
  add(KIND(IVKnobControlSVGKS), knobBox(15, 1, 2), kClip0OutputVolume_dB, kNoTag, "Clip0", "Output volume");
  // All three band stages point their main output knob at the same kMBOutputVolume_dB, as they do
  // their ceiling knobs at kMBCeil_dBFS.
  for (int s = 1; s < 4; ++s)
    add(KIND(IVKnobControlSVGKS), bandKnob(0, 1), kMBOutputVolume_dB, kNoTag, stage(s), "Main output volume");
  for (int s = 1; s < 4; ++s)
    add(KIND(IVKnobControlSVGKS), bandKnob(1, 1), kMBCeil_dBFS, kNoTag, stage(s), "Main final ceil");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(644.24f, 620.67f, 720.56f, 702.53f)));

  // Info views.
  const std::vector<float> loudCols{0, 15, 40, 65, 89, 100};
  // Six equal rows of 27.44 over kInfo's 164.67 height.
  auto loud = [&](int r, int c) { return GridCellByBounds(kInfo, r, c, {6}, loudCols); };
  // 400 % of the 25.8-wide first column is 103.2, so the title ends at 865.2.
  text(S(loud(0, 0), 0, 0, 400, 100), "Loudness", "LoudnessView");
  EXPECT_TRUE(Near(e.back().bounds, IRECT(762, 529.33f, 865.2f, 556.78f)));
  text(loud(1, 1), "  IN", "LoudnessView");
  text(loud(1, 2), "  OUT", "LoudnessView");
  text(loud(1, 3), "  DELTA", "LoudnessView");
  // Each row holds its grid row, label, the three value tags for IN, OUT and DELTA, and the unit;
  // grid row 4 is left empty.
  const std::tuple<int, const char*, int, int, int, const char*> loudRows[] = {
    {2, "  IL", 11, 15, 19, " LUFS"}, {3, "  ML", 13, 17, 21, " LUFS"}, {5, "  PK", 14, 18, 22, " dBFS"}};
  for (const auto& row : loudRows)
  {
    const int r = std::get<0>(row);
    text(loud(r, 0), std::get<1>(row), "LoudnessView");
    // Values start as placeholder text; their tags (11 to 22 without 12, 16 and 20) are how they
    // are found later.
    text(loud(r, 1), "-144.0", "LoudnessView", std::get<2>(row));
    text(loud(r, 2), "-144.0", "LoudnessView", std::get<3>(row));
    text(loud(r, 3), "-144.0", "LoudnessView", std::get<4>(row));
    text(loud(r, 4), std::get<5>(row), "LoudnessView");
  }
  // The last unit cell, column 4 of row 5: 762 + 89 % of 172 = 915.08, top 529.33 + 5 * 27.44 =
  // 666.56.
  EXPECT_TRUE(Near(e.back().bounds, IRECT(915.08f, 666.56f, 934, 694)));

  // Percent column bounds: label 20 %, two values of 35 % each, unit 10 %.
  const std::vector<float> scoreCols{0, 20, 55, 90, 100};
  auto score = [&](int r, int c) { return GridCellByBounds(kInfo, r, c, {6}, scoreCols); };
  text(S(score(0, 0), 0, 0, 300, 100), "Clip Score", "ScoreView");
  text(score(1, 0), "  I-C", "ScoreView");
  // The I-C row fills only the second value column; the M-C row below fills both.
  text(score(1, 2), "999.9", "ScoreView", 5);
  text(score(1, 3), " \u2030", "ScoreView");
  text(score(2, 0), "  M-C", "ScoreView");
  text(score(2, 1), "999.9", "ScoreView", 6);
  text(score(2, 2), "999.9", "ScoreView", 7);
  text(score(2, 3), " \u2030", "ScoreView");
  text(S(score(3, 0), 0, 0, 300, 100), "Sat Score", "ScoreView");
  text(score(4, 0), "  I-S", "ScoreView");
  text(score(4, 2), "99.0", "ScoreView", 8);
  text(score(4, 3), " %", "ScoreView");
  text(score(5, 0), "  M-S", "ScoreView");
  text(score(5, 1), "99.0", "ScoreView", 9);
  text(score(5, 2), "99.0", "ScoreView", 10);
  text(score(5, 3), " %", "ScoreView");
  // Row 2, columns 20 to 55 %: 762 + 34.4 = 796.4 and 584.22 at the top.
  EXPECT_TRUE(Near(score(2, 1), IRECT(796.4f, 584.22f, 856.6f, 611.67f)));

  // Added last, at index 242, with a fixed rectangle at the top right of the info box.
  add(KIND(IBSwitchControlKS), IRECT(899.2f, 529.33f, 939.2f, 549.33f), kInfoView_mode, kNoTag, "",
      "Switch loudness and clip/sat info view");
  return e;
}

using SheercutLayoutTest = SheercutEditorTest;

TEST_F(SheercutLayoutTest, EveryControlInAttachOrderWithItsClassPlaceParameterTagGroupTooltipAndText)
{
  // Rows are compared by index, so the recipe's order must match the layout's attach order
  // exactly.
  const std::vector<Expected> expected = ExpectedControls();
  // 242 controls of the layout's own and the framework's background panel.
  ASSERT_EQ(expected.size(), 243u);
  IGraphics& g = Open();
  ASSERT_EQ(g.NControls(), 243);
  // These are framework controls held apart from the 243 counted by NControls.
  EXPECT_NE(g.GetTextEntryControl(), nullptr);
  EXPECT_NE(g.GetPopupMenuControl(), nullptr);
  EXPECT_NE(g.GetCornerResizer(), nullptr);

  for (int i = 0; i < g.NControls(); ++i)
  {
    const Expected& x = expected[static_cast<size_t>(i)];
    const IControl* pControl = g.GetControl(i);
    SCOPED_TRACE(testing::Message() << "control " << i << " " << x.kind << " " << (x.text ? x.text : ""));
    // The class check accepts subclasses, since Is uses dynamic_cast.
    EXPECT_TRUE(x.isKind(pControl));
    EXPECT_TRUE(Near(pControl->GetRECT(), x.bounds)) << Str(pControl->GetRECT()) << " vs " << Str(x.bounds);
    EXPECT_EQ(pControl->GetParamIdx(), x.paramIdx);
    EXPECT_EQ(pControl->GetTag(), x.tag);
    EXPECT_EQ(pControl->GetGroup(), x.group);
    // A null expected tooltip requires the control to have none.
    EXPECT_STREQ(pControl->GetTooltip(), x.tooltip);
    if (x.text)
    {
      // Only rows built by the text helper set text, and they all use the ITextControl kind, which
      // the check above confirms.
      EXPECT_STREQ(static_cast<const ITextControl*>(pControl)->GetStr(), x.text);
    }
  }
}

TEST_F(SheercutLayoutTest, TheTagsAreExactlyTheTagTablesAndNotTwoControlsShareOne)
{
  IGraphics& g = Open();
  // A multiset, so a tag attached to two controls would show up twice and fail the comparison.
  std::multiset<int> tags;
  for (int i = 0; i < g.NControls(); ++i)
    if (g.GetControl(i)->GetTag() != kNoTag)
      tags.insert(g.GetControl(i)->GetTag());
  // Header tags 1, 3 and 4, then 5 to 30 without 12, 16 and 20, the slots the loudness grid leaves
  // out.
  std::multiset<int> expected{1, 3, 4};
  for (int tag = 5; tag <= 30; ++tag)
    if (tag != 12 && tag != 16 && tag != 20)
      expected.insert(tag);
  EXPECT_EQ(tags, expected);
  // Tags that no control holds must find nothing.
  for (int tag : {2, 12, 16, 20})
    EXPECT_EQ(g.GetControlWithTag(tag), nullptr) << tag;
}

TEST_F(SheercutLayoutTest, TheGroupsHoldTheirControls)
{
  IGraphics& g = Open();
  // Counts every control that ForControlInGroup visits for the group.
  auto count = [&](const char* group) {
    int n = 0;
    g.ForControlInGroup(group, [&n](IControl*) { ++n; });
    return n;
  };
  // Each count follows from the recipe, e.g. LoudnessView is a title, three headers and three rows
  // of five, 19 in all.
  const std::pair<const char*, int> groups[] = {
    {"ABCOPY0", 1},          {"ABCOPY1", 1},           {"MeterIn", 3},          {"MeterOut", 3},
    {"PeakDisplay", 5},      {"SpectrumDisplay", 2},   {"BigSatClipDisplay0", 2}, {"BigSatClipDisplay3", 2},
    // Stage 0 also holds the four section titles and its own MIX and VOLUME knobs.
    {"Clip0", 4 + 3 + 4 + 4 + 2}, {"Clip2", 3 + 4 + 4 + 3},
    {"Clip1Monoclip", 5},    {"Clip1Dualclip", 5},     {"Clip1Dualclipceil", 2}, {"Clip1Dualcliptone", 1},
    {"Clip1Dualcliptonen", 2}, {"MultiBand", 3 + 2 + 3 + 1 + 1 + 9 + 3 + 2},
    {"MultiBand1", 1},       {"MultiBand2", 1},        {"MultiBand3", 1},       {"Delta", 1},
    {"Finisher", 1},         {"LoudnessView", 19},     {"ScoreView", 16},
  };
  for (const auto& group : groups)
    EXPECT_EQ(count(group.first), group.second) << group.first;
}

} // namespace layouttest

namespace layouttest {

// What the layout wires into a control beyond its class, place, parameter, tag, group, tooltip and
// text. A row names its control by class, group, tooltip, parameter and (where those leave two)
// the left edge of its rectangle; then what it must carry: action codes, its label, its knob's
// kind, its menu's wheel, its pictures (off and on, a radio row's three of each, then its button
// rectangles), the parameters of a display's value slots.
struct Wiring
{
  // As in Expected, the class name and its test, used together with group, tooltip and parameter
  // to find exactly one control.
  const char* kind;
  bool (*isKind)(const IControl*);
  std::string group;
  // nullptr matches any tooltip, including none.
  const char* tooltip;
  // kNoParameter matches any parameter.
  int paramIdx = kNoParameter;
  // Negative means the left edge is not used to match; set only for the two logos.
  float left = -1.f;
  // The action codes a click button or file menu sends, in order; empty means not checked.
  std::vector<int> codes = {};
  // The label an IVectorBase control shows; nullptr means not checked.
  const char* label = nullptr;
  // kKnobFromMin, kKnobBipolar or kKnobFromMax, checked through the knob's anchor angle; -1 skips
  // it.
  int knobKind = -1;
  // 1 requires the menu's wheel to be enabled, 0 disabled, -1 skips it.
  int wheel = -1;
  // File names loaded through the editor, compared with PicturesOf in the same order.
  std::vector<std::string> pictures = {};
  // One parameter per value slot of a display, -1 for a slot with none.
  std::vector<int> params = {};
  // Expected button rectangles of a Radio3; only the view switch sets them.
  std::vector<IRECT> buttons = {};
};

// The anchor of a knob kind.
float AnchorOf(int kind) { return kind == kKnobFromMax ? 135.f : kind == kKnobBipolar ? 0.f : -135.f; }

// Unlike ExpectedControls, the order here does not matter; each row is matched on its own.
std::vector<Wiring> ExpectedWiring()
{
  std::vector<Wiring> w;
  auto stage = [](int s, const char* suffix = "") { return "Clip" + std::to_string(s) + suffix; };
  auto b = [](int s) { return 20 + 30 * s; };

  // The header: the menus' and buttons' pictures, the copy buttons' code.
  w.push_back({KIND(ISBInfoMenuKS), "", "Plugin menu", kNoParameter, -1.f, {}, nullptr, -1, -1,
               {"filemenu_off.svg", "filemenu_on.svg"}});
  // Both logos have no group, tooltip or parameter, so only the left edge, 32 or 758, tells them
  // apart.
  w.push_back({KIND(ISVGControlKS), "", nullptr, kNoParameter, 32.f, {}, nullptr, -1, -1, {"plugin_logo.svg"}});
  w.push_back({KIND(ISVGControlKS), "", nullptr, kNoParameter, 758.f, {}, nullptr, -1, -1, {"company_logo.svg"}});
  w.push_back({KIND(IBUpdateControlKS), "", "Click to check for update", kNoParameter, -1.f, {}, nullptr, -1, -1,
               {"downloadicon_off.svg", "downloadicon_on.svg"}});
  w.push_back({KIND(IBSwitchControlKS), "", nullptr, kParameterAB, -1.f, {}, nullptr, -1, -1, {"ab_off.svg", "ab_on.svg"}});
  // Set after the push since the initialiser leaves it null; this pins the A/B switch to its full
  // tooltip.
  w.back().tooltip = "The A/B button switches between the two plugin states the A and B.\n"
                     "Compare two different plugin states A and B without having to save a preset.";
  w.push_back({KIND(IBClickButtonControlKS), "ABCOPY0", "The Copy button copies the plugin state A to state B.",
               kNoParameter, -1.f, {kActionABCopy}, nullptr, -1, -1, {"abcopy1_off.svg", "abcopy1_on.svg"}});
  w.push_back({KIND(IBClickButtonControlKS), "ABCOPY1", "The Copy button copies the plugin state B to state A.",
               kNoParameter, -1.f, {kActionABCopy}, nullptr, -1, -1, {"abcopy2_off.svg", "abcopy2_on.svg"}});
  w.push_back({KIND(IBSwitchControlKS), "", nullptr, kEnableMultiBand, -1.f, {}, nullptr, -1, -1,
               {"button_multiband_off.svg", "button_multiband_on.svg"}});

  // The big view: the peak display's switch and menus, the displays' value slots, the view switch.
  w.push_back({KIND(IBSwitchControlKS), "PeakDisplay", "Display pause", kPeakDisplayPause, -1.f, {}, nullptr, -1, -1,
               {"button_pause_off.svg", "button_pause_on.svg"}});
  // Wheel 1: the speed and scale menus answer the mouse wheel.
  w.push_back({KIND(IVMenuButtonControlKS), "PeakDisplay", "Display speed", kPeakDisplaySpeed, -1.f, {}, "SPEED", -1, 1});
  w.push_back({KIND(IVMenuButtonControlKS), "PeakDisplay", "Display scale", kPeakDisplayMeterScale, -1.f, {}, "SCALE",
               -1, 1});
  // Only the class and group are needed to find the spectrum display; its tooltip and value slots
  // are set below.
  w.push_back({KIND(SpectrumDisplayKS), "SpectrumDisplay", nullptr, kNoParameter, -1.f});
  w.back().tooltip = "Spectrum display.\nIn multiband mode click on band level selects band controls.\nClick and drag to "
                     "change crossover frequency or band level.\nDouble click sets to default values.\nCtrl + double "
                     "click on band level activates band.";
  // 21 value slots; the first five carry no parameter.
  w.back().params = {-1, -1, -1, -1, -1, 14, 147, 16, 17, 53, 83, 113, 50, 80, 110, 78, 108, 138, 79, 109, 139};
  for (int s = 0; s < 4; ++s)
  {
    // Each clip display has 18 slots bound to its stage's consecutive parameters, b(s) + 4 to b(s)
    // + 21.
    w.push_back({KIND(IVClipDisplayControlKS), "BigSatClipDisplay" + std::to_string(s), "Clip response display."});
    for (int k = 0; k < 18; ++k)
      w.back().params.push_back(b(s) + 4 + k);
  }
  // Three 25-wide buttons, one per 30-wide third of the 90-wide switch, each centred 2.5 in:
  // 298.5, 328.5, 358.5.
  w.push_back({KIND(Radio3), "", "Switch peak/spectrum/clip response view", kBigView_mode, -1.f, {}, nullptr, -1, -1,
               {"button_peak_off.svg", "button_spectrum_off.svg", "button_response_off.svg", "button_peak_on.svg",
                "button_spectrum_on.svg", "button_response_on.svg"},
               {},
               {IRECT(298.5f, 60, 323.5f, 85), IRECT(328.5f, 60, 353.5f, 85), IRECT(358.5f, 60, 383.5f, 85)}});

  // The ceiling column.
  for (int s = 0; s < 4; ++s)
  {
    // The ceiling slider's label is a single space.
    w.push_back({KIND(IVSliderSVGControlKS), stage(s, "Monoclip"), "Ceiling", b(s) + 8, -1.f, {}, " ", -1, -1,
                 {"faderhandle.svg"}});
    // Stage s sends kActionClip0CeilingToOutput + s, so the four stages' codes are consecutive.
    w.push_back({KIND(IBClickButtonControlKS), stage(s, "Monoclip"), "Set ceiling to output volume", kNoParameter,
                 -1.f, {kActionClip0CeilingToOutput + s}, nullptr, -1, -1, {"button_set_off.svg", "button_set_on.svg"}});
    w.push_back({KIND(IBSwitchControlKS), stage(s, "Dualclip"), "Link P/N ceiling", b(s) + 6, -1.f, {}, nullptr, -1,
                 -1, {"buttonlink_off.svg", "buttonlink_on.svg"}});
  }

  // The multiband row and the switch row.
  w.push_back({KIND(Radio3), "MultiBand", "Band select", kActiveBand, -1.f, {}, nullptr, -1, -1,
               {"button_band1_off.svg", "button_band2_off.svg", "button_band3_off.svg", "button_band1_on.svg",
                "button_band2_on.svg", "button_band3_on.svg"}});
  w.push_back({KIND(IBSwitchControlKS), "MultiBand", "Multiband filter slope 24/48 dB", kMBFilterSlope_mode, -1.f, {},
               nullptr, -1, -1, {"button_multiband2448_off.svg", "button_multiband2448_on.svg"}});
  for (int band = 1; band <= 3; ++band)
  {
    w.push_back({KIND(IBSwitchControlKS), "MultiBand", "Active", b(band), -1.f, {}, nullptr, -1, -1,
                 {"buttonpower_off.svg", "buttonpower_on.svg"}});
    w.push_back({KIND(IBSwitchControlKS), "MultiBand", "Solo", b(band) + 28, -1.f, {}, nullptr, -1, -1,
                 {"button_solo_off.svg", "button_solo_on.svg"}});
    w.push_back({KIND(IBSwitchControlKS), "MultiBand", "Mute", b(band) + 29, -1.f, {}, nullptr, -1, -1,
                 {"button_mute_off.svg", "button_mute_on.svg"}});
  }
  // Each switch's pictures are named button_<name>_off.svg and button_<name>_on.svg.
  const std::pair<int, const char*> rowSwitches[] = {{kMonitor_mode, "monitor"}, {kDelta_mode, "delta"},
                                                      {kDCBlock_mode, "dcblock"}, {kFinisher_Mode, "finish"},
                                                      {kBypass_mode, "bypass"},   {kDAWSync_mode, "dawsync"}};
  for (const auto& sw : rowSwitches)
  {
    // Only kind, group, tooltip and parameter are given; the pictures and group follow.
    Wiring row{KIND(IBSwitchControlKS), "", nullptr, sw.first};
    row.pictures = {std::string("button_") + sw.second + "_off.svg", std::string("button_") + sw.second + "_on.svg"};
    // Only the delta and finisher switches are in groups of their own, as in the layout.
    row.group = sw.first == kDelta_mode ? "Delta" : sw.first == kFinisher_Mode ? "Finisher" : "";
    w.push_back(row);
  }
  w.push_back({KIND(IBClickButtonControlKS), "", "Reset measurement", kNoParameter, -1.f, {kActionResetMeasurement},
               nullptr, -1, -1, {"button_reset_off.svg", "button_reset_on.svg"}});

  // The stage sections: the knobs' labels and kinds, the menus' labels and wheels, the switches'
  // pictures, the clip preset menu's codes.
  for (int s = 0; s < 4; ++s)
  {
    // Stages 1 to 3 show longer labels than stage 0, e.g. INPUT and SAT-TYPE instead of VOLUME and
    // TYPE.
    const bool band = s > 0;
    // Wheel 0: the oversampling menu has the wheel disabled, unlike the other menus.
    w.push_back({KIND(IVMenuButtonControlKS), stage(s), "Oversampling", kOSMode, -1.f, {}, "OS", -1, 0});
    w.push_back({KIND(IVMenuButtonControlKS), stage(s), "Processing mode", b(s) + 1, -1.f, {}, "CHANNEL", -1, 1});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Input volume", b(s) + 2, -1.f, {}, band ? "INPUT" : "VOLUME",
                 kKnobBipolar, -1, {"knob.svg"}});
    w.push_back({KIND(IVMenuButtonControlKS), stage(s), "Saturation type", b(s) + 25, -1.f, {},
                 band ? "SAT-TYPE" : "TYPE", -1, 1});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Saturation drive", b(s) + 23, -1.f, {}, "DRIVE", kKnobFromMin});
    w.push_back({KIND(IBSwitchControlKS), stage(s), "Saturation off/on", b(s) + 24, -1.f, {}, nullptr, -1, -1,
                 {"buttonpower_off.svg", "buttonpower_on.svg"}});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Saturation feedback", b(s) + 22, -1.f, {}, "FEEDBACK",
                 kKnobFromMin});
    w.push_back({KIND(IVMenuButtonControlKS), stage(s), "Clip mode", b(s) + 4, -1.f, {}, band ? "CLIP-TYPE" : "TYPE",
                 -1, 1});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s, "Monoclip"), "Clip tone", b(s) + 9, -1.f, {}, "TONE", kKnobFromMin});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s, "Dualclip"), "Clip tone positive", b(s) + 9, -1.f, {}, "TONE P",
                 kKnobFromMin});
    w.push_back({KIND(IVKnobControlSVGKS), stage(s, "Dualcliptonen"), "Clip tone negative", b(s) + 16, -1.f, {},
                 "TONE N", kKnobFromMin});
    const std::tuple<const char*, const char*, int> powers[] = {{"Clip off/on", "Monoclip", b(s) + 10},
                                                                {"Clip positive off/on", "Dualclip", b(s) + 10},
                                                                {"Clip negative off/on", "Dualcliptonen", b(s) + 17}};
    // Each tuple gives tooltip, group suffix and parameter for one of the three clip power
    // switches.
    for (const auto& [tooltip, suffix, param] : powers)
      w.push_back({KIND(IBSwitchControlKS), stage(s, suffix), tooltip, param, -1.f, {}, nullptr, -1, -1,
                   {"buttonpower_off.svg", "buttonpower_on.svg"}});
    w.push_back({KIND(IBSwitchControlKS), stage(s, "Dualcliptone"), "Link P/N tone", b(s) + 7, -1.f, {}, nullptr, -1,
                 -1, {"buttonlink_off.svg", "buttonlink_on.svg"}});
    w.push_back({KIND(IVClickFileMenuControlKS), stage(s), "Copy/paste/save/load clip responses", kNoParameter, -1.f,
                 {kActionClipResponseCopy, kActionClipResponsePaste, kActionClipResponseReset, kActionClipResponseLoad,
                  kActionClipResponseSave, kActionClipResponseRescan, kActionClipResponseLoadListed},
                 nullptr, -1, -1, {"filemenu_off.svg", "filemenu_on.svg"}});
    // No tooltip here, so the unity gain switch is found by class, group and parameter alone.
    w.push_back({KIND(IBSwitchControlKS), stage(s), nullptr, b(s) + 26, -1.f, {}, nullptr, -1, -1,
                 {"button_unitygain_off.svg", "button_unitygain_on.svg"}});
    w.push_back({KIND(IBSwitchControlKS), stage(s), "Dual clip mode", b(s) + 5, -1.f, {}, nullptr, -1, -1,
                 {"button_dual_off.svg", "button_dual_on.svg"}});
    // For stage 0 this row finds the knob added with kClip0Mix_pct, so exactly one match needs
    // that constant to equal b(0) + 27.
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Mix", b(s) + 27, -1.f, {}, "MIX", kKnobFromMin});
  }
  w.push_back({KIND(IVKnobControlSVGKS), "Clip0", "Output volume", kClip0OutputVolume_dB, -1.f, {}, "VOLUME",
               kKnobBipolar});
  for (int s = 1; s < 4; ++s)
  {
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Main output volume", kMBOutputVolume_dB, -1.f, {}, "MAIN",
                 kKnobBipolar});
    // kKnobFromMax: the ceiling knob is anchored at the top of its range, 135 degrees.
    w.push_back({KIND(IVKnobControlSVGKS), stage(s), "Main final ceil", kMBCeil_dBFS, -1.f, {}, "CEIL", kKnobFromMax});
  }
  w.push_back({KIND(IBSwitchControlKS), "", "Switch loudness and clip/sat info view", kInfoView_mode, -1.f, {}, nullptr,
               -1, -1, {"button_score_off.svg", "button_score_on.svg"}});
  return w;
}

// The pictures a control draws, in the row's order.
std::vector<ISVG> PicturesOf(const IControl* pControl)
{
  // Off before on, the order the rows list their files.
  auto look = [](const PictureButtonLook& l) { return std::vector<ISVG>{l.off, l.on}; };
  if (auto* p = dynamic_cast<const IBSwitchControlKS*>(pControl))
    return look(p->GetLook());
  if (auto* p = dynamic_cast<const IBClickButtonControlKS*>(pControl))
    return look(p->GetLook());
  if (auto* p = dynamic_cast<const IBUpdateControlKS*>(pControl))
    return look(p->GetLook());
  if (auto* p = dynamic_cast<const IPictureMenuButtonKS*>(pControl))
    return look(p->GetLook());
  if (auto* p = dynamic_cast<const ISVGControlKS*>(pControl))
    return {p->GetPicture()};
  if (auto* p = dynamic_cast<const IVKnobControlSVGKS*>(pControl))
    return {p->GetKnob()};
  if (auto* p = dynamic_cast<const IVSliderSVGControlKS*>(pControl))
    return {p->GetHandle()};
  // All three off pictures, then the three on pictures, as the radio rows list them.
  if (auto* p = dynamic_cast<const Radio3*>(pControl))
    return {p->GetOffPicture(0), p->GetOffPicture(1), p->GetOffPicture(2),
            p->GetOnPicture(0),  p->GetOnPicture(1),  p->GetOnPicture(2)};
  // Any other control has no pictures, so a row that lists some fails the size check.
  return {};
}

// Each wiring row is searched for among all controls; the other checks run only for the fields the
// row sets.
TEST_F(SheercutLayoutTest, EveryControlCarriesItsCodesLabelsKindWheelPicturesAndValueSlots)
{
  IGraphics& g = Open();
  for (const Wiring& x : ExpectedWiring())
  {
    SCOPED_TRACE(testing::Message() << x.kind << " in '" << x.group << "' " << (x.tooltip ? x.tooltip : "")
                                    << " of parameter " << x.paramIdx);
    std::vector<IControl*> found;
    for (int i = 0; i < g.NControls(); ++i)
    {
      IControl* pControl = g.GetControl(i);
      // A row narrows the search only by the fields it sets: a null tooltip, kNoParameter or a
      // negative left edge accepts any value.
      if (x.isKind(pControl) && pControl->GetGroup() == x.group
          && (!x.tooltip || (pControl->GetTooltip() && std::string(pControl->GetTooltip()) == x.tooltip))
          && (x.paramIdx == kNoParameter || pControl->GetParamIdx() == x.paramIdx)
          && (x.left < 0.f || std::fabs(pControl->GetRECT().L - x.left) <= kTolerance))
        found.push_back(pControl);
    }
    // Zero or two matches both stop this row, since the later checks need one control.
    ASSERT_EQ(found.size(), 1u);
    const IControl* pControl = found[0];

    if (!x.codes.empty())
    {
      // A click button sends one code and is compared as a list of one; a file menu sends its
      // whole list in order.
      if (auto* pButton = dynamic_cast<const IBClickButtonControlKS*>(pControl))
        EXPECT_EQ(std::vector<int>{pButton->GetActionCode()}, x.codes);
      else if (auto* pMenu = dynamic_cast<const IVClickFileMenuControlKS*>(pControl))
        EXPECT_EQ(pMenu->GetCodes(), x.codes);
      else
        ADD_FAILURE() << "sends no codes";
    }
    if (x.label)
    {
      // Labels belong to IVectorBase, so a row with a label on any other class fails here.
      const auto* pVector = dynamic_cast<const IVectorBase*>(pControl);
      ASSERT_NE(pVector, nullptr);
      EXPECT_STREQ(pVector->GetLabelStr(), x.label);
    }
    if (x.knobKind >= 0)
    {
      const auto* pKnob = dynamic_cast<const IVKnobControlSVGKS*>(pControl);
      ASSERT_NE(pKnob, nullptr);
      // AnchorOf maps the kind to -135, 0 or 135 degrees, for from-min, bipolar and from-max
      // knobs.
      EXPECT_EQ(pKnob->GetAnchorAngle(), AnchorOf(x.knobKind));
    }
    if (x.wheel >= 0)
    {
      const auto* pMenu = dynamic_cast<const IVMenuButtonControlKS*>(pControl);
      ASSERT_NE(pMenu, nullptr);
      // Compares the enabled state with the row's 1 or 0.
      EXPECT_EQ(pMenu->GetWheelEnabled(), x.wheel == 1);
    }
    if (!x.pictures.empty())
    {
      const std::vector<ISVG> pictures = PicturesOf(pControl);
      ASSERT_EQ(pictures.size(), x.pictures.size());
      for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(pictures[i].IsValid() && pictures[i] == g.LoadSVG(x.pictures[i].c_str())) << x.pictures[i];
    }
    if (!x.params.empty())
    {
      // The number of value slots must match the row first, so every slot can be read.
      ASSERT_EQ(pControl->NVals(), static_cast<int>(x.params.size()));
      for (int k = 0; k < pControl->NVals(); ++k)
        EXPECT_EQ(pControl->GetParamIdx(k), x.params[static_cast<size_t>(k)]) << "slot " << k;
    }
    for (size_t k = 0; k < x.buttons.size(); ++k)
    {
      // Only the view switch's row lists buttons, and it is found as a Radio3.
      const IRECT& r = static_cast<const Radio3*>(pControl)->GetButtonRECT(static_cast<int>(k));
      EXPECT_TRUE(Near(r, x.buttons[k])) << Str(r);
    }
  }
}

} // namespace layouttest
