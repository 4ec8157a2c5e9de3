// Value boxes and range boxes on a headless editor: mouse, wheel and keys in; the parameter
// values the host is told, the prompts that open and the pixels drawn out.

#include "ControlsTestPlug.h"

#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"
#include "ui/controls/ParameterControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace parametercontrolstest {

using namespace controlstest;

const IRECT kBoxRECT(100.f, 100.f, 160.f, 118.f); // 60 x 18, as the layout's value boxes
const IRECT kBox2RECT(200.f, 100.f, 260.f, 118.f);

// Each test opens a fresh headless editor from its own ControlsTestPlug, so parameter values and
// the recorded host reports start anew per test; g points into mPlug and is only valid after
// SetUp.
class ParameterControlsTest : public ::testing::Test
{
protected:
  void SetUp() override { g = &mPlug.Open(); }

  // AttachControl hands back an IControl*, so the cast restores the box type for the tests that
  // call its own methods. The 4.0 sets how far a drag travels: in the tests, one box height moves
  // a quarter of the normalised range, so 0.5 becomes 0.75.
  IVParameterControlKS* AttachBox(int paramIdx, const IRECT& r = kBoxRECT)
  {
    return static_cast<IVParameterControlKS*>(
      g->AttachControl(new IVParameterControlKS(r, paramIdx, mPlug.mTheme.mStyleValueBox, 4.0)));
  }

  // A press in the box's middle, drags by the given fractions of the box's height (negative is
  // up), and the release.
  void Drag(const IRECT& r, const std::vector<float>& heights, const IMouseMod& mod = IMouseMod())
  {
    // Press, drags and release all sit at the box's middle. Only the dY argument, h times the 18
    // px height, carries the motion, so the box must move by the reported deltas and not by the
    // pointer's position.
    g->OnMouseDown(r.MW(), r.MH(), mod);
    for (float h : heights)
      g->OnMouseDrag(r.MW(), r.MH(), 0.f, h * r.H(), mod);
    g->OnMouseUp(r.MW(), r.MH(), mod);
  }

  // Sends each character as its own key press, then Return to commit. A text entry must already be
  // open, as the callers open one by a double click first.
  void Type(const std::string& text, const IRECT& r = kBoxRECT)
  {
    for (char c : text)
      g->OnKeyDown(r.MW(), r.MH(), IKeyPress(std::string(1, c).c_str(), kVK_NONE));
    g->OnKeyDown(r.MW(), r.MH(), IKeyPress("", kVK_RETURN));
  }

  // Plain is the value in the parameter's own units; Normalized is the same value mapped to 0..1,
  // as drags and the host see it.
  double Plain(int paramIdx) const { return mPlug.GetParam(paramIdx)->Value(); }
  double Normalized(int paramIdx) const { return mPlug.GetParam(paramIdx)->GetNormalized(); }

  ControlsTestPlug mPlug;
  IGraphics* g = nullptr;
};

