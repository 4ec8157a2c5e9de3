// The peak display on Sheercut's headless editor: packets into the history (scrolling and
// accumulating, resets, a history of no length or shortened), the scale, the traces and the
// cursor readout.

#include "DisplayFixture.h"

#include <cmath>
#include <functional>
#include <random>

namespace editortest {
namespace peak_display_test {

class PeakDisplayTest : public DisplayTest
{
protected:
  // A plot of width x height px at (100, 100): the control is the plot with 4 px all round.
  PeakControl& Attach(float width, float height)
  {
    return AttachPeak(IRECT(96.f, 96.f, 104.f + width, 104.f + height));
  }
  static void Send(PeakControl& peak, float v0, float v1 = 0.f, bool reset = false)
  {
    PeakDisplayPacket packet;
    packet.ctrlTag = kCtrlTagPeakDisplay;
    packet.vals[0][0] = v0;
    packet.vals[1][0] = v1;
    packet.vals[2][0] = 0.5f;
    packet.reset = reset;
    peak.OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
  }
  // n packets of random levels from -50 to +3 dB (the second trace half as loud again).
  static void SendRandomLevels(PeakControl& peak, std::mt19937& random, int n)
  {
    std::uniform_real_distribution<float> dB(-50.f, 3.f);
    for (int i = 0; i < n; ++i)
    {
      const float level = std::pow(10.f, dB(random) / 20.f);
      Send(peak, level, level * 1.5f);
    }
  }
  static std::vector<float> Trace(const PeakControl& peak, int trace)
  {
    std::vector<float> values;
    for (size_t i = 0; i < peak.GetHistoryLength(); ++i)
      values.push_back(peak.GetHistory(trace, i));
    return values;
  }
  // Pixels of the control's rectangle that pass a test.
  int Count(const PeakControl& peak, const std::function<bool(const IColor&)>& test)
  {
    IGraphics& g = *mPlug->GetUI();
    g.DrawAll();
    int n = 0;
    const IRECT r = peak.GetRECT();
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
        n += test(g.GetPixel(x, y));
    return n;
  }
  static bool Reddish(const IColor& c) { return c.R > 100 && c.G < 50; }
  static bool Greenish(const IColor& c) { return c.G > 100 && c.R < 50; }
  static bool NotBlack(const IColor& c) { return c != COLOR_BLACK; }
};

TEST_F(PeakDisplayTest, ScrollingAddsAtTheRightAndAResetClearsWithoutAddingAPoint)
{
  OpenOnBlack();
  PeakControl& peak = Attach(5.f, 50.f);
  ASSERT_EQ(peak.GetHistoryLength(), 5u);
  for (float v : {0.1f, 0.2f, 0.3f})
    Send(peak, v, v / 2.f);
  EXPECT_EQ(Trace(peak, 0), (std::vector<float>{0.f, 0.f, 0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(Trace(peak, 1), (std::vector<float>{0.f, 0.f, 0.05f, 0.1f, 0.15f}));
  EXPECT_EQ(Trace(peak, 2), (std::vector<float>{1.f, 1.f, 0.5f, 0.5f, 0.5f}));

  Send(peak, 0.9f, 0.9f, true);
  EXPECT_EQ(Trace(peak, 0), std::vector<float>(5, 0.f));
  EXPECT_EQ(Trace(peak, 2), std::vector<float>(5, 1.f));

  // A message shorter than a packet keeps the stored packet, which adds its point again; another
  // message tag, or a disabled display, takes nothing.
  Send(peak, 0.4f);
  peak.OnMsgFromDelegate(0, 4, "abc");
  EXPECT_EQ(Trace(peak, 0), (std::vector<float>{0.f, 0.f, 0.f, 0.4f, 0.4f}));
  PeakDisplayPacket packet;
  packet.vals[0][0] = 0.7f;
  peak.OnMsgFromDelegate(1, static_cast<int>(sizeof(packet)), &packet);
  peak.SetDisabled(true);
  peak.OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
  EXPECT_EQ(Trace(peak, 0), (std::vector<float>{0.f, 0.f, 0.f, 0.4f, 0.4f}));
}

TEST_F(PeakDisplayTest, AccumulatingSevenPointsTheEighthHalvesTheHistory)
{
  OpenOnBlack();
  PeakControl& peak = Attach(7.f, 50.f);
  peak.mAccumulate = true;
  const float points[7] = {0.1f, 0.7f, 0.3f, 0.2f, 0.5f, 0.6f, 0.9f};
  for (float v : points)
    Send(peak, v);
  EXPECT_EQ(peak.GetFillCount(), 7u);
  Send(peak, 0.4f);
  // Pairs 0-1, 2-3, 4-5 merged; the 7th point is dropped; the 8th stored at index 3.
  EXPECT_EQ(peak.GetFillCount(), 4u);
  EXPECT_EQ(Trace(peak, 0)[0], 0.7f);
  EXPECT_EQ(Trace(peak, 0)[1], 0.3f);
  EXPECT_EQ(Trace(peak, 0)[2], 0.6f);
  EXPECT_EQ(Trace(peak, 0)[3], 0.4f);
  EXPECT_EQ(peak.GetPointCount(), 4u);
}

TEST_F(PeakDisplayTest, TheReductionTraceMergesByItsMinimum)
{
  OpenOnBlack();
  PeakControl& peak = Attach(2.f, 50.f);
  peak.mAccumulate = true;
  PeakDisplayPacket packet;
  for (float v : {0.8f, 0.3f, 0.6f})
  {
    packet.vals[2][0] = v;
    peak.OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
  }
  EXPECT_EQ(Trace(peak, 2), (std::vector<float>{0.3f, 0.6f}));
}

TEST_F(PeakDisplayTest, FewerThanTwoPointsDrawNoTrace)
{
  OpenOnBlack();
  PeakControl& peak = Attach(100.f, 150.f);
  Editor().UpdateGUI();
  peak.mAccumulate = true;
  peak.mDrawScale = false;
  Send(peak, 1.f, 1.f);
  EXPECT_EQ(peak.GetPointCount(), 1u);
  EXPECT_EQ(Count(peak, NotBlack), 0);
  Send(peak, 1.f, 1.f);
  EXPECT_GT(Count(peak, NotBlack), 0);
}

TEST_F(PeakDisplayTest, ScaleNumbersNeedAPlotTallerThan100Px)
{
  OpenOnBlack();
  // Numbers in pure red, lines in pure green: what is drawn can be counted.
  for (float height : {101.f, 100.f})
  {
    mPlug->GetUI()->RemoveControlWithTag(kCtrlTagPeakDisplay);
    PeakControl& peak = Attach(200.f, height);
    peak.SetStyle(peak.GetStyle().WithLabelText(IText(12.f, COLOR_RED)).WithColor(kFG, COLOR_GREEN));
    peak.mTraceVisible[0] = peak.mTraceVisible[1] = peak.mTraceVisible[2] = false;
    peak.mTraceVisible[3] = peak.mTraceVisible[4] = false;
    EXPECT_GT(Count(peak, Greenish), 0) << height;
    if (height > 100.f)
      EXPECT_GT(Count(peak, Reddish), 0) << height;
    else
      EXPECT_EQ(Count(peak, Reddish), 0) << height;
  }
}

TEST_F(PeakDisplayTest, TheScaleTablesAndTheLevelsPlace)
{
  OpenOnBlack();
  PeakControl& peak = Attach(100.f, 216.f);
  auto marks = [&](int mode) {
    std::vector<float> dB;
    for (int i = 0; i < kMaxScaleMarks; ++i)
      if (peak.GetScaleMark(mode, i).active)
        dB.push_back(peak.GetScaleMark(mode, i).dB);
    return dB;
  };
  EXPECT_EQ(marks(3), (std::vector<float>{6, 3, 0, -3, -6, -9, -12, -15, -18, -23, -27, -30, -33}));
  EXPECT_EQ(marks(4), (std::vector<float>{4, 0, -4, -8, -12, -16, -23, -28, -32, -36, -40, -44}));
  EXPECT_EQ(marks(0).size(), 18u);
  // Mode 6: every other mark from -12 dB down is a line without a number.
  std::vector<float> numbered;
  for (int i = 0; i < kMaxScaleMarks; ++i)
    if (peak.GetScaleMark(6, i).active && peak.GetScaleMark(6, i).label)
      numbered.push_back(peak.GetScaleMark(6, i).dB);
  EXPECT_EQ(marks(6).size(), 17u);
  EXPECT_EQ(numbered, (std::vector<float>{6, 0, -6, -18, -30, -42, -54, -66, -78, -90}));

  // Top +6 dB in mode 4: 54 dB over the height, linear; +4 dB lies 2/54 of it below the top.
  peak.mSquareLawScale = false;
  peak.mScaleTopDb = 6.f;
  peak.SetScaleMode(4);
  EXPECT_NEAR(peak.DbToOffset(4.f, 216.f), 216.f * 52.f / 54.f, 1e-3f);
  EXPECT_NEAR(peak.DbToOffset(-48.f, 216.f), 0.f, 1e-4f);
  EXPECT_NEAR(peak.DbToOffset(-60.f, 216.f), -216.f * 12.f / 54.f, 1e-3f);
  // Square law: within the scale the square of the fraction; a silent level far below.
  peak.mSquareLawScale = true;
  EXPECT_NEAR(peak.DbToOffset(-21.f, 216.f), 216.f * 0.25f, 1e-3f);
  EXPECT_LT(peak.DbToOffset(PeakControl::LevelToDb(0.f), 216.f), -216.f * 10.f);
  EXPECT_NEAR(PeakControl::LevelToDb(0.5f), 20.f * std::log10(0.5f), 1e-4f);
}

TEST_F(PeakDisplayTest, TheCursorReadoutStaysInsideThePlot)
{
  OpenOnBlack();
  PeakControl& peak = Attach(300.f, 200.f);
  const IRECT plot = peak.GetPlotBounds();
  IGraphics& g = *mPlug->GetUI();
  for (const auto& at : {std::pair<float, float>{plot.L + 1.f, plot.T + 1.f}, {plot.R - 1.f, plot.B - 1.f},
                         {plot.MW(), plot.MH()}})
  {
    g.OnMouseDown(at.first, at.second, IMouseMod(true));
    EXPECT_TRUE(peak.mShowCursorReadout);
    IRECT level, time;
    peak.GetReadoutBoxes(level, time);
    EXPECT_GE(level.L, plot.L);
    EXPECT_LE(level.R, plot.R);
    EXPECT_GE(level.T, plot.T);
    EXPECT_LE(level.B, plot.B - 18.f);
    EXPECT_EQ(level.W(), 54.f);
    EXPECT_EQ(time.B, level.T);
    g.DrawAll();
    g.OnMouseUp(at.first, at.second, IMouseMod(true));
    EXPECT_FALSE(peak.mShowCursorReadout);
  }
  // Near the top the time box sticks out above the plot (drawing clips it).
  g.OnMouseDown(plot.MW(), plot.T + 2.f, IMouseMod(true));
  IRECT level, time;
  peak.GetReadoutBoxes(level, time);
  EXPECT_LT(time.T, plot.T);
  // A drag outside the plot hides the readout, back inside shows it again.
  g.OnMouseDrag(plot.R + 20.f, plot.MH(), 40.f, 0.f, IMouseMod(true));
  EXPECT_FALSE(peak.mShowCursorReadout);
  g.OnMouseDrag(plot.MW(), plot.MH(), -40.f, 0.f, IMouseMod(true));
  EXPECT_TRUE(peak.mShowCursorReadout);
  g.OnMouseUp(plot.MW(), plot.MH(), IMouseMod(true));
}

TEST_F(PeakDisplayTest, AHistoryOfNoLengthOrAShortenedOneIsNeverReadOrWrittenPastItsEnd)
{
  OpenOnBlack();
  // Narrower than a pixel: no history, packets change nothing.
  PeakControl& empty = Attach(0.5f, 50.f);
  EXPECT_EQ(empty.GetHistoryLength(), 0u);
  for (bool accumulate : {false, true})
  {
    empty.mAccumulate = accumulate;
    for (int i = 0; i < 3; ++i)
      Send(empty, 0.5f);
    mPlug->GetUI()->DrawAll();
  }
  EXPECT_EQ(empty.GetPointCount(), 0u);

  // Accumulating 40 points, then a shorter plot: the fill count stays above the new length, the
  // drawing shows no more points than the history holds, and the next packet halves it.
  mPlug->GetUI()->RemoveControlWithTag(kCtrlTagPeakDisplay);
  PeakControl& peak = Attach(40.f, 150.f);
  Editor().UpdateGUI();
  peak.mAccumulate = true;
  for (int i = 0; i < 40; ++i)
    Send(peak, 0.01f * static_cast<float>(i + 1));
  peak.SetTargetAndDrawRECTs(IRECT(96.f, 96.f, 104.f + 10.f, 254.f));
  EXPECT_EQ(peak.GetHistoryLength(), 10u);
  EXPECT_EQ(peak.GetFillCount(), 40u);
  EXPECT_EQ(peak.GetPointCount(), 10u);
  mPlug->GetUI()->DrawAll();
  Send(peak, 0.9f);
  EXPECT_EQ(peak.GetFillCount(), 6u);
  EXPECT_EQ(Trace(peak, 0)[5], 0.9f);
  mPlug->GetUI()->DrawAll();
}

// A packet moves the trace layer and the picture a point to the left as pixels and only their ends
// are drawn again: what the ticks show adds up to the traces drawn anew, over a vertical gradient
// and under a control lying on the plot, at scales where a point is a whole number of pixels and
// where it is not (a part of a path drawn alone may differ from the whole path's drawing by cairo's
// rounding, a few steps of a colour; a point missing or drawn twice differs by far more). A
// history that stays one value all along draws nothing.
TEST_F(PeakDisplayTest, MovedPicturesAddUpToTheTracesDrawnAnewAndSilenceDrawsNothing)
{
  constexpr int kRounding = 3;
  for (float scale : {1.f, 1.5f, 2.f, 1.25f})
  {
    mPlug = MakePlug();
    Set(kGUIScale, scale);
    IGraphics& g = OpenBare();
    IPattern gradient = IPattern::CreateLinearGradient(0.f, 0.f, 0.f, 720.f);
    gradient.AddStop(IColor(255, 60, 62, 64), 0.f);
    gradient.AddStop(IColor(255, 20, 22, 24), 1.f);
    g.AttachControl(new IPanelControl(g.GetBounds(), gradient));
    // Where the layout places it, with the scale, the numbers and the ceiling lines the GUI update
    // turns on, and a control over its bottom.
    PeakControl& peak = AttachPeak(IRECT(300.f, 85.6f, 844.f, 461.07f));
    g.AttachControl(new IPanelControl(IRECT(420.f, 420.f, 470.5f, 450.f), IPattern(IColor(255, 200, 30, 30))));
    Editor().UpdateGUI();
    peak.mCeilingLevelP = 0.5f;
    peak.mCeilingLevelN = 0.25f;
    std::mt19937 random(7);
    auto send = [&](int n) { SendRandomLevels(peak, random, n); };
    send(600);
    g.DrawAll();
    const IRECT area = peak.GetRECT().GetPadded(2.f);
    auto pixels = [&]() {
      std::vector<IColor> out;
      for (int y = static_cast<int>(area.T * scale); y < static_cast<int>(area.B * scale); ++y)
        for (int x = static_cast<int>(area.L * scale); x < static_cast<int>(area.R * scale); ++x)
          out.push_back(g.GetPixel(x, y));
      return out;
    };
    for (int tick = 0; tick < 12; ++tick)
    {
      send(1 + tick % 3);
      g.DrawDirty();
      const std::vector<IColor> ticked = pixels();
      // The traces drawn anew, not moved.
      peak.OnResize();
      g.DrawAll();
      const std::vector<IColor> anew = pixels();
      int worst = 0;
      for (size_t i = 0; i < anew.size(); ++i)
        worst = std::max({worst, std::abs(ticked[i].A - anew[i].A), std::abs(ticked[i].R - anew[i].R),
                          std::abs(ticked[i].G - anew[i].G), std::abs(ticked[i].B - anew[i].B)});
      ASSERT_LE(worst, kRounding) << "scale " << scale << ", tick " << tick;
    }

    // Silence all along: once the history is silent, packets of it leave nothing to draw.
    Send(peak, 0.f, 0.f, true);
    g.DrawAll();
    for (int i = 0; i < 5; ++i)
      Send(peak, 0.f, 0.f);
    EXPECT_FALSE(peak.IsDirty()) << "scale " << scale;
    Send(peak, 0.1f, 0.f);
    EXPECT_TRUE(peak.IsDirty());
  }
}

// Hidden behind another big view, the display takes its packets without drawing anything; shown
// again, it shows the traces as they are now, as drawn anew.
TEST_F(PeakDisplayTest, AHiddenDisplayDrawsNothingAndShowsTheNewestTracesAgain)
{
  IGraphics& g = OpenBare();
  g.AttachControl(new IPanelControl(g.GetBounds(), IPattern(COLOR_BLACK)));
  PeakControl& peak = AttachPeak(IRECT(300.f, 85.6f, 844.f, 461.07f));
  Editor().UpdateGUI();
  std::mt19937 random(11);
  auto send = [&](int n) { SendRandomLevels(peak, random, n); };
  send(300);
  g.DrawAll();
  peak.Hide(true);
  g.DrawDirty();
  IRECT area;
  for (int tick = 0; tick < 5; ++tick)
  {
    send(7);
    EXPECT_FALSE(g.IsDirty(area)) << "tick " << tick;
  }
  peak.Hide(false);
  g.DrawDirty();
  const IRECT r = peak.GetRECT();
  std::vector<IColor> shown;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
      shown.push_back(g.GetPixel(x, y));
  peak.OnResize();
  g.DrawAll();
  size_t i = 0, differing = 0;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
      differing += shown[i++] == g.GetPixel(x, y) ? 0 : 1;
  EXPECT_EQ(differing, 0u);
}

} // namespace peak_display_test
} // namespace editortest
