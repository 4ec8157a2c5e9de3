/*
 * Unit tests for the graphics value types: rectangle arithmetic, colours, gradient patterns, text
 * styles, control styles and popup menus. Each test builds values in place, calls one family of
 * helpers, and compares the results with numbers worked out by hand. The tests share no state and
 * can run in any order. The only fixture code is a rectangle comparer and a table row type, which
 * the rectangle tests use to run one check per helper.
 */
#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IPattern.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IRECT.h"
#include "platform/iplug/graphics/IText.h"
#include "platform/iplug/graphics/IVStyle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace iplug::igraphics;

namespace {

// Compares each edge with a float tolerance, so results reached by division, such as a third of
// 640, still match.
void ExpectRect(const IRECT& r, float l, float t, float rr, float b)
{
  EXPECT_FLOAT_EQ(r.L, l);
  EXPECT_FLOAT_EQ(r.T, t);
  EXPECT_FLOAT_EQ(r.R, rr);
  EXPECT_FLOAT_EQ(r.B, b);
}

// One row of the rectangle table. The name is shown on failure, op is applied to the shared source
// rectangle, and expected holds the edges worked out by hand.
struct RectCase
{
  const char* name;
  std::function<IRECT(const IRECT&)> op;
  IRECT expected;
};

} // namespace

TEST(IRECT, HelpersGiveTheRectanglesWorkedOutByHand)
{
  const IRECT src(20.f, 60.f, 940.f, 700.f); // 920 x 640
  // Worked examples: centring 100 x 50 on the middle (480, 380) gives 430..530 by 355..405. Cell
  // index 5 of a 2 x 4 grid is row 1, column 1, so it spans 250..480 by 380..700. The per-edge
  // padding (-4, 0, -4, 2) moves L to 24, R to 936 and B to 702, so a positive value pushes that
  // edge outward. The clamped 100 x 80 rectangle keeps its size and slides 60 left and 60 up to
  // end at 940, 700.
  const RectCase cases[] = {
    {"padded out", [](const IRECT& r) { return r.GetPadded(4.f); }, IRECT(16.f, 56.f, 944.f, 704.f)},
    {"padded in", [](const IRECT& r) { return r.GetPadded(-10.f); }, IRECT(30.f, 70.f, 930.f, 690.f)},
    {"padded per edge", [](const IRECT& r) { return r.GetPadded(-4.f, 0.f, -4.f, 2.f); }, IRECT(24.f, 60.f, 936.f, 702.f)},
    {"from top", [](const IRECT& r) { return r.GetFromTop(40.f); }, IRECT(20.f, 60.f, 940.f, 100.f)},
    {"from bottom", [](const IRECT& r) { return r.GetFromBottom(40.f); }, IRECT(20.f, 660.f, 940.f, 700.f)},
    {"from left", [](const IRECT& r) { return r.GetFromLeft(100.f); }, IRECT(20.f, 60.f, 120.f, 700.f)},
    {"from right", [](const IRECT& r) { return r.GetFromRight(100.f); }, IRECT(840.f, 60.f, 940.f, 700.f)},
    {"reduced from top", [](const IRECT& r) { return r.GetReducedFromTop(40.f); }, IRECT(20.f, 100.f, 940.f, 700.f)},
    {"centred inside", [](const IRECT& r) { return r.GetCentredInside(100.f, 50.f); }, IRECT(430.f, 355.f, 530.f, 405.f)},
    {"centred square", [](const IRECT& r) { return r.GetCentredInside(20.f); }, IRECT(470.f, 370.f, 490.f, 390.f)},
    {"grid: last tenth of the top third", [](const IRECT& r) { return r.GetGridCell(0, 9, 3, 10); },
     IRECT(848.f, 60.f, 940.f, 60.f + 640.f / 3.f)},
    {"grid by cell index", [](const IRECT& r) { return r.GetGridCell(5, 2, 4); }, IRECT(250.f, 380.f, 480.f, 700.f)},
    {"horizontal slice", [](const IRECT& r) { return r.SubRectHorizontal(4, 1); }, IRECT(250.f, 60.f, 480.f, 700.f)},
    {"vertical slice", [](const IRECT& r) { return r.SubRectVertical(4, 3); }, IRECT(20.f, 540.f, 940.f, 700.f)},
    {"fraction across", [](const IRECT& r) { return r.FracRectHorizontal(0.25f, 0.75f); }, IRECT(250.f, 60.f, 710.f, 700.f)},
    {"scaled", [](const IRECT& r) { return r.GetScaled(2.f); }, IRECT(40.f, 120.f, 1880.f, 1400.f)},
    {"translated", [](const IRECT& r) { return r.GetTranslated(5.f, -10.f); }, IRECT(25.f, 50.f, 945.f, 690.f)},
    {"clamped inside", [](const IRECT& r) { return IRECT(900.f, 680.f, 1000.f, 760.f).GetClampedInside(r); },
     IRECT(840.f, 620.f, 940.f, 700.f)},
  };
  // Every helper gets the same source, so a helper that changed its receiver would fail the final
  // check below.
  for (const RectCase& c : cases)
  {
    // Puts the case name in each failure message, because all the rows run through the same lines.
    SCOPED_TRACE(c.name);
    const IRECT r = c.op(src);
    ExpectRect(r, c.expected.L, c.expected.T, c.expected.R, c.expected.B);
  }
  ExpectRect(src, 20.f, 60.f, 940.f, 700.f); // the source never changes
}

