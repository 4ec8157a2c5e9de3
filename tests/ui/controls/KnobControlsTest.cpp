// Knobs, menu buttons and faders on a headless editor in the theme's styles: the arcs and the fill
// in the pixels, the menu and the wheel in the parameter values.

#include "ControlsTestPlug.h"

#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "ui/controls/KnobControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace knobcontrolstest {

using namespace controlstest;

// The layout's knob box, menu box and fader.
const IRECT kKnobRECT = IRECT::MakeXYWH(100.f, 100.f, 61.6f, 118.85f);
const IRECT kMenuRECT = IRECT::MakeXYWH(300.f, 100.f, 65.6f, 43.2f);
const IRECT kFaderRECT(158.f, 60.f, 250.f, 486.67f);

class KnobControlsTest : public ::testing::Test
{
protected:
  void SetUp() override { g = &mPlug.Open(); }

  // The pixel under the point at angle degrees (0 at the top, clockwise) and distance r from (cx, cy).
  IColor PixelAt(float cx, float cy, float r, float angle) const
  {
    const float rad = angle * 3.14159265f / 180.f;
    return g->GetPixel(static_cast<int>(cx + r * std::sin(rad)), static_cast<int>(cy - r * std::cos(rad)));
  }

  ControlsTestPlug mPlug;
  IGraphics* g = nullptr;
};

TEST_F(KnobControlsTest, TheValueArcRunsFromTheKindsAnchorToTheValue)
{
  struct Case
  {
    int kind;
    double value; // normalised; the value's angle is -135 + 270 x value
    std::vector<float> accent, track; // angles where the value arc lies, where only the track does
  };
  const Case cases[] = {
    {kKnobFromMin, 0.75, {-130.f, 0.f, 60.f}, {75.f, 130.f}},
    {kKnobFromMax, 0.75, {75.f, 130.f}, {-130.f, 0.f, 60.f}},
    {kKnobBipolar, 0.75, {8.f, 60.f}, {-8.f, -130.f, 75.f}},
    {kKnobBipolar, 0.5, {}, {-130.f, -8.f, 8.f, 130.f}},
    {kKnobBipolar, 0.0, {-130.f, -8.f}, {8.f, 130.f}},
    {kKnobFromMin, 0.0, {}, {-130.f, 0.f, 130.f}},
    {kKnobFromMax, 1.0, {}, {-130.f, 0.f, 130.f}},
  };
  const IVStyle& style = mPlug.mTheme.mStyleKnob;
  const IColor track = Over(style.GetColor(kFG), ControlsTestPlug::kBackground);
  const IColor accent = Over(style.GetColor(kX1), track);
  for (const Case& c : cases)
  {
    auto* pKnob = static_cast<IVKnobControlSVGKS*>(
      g->AttachControl(MakeKnobSVG(kKnobRECT, kVolumeDb, "VOLUME", style, g->LoadSVG("knob.svg"), c.kind)));
    mPlug.HostSet(kVolumeDb, mPlug.GetParam(kVolumeDb)->FromNormalized(c.value));
    g->DrawAll();
    const IRECT& w = pKnob->GetWidgetBounds();
    const float r = pKnob->GetTrackRadius();
    for (float a : c.accent)
      EXPECT_TRUE(CloseTo(PixelAt(w.MW(), w.MH(), r, a), accent)) << "kind " << c.kind << " at " << c.value << ": " << a;
    for (float a : c.track)
      EXPECT_TRUE(CloseTo(PixelAt(w.MW(), w.MH(), r, a), track)) << "kind " << c.kind << " at " << c.value << ": " << a;
    // No arc below the sweep.
    EXPECT_TRUE(CloseTo(PixelAt(w.MW(), w.MH(), r, 180.f), ControlsTestPlug::kBackground)) << c.kind;
    // The pointer in extra colour 2, at 0.21 of the picture from the centre.
    const float angle = -135.f + 270.f * static_cast<float>(c.value);
    EXPECT_TRUE(CloseTo(PixelAt(w.MW(), w.MH(), 0.21f * pKnob->GetPictureSide(), angle), style.GetColor(kX2)))
      << "kind " << c.kind << " at " << c.value;
    g->RemoveControl(pKnob);
  }
}

