// The clip-response display on Sheercut's headless editor: the curve and the ceiling lines where
// the stage's own clip stage puts them (pixels), the handles with the link switches, dragging,
// the input marker, the edited stage in multiband mode, and edits with no audio running.

#include "DisplayFixture.h"

#include <cmath>
#include <functional>

namespace editortest {
namespace clip_display_test {

using Display = IVClipDisplayControlKS;

// The display's rectangle: a plot of 240 x 240 px at (116, 116), 100 px per level unit.
const IRECT kBounds(100.f, 100.f, 372.f, 372.f);
constexpr float kL = 116.f, kT = 116.f, kR = 356.f, kB = 356.f, kW = 240.f, kH = 240.f;

float X(double input) { return kL + kW * static_cast<float>((input + 1.2) / 2.4); }
float Y(double output) { return kB - kH * static_cast<float>((output + 1.2) / 2.4); }
double Level(double dB) { return std::pow(10.0, dB / 20.0); }

// The "Tanh" transfer curve from its formula (the reference for what the display draws): with the
// half-wave's ceiling g and the tone t, u = |x| / g, steepness k = (10^(2t - 1))^1.1, the output
// sign(x) g tanh(k u) / tanh(k), and sign(x) g beyond the ceiling.
double TanhCurve(double ceilingDb, double tonePct, double x)
{
  const double g = std::pow(10.0, ceilingDb / 20.0);
  const double k = std::pow(std::pow(10.0, 2.0 * tonePct / 100.0 - 1.0), 1.1);
  const double u = std::fabs(x) / g;
  return std::copysign(g * (u > 1.0 ? 1.0 : std::tanh(k * u) / std::tanh(k)), x);
}

// The pixels of the plot that differ between two renders.
struct Pixel
{
  int x, y;
};

class ClipDisplayTest : public DisplayTest
{
protected:
  std::vector<IColor> Plot()
  {
    mPlug->GetUI()->DrawAll();
    std::vector<IColor> pixels;
    for (int y = static_cast<int>(kT); y < static_cast<int>(kB); ++y)
      for (int x = static_cast<int>(kL); x < static_cast<int>(kR); ++x)
        pixels.push_back(mPlug->GetUI()->GetPixel(x, y));
    return pixels;
  }
  // What turning a drawing switch on adds to the plot.
  std::vector<Pixel> Added(Display& d, bool Display::*pSwitch)
  {
    d.*pSwitch = false;
    d.SetDirty(false);
    const std::vector<IColor> without = Plot();
    d.*pSwitch = true;
    d.SetDirty(false);
    const std::vector<IColor> with = Plot();
    std::vector<Pixel> added;
    const int w = static_cast<int>(kW);
    for (size_t i = 0; i < with.size(); ++i)
      if (with[i] != without[i])
        added.push_back({static_cast<int>(kL) + static_cast<int>(i) % w, static_cast<int>(kT) + static_cast<int>(i) / w});
    return added;
  }
  void Hover(float x, float y) { mPlug->GetUI()->OnMouseOver(x, y, IMouseMod()); }
  void Drag(float x, float y, float dX, float dY, bool shift = false)
  {
    IGraphics& g = *mPlug->GetUI();
    Hover(x, y);
    g.OnMouseDown(x, y, IMouseMod(true));
    g.OnMouseDrag(x + dX, y + dY, dX, dY, IMouseMod(true, false, shift));
    g.OnMouseUp(x + dX, y + dY, IMouseMod(true));
  }
  double Plain(int paramIdx) { return mPlug->GetParam(paramIdx)->Value(); }
};

TEST_F(ClipDisplayTest, ATanhCurveAtZeroDbfsPassesThroughThePlotCentre)
{
  OpenOnBlack();
  Set(kClip0Tone_pct, 50.0); // steepness 1: far from the straight line
  AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();
  // The accent of the curve (230, 179, 56 at alpha 191) over the grid's zero lines.
  const IColor centre = mPlug->GetUI()->GetPixel(236, 236);
  EXPECT_GT(centre.R, 150);
  EXPECT_LT(centre.B, 90);
  // Along the curve: the output at input 0.6 is the formula's, 10 px above the straight line's.
  const IColor onCurve = mPlug->GetUI()->GetPixel(static_cast<int>(X(0.6)), static_cast<int>(Y(TanhCurve(0.0, 50.0, 0.6))));
  EXPECT_GT(onCurve.R, 150);
  EXPECT_LT(onCurve.B, 90);
  const IColor offCurve = mPlug->GetUI()->GetPixel(static_cast<int>(X(0.6)), static_cast<int>(Y(0.6)));
  EXPECT_LT(offCurve.R, 100);
}

// Ceiling P -6 dBFS, ceiling N -12 dBFS: where the negative ceiling's lines lie.
struct CeilingCase
{
  int dual;
  int linkCeilings;
  double negativeCeilingDb; // the ceiling the negative half-wave uses
};

class ClipDisplayCeilingTest : public ClipDisplayTest, public ::testing::WithParamInterface<CeilingCase>
{
};

TEST_P(ClipDisplayCeilingTest, TheCeilingLinesLieAtTheOutputsTheCeilingsGive)
{
  const CeilingCase c = GetParam();
  OpenOnBlack();
  Set(kClip0Ceiling_dBFS, -6.0);
  Set(kClip0CeilingN_dBFS, -12.0);
  Set(kClip0DualMode, c.dual);
  Set(kClip0LinkCeilPN_mode, c.linkCeilings);
  Display& d = AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();

  const double positive = TanhCurve(-6.0, 0.0, Level(-6.0));
  const double negative = TanhCurve(c.negativeCeilingDb, 0.0, -Level(c.negativeCeilingDb));
  const float rows[2] = {Y(positive), Y(negative)};
  const float columns[2] = {X(positive), X(negative)};

  const std::vector<Pixel> added = Added(d, &Display::mShowCeilingLines);
  int onRow[2] = {0, 0}, onColumn[2] = {0, 0};
  for (const Pixel& p : added)
  {
    bool near = false;
    for (int i = 0; i < 2; ++i)
    {
      if (std::fabs(static_cast<float>(p.y) + 0.5f - rows[i]) <= 1.f)
        near = true, ++onRow[i];
      if (std::fabs(static_cast<float>(p.x) + 0.5f - columns[i]) <= 1.f)
        near = true, ++onColumn[i];
    }
    ASSERT_TRUE(near) << "a ceiling line at (" << p.x << ", " << p.y << ")";
  }
  // Dotted lines across the whole plot: about half of each line's length is drawn.
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_GT(onRow[i], kW / 3) << i;
    EXPECT_GT(onColumn[i], kH / 3) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(DualAndLinks, ClipDisplayCeilingTest,
                         ::testing::Values(CeilingCase{0, 0, -6.0}, // one ceiling, mirrored
                                           CeilingCase{1, 0, -12.0}, CeilingCase{1, 1, -6.0}));

TEST_F(ClipDisplayTest, TheNegativeHandlesFollowTheLinkSwitches)
{
  OpenOnBlack();
  Set(kClip0Mode, 4);
  Set(kClip0DualMode, 1);
  Set(kClip0Ceiling_dBFS, -6.0);
  Set(kClip0CeilingN_dBFS, -12.0);
  SeparateHandles(0);
  Display& d = AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();
  ASSERT_TRUE(d.mShowHandles);

  // Separate ceilings: handle 2 at NA = 50 % of the negative ceiling's input.
  EXPECT_NEAR(d.HandleX(2), X(-0.5 * Level(-12.0)), 1e-3);
  Hover(d.HandleX(2), d.HandleY(2));
  EXPECT_TRUE(d.IsHovered(2));

  // Linked ceilings: the negative handles use the positive ceiling.
  Set(kClip0LinkCeilPN_mode, 1);
  mPlug->HostIdle();
  mPlug->GetUI()->DrawAll();
  EXPECT_NEAR(d.HandleX(2), X(-0.5 * Level(-6.0)), 1e-3);

  // Linked tones: only the positive handles are drawn and taken by the mouse.
  Set(kClip0LinkTonePN_mode, 1);
  mPlug->HostIdle();
  const std::vector<Pixel> handles = Added(d, &Display::mShowHandles);
  auto near = [&](int h) {
    for (const Pixel& p : handles)
      if (std::fabs(p.x + 0.5f - d.HandleX(h)) < 6.f && std::fabs(p.y + 0.5f - d.HandleY(h)) < 6.f)
        return true;
    return false;
  };
  EXPECT_TRUE(near(0));
  EXPECT_TRUE(near(1));
  EXPECT_FALSE(near(2));
  EXPECT_FALSE(near(3));
  Hover(d.HandleX(2), d.HandleY(2));
  EXPECT_FALSE(d.IsHovered(2));
  Hover(d.HandleX(0), d.HandleY(0));
  EXPECT_TRUE(d.IsHovered(0));
}

TEST_F(ClipDisplayTest, ADragMovesTheHandleWithThePointerOnBothHalfWaves)
{
  OpenOnBlack();
  Set(kClip0Mode, 4);
  Set(kClip0DualMode, 1);
  Set(kClip0LinkCeilPN_mode, 1);
  Set(kClip0Ceiling_dBFS, -6.0);
  Set(kClip0CeilingN_dBFS, -12.0);
  SeparateHandles(0);
  Display& d = AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();

  for (int h : {0, 2})
  {
    const float x = d.HandleX(h), y = d.HandleY(h);
    Drag(x, y, 10.f, -8.f);
    EXPECT_NEAR(d.HandleX(h), x + 10.f, 0.01f) << h;
    EXPECT_NEAR(d.HandleY(h), y - 8.f, 0.01f) << h;
    // With Shift, a tenth of the way.
    const float x2 = d.HandleX(h), y2 = d.HandleY(h);
    Drag(x2, y2, 10.f, -8.f, true);
    EXPECT_NEAR(d.HandleX(h), x2 + 1.f, 0.01f) << h;
    EXPECT_NEAR(d.HandleY(h), y2 - 0.8f, 0.01f) << h;
  }
  // The plug-in has the values the handles show.
  EXPECT_NEAR(d.HandleX(0), X(Plain(kClip0AdvancedA_pct) / 100.0 * Level(-6.0)), 1e-3);
}

TEST_F(ClipDisplayTest, ADragPastAParametersRangeStopsAtItsEndAndSendsOnlyWhatChanged)
{
  OpenOnBlack();
  Set(kClip0Mode, 4);
  SeparateHandles(0);
  Display& d = AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();
  TakeInformedParams();

  // Sideways only: the x value goes to its end, the y value stays and is not sent.
  const double y = Plain(kClip0AdvancedB_pct);
  Drag(d.HandleX(0), d.HandleY(0), 200.f, 0.f);
  EXPECT_EQ(Plain(kClip0AdvancedA_pct), 100.0);
  EXPECT_EQ(Plain(kClip0AdvancedB_pct), y);
  EXPECT_EQ(TakeInformedParams(), std::vector<int>{kClip0AdvancedA_pct});
  Drag(d.HandleX(0), d.HandleY(0), -400.f, 0.f);
  EXPECT_EQ(Plain(kClip0AdvancedA_pct), 0.0);
  // At the end already: nothing more to send.
  TakeInformedParams();
  Drag(d.HandleX(0), d.HandleY(0), -50.f, 0.f);
  EXPECT_TRUE(TakeInformedParams().empty());
}

TEST_F(ClipDisplayTest, TheHostHearsAGestureForEachValueADragChangesAndNoneBesideTheHandles)
{
  OpenOnBlack();
  Set(kClip0Mode, 4);
  Set(kClip0DualMode, 1);
  SeparateHandles(0);
  Display& d = AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();
  using Gesture = std::pair<int, bool>; // parameter, begin
  auto takeGestures = [this] {
    std::vector<Gesture> gestures;
    for (const auto& report : mPlug->mInformedGestures)
      gestures.emplace_back(report.paramIdx, report.begin);
    mPlug->mInformedGestures.clear();
    return gestures;
  };
  takeGestures();
  TakeInformedParams();

  // A negative handle moved on both axes: its two parameters, each inside one gesture.
  Drag(d.HandleX(3), d.HandleY(3), 6.f, -4.f);
  const std::vector<Gesture> expected = {{kClip0AdvancedNC_pct, true},
                                         {kClip0AdvancedND_pct, true},
                                         {kClip0AdvancedNC_pct, false},
                                         {kClip0AdvancedND_pct, false}};
  EXPECT_EQ(takeGestures(), expected);
  EXPECT_EQ(TakeInformedParams(), (std::vector<int>{kClip0AdvancedNC_pct, kClip0AdvancedND_pct}));
  // Moved sideways only: the one parameter.
  Drag(d.HandleX(0), d.HandleY(0), 6.f, 0.f);
  EXPECT_EQ(takeGestures(), (std::vector<Gesture>{{kClip0AdvancedA_pct, true}, {kClip0AdvancedA_pct, false}}));
  EXPECT_EQ(TakeInformedParams(), std::vector<int>{kClip0AdvancedA_pct});
  // A press and drag beside the handles: no gesture, no value.
  Drag(kL + 3.f, kT + 3.f, 6.f, 6.f);
  EXPECT_TRUE(takeGestures().empty());
  EXPECT_TRUE(TakeInformedParams().empty());
}

TEST_F(ClipDisplayTest, AZeroReferenceOutputChangesAndSendsNothing)
{
  OpenOnBlack();
  Set(kClip0Mode, 4);
  Display& d = AttachClipDisplay(0, kBounds, [](float, int) { return 0.f; });
  Editor().UpdateGUI();
  mPlug->GetUI()->DrawAll();
  TakeInformedParams();
  const double a = Plain(kClip0AdvancedA_pct), b = Plain(kClip0AdvancedB_pct);
  // Every handle sits at the plot's middle height: the curve gives 0 everywhere.
  Drag(d.HandleX(0), d.HandleY(0), 12.f, -20.f);
  EXPECT_EQ(Plain(kClip0AdvancedA_pct), a);
  EXPECT_EQ(Plain(kClip0AdvancedB_pct), b);
  EXPECT_TRUE(TakeInformedParams().empty());
  // Neither a double click nor a right click on the display changes anything either.
  IGraphics& g = *mPlug->GetUI();
  g.OnMouseDblClick(200.f, 200.f, IMouseMod(true));
  g.OnMouseUp(200.f, 200.f, IMouseMod(true));
  g.OnMouseDown(200.f, 200.f, IMouseMod(false, true));
  g.OnMouseUp(200.f, 200.f, IMouseMod(false, true));
  EXPECT_TRUE(TakeInformedParams().empty());
  EXPECT_FALSE(g.IsTextEntryOpen());
  EXPECT_FALSE(g.IsPopupMenuOpen());
}

TEST_F(ClipDisplayTest, TheInputMarkerSitsOnTheCurveAndStaysInsideThePlot)
{
  OpenOnBlack();
  // A curve that tells the two dots apart: out = 0.5 in + 0.25.
  auto curve = [](float in) { return 0.5f * in + 0.25f; };
  Display& d = AttachClipDisplay(0, kBounds, [curve](float in, int) { return curve(in); });
  Editor().UpdateGUI();

  struct Case
  {
    float level;
    float expected; // where the dots stand on the input axis: +-expected
  };
  for (const Case& c : {Case{0.f, 0.f}, Case{0.5f, 0.5f}, Case{2.f, 1.15f}})
  {
    d.mInputLevel = c.level;
    const std::vector<Pixel> added = Added(d, &Display::mShowInputMarker);
    ASSERT_FALSE(added.empty());
    // The centre of the added pixels on either side of the dots' midpoint.
    double sums[2][3] = {};
    const float mid = X(0.0);
    for (const Pixel& p : added)
    {
      // With the level at 0 both dots lie on one spot: one group.
      const int side = c.expected > 0.f && p.x + 0.5f < mid ? 0 : 1;
      sums[side][0] += p.x + 0.5;
      sums[side][1] += p.y + 0.5;
      sums[side][2] += 1.0;
    }
    for (int side = 0; side < 2; ++side)
    {
      const float u = side == 0 ? -c.expected : c.expected;
      if (c.expected == 0.f && side == 0)
        continue; // both dots on one spot
      ASSERT_GT(sums[side][2], 0.0) << c.level;
      EXPECT_NEAR(sums[side][0] / sums[side][2], X(u), 0.6) << c.level << " side " << side;
      EXPECT_NEAR(sums[side][1] / sums[side][2], Y(curve(u)), 0.6) << c.level << " side " << side;
    }
  }
}

TEST_F(ClipDisplayTest, TheCurveIsTheEditedStagesAlsoForTheActiveBand)
{
  Set(kClip2Ceiling_dBFS, -12.0);
  Set(kClip2Tone_pct, 50.0);
  Set(kClip1Ceiling_dBFS, -3.0);
  ClipCurveFunc curve = MakeClipResponseFunc(*mPlug);
  // Single-band: stage 0 (ceiling 0 dBFS).
  EXPECT_NEAR(curve(1.1f, kClipCurveSample), TanhCurve(0.0, 0.0, 1.1), 1e-6);
  EXPECT_NEAR(curve(-0.05f, kClipCurveSample), TanhCurve(0.0, 0.0, -0.05), 1e-6);
  Set(kEnableMultiBand, 1);
  Set(kActiveBand, 1);
  EXPECT_NEAR(curve(1.1f, kClipCurveSample), TanhCurve(-12.0, 50.0, 1.1), 1e-6);
  EXPECT_NEAR(curve(-0.05f, kClipCurveSample), TanhCurve(-12.0, 50.0, -0.05), 1e-6);
  Set(kActiveBand, 0);
  EXPECT_NEAR(curve(1.1f, kClipCurveSample), TanhCurve(-3.0, 0.0, 1.1), 1e-6);
  // The curve has no saturation, whatever the stage's saturator does.
  Set(kClip1SatPower, 1);
  Set(kClip1SatDrive_pct, 80.0);
  EXPECT_NEAR(curve(0.3f, kClipCurveSample), TanhCurve(-3.0, 0.0, 0.3), 1e-6);
}

TEST_F(ClipDisplayTest, ACeilingEditWithNoAudioRunningMovesTheDrawnCurve)
{
  OpenOnBlack();
  AttachClipDisplay(0, kBounds);
  Editor().UpdateGUI();
  // The brightest row of the curve in the column of input 0.9.
  auto curveRow = [&]() {
    mPlug->GetUI()->DrawAll();
    const int x = static_cast<int>(X(0.9));
    int best = -1, bestRed = -1;
    for (int y = static_cast<int>(kT); y < static_cast<int>(kB); ++y)
    {
      const IColor c = mPlug->GetUI()->GetPixel(x, y);
      if (c.R - c.B > bestRed)
        bestRed = c.R - c.B, best = y;
    }
    return best + 0.5f;
  };
  EXPECT_NEAR(curveRow(), Y(TanhCurve(0.0, 0.0, 0.9)), 1.5f);
  // The host moves the ceiling; no block is processed.
  mPlug->HostSetParameter(kClip0Ceiling_dBFS, mPlug->GetParam(kClip0Ceiling_dBFS)->ToNormalized(-9.0));
  mPlug->HostIdle();
  EXPECT_NEAR(curveRow(), Y(TanhCurve(-9.0, 0.0, 0.9)), 1.5f);
}

} // namespace clip_display_test
} // namespace editortest