TEST(IRECT, ContainsIsInclusiveAtTheTopLeftOnly)
{
  // A 10 x 10 square: the left and top edges count as inside, the right and bottom edges do not.
  const IRECT r(10.f, 10.f, 20.f, 20.f);
  EXPECT_TRUE(r.Contains(10.f, 10.f));
  EXPECT_TRUE(r.Contains(19.99f, 19.99f));
  EXPECT_FALSE(r.Contains(20.f, 15.f));
  EXPECT_FALSE(r.Contains(15.f, 20.f));
  EXPECT_FALSE(r.Contains(9.99f, 15.f));
  EXPECT_FALSE(IRECT().Contains(0.f, 0.f)); // an empty rectangle holds nothing
  // A contained rectangle may share the right edge at 20, but reaching 21 puts it outside.
  EXPECT_TRUE(r.Contains(IRECT(12.f, 12.f, 20.f, 20.f)));
  EXPECT_FALSE(r.Contains(IRECT(12.f, 12.f, 21.f, 20.f)));
}

TEST(IRECT, UnionAndIntersectionTreatEmptyRectanglesAsNothing)
{
  const IRECT a(0.f, 0.f, 10.f, 10.f), b(5.f, 5.f, 20.f, 30.f);
  // The union is the bounding box of both rectangles, and the intersection is their overlap from 5
  // to 10 on each axis.
  ExpectRect(a.Union(b), 0.f, 0.f, 20.f, 30.f);
  ExpectRect(a.Intersect(b), 5.f, 5.f, 10.f, 10.f);
  ExpectRect(IRECT().Union(b), 5.f, 5.f, 20.f, 30.f);
  ExpectRect(b.Union(IRECT()), 5.f, 5.f, 20.f, 30.f);
  EXPECT_TRUE(a.Intersect(IRECT(10.f, 0.f, 20.f, 10.f)).Empty()); // touching edges share no area
  // W and H are 20-5 and 30-5. MW and MH are the midpoints (5+20)/2 and (5+30)/2.
  EXPECT_FLOAT_EQ(b.W(), 15.f);
  EXPECT_FLOAT_EQ(b.H(), 25.f);
  EXPECT_FLOAT_EQ(b.MW(), 12.5f);
  EXPECT_FLOAT_EQ(b.MH(), 17.5f);
}