TEST_F(KnobControlsTest, TheLayoutsKnobIsAVerticalKnobWithGearingFourAndTheKnobPicture)
{
  const ISVG picture = g->LoadSVG("knob.svg");
  auto* pKnob = static_cast<IVKnobControlSVGKS*>(
    g->AttachControl(MakeKnobSVG(kKnobRECT, kVolumeDb, "VOLUME", mPlug.mTheme.mStyleKnob, picture, kKnobFromMin)));
  EXPECT_EQ(pKnob->GetGearing(), 4.0);
  EXPECT_EQ(pKnob->GetDirection(), EDirection::Vertical);
  EXPECT_EQ(pKnob->GetAnchorAngle(), -135.f);
  // A square widget between the label and the value; the picture 4 inside the track's inner edge.
  const IRECT& w = pKnob->GetWidgetBounds();
  EXPECT_FLOAT_EQ(w.W(), w.H());
  EXPECT_FLOAT_EQ(pKnob->GetTrackRadius(), w.W() / 2.f - 2.f);
  const float side = pKnob->GetPictureSide();
  EXPECT_FLOAT_EQ(side, 2.f * (pKnob->GetTrackRadius() - 4.f));
  // Inside the track, away from the pointer (at +135 degrees, lower right), the knob shows
  // exactly its picture.
  mPlug.HostSet(kVolumeDb, 24.0);
  g->DrawAll();
  const IRECT pictureRECT = IRECT::MakeMidXYWH(w.MW(), w.MH(), side, side);
  const IRECT upperLeft(w.MW() - 0.35f * side, w.MH() - 0.35f * side, w.MW(), w.MH());
  const std::vector<uint32_t> drawn = PixelsOf(*g, upperLeft);
  EXPECT_EQ(drawn, ReferencePixels(*g, picture, pictureRECT, {pKnob}, upperLeft));
}

// Menu button ------------------------------------------------------------------------------------

TEST_F(KnobControlsTest, AMenuButtonOpensTheParametersMenuWithTheCurrentEntryTicked)
{
  IControl* pMenu = g->AttachControl(new IVMenuButtonControlKS(kMenuRECT, kClipMode, "TYPE", mPlug.mTheme.mStyleMenu, true));
  mPlug.HostSet(kClipMode, 2.0);
  g->OnMouseDown(kMenuRECT.MW(), kMenuRECT.MH(), IMouseMod(true));
  g->OnMouseUp(kMenuRECT.MW(), kMenuRECT.MH(), IMouseMod(true));
  ASSERT_TRUE(g->IsPopupMenuOpen());
  IPopupMenuControl& popup = *g->GetPopupMenuControl();
  const IPopupMenu& menu = *popup.GetPanelMenu(0);
  const std::vector<std::string> texts = {"Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv"};
  ASSERT_EQ(menu.NItems(), 5);
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(menu.GetItemText(i), texts[static_cast<size_t>(i)]);
    EXPECT_EQ(menu.IsItemChecked(i), i == 2) << i;
  }
  const IRECT item = popup.GetItemRECT(0, 4);
  g->OnMouseDown(item.MW(), item.MH(), IMouseMod(true));
  g->OnMouseUp(item.MW(), item.MH(), IMouseMod(true));
  EXPECT_EQ(mPlug.GetParam(kClipMode)->Value(), 4.0);
  EXPECT_EQ(mPlug.InformedValues(kClipMode), (std::vector<double>{1.0}));
  EXPECT_EQ(pMenu->GetValue(), 1.0);
}

TEST_F(KnobControlsTest, TheWheelSelectsTheNextOrPreviousEntryWhereItIsEnabled)
{
  struct Case
  {
    bool wheel;
    double start;
    float d;
    double expected;
    bool sent;
  };
  const Case cases[] = {
    {true, 2.0, -1.f, 3.0, true},  // down: the next entry
    {true, 2.0, 1.f, 1.0, true},   // up: the previous
    {true, 4.0, -1.f, 4.0, false}, // past the last entry stays on it
    {true, 0.0, 1.f, 0.0, false},  // before the first likewise
    {true, 2.0, -3.f, 4.0, true},  // three entries at once, stopped at the last
    {true, 2.0, 0.5f, 2.0, false}, // less than a unit
    {false, 2.0, -1.f, 2.0, false},
  };
  const IRECT wheelRECT = kMenuRECT, noWheelRECT = kMenuRECT.GetTranslated(100.f, 0.f);
  g->AttachControl(new IVMenuButtonControlKS(wheelRECT, kClipMode, "TYPE", mPlug.mTheme.mStyleMenu, true));
  g->AttachControl(new IVMenuButtonControlKS(noWheelRECT, kClipMode, "OS", mPlug.mTheme.mStyleMenu, false));
  for (const Case& c : cases)
  {
    mPlug.HostSet(kClipMode, c.start);
    mPlug.mInformedParamChanges.clear();
    const IRECT& r = c.wheel ? wheelRECT : noWheelRECT;
    g->OnMouseWheel(r.MW(), r.MH(), IMouseMod(), c.d);
    EXPECT_EQ(mPlug.GetParam(kClipMode)->Value(), c.expected) << c.start << " by " << c.d;
    EXPECT_EQ(mPlug.InformCount(kClipMode), c.sent ? 1 : 0) << c.start << " by " << c.d;
  }
}

