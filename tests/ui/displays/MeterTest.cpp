// The level meters on Sheercut's headless editor: which segments a level lights (pixels), the
// markers, the wheel on the scale parameter, the highest-peak readout, and the click.

#include "DisplayFixture.h"

#include <cmath>
#include <string>

namespace editortest {
namespace meter_test {

// The output meter's rectangle; with the theme's meter style the bars run from y 131.6 to 368.4.
const IRECT kBounds(20.f, 100.f, 80.f, 400.f);

class MeterTest : public DisplayTest
{
protected:
  MeterControl& OpenMeter()
  {
    OpenOnBlack();
    MeterControl& meter = AttachMeter(kCtrlTagMeterOut, kBounds);
    Editor().UpdateGUI();
    return meter;
  }
  // The red channel of the pixel in the middle of each segment row of bar 0, top row first (the
  // scale's ticks and numbers, which reach into the bars, switched off).
  std::vector<int> Rows(MeterControl& meter)
  {
    meter.mDrawTicks = meter.mDrawLabels = false;
    mPlug->GetUI()->DrawAll();
    meter.mDrawTicks = meter.mDrawLabels = true;
    const IRECT& bar = meter.mBarBounds[0];
    std::vector<int> rows;
    for (float y = bar.T + 2.f; y < bar.B; y += 4.f)
      rows.push_back(mPlug->GetUI()->GetPixel(static_cast<int>(bar.MW()), static_cast<int>(y)).R);
    return rows;
  }
  std::vector<IColor> Pixels(const IRECT& r)
  {
    mPlug->GetUI()->DrawAll();
    std::vector<IColor> pixels;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
        pixels.push_back(mPlug->GetUI()->GetPixel(x, y));
    return pixels;
  }
};

// Lit rows carry the accent at alpha 229 (top) to 25 (bottom) over black, unlit rows at most 12.
constexpr int kLitRed = 16;

TEST_F(MeterTest, MinusSixDbLightsExactlyTheRowsBelowItsPlaceOnAScaleUpToPlusSix)
{
  MeterControl& meter = OpenMeter();
  ASSERT_EQ(meter.mScaleMode, 4);
  ASSERT_EQ(meter.mScaleTopDb, 6.f);
  ASSERT_FALSE(meter.mSquareLawScale);
  meter.mPeakDb[0] = -6.f;
  const IRECT& bar = meter.mBarBounds[0];
  EXPECT_FLOAT_EQ(bar.T, 131.6f);
  EXPECT_FLOAT_EQ(bar.B, 368.4f);
  const float level = bar.B - bar.H() * 42.f / 54.f;
  const std::vector<int> rows = Rows(meter);
  ASSERT_GT(rows.size(), 50u);
  int lit = 0;
  for (size_t k = 0; k < rows.size(); ++k)
  {
    const float y = bar.T + 2.f + 4.f * static_cast<float>(k);
    EXPECT_EQ(rows[k] > kLitRed, y > level) << "row " << k << " at " << y;
    lit += rows[k] > kLitRed;
  }
  EXPECT_GT(lit, 0);
}

// Draws what the test gives it.
class DrawFuncControl : public IControl
{
public:
  DrawFuncControl(const IRECT& bounds, std::function<void(IGraphics&)> func) : IControl(bounds), mFunc(std::move(func)) {}
  void Draw(IGraphics& g) override { mFunc(g); }

private:
  std::function<void(IGraphics&)> mFunc;
};

// The bars show their segments as if each were stroked in turn, unlit then lit from the first lit
// row down (within the drawing tests' rounding), at scales where the rows lie on whole pixels and
// where they do not, for peaks at the top, within the scale and below it.
TEST_F(MeterTest, TheBarsShowTheSegmentsAsIfStrokedOneByOne)
{
  constexpr int kRounding = 3;
  for (float scale : {1.f, 1.25f, 2.f, 1.5f})
    for (float peakDb : {6.f, 5.9f, -6.f, -30.f, -144.f})
    {
      mPlug = MakePlug();
      Set(kGUIScale, scale);
      MeterControl& meter = OpenMeter();
      meter.mDrawTicks = meter.mDrawLabels = false;
      meter.mPeakDb[0] = meter.mPeakDb[1] = peakDb;
      IGraphics& g = *mPlug->GetUI();
      // The bars (the readout below them is not drawn here).
      const IRECT area = meter.mBarBounds[0].Union(meter.mBarBounds[1]).GetPadded(1.f);
      auto pixels = [&]() {
        g.DrawAll();
        std::vector<IColor> out;
        for (int y = static_cast<int>(area.T * scale); y < static_cast<int>(area.B * scale); ++y)
          for (int x = static_cast<int>(area.L * scale); x < static_cast<int>(area.R * scale); ++x)
            out.push_back(g.GetPixel(x, y));
        return out;
      };
      const std::vector<IColor> shown = pixels();

      // The same bars, segment by segment.
      const IColor color = meter.mLevelColor[0];
      const float level = meter.mBarBounds[0].B - meter.DbToOffset(peakDb, meter.mBarBounds[0].H());
      std::vector<IRECT> bars(std::begin(meter.mBarBounds), std::end(meter.mBarBounds));
      meter.Hide(true);
      g.AttachControl(new DrawFuncControl(meter.GetRECT(), [&](IGraphics& gr) {
        for (const IRECT& bar : bars)
        {
          gr.PathClipRegion(bar);
          for (int lit = 0; lit < 2; ++lit)
            for (float y = bar.T + MeterControl::kFirstSegment; y < bar.B; y += MeterControl::kSegmentPitch)
            {
              if (lit && !(y > level))
                continue;
              IPattern p = IPattern::CreateLinearGradient(bar.L, bar.T, bar.L, bar.B);
              p.AddStop(color.WithAlpha(lit ? 229 : 12), 0.f);
              p.AddStop(color.WithAlpha(lit ? 25 : 0), 1.f);
              gr.PathMoveTo(bar.L, y);
              gr.PathLineTo(bar.R, y);
              gr.PathStroke(p, MeterControl::kSegmentWidth);
            }
        }
      }));
      const std::vector<IColor> expected = pixels();
      ASSERT_EQ(shown.size(), expected.size());
      int worst = 0;
      for (size_t i = 0; i < shown.size(); ++i)
        worst = std::max({worst, std::abs(shown[i].A - expected[i].A), std::abs(shown[i].R - expected[i].R),
                          std::abs(shown[i].G - expected[i].G), std::abs(shown[i].B - expected[i].B)});
      EXPECT_LE(worst, kRounding) << "scale " << scale << ", peak " << peakDb << " dB";
    }
}

// The scale's ticks and numbers, kept by the meter between drawings, show as if drawn directly
// over a background of many shades: at a full drawing after the scale changed and at a tick that
// redraws only a few rows (cutting through numbers), at whole and fractional scales. Where two of
// the scale's marks share a pixel (neighbouring glyphs of a number, crowded numbers), the pixel
// composed in the layer and then over the background may round a level or two apart from one
// composed over the background mark by mark; every other pixel is the same to the bit (a number
// placed a pixel column off would differ by far more, in hundreds of pixels).
TEST_F(MeterTest, TheScaleShowsAsIfDrawnDirectly)
{
  struct Case
  {
    int mode;
    bool squareLaw;
  };
  // The meter starts in mode 4; each case changes what the scale shows.
  const Case cases[] = {{0, false}, {0, true}, {6, true}, {6, false}, {4, false}};
  for (float scale : {1.f, 1.5f, 2.f})
  {
    mPlug = MakePlug();
    Set(kGUIScale, scale);
    IGraphics& g = OpenOnBlack();
    // Cells of solid colours (a gradient's pixels depend on where its drawing starts).
    g.AttachControl(new DrawFuncControl(kBounds.GetPadded(10.f), [](IGraphics& gr) {
      const IRECT r = kBounds.GetPadded(10.f);
      int i = 0;
      for (float y = r.T; y < r.B; y += 5.f)
        for (float x = r.L; x < r.R; x += 7.f, ++i)
          gr.FillRect(IColor(255, 40 + (i * 53) % 200, 30 + (i * 97) % 190, 20 + (i * 31) % 210),
                      IRECT(x, y, x + 7.f, y + 5.f));
    }));
    MeterControl& meter = AttachMeter(kCtrlTagMeterOut, kBounds);
    // The scale alone (the GUI update shows the rest again).
    auto scaleAlone = [&meter]() {
      meter.mBarVisible[0] = meter.mBarVisible[1] = false;
      meter.mValueVisible[0] = meter.mValueVisible[1] = false;
      meter.mShowCeiling = false;
    };
    Editor().UpdateGUI();
    scaleAlone();
    ASSERT_TRUE(meter.mDrawTicks && meter.mDrawLabels);
    auto* pDirect = new DrawFuncControl(meter.GetRECT(), [&meter](IGraphics& gr) { meter.DrawScale(gr); });
    g.AttachControl(pDirect);
    pDirect->Hide(true);

    const IRECT device = meter.GetRECT().GetScaled(scale);
    auto pixels = [&]() {
      std::vector<IColor> out;
      for (int y = static_cast<int>(device.T); y < static_cast<int>(device.B); ++y)
        for (int x = static_cast<int>(device.L); x < static_cast<int>(device.R); ++x)
          out.push_back(g.GetPixel(x, y));
      return out;
    };
    // The pixels that differ, and by how much at most.
    struct Difference
    {
      int pixels = 0, worst = 0;
    };
    auto compare = [](const std::vector<IColor>& a, const std::vector<IColor>& b) {
      Difference d;
      for (size_t i = 0; i < a.size(); ++i)
      {
        const int w = std::max({std::abs(a[i].A - b[i].A), std::abs(a[i].R - b[i].R), std::abs(a[i].G - b[i].G),
                                std::abs(a[i].B - b[i].B)});
        d.pixels += w > 0;
        d.worst = std::max(d.worst, w);
      }
      return d;
    };
    g.DrawAll();
    std::vector<IColor> before = pixels();
    for (const Case& c : cases)
    {
      Set(kPeakDisplayMeterScale, c.mode);
      mPlug->HostIdle();
      scaleAlone();
      meter.mSquareLawScale = c.squareLaw;
      meter.SetDirty(false);
      g.DrawDirty();
      ASSERT_EQ(meter.mScaleMode, c.mode);
      const std::vector<IColor> changed = pixels();
      // A tick redraws bands of rows across the meter, through numbers and ticks.
      const IRECT& m = meter.mMeterBounds;
      for (float f : {0.f, 0.31f, 0.62f, 0.93f})
        meter.SetDirtyPart(IRECT(m.L, m.T + f * m.H() - 4.3f, m.R, m.T + f * m.H() + 3.7f));
      g.DrawDirty();
      const std::vector<IColor> ticked = pixels();

      meter.Hide(true);
      pDirect->Hide(false);
      g.DrawAll();
      const std::vector<IColor> direct = pixels();
      meter.Hide(false);
      pDirect->Hide(true);
      g.DrawAll();

      const std::string where = "scale " + std::to_string(scale) + ", mode " + std::to_string(c.mode)
                                + (c.squareLaw ? ", square law" : "");
      EXPECT_GT(compare(direct, before).pixels, 100) << where << ": the case shows a scale of its own";
      const int fewPixels = static_cast<int>(direct.size() / 500);
      for (const Difference& d : {compare(changed, direct), compare(ticked, direct)})
      {
        EXPECT_LE(d.worst, 2) << where;
        EXPECT_LE(d.pixels, fewPixels) << where;
      }
      before = direct;
    }
  }
}

TEST_F(MeterTest, APeakAtTheTopLightsEverySegmentAndItsHoldMarkerShowsNothing)
{
  MeterControl& meter = OpenMeter();
  meter.mPeakDb[0] = 6.f;
  for (int red : Rows(meter))
    EXPECT_GT(red, kLitRed);
  const std::vector<IColor> withoutMarker = Pixels(meter.GetRECT());
  meter.mHoldDb[0] = 6.f;
  EXPECT_EQ(Pixels(meter.GetRECT()), withoutMarker);
  // A hold marker lower down shows.
  meter.mPeakDb[0] = -144.f;
  const std::vector<IColor> dark = Pixels(meter.GetRECT());
  meter.mHoldDb[0] = -12.f;
  EXPECT_NE(Pixels(meter.GetRECT()), dark);
  // A level below the scale lights nothing and puts its marker out of sight.
  meter.mPeakDb[0] = meter.mHoldDb[0] = -60.f;
  EXPECT_EQ(Pixels(meter.GetRECT()), dark);
}

TEST_F(MeterTest, TheWheelStepsTheScaleWithinItsRange)
{
  MeterControl& meter = OpenMeter();
  IGraphics& g = *mPlug->GetUI();
  const float x = kBounds.MW(), y = kBounds.MH();
  struct Case
  {
    int from;
    float delta;
    int to;
  };
  for (const Case& c : {Case{0, 1.f, 0}, Case{6, -1.f, 6}, Case{3, -1.f, 4}, Case{3, 1.f, 2}})
  {
    Set(kPeakDisplayMeterScale, c.from);
    mPlug->HostIdle();
    TakeInformedParams();
    g.OnMouseWheel(x, y, IMouseMod(), c.delta);
    EXPECT_EQ(mPlug->GetParam(kPeakDisplayMeterScale)->Int(), c.to) << c.from << " " << c.delta;
    EXPECT_EQ(TakeInformedParams(), c.to == c.from ? std::vector<int>{} : std::vector<int>{kPeakDisplayMeterScale});
    // The meter follows the parameter when it draws.
    g.DrawAll();
    EXPECT_EQ(meter.mScaleMode, c.to);
    EXPECT_EQ(meter.mScaleBottomDb, ScaleBottomDb(c.to));
  }
}

TEST_F(MeterTest, TheReadoutShowsTheHighestPeakOfBothChannels)
{
  struct Case
  {
    float dB;
    const char* text;
  };
  for (const Case& c : {Case{-144.f, "-inf"}, Case{-100.f, "-inf"}, Case{-99.994f, "-99.99"}, Case{-3.5f, "-3.50"},
                        Case{0.25f, "+0.25"}, Case{0.f, "+0.00"}})
  {
    char str[MeterControl::kReadoutChars];
    MeterControl::MaxPeakText(c.dB, str);
    EXPECT_STREQ(str, c.text);
  }

  MeterControl& meter = OpenMeter();
  const IRECT value = meter.GetValueBounds();
  const std::vector<IColor> inf = Pixels(value);
  // Channel 1 alone raises the readout; the readout shows its number and " dBFS".
  meter.mMaxPeakDb[1] = -3.5f;
  const std::vector<IColor> shown = Pixels(value);
  EXPECT_NE(shown, inf);
  meter.mMaxPeakDb[0] = -3.5f;
  meter.mMaxPeakDb[1] = -20.f;
  EXPECT_EQ(Pixels(value), shown);
  meter.mValueVisible[0] = false;
  EXPECT_EQ(Pixels(value), std::vector<IColor>(inf.size(), COLOR_BLACK));
}

TEST_F(MeterTest, AClickSendsTheMeasurementResetAndNothingElseChanges)
{
  MeterControl& meter = OpenMeter();
  ASSERT_EQ(meter.GetActionCode(), kActionResetMeasurement);
  IGraphics& g = *mPlug->GetUI();
  mPlug->mMeasurementResetRequest = false;
  mPlug->mPeakDisplayResetRequest = false;
  const float x = kBounds.MW(), y = kBounds.MH();
  g.OnMouseDown(x, y, IMouseMod(true));
  EXPECT_TRUE(mPlug->mMeasurementResetRequest);
  EXPECT_TRUE(mPlug->mPeakDisplayResetRequest);
  g.OnMouseDrag(x, y + 30.f, 0.f, 30.f, IMouseMod(true));
  g.OnMouseUp(x, y + 30.f, IMouseMod(true));
  mPlug->mMeasurementResetRequest = false;
  g.OnMouseDblClick(x, y, IMouseMod(true));
  g.OnMouseUp(x, y, IMouseMod(true));
  EXPECT_FALSE(mPlug->mMeasurementResetRequest);
  EXPECT_TRUE(TakeInformedParams().empty());
  EXPECT_EQ(mPlug->GetParam(kPeakDisplayMeterScale)->Int(), 4);
}

} // namespace meter_test
} // namespace editortest
