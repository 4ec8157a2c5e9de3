// The rectangle operations on the rectangles the layout's recipes give: every expected rectangle
// below is a result the layout tables state (rounded to two decimals), computed here by chaining
// the operations as the recipe reads.

#include "ui/controls/LayoutHelpers.h"

#include "platform/iplug/graphics/GraphicsTestPlug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace iplug::igraphics;

namespace {

::testing::AssertionResult Near(const IRECT& a, const IRECT& b)
{
  // Each of the four edges is compared on its own, so a result off by more than 0.01 on any edge
  // fails, and the failure message prints both rectangles as (L, T, R, B).
  constexpr float kTolerance = 0.01f;
  if (std::fabs(a.L - b.L) <= kTolerance && std::fabs(a.T - b.T) <= kTolerance && std::fabs(a.R - b.R) <= kTolerance
      && std::fabs(a.B - b.B) <= kTolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.L << ", " << a.T << ", " << a.R << ", " << a.B << ") is not ("
                                       << b.L << ", " << b.T << ", " << b.R << ", " << b.B << ")";
}

// The layout's areas.
const IRECT kMain(20.f, 60.f, 940.f, 700.f);
// A percentage above 100 stretches one grid cell over its neighbours. The main area is 640 high,
// so a third is 213.33, and 200 % of that is 426.67, which ends the upper area at 486.67; 1000 %
// of one tenth of 920 gives back the full width.
const IRECT kUpper = SubRectPct(kMain.GetGridCell(0, 0, 3, 10), 0, 0, 1000, 200);
// One tenth of the upper width is 92, so three of them run from 20 to 296.
const IRECT kLeft = SubRectPct(kUpper.GetGridCell(0, 0, 1, 10), 0, 0, 300, 100);
// The centre starts three columns in (20 + 3 × 92 = 296) and spans six columns, to 848.
const IRECT kCentre = SubRectPct(kUpper.GetGridCell(0, 3, 1, 10), 0, 0, 600, 100);
const IRECT kRight = SubRectPct(kUpper.GetGridCell(0, 9, 1, 10), 0, 0, 100, 100);
// The display keeps 6 % to 94 % of the centre's height (25.6 down gives 85.6), and the negative
// padding trims 4 from the left and the right, giving 300 to 844.
const IRECT kDisplay = SubRectPct(kCentre, 0, 6, 100, 88).GetPadded(-4, 0, -4, 0);
const IRECT kTitle = SubRectPct(kCentre, 0, 0, 100, 5);
// The lower area is the third row, one cell of 13 stretched to 1300 %, which is the whole width
// from 486.67 to 700.
const IRECT kLower = SubRectPct(kMain.GetGridCell(2, 0, 3, 13), 0, 0, 1300, 100);
const IRECT kStrip = SubRectPct(kLower.GetGridCell(0, 0, 5, 18), 0, 0, 1800, 100);
const IRECT kSections = SubRectPct(kLower.GetGridCell(1, 0, 5, 18), 0, 0, 1800, 400);
const IRECT kMBRow = SubRectPct(kStrip.GetGridCell(0, 0, 1, 9), 0, 20, 700, 60);
// Each of 25 columns is 36.8 wide, so column 20 starts at 756, and five columns reach 940.
const IRECT kSwitchRow = SubRectPct(kStrip.GetGridCell(0, 20, 1, 25), 0, 20, 500, 60);
// Column 20 of 25, five columns wide and all three rows high, padded by 6 on the left, the right
// and the bottom: 762 to 934, and 700 − 6 = 694.
const IRECT kInfo = SubRectPct(kSections.GetGridCell(0, 20, 3, 25), 0, 0, 500, 300).GetPadded(-6, 0, -6, -6);

// For section 5, the left edge is 20 + 5 × 36.8 = 204, and four columns reach 351.2.
IRECT Section(int c) { return SubRectPct(kSections.GetGridCell(0, c, 3, 25), 0, 0, 400, 300); }
// A single-element list {21} means 21 equal columns of 34.07 each, as the edge-case test confirms.
// Band box 1 starts at column 1 (54.07) and box 3 at column 15 (531.11); each is three columns
// wide and trimmed by 4 on both sides.
IRECT BandBox(int k) { return SubRectPct(GridCellByBounds(kMBRow, 0, 1 + 7 * (k - 1), {1}, {21}), 0, 0, 300, 100).GetPadded(-4, 0, -4, 0); }
// These are column boundaries in percent, giving four columns of 20, 40, 20 and 20 %.
const std::vector<float> kBandBoxCols = {0, 20, 60, 80, 100};
// The weights sum to 170. Column 0 gets 20/170 of 184, which is 21.65 wide; squaring it in the
// 25.6-high row centres it at 497.18, and padding by −2 gives 758 to 775.65, the monitor's
// expected rectangle.
const std::vector<float> kSwitchRowWeights = {20, 20, 10, 20, 20, 10, 20, 10, 20, 20};

struct RecipeCase
{
  const char* recipe;
  IRECT result;
  IRECT expected;
};

// The two-letter codes in each recipe string mirror the calls beside it: S for SubRectPct, G for
// GetGridCell, B for GridCellByBounds, W for GridCellByWeights, Q for CentredSquarePct, A for
// AspectFit, F for AspectFitCentred, P for padding and X for MakeXYWH.
TEST(LayoutHelpers, TheLayoutsRecipesGiveTheRectanglesOfItsTables)
{
  // The small switches take their size from band box 1's first cell.
  const IRECT powerCell = GridCellByBounds(BandBox(1), 0, 0, {1}, kBandBoxCols);
  const float w = powerCell.W(), h = powerCell.H();
  // The middle third of the left area runs from 112 to 204; shifted right by half its width and
  // kept at full width, it spans 158 to 250.
  const IRECT ceilingColumn = SubRectPct(kLeft.GetGridCell(0, 1, 1, 3), 50, 0, 100, 100);

  const RecipeCase cases[] = {
    {"UPPER", kUpper, {20, 60, 940, 486.67f}},
    {"LEFT", kLeft, {20, 60, 296, 486.67f}},
    {"CENTRE", kCentre, {296, 60, 848, 486.67f}},
    {"RIGHT", kRight, {848, 60, 940, 486.67f}},
    {"DISPLAY", kDisplay, {300, 85.6f, 844, 461.07f}},
    {"TITLE", kTitle, {296, 60, 848, 81.33f}},
    {"LOWER", kLower, {20, 486.67f, 940, 700}},
    {"STRIP", kStrip, {20, 486.67f, 940, 529.33f}},
    {"SECTIONS", kSections, {20, 529.33f, 940, 700}},
    {"MBROW", kMBRow, {20, 495.2f, 735.56f, 520.8f}},
    {"SWITCHROW", kSwitchRow, {756, 495.2f, 940, 520.8f}},
    {"SEC 5", Section(5), {204, 529.33f, 351.2f, 700}},
    {"INFO", kInfo, {762, 529.33f, 934, 694}},
    {"display frame: DISPLAY > P4 0,2,0,2", kDisplay.GetPadded(0, 2, 0, 2), {300, 83.6f, 844, 463.07f}},
    {"meter letter: LEFT > G 0,0 of 1x3 > S 10,0,80,100 > S 0,0,100,5 > S 20,0,10,100",
     SubRectPct(SubRectPct(SubRectPct(kLeft.GetGridCell(0, 0, 1, 3), 10, 0, 80, 100), 0, 0, 100, 5), 20, 0, 10, 100),
     {43.92f, 60, 51.28f, 81.33f}},
    {"set button: ceiling column > G 0,0 of 38x1 > S 70,-15,30,150 > Q 100",
     CentredSquarePct(SubRectPct(ceilingColumn.GetGridCell(0, 0, 38, 1), 70, -15, 30, 150), 100),
     {227.78f, 58.32f, 244.62f, 75.16f}},
    {"multiband switch: X 278,8,100,25 > F 512,128", AspectFitCentred(IRECT::MakeXYWH(278, 8, 100, 25), 512, 128),
     {278, 8, 378, 33}},
    {"pause: DISPLAY > S 0,89,100,10 > S -5,0,100,100 > G 0,3 of 1x10 > S 0,10,100,100 > Q 100 > P -6",
     CentredSquarePct(SubRectPct(SubRectPct(SubRectPct(kDisplay, 0, 89, 100, 10), -5, 0, 100, 100).GetGridCell(0, 3, 1, 10),
                                 0, 10, 100, 100),
                      100)
       .GetPadded(-6),
     {450.43f, 429.52f, 475.97f, 455.07f}},
    {"band box 1: MBROW > B 0,1 > S 0,0,300,100 > P4 -4,0,-4,0", BandBox(1), {58.07f, 495.2f, 152.3f, 520.8f}},
    {"band box 3", BandBox(3), {535.11f, 495.2f, 629.33f, 520.8f}},
    {"band select 1: band box 1 > B 0,1 > S 10,15,90,70",
     SubRectPct(GridCellByBounds(BandBox(1), 0, 1, {1}, kBandBoxCols), 10, 15, 90, 70), {80.69f, 499.04f, 114.61f, 516.96f}},
    {"monitor: SWITCHROW > W 0 > Q 100 > P -2",
     CentredSquarePct(GridCellByWeights(kSwitchRow, 0, 0, {1}, kSwitchRowWeights), 100).GetPadded(-2),
     {758, 499.18f, 775.65f, 516.82f}},
    {"DAW sync: SWITCHROW > W 8 > Q 100 > P -2",
     CentredSquarePct(GridCellByWeights(kSwitchRow, 0, 8, {1}, kSwitchRowWeights), 100).GetPadded(-2),
     {898.71f, 499.18f, 916.35f, 516.82f}},
    {"saturation power: SEC 5 > G 1,0 of 3x4 > S -5,-20,200,230 > A w,h,0 > Q 100 > P -2",
     CentredSquarePct(AspectFit(SubRectPct(Section(5).GetGridCell(1, 0, 3, 4), -5, -20, 200, 230), w, h, kAspectAlignLeft),
                      100)
       .GetPadded(-2),
     {204.16f, 580.22f, 219, 595.07f}},
    {"negative clip power: SEC 10 > G 1,2 of 3x4 > S 15,-20,200,230 > A w,h,2 > Q 100 > P -2",
     CentredSquarePct(AspectFit(SubRectPct(Section(10).GetGridCell(1, 2, 3, 4), 15, -20, 200, 230), w, h, kAspectAlignRight),
                      100)
       .GetPadded(-2),
     {523.88f, 580.22f, 538.72f, 595.07f}},
    {"loudness heading: INFO > B 0,0 > S 0,0,400,100",
     SubRectPct(GridCellByBounds(kInfo, 0, 0, {6}, {0, 15, 40, 65, 89, 100}), 0, 0, 400, 100),
     {762, 529.33f, 865.2f, 556.78f}},
    {"loudness readout row 1, column 1: INFO > B 1,1", GridCellByBounds(kInfo, 1, 1, {6}, {0, 15, 40, 65, 89, 100}),
     {787.8f, 556.78f, 830.8f, 584.22f}},
    {"loudness row 5, column 4: INFO > B 5,4", GridCellByBounds(kInfo, 5, 4, {6}, {0, 15, 40, 65, 89, 100}),
     {915.08f, 666.56f, 934, 694}},
  };
  // The switch size is checked only after the whole table has been built from it; 18.84 is one
  // fifth of band box 1's width of 94.23.
  EXPECT_NEAR(w, 18.84f, 0.01f);
  EXPECT_NEAR(h, 25.6f, 0.01f);
  for (const RecipeCase& c : cases)
    EXPECT_TRUE(Near(c.result, c.expected)) << c.recipe;
}

TEST(LayoutHelpers, EdgeCasesOfTheOperations)
{
  const IRECT r(10, 20, 110, 60);
  EXPECT_EQ(SubRectPct(r, 0, 0, 100, 100), r);
  EXPECT_EQ(SubRectPct(r, 50, 0, 50, 100), IRECT(60, 20, 110, 60));
  // Beyond 100 % the result reaches outside the source.
  EXPECT_EQ(SubRectPct(r, -10, 0, 120, 100), IRECT(0, 20, 120, 60));

  // The last tenth of the top third.
  EXPECT_TRUE(Near(GridCellByBounds(r, 0, 9, {3}, {10}), IRECT(100, 20, 110, 33.333f)));
  // One element N and the boundaries of N equal parts give the same cells.
  for (int c = 0; c < 4; ++c)
    EXPECT_TRUE(Near(GridCellByBounds(r, 0, c, {1}, {4}), GridCellByBounds(r, 0, c, {1}, {0, 25, 50, 75, 100}))) << c;
  // Weights {1, 2, 1}: column 1 spans 25 % to 75 %.
  EXPECT_TRUE(Near(GridCellByWeights(r, 0, 1, {1}, {1, 2, 1}), IRECT(35, 20, 85, 60)));
  // With row weights {1, 3}, row 1 takes the lower three quarters of the 40 height, from 30 to 60.
  EXPECT_TRUE(Near(GridCellByWeights(r, 1, 0, {1, 3}, {1}), IRECT(10, 30, 110, 60)));

  // The square's side is the shorter edge, 40, centred horizontally; at 50 % the side drops to 20,
  // centred both ways.
  EXPECT_EQ(CentredSquarePct(IRECT(0, 0, 100, 40), 100), IRECT(30, 0, 70, 40));
  EXPECT_EQ(CentredSquarePct(IRECT(0, 0, 100, 40), 50), IRECT(40, 10, 60, 30));

  // Here the 20 by 10 result sits at the source's top, placed left, centred (10 + (100 − 20) / 2 =
  // 50) or right (110 − 20 = 90).
  EXPECT_EQ(AspectFit(r, 20, 10, kAspectAlignLeft), IRECT(10, 20, 30, 30));
  EXPECT_EQ(AspectFit(r, 20, 10, kAspectAlignCentre), IRECT(50, 20, 70, 30));
  EXPECT_EQ(AspectFit(r, 20, 10, kAspectAlignRight), IRECT(90, 20, 110, 30));
  // A tall picture spans the height; it may overflow the width.
  EXPECT_EQ(AspectFitCentred(IRECT(0, 0, 10, 40), 1, 2), IRECT(-5, 0, 15, 40));
}

TEST(LayoutHelpers, AttachHelpersAndTheHeaderTextColour)
{
  graphicstest::GraphicsTestPlug plug;
  plug.OpenWindow(nullptr);
  IGraphics& g = *plug.GetUI();
  // With no controls attached, the last index is −1. Each attach returns the new control's index
  // in attach order and applies the given tag, leaving the group empty.
  EXPECT_EQ(GetLastControlIdx(g), -1);
  EXPECT_EQ(AttachControlGetIdx(g, new graphicstest::RecordingControl(IRECT(0, 0, 10, 10)), 7), 0);
  EXPECT_EQ(AttachControlGetIdx(g, new graphicstest::RecordingControl(IRECT(0, 0, 10, 10)), 9), 1);
  EXPECT_EQ(GetLastControlIdx(g), 1);
  EXPECT_EQ(g.GetControl(1)->GetTag(), 9);
  EXPECT_STREQ(g.GetControl(1)->GetGroup(), "");
  AttachTextEntry(g);
  EXPECT_NE(g.GetTextEntryControl(), nullptr);
  EXPECT_EQ(g.NControls(), 2); // the text entry is kept apart from the controls

  // The header text colour is a fixed value that needs no graphics context.
  EXPECT_EQ(GetTextColor(), IColor(255, 180, 183, 188));
}

} // namespace