TEST_F(ParameterControlsTest, DraggingMovesByTheBoxHeightOverTheGearingFinerWithShiftAndSaturates)
{
  struct Case
  {
    const char* name;
    std::vector<float> heights;
    bool shift;
    double expected; // normalised, from 0.5
  };
  // Each expected value follows from one height being a quarter of the range. Two half heights up
  // from 0.5 give 0.75; half a height down gives 0.375; Shift moves a tenth as far, so 0.525.
  const Case cases[] = {
    {"one box height up in two moves", {-0.5f, -0.5f}, false, 0.75},
    {"half a height down", {0.5f}, false, 0.375},
    {"one height up with Shift", {-1.f}, true, 0.525},
    {"past the top, then back a height", {-3.f, 1.f}, false, 0.75},
    {"past the bottom, then back a height", {3.f, -1.f}, false, 0.25},
  };
  AttachBox(kVolumeDb);
  for (const Case& c : cases)
  {
    // The volume parameter spans -24..+24 dB, so 0 dB puts every case at a normalised 0.5.
    mPlug.HostSet(kVolumeDb, 0.0);
    mPlug.mInformedParamChanges.clear();
    IMouseMod mod;
    mod.L = true;
    mod.S = c.shift;
    g->OnMouseDown(kBoxRECT.MW(), kBoxRECT.MH(), mod);
    // The cursor is hidden only for the length of the gesture and must come back on release.
    EXPECT_TRUE(g->IsMouseCursorHidden()) << c.name;
    for (float h : c.heights)
      g->OnMouseDrag(kBoxRECT.MW(), kBoxRECT.MH(), 0.f, h * kBoxRECT.H(), mod);
    g->OnMouseUp(kBoxRECT.MW(), kBoxRECT.MH(), mod);
    EXPECT_FALSE(g->IsMouseCursorHidden()) << c.name;
    EXPECT_NEAR(Normalized(kVolumeDb), c.expected, 1e-9) << c.name;
    ASSERT_FALSE(mPlug.mInformedParamChanges.empty()) << c.name;
    // The last value reported to the host must equal the final parameter value, so no stale
    // intermediate value is left as the host's last word.
    EXPECT_NEAR(mPlug.mInformedParamChanges.back().normalizedValue, c.expected, 1e-9) << c.name;
  }
}

TEST_F(ParameterControlsTest, CtrlClickResetsToTheDefaultAndTheGestureMovesNothing)
{
  AttachBox(kVolumeDb);
  mPlug.HostSet(kVolumeDb, 6.0);
  // The arguments set the left button and Ctrl. The press alone resets the parameter to its
  // default of 0 dB.
  IMouseMod ctrl(true, false, false, true);
  g->OnMouseDown(kBoxRECT.MW(), kBoxRECT.MH(), ctrl);
  EXPECT_EQ(Plain(kVolumeDb), 0.0);
  // Neither a drag with Ctrl nor one after Ctrl was let go moves the value.
  g->OnMouseDrag(kBoxRECT.MW(), kBoxRECT.MH(), 0.f, -kBoxRECT.H(), ctrl);
  g->OnMouseDrag(kBoxRECT.MW(), kBoxRECT.MH(), 0.f, -kBoxRECT.H(), IMouseMod(true));
  g->OnMouseUp(kBoxRECT.MW(), kBoxRECT.MH(), IMouseMod(true));
  EXPECT_EQ(Plain(kVolumeDb), 0.0);
  // Only the reset reached the host; the two drags after it reported nothing.
  EXPECT_EQ(mPlug.InformCount(kVolumeDb), 1);
  // The next gesture drags again.
  Drag(kBoxRECT, {-1.f});
  // From the reset 0 dB, which is 0.5 normalised, one height up gives 0.75. The lock lasted only
  // for the Ctrl gesture.
  EXPECT_NEAR(Normalized(kVolumeDb), 0.75, 1e-9);
}

TEST_F(ParameterControlsTest, ASteppedParameterIsDraggedInWholeStepsBelowTheDragValue)
{
  AttachBox(kHalfSteps); // 0..10 in steps of 0.5, from 2
  struct Case
  {
    float heights; // of the box, up
    double expected;
  };
  // Each gesture starts from the value the previous one left: 4 box heights span 10 units.
  const Case cases[] = {{0.36f, 2.5}, {0.24f, 3.0}, {0.12f, 3.0}, {-0.8f, 1.0}};
  // Four heights span 10 units, so one height is 2.5 units. 0.36 heights from 2 reach 2.9, which
  // falls to the step 2.5. 0.24 heights from 2.5 reach 3.1, so 3.0. 0.12 heights reach 3.3, still
  // 3.0. 0.8 heights down from 3 reach exactly 1.0.
  for (const Case& c : cases)
  {
    Drag(kBoxRECT, {-c.heights});
    EXPECT_EQ(Plain(kHalfSteps), c.expected) << c.heights;
  }
}