TEST_F(KnobControlsTest, AMenuButtonLightsUpUnderTheMouseAndShowsTheDisplayText)
{
  auto* pMenu = static_cast<IVMenuButtonControlKS*>(
    g->AttachControl(new IVMenuButtonControlKS(kMenuRECT, kClipMode, "TYPE", mPlug.mTheme.mStyleMenu, true)));
  const IRECT& w = pMenu->GetWidgetBounds();
  const int x = static_cast<int>(w.L) + 3, y = static_cast<int>(w.MH());
  g->DrawAll();
  EXPECT_EQ(g->GetPixel(x, y), mPlug.mTheme.mColorPanel);
  const std::vector<uint32_t> tanh = PixelsOf(*g, w);
  g->OnMouseOver(kMenuRECT.MW(), kMenuRECT.MH(), IMouseMod());
  g->DrawAll();
  EXPECT_EQ(g->GetPixel(x, y), mPlug.mTheme.mColorPanelHighlight);
  g->OnMouseOver(900.f, 700.f, IMouseMod());
  mPlug.HostSet(kClipMode, 3.0);
  g->DrawAll();
  EXPECT_EQ(g->GetPixel(x, y), mPlug.mTheme.mColorPanel);
  EXPECT_NE(PixelsOf(*g, w), tanh) << "the text follows the value";
  // A disabled button draws no highlight (the graphics gives it no mouse at all).
  pMenu->SetDisabled(true);
  pMenu->OnMouseOver(kMenuRECT.MW(), kMenuRECT.MH(), IMouseMod());
  g->DrawAll();
  EXPECT_TRUE(CloseTo(g->GetPixel(x, y), Over(mPlug.mTheme.mColorPanel.WithOpacity(kDisabledBlendWeight),
                                              ControlsTestPlug::kBackground), 2));
}

// Fader ------------------------------------------------------------------------------------------

class FaderTest : public KnobControlsTest
{
protected:
  void SetUp() override
  {
    KnobControlsTest::SetUp();
    mFader = static_cast<IVSliderSVGControlKS*>(g->AttachControl(new IVSliderSVGControlKS(
      kFaderRECT, g->LoadSVG("faderhandle.svg"), kCeilingDb, " ", mPlug.mTheme.mStyleFader, false,
      EDirection::Vertical, 4.0, 16.f, 4.f, false, 0.f, 0.f, false, FaderOptions())));
  }

  // The track's colour at plain value v (its middle column).
  IColor TrackAt(double plain) const
  {
    return g->GetPixel(static_cast<int>(mFader->GetTrackBounds().MW()), static_cast<int>(mFader->GetPlainPosition(plain)));
  }
  IColor Accent() const { return mPlug.mTheme.mStyleFader.GetColor(kX1); }
  IColor Shadow() const { return Over(mPlug.mTheme.mStyleFader.GetColor(kSH), ControlsTestPlug::kBackground); }

  IVSliderSVGControlKS* mFader = nullptr;
};

TEST_F(FaderTest, TheFillRunsFromTheZeroMarkToTheHandleAndFadesTowardsItsLowerEnd)
{
  const IRECT& track = mFader->GetTrackBounds();
  EXPECT_EQ(track.W(), 8.f);
  EXPECT_EQ(track.T, mFader->GetWidgetBounds().T + 16.f);

  // At 0 dBFS: nothing filled.
  g->DrawAll();
  for (double v : {5.0, -2.0, -10.0, -24.0, -40.0, -47.0})
    EXPECT_TRUE(CloseTo(TrackAt(v), Shadow(), 1)) << v;

  // At -24 dBFS: from the 0 mark down to the handle, opaque at the top, fading downwards.
  mPlug.HostSet(kCeilingDb, -24.0);
  g->DrawAll();
  EXPECT_TRUE(CloseTo(TrackAt(-0.2), Accent(), 4));
  const IColor upper = TrackAt(-6.0), lower = TrackAt(-16.0);
  EXPECT_GT(upper.R, lower.R);
  EXPECT_GT(lower.R, Shadow().R + 40) << "still filled above the handle";
  for (double v : {5.0, 1.0, -34.0, -47.0})
    EXPECT_TRUE(CloseTo(TrackAt(v), Shadow(), 1)) << v;

  // Above 0 dBFS: from the handle down to the 0 mark.
  mPlug.HostSet(kCeilingDb, 6.0);
  g->DrawAll();
  EXPECT_GT(TrackAt(1.0).R, Shadow().R + 40);
  EXPECT_TRUE(CloseTo(TrackAt(-2.0), Shadow(), 1));
}