TEST(IColor, OpacityContrastAndHexCodes)
{
  const IColor c(255, 20, 22, 24);
  // 255 * 0.5 = 127.5 is expected as 128, and opacities outside 0..1 clamp the alpha to 255 or 0.
  EXPECT_EQ(c.WithOpacity(0.5f), IColor(128, 20, 22, 24));
  EXPECT_EQ(c.WithOpacity(2.f).A, 255);
  EXPECT_EQ(c.WithOpacity(-1.f).A, 0);
  EXPECT_EQ(c.WithContrast(0.1f), IColor(255, 45, 47, 49)); // 0.1 of full scale is 25
  // Contrast adds the same offset to R, G and B, clamps each at 0 and 255, and leaves alpha alone:
  // 250 + 25 clamps to 255, and with -0.1, 10 - 25 clamps to 0.
  EXPECT_EQ(IColor(255, 250, 5, 128).WithContrast(0.1f), IColor(255, 255, 30, 153));
  EXPECT_EQ(IColor(255, 10, 200, 30).WithContrast(-0.1f), IColor(255, 0, 175, 5));

  IColor parsed;
  ASSERT_TRUE(parsed.FromHexString("#b4b7bc"));
  EXPECT_EQ(parsed, IColor(255, 180, 183, 188));
  // Eight digits without a hash give alpha first, then red, green and blue. Six digits give an
  // opaque colour.
  ASSERT_TRUE(parsed.FromHexString("80FF0001"));
  EXPECT_EQ(parsed, IColor(128, 255, 0, 1));
  // Each bad string must return false and leave the colour it was called on unchanged, which the
  // preset 1, 2, 3, 4 shows.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#12345g", "#123456789"})
  {
    IColor keep(1, 2, 3, 4);
    EXPECT_FALSE(keep.FromHexString(bad)) << bad;
    EXPECT_EQ(keep, IColor(1, 2, 3, 4)) << bad;
  }
}

TEST(IPattern, GradientsKeepTheirStopsSolidPatternsOneColour)
{
  IPattern g = IPattern::CreateLinearGradient(0.f, 0.f, 0.f, 680.f);
  g.AddStop(COLOR_RED, 0.f);
  g.AddStop(COLOR_BLUE, 1.f);
  EXPECT_EQ(g.mType, EPatternType::Linear);
  ASSERT_EQ(g.NStops(), 2);
  EXPECT_EQ(g.GetStop(1).mColor, COLOR_BLUE);
  EXPECT_FLOAT_EQ(g.mY2, 680.f);

  IPattern solid(COLOR_GREEN);
  // A solid pattern keeps one stop: adding a stop replaces its colour rather than making it a
  // gradient.
  solid.AddStop(COLOR_RED, 0.5f);
  EXPECT_EQ(solid.NStops(), 1);
  EXPECT_EQ(solid.GetColor(), COLOR_RED);

  IPattern many = IPattern::CreateLinearGradient(0.f, 0.f, 1.f, 0.f);
  // Forty stops overflow the limit, and the extras are dropped rather than growing the list.
  for (int i = 0; i < 40; ++i)
    many.AddStop(COLOR_WHITE, 0.5f);
  EXPECT_EQ(many.NStops(), IPattern::kMaxStops);
}

TEST(IText, DefaultsAndCopiesWithChanges)
{
  const IText t;
  EXPECT_STREQ(t.mFont, "Roboto-Regular");
  EXPECT_EQ(t.mAlign, EAlign::Center);
  // Each With call returns a changed copy, so t keeps its default font, as checked below.
  const IText u = t.WithFGColor(COLOR_RED).WithAlign(EAlign::Far).WithVAlign(EVAlign::Bottom).WithSize(12.f).WithFont("Verdana Bold");
  EXPECT_EQ(u.mFGColor, COLOR_RED);
  EXPECT_EQ(u.mAlign, EAlign::Far);
  EXPECT_EQ(u.mVAlign, EVAlign::Bottom);
  EXPECT_FLOAT_EQ(u.mSize, 12.f);
  EXPECT_STREQ(u.mFont, "Verdana Bold");
  EXPECT_STREQ(t.mFont, "Roboto-Regular");
  const std::string longName(200, 'x');
  // A 200-character name is cut to the buffer length minus one, leaving room for the terminator.
  EXPECT_EQ(std::string(t.WithFont(longName.c_str()).mFont).size(), static_cast<size_t>(kMaxFontIDLength - 1));
  EXPECT_STREQ(DEFAULT_TEXT.mFont, "Roboto-Regular");
  EXPECT_EQ(DEFAULT_TEXT.mVAlign, EVAlign::Bottom);
  EXPECT_EQ(DEFAULT_TEXT.mTEBGColor, COLOR_TRANSPARENT);
}