TEST_F(ParameterControlsTest, TheWheelMovesAPercentOfTheRangeOrExactlyOneStep)
{
  struct Case
  {
    int paramIdx;
    double start;
    IMouseMod mod;
    float d;
    double expected; // plain
  };
  // IMouseMod takes left, right, Shift, Ctrl in that order, so shift and ctrl here press no
  // button.
  const IMouseMod none, shift(false, false, true), ctrl(false, false, false, true), both(false, false, true, true);
  const Case cases[] = {
    // Continuous -24..+24 dB: 1 % (0.48 dB) a unit, 0.1 % with Shift, 10 % with Ctrl (also with Shift).
    {kVolumeDb, 0.0, none, 1.f, 0.48},
    {kVolumeDb, 0.0, none, -2.f, -0.96},
    {kVolumeDb, 0.0, shift, 1.f, 0.048},
    {kVolumeDb, 0.0, ctrl, 1.f, 4.8},
    {kVolumeDb, 0.0, both, -1.f, -4.8},
    {kVolumeDb, 23.0, ctrl, 1.f, 24.0},
    // Stepped: one step per event whatever the modifiers and the wheel's travel.
    {kHalfSteps, 2.0, none, 1.f, 2.5},
    {kHalfSteps, 2.0, ctrl, 1.f, 2.5},
    {kHalfSteps, 2.0, shift, -3.f, 1.5},
    {kHalfSteps, 2.0, none, 0.25f, 2.5},
    {kHalfSteps, 10.0, none, 1.f, 10.0},
    {kHalfSteps, 0.0, none, -1.f, 0.0},
    {kClipMode, 2.0, none, -1.f, 1.0},
  };
  // Both boxes must exist before the loop so that each wheel event lands on the box bound to its
  // case's parameter. The array itself is never read.
  IVParameterControlKS* pBoxes[] = {AttachBox(kVolumeDb), AttachBox(kHalfSteps, kBox2RECT)};
  (void) pBoxes;
  IVParameterControlKS* pModeBox = AttachBox(kClipMode, IRECT(300.f, 100.f, 360.f, 118.f));
  for (const Case& c : cases)
  {
    // The event is sent over the box of the case's parameter; each box sits at its own rectangle.
    const IRECT r = c.paramIdx == kVolumeDb ? kBoxRECT : c.paramIdx == kHalfSteps ? kBox2RECT : pModeBox->GetRECT();
    mPlug.HostSet(c.paramIdx, c.start);
    // Continuous steps scale with the wheel amount d and clamp at the ends, so 23 dB plus 4.8 ends
    // at 24. Stepped parameters move one step per event whatever d is, so 0.25 still gives 2.5,
    // and they stop at 0 and 10.
    g->OnMouseWheel(r.MW(), r.MH(), c.mod, c.d);
    EXPECT_NEAR(Plain(c.paramIdx), c.expected, 1e-9) << c.paramIdx << " from " << c.start << " by " << c.d;
  }
}