TEST_F(FaderTest, TicksMarkTheRangeAndTheLabelsShowMaximumMinimumAndZero)
{
  g->DrawAll();
  const IRECT& w = mFader->GetWidgetBounds();
  const float x0 = w.MW() - w.W() / 4.f, span = w.W() / 2.f;
  // The brightest red around (x, the position of v).
  auto brightest = [&](float x, double v) {
    const int y = static_cast<int>(mFader->GetPlainPosition(v));
    int r = 0;
    for (int dy = -1; dy <= 1; ++dy)
      r = std::max(r, g->GetPixel(static_cast<int>(x), y + dy).R);
    return r;
  };
  const int bg = ControlsTestPlug::kBackground.R;
  struct Case
  {
    double v;
    float along; // fraction of the central half from its left edge
    bool tick;
  };
  const Case cases[] = {
    {-44.0, 0.1f, true},  {-44.0, 0.25f, false}, // short ticks every 4
    {-40.0, 0.25f, true}, {-40.0, 0.35f, false}, // long ticks every 8
    {-42.0, 0.1f, false},                        // nothing between
    {4.0, 0.1f, true},    {-48.0, 0.25f, true},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(brightest(x0 + c.along * span, c.v) > bg + 8, c.tick) << c.v << " at " << c.along;
    // The same on the right edge, mirrored.
    EXPECT_EQ(brightest(x0 + (1.f - c.along) * span, c.v) > bg + 8, c.tick) << c.v << " at " << 1.f - c.along;
  }
  // The 0 mark is lighter than the other ticks.
  EXPECT_GT(brightest(x0 + 0.1f * span, 0.0), brightest(x0 + 0.1f * span, -8.0) + 20);

  // Labels left of the ticks at +6, -48 and 0; nothing between them.
  auto labelInk = [&](double v) {
    const int y = static_cast<int>(mFader->GetPlainPosition(v));
    int r = 0;
    for (int yy = y - 4; yy <= y + 4; ++yy)
      for (int x = static_cast<int>(w.L); x < static_cast<int>(x0); ++x)
        r = std::max(r, g->GetPixel(x, yy).R);
    return r;
  };
  for (double v : {6.0, -48.0, 0.0})
    EXPECT_GT(labelInk(v), 120) << v;
  for (double v : {-24.0, -12.0, -36.0})
    EXPECT_LT(labelInk(v), bg + 8) << v;
}

// Text in a style, as the graphics draws it.
class ReferenceText : public IControl
{
public:
  ReferenceText(const IRECT& bounds, const IText& text, const char* str) : IControl(bounds), mStr(str) { mText = text; }
  void Draw(IGraphics& g) override { g.DrawText(mText, mStr.c_str(), mRECT); }

private:
  std::string mStr;
};

TEST_F(FaderTest, TheValueShowsWithSignTwoDecimalsAndTheUnitBeside)
{
  const IRECT& r = mFader->GetValueBounds();
  const IText& valueText = mPlug.mTheme.mStyleFader.valueText;
  IText unitText = valueText.WithSize(valueText.mSize - 4.f).WithAlign(EAlign::Near);
  auto expected = [&](const char* number) {
    mFader->Hide(true);
    IControl* pNumber = g->AttachControl(new ReferenceText(IRECT(r.L, r.T, r.L + 0.65f * r.W(), r.B), valueText, number));
    IControl* pUnit = g->AttachControl(new ReferenceText(IRECT(r.L + 0.7f * r.W(), r.T, r.R, r.B), unitText, "dBFS"));
    g->DrawAll();
    std::vector<uint32_t> pixels = PixelsOf(*g, r);
    g->RemoveControl(pNumber);
    g->RemoveControl(pUnit);
    mFader->Hide(false);
    return pixels;
  };
  const struct
  {
    double plain;
    const char* shown;
  } cases[] = {{-24.0, "-24.00"}, {0.0, "+0.00"}, {3.256, "+3.26"}};
  for (const auto& c : cases)
  {
    mPlug.HostSet(kCeilingDb, c.plain);
    g->DrawAll();
    EXPECT_EQ(PixelsOf(*g, r), expected(c.shown)) << c.shown;
  }
}

} // namespace knobcontrolstest