TEST(IVStyle, ColourSpecFillsSlotsInOrder)
{
  // Colours fill the slots in order, so the second colour lands in kFG and the third in kPR.
  const IVColorSpec spec{COLOR_TRANSPARENT, COLOR_RED, COLOR_GREEN};
  EXPECT_EQ(spec.GetColor(kFG), COLOR_RED);
  EXPECT_EQ(spec.GetColor(kPR), COLOR_GREEN);
  EXPECT_EQ(spec.GetColor(kFR), DEFAULT_FRCOLOR); // not given: the default
  // The second constructor argument sets showValue, and WithColor overrides one slot while the
  // spec's other colours stay.
  const IVStyle style = IVStyle(true, false, spec).WithFrameThickness(0.5f).WithColor(kX1, COLOR_BLUE);
  EXPECT_FALSE(style.showValue);
  EXPECT_FLOAT_EQ(style.frameThickness, 0.5f);
  EXPECT_EQ(style.GetColor(kX1), COLOR_BLUE);
  EXPECT_EQ(style.GetColor(kFG), COLOR_RED);
}

TEST(IPopupMenu, ItemsFlagsAndSubmenuOwnership)
{
  IPopupMenu menu("Root");
  IPopupMenu byPointer("Kept by its creator");
  byPointer.AddItem("x");
  menu.AddItem("first");
  menu.AddSeparator();
  // -1 appends at the end. The last AddItem below passes 0 and so inserts at the front, moving
  // every earlier item down one index.
  menu.AddItem("disabled", -1, IPopupMenu::Item::kDisabled);
  menu.AddItem("sub", &byPointer);
  auto owned = std::make_unique<IPopupMenu>("Owned");
  IPopupMenu* pOwned = owned.get();
  menu.AddItem("owned", std::move(owned));
  menu.AddItem("inserted at 0", 0);

  // The final order is: inserted, first, separator, disabled, sub, owned. That makes six items at
  // indices 0 to 5, and index 6 is out of range.
  ASSERT_EQ(menu.NItems(), 6);
  EXPECT_STREQ(menu.GetItemText(0), "inserted at 0");
  EXPECT_TRUE(menu.GetItem(2)->GetIsSeparator());
  EXPECT_FALSE(menu.GetItem(3)->GetEnabled());
  EXPECT_FALSE(menu.GetItem(3)->GetIsChoosable());
  EXPECT_FALSE(menu.GetItem(4)->GetIsChoosable()); // a submenu header is not a choice
  EXPECT_EQ(menu.GetItem(4)->GetSubmenu(), &byPointer);
  EXPECT_EQ(menu.GetItem(5)->GetSubmenu(), pOwned);
  EXPECT_EQ(menu.GetItem(6), nullptr);
  EXPECT_EQ(menu.FindParentOf(&byPointer), &menu);

  menu.CheckItem(1, true);
  // Checking item 0 alone clears the check on item 1 that was set just before.
  menu.CheckItemAlone(0);
  EXPECT_TRUE(menu.IsItemChecked(0));
  EXPECT_FALSE(menu.IsItemChecked(1));

  menu.SetChosenItemIdx(3);
  // Clear also resets the chosen index to -1 and the root title to empty.
  menu.Clear();
  EXPECT_EQ(menu.NItems(), 0);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_STREQ(menu.GetRootTitle(), "");
  EXPECT_EQ(byPointer.NItems(), 1); // the creator's submenu outlives the item
}

TEST(IPopupMenu, FindParentStopsInAMenuThatHoldsItself)
{
  IPopupMenu a, b, c;
  a.AddItem("b", &b);
  // a and b each hold the other as a submenu. The search must still end and return nullptr for c,
  // which neither holds.
  b.AddItem("a", &a); // a cycle
  EXPECT_EQ(a.FindParentOf(&c), nullptr);
  EXPECT_EQ(a.FindParentOf(&b), &a);
}