TEST_F(ParameterControlsTest, ADoubleClickOpensATextEntryOrTheMenuOfDisplayTexts)
{
  AttachBox(kVolumeDb);
  EXPECT_TRUE(g->OnMouseDblClick(kBoxRECT.MW(), kBoxRECT.MH(), IMouseMod(true)));
  g->OnMouseUp(kBoxRECT.MW(), kBoxRECT.MH(), IMouseMod(true));
  ASSERT_TRUE(g->IsTextEntryOpen());
  // The entry opens prefilled with the current value's number, without its unit.
  EXPECT_EQ(g->GetTextEntryControl()->GetStr(), "+0.00");
  Type("7.5");
  EXPECT_FALSE(g->IsTextEntryOpen());
  EXPECT_EQ(Plain(kVolumeDb), 7.5);
  // What the host hears is the typed plain value converted to normalised.
  EXPECT_EQ(mPlug.InformedValues(kVolumeDb).back(), mPlug.GetParam(kVolumeDb)->ToNormalized(7.5));

  // Typing the value it has sends nothing.
  const size_t informed = mPlug.mInformedParamChanges.size();
  g->OnMouseDblClick(kBoxRECT.MW(), kBoxRECT.MH(), IMouseMod(true));
  g->OnMouseUp(kBoxRECT.MW(), kBoxRECT.MH(), IMouseMod(true));
  // Committing the value the parameter already has must add no report, checked by comparing the
  // report count from before.
  Type("7.5");
  EXPECT_EQ(mPlug.mInformedParamChanges.size(), informed);

  IVParameterControlKS* pMode = AttachBox(kClipMode, kBox2RECT);
  mPlug.HostSet(kClipMode, 1.0);
  g->OnMouseDblClick(kBox2RECT.MW(), kBox2RECT.MH(), IMouseMod(true));
  g->OnMouseUp(kBox2RECT.MW(), kBox2RECT.MH(), IMouseMod(true));
  // A parameter with display texts opens a menu instead of a text entry.
  ASSERT_TRUE(g->IsPopupMenuOpen());
  EXPECT_FALSE(g->IsTextEntryOpen());
  IPopupMenuControl& popup = *g->GetPopupMenuControl();
  const IPopupMenu& menu = *popup.GetPanelMenu(0);
  // The menu has one item per display text, and only the current value, 1, is checked.
  ASSERT_EQ(menu.NItems(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(menu.IsItemChecked(i), i == 1) << i;
  EXPECT_STREQ(menu.GetItemText(3), "Clip Pro");
  const IRECT item = popup.GetItemRECT(0, 3);
  // Clicking item 3 selects it; both the parameter and the box's own normalised value follow.
  g->OnMouseDown(item.MW(), item.MH(), IMouseMod(true));
  g->OnMouseUp(item.MW(), item.MH(), IMouseMod(true));
  EXPECT_FALSE(g->IsPopupMenuOpen());
  EXPECT_EQ(Plain(kClipMode), 3.0);
  EXPECT_EQ(pMode->GetValue(), mPlug.GetParam(kClipMode)->ToNormalized(3.0));

  // With its prompt disabled a box opens nothing.
  pMode->DisablePrompt(true);
  // After DisablePrompt a double click opens no menu.
  g->OnMouseDblClick(kBox2RECT.MW(), kBox2RECT.MH(), IMouseMod(true));
  g->OnMouseUp(kBox2RECT.MW(), kBox2RECT.MH(), IMouseMod(true));
  EXPECT_FALSE(g->IsPopupMenuOpen());
}

TEST_F(ParameterControlsTest, TheUnitFollowsANumberAndNeverADisplayText)
{
  struct Case
  {
    int paramIdx;
    double plain;
    const char* text;
  };
  // The unit is appended only after a number. Display texts such as "Dry", "Wet" and "Clip Pro"
  // stand alone, and kAmount shows a bare number.
  const Case cases[] = {
    {kVolumeDb, 1.5, "+1.50 dB"},   {kVolumeDb, -24.0, "-24.00 dB"}, {kCrossLow, 120.0, "+120 Hz"},
    {kMixPct, 50.0, "50.0 %"},       {kMixPct, 0.0, "Dry"},            {kMixPct, 100.0, "Wet"},
    {kClipMode, 3.0, "Clip Pro"},     {kAmount, 0.25, "0.25"},       {kHalfSteps, 2.5, "2.5 st"},
  };
  for (const Case& c : cases)
  {
    IVParameterControlKS* pBox = AttachBox(c.paramIdx);
    mPlug.HostSet(c.paramIdx, c.plain);
    WDL_String text;
    pBox->GetValueText(text);
    EXPECT_STREQ(text.Get(), c.text) << c.paramIdx << " at " << c.plain;
    // Removing the box keeps the next case's box from being drawn over the same rectangle.
    g->RemoveControl(pBox);
  }
}

// The brightest red of the box's pixels over the dark background: the text's full colour.
int BrightestRed(const IGraphics& g, const IRECT& r)
{
  int brightest = 0;
  // Pixels come packed as ARGB, so bits 16 to 23 are red. Anti-aliased glyph edges are dimmer, and
  // only pixels fully inside a stroke reach the text colour's red.
  for (uint32_t p : PixelsOf(g, r))
    brightest = std::max(brightest, static_cast<int>((p >> 16) & 0xFF));
  return brightest;
}

TEST_F(ParameterControlsTest, ADisabledBoxDrawsItsTextAtHalfAlpha)
{
  IVParameterControlKS* pBox = AttachBox(kVolumeDb);
  mPlug.HostSet(kVolumeDb, -18.0);
  g->DrawAll();
  const IColor textColor = mPlug.mTheme.mStyleValueBox.text.mFGColor;
  const IColor bg = ControlsTestPlug::kBackground;
  const int enabled = BrightestRed(*g, kBoxRECT);
  // 2 levels of tolerance allow for rounding in the rasteriser.
  EXPECT_NEAR(enabled, textColor.R, 2) << "some pixels of the bold digits are wholly covered";

  pBox->SetDisabled(true);
  g->DrawAll();
  IColor halfAlpha = textColor;
  halfAlpha.A /= 2;
  // A disabled box's brightest text pixel equals the text colour at half alpha blended over the
  // background.
  EXPECT_NEAR(BrightestRed(*g, kBoxRECT), Over(halfAlpha, bg).R, 3);

  // Empty text (no parameter) draws nothing but the box.
  auto* pUnbound = g->AttachControl(new IVParameterControlKS(kBox2RECT, kNoParameter, mPlug.mTheme.mStyleValueBox, 4.0));
  (void) pUnbound;
  // A box bound to kNoParameter has no text, and with the layout's style no fill or frame, so
  // every pixel is the opaque background.
  g->DrawAll();
  for (uint32_t p : PixelsOf(*g, kBox2RECT))
    ASSERT_EQ(p, 0xFF000000u | static_cast<uint32_t>(bg.R << 16 | bg.G << 8 | bg.B));
}

TEST_F(ParameterControlsTest, TheBoxIsFilledAndFramedOnlyWhenItsStyleSaysSo)
{
  ValueBoxStyle style = mPlug.mTheme.mStyleValueBox; // the layout's: neither fill nor frame
  const IRECT wide(100.f, 100.f, 220.f, 118.f), wide2(300.f, 100.f, 420.f, 118.f);
  // The boxes are 120 px wide so the left edge is clear of the text and shows only background,
  // frame or fill.
  AttachBox(kVolumeDb, wide);
  style.fill = true;
  style.frame = true;
  style.fillColor = IColor(255, 0, 90, 0);
  style.frameColor = IColor(255, 200, 0, 0);
  style.frameThickness = 2.f;
  g->AttachControl(new IVParameterControlKS(wide2, kVolumeDb, style, 4.0));
  g->DrawAll();
  // The layout's box: the background shows round the text.
  EXPECT_EQ(g->GetPixel(static_cast<int>(wide.L) + 1, static_cast<int>(wide.MH())), ControlsTestPlug::kBackground);
  // Frame on the edge, fill inside.
  EXPECT_EQ(g->GetPixel(static_cast<int>(wide2.L), static_cast<int>(wide2.MH())), style.frameColor);
  // With a 2 px frame, column L is frame and L+3 lies past it in the fill.
  EXPECT_EQ(g->GetPixel(static_cast<int>(wide2.L) + 3, static_cast<int>(wide2.MH())), style.fillColor);
}

// Range boxes ------------------------------------------------------------------------------------

class RangeBoxesTest : public ParameterControlsTest
{
protected:
  void SetUp() override
  {
    ParameterControlsTest::SetUp();
    const ValueBoxStyle& style = mPlug.mTheme.mStyleValueBox;
    // Each range box names its parameter, a lower partner and an upper partner (-1 for none) and a
    // gap of 1.0. The low box is held below kCrossHigh, and the high box above kCrossLow.
    mLow = g->AttachControl(new IVParameterControlRangeKS(kBoxRECT, kCrossLow, -1, kCrossHigh, 1.0, style, 4.0));
    mHigh = g->AttachControl(new IVParameterControlRangeKS(kBox2RECT, kCrossHigh, kCrossLow, -1, 1.0, style, 4.0));
  }

  void OpenEntry(const IRECT& r)
  {
    // Double click and release open the text entry that Type then fills.
    g->OnMouseDblClick(r.MW(), r.MH(), IMouseMod(true));
    g->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
    ASSERT_TRUE(g->IsTextEntryOpen());
  }

  IControl* mLow = nullptr;
  IControl* mHigh = nullptr;
};

TEST_F(RangeBoxesTest, EachCrossoverStaysOneHertzFromTheOtherHoweverItIsChanged)
{
  enum EHow { kTyped, kDragged, kWheeledWithCtrl };
  struct Case
  {
    const char* name;
    double low, high; // before
    int moved;
    EHow how;
    int amount; // the number typed, box heights dragged (up), wheel units
    double expected;
  };
  // Typed 5000 under a 2000 upper bound gives 1999. Four heights down from 2000 pass 500, so 501.
  // Ctrl on the wheel moves 10 % of the range down from 1001.5, stopping at 1001. A value within
  // the bounds is kept as typed.
  const Case cases[] = {
    {"lower typed above the upper", 100.0, 2000.0, kCrossLow, kTyped, 5000, 1999.0},
    {"upper dragged below the lower", 500.0, 2000.0, kCrossHigh, kDragged, -4, 501.0},
    {"lower dragged above the upper", 500.0, 600.0, kCrossLow, kDragged, 4, 599.0},
    {"upper wheeled below the lower", 1000.0, 1001.5, kCrossHigh, kWheeledWithCtrl, -1, 1001.0},
    {"upper typed within its range", 100.0, 2000.0, kCrossHigh, kTyped, 3000, 3000.0},
  };
  for (const Case& c : cases)
  {
    mPlug.HostSet(kCrossLow, c.low);
    mPlug.HostSet(kCrossHigh, c.high);
    mPlug.mInformedParamChanges.clear();
    const IRECT& r = c.moved == kCrossLow ? kBoxRECT : kBox2RECT;
    switch (c.how)
    {
      case kTyped:
        OpenEntry(r);
        Type(std::to_string(c.amount), r);
        break;
      case kDragged: Drag(r, {static_cast<float>(-c.amount)}); break;
      case kWheeledWithCtrl:
        g->OnMouseWheel(r.MW(), r.MH(), IMouseMod(false, false, false, true), static_cast<float>(c.amount));
        break;
    }
    EXPECT_NEAR(Plain(c.moved), c.expected, 1e-6) << c.name;
    ASSERT_FALSE(mPlug.InformedValues(c.moved).empty()) << c.name;
    // The last report is converted back to plain, so the host must hear the clamped value and not
    // the raw input.
    const double heard = mPlug.GetParam(c.moved)->FromNormalized(mPlug.InformedValues(c.moved).back());
    EXPECT_NEAR(heard, c.expected, 1e-6) << c.name;
    // The box shows the value it sent; the other box and parameter stay.
    IControl* pBox = c.moved == kCrossLow ? mLow : mHigh;
    EXPECT_NEAR(pBox->GetValue(), Normalized(c.moved), 1e-12) << c.name;
    // Clamping one crossover never writes the other parameter.
    EXPECT_EQ(mPlug.InformCount(c.moved == kCrossLow ? kCrossHigh : kCrossLow), 0) << c.name;
  }
}

TEST_F(RangeBoxesTest, AHostValueOutsideTheRangeIsShownClampedAndNotSentBack)
{
  mPlug.HostSet(kCrossHigh, 2000.0);
  mPlug.mInformedParamChanges.clear();
  // The host sets the low crossover past the high one's bound.
  mPlug.HostSet(kCrossLow, 5000.0);
  // The box shows the clamped 1999, while the parameter keeps the host's 5000 and nothing is sent
  // back.
  EXPECT_NEAR(mPlug.GetParam(kCrossLow)->FromNormalized(mLow->GetValue()), 1999.0, 1e-6);
  EXPECT_NEAR(Plain(kCrossLow), 5000.0, 1e-6);
  EXPECT_TRUE(mPlug.mInformedParamChanges.empty());
}

} // namespace parametercontrolstest
