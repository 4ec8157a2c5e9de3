/*
 * Checks what the editor's drawing calls leave in the back buffer, pixel by pixel: shapes, paths,
 * strokes, gradients, clipping, blending, layers, partial redraws, occlusion by opaque controls,
 * text, fonts, SVG pictures and PNG export. Each test opens a GraphicsTestPlug at some draw scale,
 * attaches DrawFuncControls whose lambdas do the drawing, draws everything or only the dirty area,
 * and reads pixels back in device coordinates. Inked and Clear look at alpha only, so untouched
 * pixels are expected to have alpha 0. One test builds the same frame with cairo directly and
 * demands identical bytes.
 */
#include "GraphicsTestPlug.h"

#include "util/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace graphicstest;

namespace {

// A control that draws whatever the test gives it.
class DrawFuncControl : public IControl
{
public:
  // Holds the test's lambda, which gets the graphics context and the control itself so it can use
  // the control's rectangle and blend.
  DrawFuncControl(const IRECT& bounds, std::function<void(IGraphics&, IControl&)> func) : IControl(bounds), mFunc(std::move(func)) {}
  void Draw(IGraphics& g) override
  {
    // Counted before drawing, so the partial-redraw tests can tell which controls were asked to
    // draw.
    ++mDraws;
    mFunc(g, *this);
  }
  std::function<void(IGraphics&, IControl&)> mFunc;
  int mDraws = 0;
};

// Fully opaque, so a pixel it covers passes Inked.
const IColor kInk(255, 200, 30, 40);

class RenderTest : public ::testing::Test
{
protected:
  // Replaces any earlier plug-in and editor; tests that need another draw scale call this again
  // after SetUp's scale 1, and g then points into the new editor.
  void Open(float scale = 1.f)
  {
    mPlug = std::make_unique<GraphicsTestPlug>(scale);
    mPlug->OpenWindow(nullptr);
    g = mPlug->GetUI();
  }
  void SetUp() override { Open(); }

  DrawFuncControl* Add(const IRECT& bounds, std::function<void(IGraphics&, IControl&)> func)
  {
    return static_cast<DrawFuncControl*>(g->AttachControl(new DrawFuncControl(bounds, std::move(func))));
  }
  // Draws one control covering the editor.
  void Render(std::function<void(IGraphics&)> func)
  {
    // Every earlier control goes first, so the frame holds only this one drawing over the whole
    // editor.
    g->RemoveAllControls();
    Add(g->GetBounds(), [func](IGraphics& gr, IControl&) { func(gr); });
    g->DrawAll();
  }
  // Alpha above half counts as drawn and exactly 0 as untouched; edge pixels in between satisfy
  // neither, so tests probe away from antialiased edges.
  bool Inked(int x, int y) const { return g->GetPixel(x, y).A > 128; }
  bool Clear(int x, int y) const { return g->GetPixel(x, y).A == 0; }

  // The bounding box of every pixel with alpha above 64 inside r (device pixels); empty if none.
  IRECT InkBox(const IRECT& r) const
  {
    // Starts empty and grows one pixel rectangle at a time; the threshold 64 is below Inked's so
    // faint antialiased edges of text still count. r's edges are truncated to ints before the
    // walk.
    IRECT box;
    bool any = false;
    for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
      for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
        if (g->GetPixel(x, y).A > 64)
        {
          const IRECT px(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1));
          box = any ? box.Union(px) : px;
          any = true;
        }
    return box;
  }

  std::unique_ptr<GraphicsTestPlug> mPlug;
  IGraphics* g = nullptr;
};

// Each channel within tolerance; 0 demands exact equality.
void ExpectNear(const IColor& c, const IColor& expected, int tolerance = 3)
{
  EXPECT_NEAR(c.A, expected.A, tolerance);
  EXPECT_NEAR(c.R, expected.R, tolerance);
  EXPECT_NEAR(c.G, expected.G, tolerance);
  EXPECT_NEAR(c.B, expected.B, tolerance);
}

} // namespace

TEST_F(RenderTest, RectanglesFillAndFrameAtTheirEdges)
{
  Render([](IGraphics& gr) {
    // The fill from 10 to 50 covers pixels 10 through 49; the 2 wide frame is centred on each
    // edge, so at x = 100 it covers pixels 99 and 100 and leaves 103 clear.
    gr.FillRect(kInk, IRECT(10, 10, 50, 50));
    gr.DrawRect(kInk, IRECT(100, 100, 200, 200), nullptr, 2.f);
  });
  ExpectNear(g->GetPixel(30, 30), kInk, 0);
  EXPECT_TRUE(Inked(10, 10));
  EXPECT_TRUE(Clear(50, 30)); // right edge exclusive
  EXPECT_TRUE(Clear(9, 30));
  EXPECT_TRUE(Inked(100, 150)); // the frame straddles the edge
  EXPECT_TRUE(Inked(99, 150));
  EXPECT_TRUE(Clear(150, 150));
  EXPECT_TRUE(Clear(103, 150));
}

TEST_F(RenderTest, DrawScaleMultipliesEveryCoordinate)
{
  Open(2.f);
  // At scale 2 the rectangle covers device pixels 20 through 99, and the 960 wide editor has a
  // 1920 pixel back buffer.
  Render([](IGraphics& gr) { gr.FillRect(kInk, IRECT(10, 10, 50, 50)); });
  EXPECT_TRUE(Inked(20, 20));
  EXPECT_TRUE(Inked(99, 99));
  EXPECT_TRUE(Clear(100, 100));
  EXPECT_TRUE(Clear(19, 60));
  EXPECT_EQ(g->BackBufferWidth(), 1920);
}

TEST_F(RenderTest, RoundedRectanglesLeaveTheirCornersOut)
{
  Render([](IGraphics& gr) {
    // Radius 20: pixel (1, 1) lies outside the corner's arc, while points on the edges' middles
    // are inside; the outline inks the top edge at (250, 0) and leaves the inside empty.
    gr.FillRoundRect(kInk, IRECT(0, 0, 100, 100), 20.f);
    gr.DrawRoundRect(kInk, IRECT(200, 0, 300, 100), 20.f, nullptr, 2.f);
  });
  EXPECT_TRUE(Clear(1, 1));
  EXPECT_TRUE(Inked(50, 50));
  EXPECT_TRUE(Inked(1, 50));
  EXPECT_TRUE(Inked(50, 1));
  EXPECT_TRUE(Clear(201, 1));
  EXPECT_TRUE(Inked(250, 0));
  EXPECT_TRUE(Clear(250, 50));
}

TEST_F(RenderTest, CirclesAndEllipses)
{
  Render([](IGraphics& gr) {
    // The circle at (50, 50) of radius 20 reaches up to y = 30, so row 31 is inked and 28 clear;
    // (65, 65) is about 21.2 from the centre. The ring at (150, 50) inks its top at y = 30 and
    // leaves its centre empty; the ellipse's centre is (250, 20).
    gr.FillCircle(kInk, 50, 50, 20);
    gr.DrawCircle(kInk, 150, 50, 20, nullptr, 2.f);
    gr.FillEllipse(kInk, IRECT(200, 0, 300, 40));
  });
  EXPECT_TRUE(Inked(50, 50));
  EXPECT_TRUE(Inked(50, 31));
  EXPECT_TRUE(Clear(50, 28));
  EXPECT_TRUE(Clear(65, 65)); // outside the circle, inside its square
  EXPECT_TRUE(Inked(150, 30));
  EXPECT_TRUE(Clear(150, 50));
  EXPECT_TRUE(Inked(250, 20));
  EXPECT_TRUE(Clear(202, 2));
}

TEST_F(RenderTest, ArcAnglesStartAtTheTopAndRunClockwise)
{
  Render([](IGraphics& gr) {
    // Worked point for 45 degrees: x = 100 + 50 sin 45, about 135.4, and y = 100 - 50 cos 45,
    // about 64.6, the pixel (135, 64) probed below.
    gr.DrawArc(kInk, 100, 100, 50, 0.f, 90.f, nullptr, 4.f);
    gr.FillArc(kInk, 300, 100, 50, 90.f, 180.f);
  });
  EXPECT_TRUE(Inked(100, 50));   // 0: top
  EXPECT_TRUE(Inked(135, 64));   // 45: upper right
  EXPECT_TRUE(Inked(149, 98));   // just before 90: right
  EXPECT_TRUE(Clear(149, 102));  // just after 90
  EXPECT_TRUE(Clear(100, 149));  // 180: bottom, outside the arc
  EXPECT_TRUE(Clear(51, 100));   // 270: left
  EXPECT_TRUE(Clear(135, 135));  // 135
  // The pie from 90 to 180 covers the lower-right quarter.
  EXPECT_TRUE(Inked(320, 120));
  EXPECT_TRUE(Clear(320, 80));
  EXPECT_TRUE(Clear(280, 120));
}

TEST_F(RenderTest, LinesDottedLinesAndFractionLines)
{
  Render([](IGraphics& gr) {
    // A 2 wide line at y = 20 covers rows 19 and 20 only; it ends at x = 90, so 95 stays clear.
    gr.DrawLine(kInk, 10, 20, 90, 20, nullptr, 2.f);
    // Dashes of 5 alternate with gaps of 5, starting at x = 0.
    gr.DrawDottedLine(kInk, 0, 50, 100, 50, nullptr, 2.f, 5.f);
    gr.DrawVerticalLine(kInk, IRECT(200, 0, 300, 100), 0.255f, nullptr, 1.f); // at 200 + trunc(25.5)
    // Half of the span 100 to 200 puts this 2 wide line at y = 150.
    gr.DrawHorizontalLine(kInk, IRECT(400, 100, 500, 200), 0.5f, nullptr, 2.f);
  });
  EXPECT_TRUE(Inked(50, 19));
  EXPECT_TRUE(Inked(50, 20));
  EXPECT_TRUE(Clear(50, 23));
  EXPECT_TRUE(Clear(95, 20));
  EXPECT_TRUE(Inked(2, 50));   // first dash 0..5
  EXPECT_TRUE(Clear(7, 50));   // gap 5..10
  EXPECT_TRUE(Inked(12, 50));  // second dash
  EXPECT_TRUE(Clear(17, 50));
  // Only some alpha is demanded at 225, since a 1 wide line centred on an integer x spans 224.5 to
  // 225.5 and so half-covers two pixel columns.
  EXPECT_GT(g->GetPixel(225, 50).A, 0);
  EXPECT_TRUE(Clear(227, 50));
  EXPECT_TRUE(Inked(450, 150));
  EXPECT_TRUE(Clear(450, 147));
}

TEST_F(RenderTest, PathsWithCubicCurvesFillTheirInside)
{
  Render([](IGraphics& gr) {
    gr.PathMoveTo(0, 100);
    // Worked apex: at t = 0.5 the curve's y is (100 + 3 x 0 + 3 x 0 + 100) / 8 = 25, so (50, 30)
    // lies inside and (50, 20) above it.
    gr.PathCubicBezierTo(0, 0, 100, 0, 100, 100); // the apex is at y = 25
    gr.PathClose();
    gr.PathFill(IPattern(kInk));
  });
  EXPECT_TRUE(Inked(50, 30));
  EXPECT_TRUE(Clear(50, 20));
  EXPECT_TRUE(Inked(50, 98));
  EXPECT_TRUE(Clear(5, 30));
}

TEST_F(RenderTest, CoarseAntialiasingShadesEdgesInSixteenthsUntilSwitchedBack)
{
  // A white wedge whose shallow edges cross many pixels at many fractions: the default grid shades
  // them in many steps, the coarse one in at most 17 (0 .. 16 sixteenths), and the next path after
  // switching back shades finely again.
  auto levels = [&](int top, int bottom) {
    // Counts distinct alpha values in the first 100 columns of rows top to bottom; seen is indexed
    // by alpha 0 to 255, so each value counts once.
    std::vector<bool> seen(256, false);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 100; ++x)
      {
        const int a = g->GetPixel(x, y).A;
        n += !seen[static_cast<size_t>(a)];
        seen[static_cast<size_t>(a)] = true;
      }
    return n;
  };
  auto wedge = [](IGraphics& gr, float top) {
    gr.PathMoveTo(0.f, top);
    // The edges fall 7.3 and 9.9 over 100 pixels, so the rows cross them at many different
    // fractions of a pixel.
    gr.PathLineTo(100.f, top + 7.3f);
    gr.PathLineTo(0.f, top + 9.9f);
    gr.PathFill(IPattern(COLOR_WHITE));
  };
  Render([&](IGraphics& gr) {
    wedge(gr, 0.f);
    // Coarse antialiasing applies to the path filled while it is on; the third wedge, after it is
    // switched off, is shaded finely again.
    gr.PathSetCoarseAntialias(true);
    wedge(gr, 20.f);
    gr.PathSetCoarseAntialias(false);
    wedge(gr, 40.f);
  });
  // Each 12 row band holds one wedge, which spans 9.9 rows from its top.
  EXPECT_GT(levels(0, 12), 40);
  EXPECT_LE(levels(20, 32), 17);
  EXPECT_GT(levels(40, 52), 40);
}

TEST_F(RenderTest, StrokeOptionsChangeCapsJoinsAndDashes)
{
  Render([](IGraphics& gr) {
    IStrokeOptions square;
    // A square cap extends the 10 wide line by half its width, 5, past each end, so x = 16 is
    // inked only on this line; the butt-capped one starts at 20.
    square.mCapOption = ELineCap::Square;
    gr.PathMoveTo(20, 50);
    gr.PathLineTo(80, 50);
    gr.PathStroke(IPattern(kInk), 10.f, square);
    gr.PathMoveTo(20, 150);
    gr.PathLineTo(80, 150);
    gr.PathStroke(IPattern(kInk), 10.f); // butt caps end at the end points

    IStrokeOptions miter;
    // Miter worked: each arm leaves the corner about 11.3 degrees off horizontal, so the miter is
    // 1 / sin 11.3, about 5.1, times the width. That passes limit 10 and reaches about x = 260,
    // inking (256, 50); it fails limit 2, so the bevel leaves (256, 150) clear.
    miter.mMiterLimit = 10.f;
    gr.PathMoveTo(200, 40);
    gr.PathLineTo(250, 50);
    gr.PathLineTo(200, 60);
    gr.PathStroke(IPattern(kInk), 4.f, miter);
    IStrokeOptions bevel = miter;
    bevel.mMiterLimit = 2.f; // the sharp corner falls back to a bevel
    gr.PathMoveTo(200, 140);
    gr.PathLineTo(250, 150);
    gr.PathLineTo(200, 160);
    gr.PathStroke(IPattern(kInk), 4.f, bevel);

    IStrokeOptions dashed;
    const float dash[] = {10.f, 5.f};
    // Dash 10 on, 5 off from offset 0: from x = 300 the line is drawn over 300 to 310 and 315 to
    // 325, with a gap over 310 to 315.
    dashed.mDash.SetDash(dash, 0.f, 2);
    gr.PathMoveTo(300, 50);
    gr.PathLineTo(400, 50);
    gr.PathStroke(IPattern(kInk), 2.f, dashed);
  });
  EXPECT_TRUE(Inked(16, 50));
  EXPECT_TRUE(Clear(16, 150));
  EXPECT_TRUE(Inked(21, 150));
  EXPECT_TRUE(Inked(256, 50));
  EXPECT_TRUE(Clear(256, 150));
  EXPECT_TRUE(Inked(305, 50));
  EXPECT_TRUE(Clear(312, 50));
  EXPECT_TRUE(Inked(317, 50));
}

TEST_F(RenderTest, LinearGradientsFillAndStroke)
{
  Render([](IGraphics& gr) {
    IPattern across = IPattern::CreateLinearGradient(0, 0, 100, 0);
    // The gradient runs along x from 0 to 100 and pixel centres sit at x + 0.5, so column 0
    // samples 0.5% of the way (about 252 red, 2 blue) and column 50 about half of each.
    across.AddStop(IColor(255, 255, 0, 0), 0.f);
    across.AddStop(IColor(255, 0, 0, 255), 1.f);
    gr.PathRect(IRECT(0, 0, 100, 100));
    gr.PathFill(across);

    IPattern down = IPattern::CreateLinearGradient(0, 200, 0, 300);
    down.AddStop(IColor(255, 0, 255, 0), 0.f);
    // The same green with alpha falling from 255 to 0 down the 100 unit stroke, so alpha is about
    // half at y = 250 and near 0 at 298.
    down.AddStop(IColor(0, 0, 255, 0), 1.f);
    gr.PathMoveTo(150, 200);
    gr.PathLineTo(150, 300);
    gr.PathStroke(down, 10.f);
  });
  ExpectNear(g->GetPixel(0, 50), IColor(255, 252, 0, 2), 3);
  ExpectNear(g->GetPixel(99, 50), IColor(255, 2, 0, 252), 3);
  ExpectNear(g->GetPixel(50, 50), IColor(255, 126, 0, 128), 4);
  ExpectNear(g->GetPixel(150, 201), IColor(252, 0, 255, 0), 4);
  EXPECT_NEAR(g->GetPixel(150, 250).A, 127, 4);
  EXPECT_LT(g->GetPixel(150, 298).A, 8);
}

// Gradients are drawn through a coverage mask of their own: the pixels must be cairo's, drawn the
// usual way, to the bit: fills and strokes, with a clip that cuts pixels, at a scale where nothing
// lies on whole pixels, coarse and fine, a fill kept for the stroke after it, a dashed stroke, a
// drawing into a layer, each after a larger one (whose coverage must not show through); a gradient
// painted again in the same place (then shown from a picture of it) and one that differs from it
// only in one stop's alpha.
TEST_F(RenderTest, GradientFillsAndStrokesGiveCairosOwnPixels)
{
  // At 1.25 most edges fall between device pixels, as the clip and control rectangles are
  // fractional too.
  constexpr float kScale = 1.25f;
  Open(kScale);
  const IRECT control(10.3f, 20.6f, 700.4f, 500.2f);
  const IRECT clip(30.7f, 25.1f, 650.9f, 480.35f);
  const IRECT layerArea(100.f, 300.f, 400.f, 470.f);
  auto gradient = [](float y1, float y2, const IColor& a, const IColor& b) {
    IPattern p = IPattern::CreateLinearGradient(0.f, y1, 0.f, y2);
    p.AddStop(a, 0.f);
    p.AddStop(b, 1.f);
    return p;
  };
  // nearFill differs from fill only in its second stop's alpha, 201 against 200.
  const IPattern fill = gradient(480.f, 30.f, IColor(25, 115, 120, 125), IColor(200, 115, 120, 125));
  const IPattern stroke = gradient(300.f, 60.f, IColor(255, 230, 179, 56), IColor(127, 26, 22, 49));
  const IPattern nearFill = gradient(480.f, 30.f, IColor(25, 115, 120, 125), IColor(201, 115, 120, 125));
  // A jagged trace, filled down to the bottom.
  auto trace = [](auto moveTo, auto lineTo, float top, float step) {
    moveTo(20.f, 200.f);
    for (int i = 1; i < 90; ++i)
      lineTo(20.f + step * static_cast<float>(i), top + static_cast<float>((i * 37) % 23) * 9.7f);
  };
  // Closes a trace into a region reaching down to y = 490 between x = 20 and 680.
  auto closeDown = [](auto lineTo) {
    lineTo(680.f, 490.f);
    lineTo(20.f, 490.f);
  };

  ILayerPtr layer;
  g->RemoveAllControls();
  Add(control, [&](IGraphics& gr, IControl&) {
    gr.PathClipRegion(clip);
    gr.PathMoveTo(control.L, control.T);
    gr.PathLineTo(control.R, control.T + 10.f);
    gr.PathLineTo(control.R, control.B);
    gr.PathLineTo(control.L, control.B);
    gr.PathClose();
    gr.PathFill(stroke);
    auto moveTo = [&gr](float x, float y) { gr.PathMoveTo(x, y); };
    auto lineTo = [&gr](float x, float y) { gr.PathLineTo(x, y); };
    trace(moveTo, lineTo, 40.f, 7.3f);
    closeDown(lineTo);
    // The reference mirrors this with cairo_fill_preserve, so the flag keeps the path for the 3
    // wide stroke that follows.
    gr.PathFill(fill, IFillOptions(true));
    gr.PathStroke(stroke, 3.f);
    gr.PathSetCoarseAntialias(true);
    trace(moveTo, lineTo, 60.f, 7.1f);
    gr.PathStroke(stroke, 1.f);
    gr.PathSetCoarseAntialias(false);
    IStrokeOptions dashed;
    const float dash[2] = {6.f, 3.5f};
    dashed.mDash.SetDash(dash, 1.f, 2);
    trace(moveTo, lineTo, 80.f, 6.9f);
    gr.PathStroke(stroke, 2.f, dashed);
    for (const IPattern* pFill : {&fill, &nearFill, &nearFill})
    {
      trace(moveTo, lineTo, 120.f, 5.9f);
      closeDown(lineTo);
      gr.PathFill(*pFill);
    }
    gr.StartLayer(layer, layerArea);
    trace(moveTo, lineTo, 310.f, 4.3f);
    closeDown(lineTo);
    gr.PathFill(fill);
    gr.EndLayer();
    gr.PathClipRegion();
    gr.DrawLayer(*layer);
  });
  g->DrawAll();

  // The same with cairo alone, into a surface of the back buffer's size.
  const int w = g->BackBufferWidth(), h = g->BackBufferHeight();
  // The reference surface has the back buffer's device size, w by h.
  cairo_surface_t* pExpected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // The layer in device pixels: layerArea scaled by 1.25 spans 125 to 500 by 375 to 587.5, so 375
  // columns and 213 rows, the half row rounded up.
  cairo_surface_t* pLayer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 213);
  // Builds a cairo linear gradient from the pattern's end points and its first two stops, padded
  // beyond them; cairo_set_source takes its own reference, so the local one is dropped right
  // after.
  auto setGradient = [](cairo_t* cr, const IPattern& p) {
    cairo_pattern_t* pPattern = cairo_pattern_create_linear(p.mX1, p.mY1, p.mX2, p.mY2);
    for (int i = 0; i < 2; ++i)
    {
      const IColor& c = p.GetStop(i).mColor;
      cairo_pattern_add_color_stop_rgba(pPattern, p.GetStop(i).mOffset, c.GetR(), c.GetG(), c.GetB(), c.GetA());
    }
    cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pPattern);
    cairo_pattern_destroy(pPattern);
  };
  cairo_t* cr = cairo_create(pExpected);
  // User space in editor units, as the editor draws at scale 1.25.
  cairo_scale(cr, kScale, kScale);
  // The editor clips each control to its bounds as well as its clip region, so the reference clips
  // to their intersection.
  const IRECT cut = clip.Intersect(control);
  cairo_rectangle(cr, cut.L, cut.T, cut.W(), cut.H());
  cairo_clip(cr);
  auto moveTo = [&cr](float x, float y) { cairo_move_to(cr, x, y); };
  auto lineTo = [&cr](float x, float y) { cairo_line_to(cr, x, y); };
  cairo_move_to(cr, control.L, control.T);
  cairo_line_to(cr, control.R, control.T + 10.f);
  cairo_line_to(cr, control.R, control.B);
  cairo_line_to(cr, control.L, control.B);
  cairo_close_path(cr);
  setGradient(cr, stroke);
  cairo_fill(cr);
  // The editor's stroke calls above pass no join options, so for the pixels to match their
  // defaults must give a miter join with limit 10.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10.0);
  trace(moveTo, lineTo, 40.f, 7.3f);
  closeDown(lineTo);
  setGradient(cr, fill);
  cairo_fill_preserve(cr);
  setGradient(cr, stroke);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // Coarse antialiasing must match CAIRO_ANTIALIAS_FAST here, back to the default before the
  // dashed stroke.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  trace(moveTo, lineTo, 60.f, 7.1f);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  const double dash[2] = {6.0, 3.5};
  // 6 on, 3.5 off, starting 1 unit into the pattern; cleared again after this stroke.
  cairo_set_dash(cr, dash, 2, 1.0);
  trace(moveTo, lineTo, 80.f, 6.9f);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  for (const IPattern* pFill : {&fill, &nearFill, &nearFill})
  {
    trace(moveTo, lineTo, 120.f, 5.9f);
    closeDown(lineTo);
    setGradient(cr, *pFill);
    cairo_fill(cr);
  }
  // The layer: its own pixels from (125, 375), drawn whole, then shown within the clip.
  cairo_t* lr = cairo_create(pLayer);
  // Device pixel (125, 375) becomes the layer surface's origin, then the scale maps editor units;
  // the clip to layerArea keeps the fill inside the layer's rectangle.
  cairo_translate(lr, -125.0, -375.0);
  cairo_scale(lr, kScale, kScale);
  cairo_rectangle(lr, layerArea.L, layerArea.T, layerArea.W(), layerArea.H());
  cairo_clip(lr);
  auto layerMoveTo = [&lr](float x, float y) { cairo_move_to(lr, x, y); };
  auto layerLineTo = [&lr](float x, float y) { cairo_line_to(lr, x, y); };
  trace(layerMoveTo, layerLineTo, 310.f, 4.3f);
  closeDown(layerLineTo);
  setGradient(lr, fill);
  cairo_fill(lr);
  cairo_destroy(lr);
  // Back to device space so the layer surface lands at its device offset (125, 375); the clip set
  // earlier still cuts it.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, pLayer, 125.0, 375.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Both surfaces are flushed before their bytes are read directly.
  cairo_surface_flush(pExpected);

  cairo_surface_t* pActual = g->GetBackBuffer();
  cairo_surface_flush(pActual);
  const unsigned char* pA = cairo_image_surface_get_data(pActual);
  const unsigned char* pE = cairo_image_surface_get_data(pExpected);
  const int strideA = cairo_image_surface_get_stride(pActual), strideE = cairo_image_surface_get_stride(pExpected);
  int differing = 0, inked = 0;
  // Compares raw bytes row by row through each surface's own stride, looking only at the w x 4
  // bytes of pixels in a row, never at padding.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
    {
      const unsigned char a = pA[static_cast<size_t>(y * strideA + x)], e = pE[static_cast<size_t>(y * strideE + x)];
      differing += a != e;
      inked += e != 0;
    }
  cairo_surface_destroy(pLayer);
  cairo_surface_destroy(pExpected);
  // More than 100000 nonzero reference bytes rule out a match between two empty images.
  EXPECT_GT(inked, 100000);
  EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, EachControlIsClippedToItsRectangleAndItsClipRegion)
{
  g->RemoveAllControls();
  // The fill asks for 200 by 200, but only the control's own 50 by 50 is painted.
  Add(IRECT(0, 0, 50, 50), [](IGraphics& gr, IControl&) { gr.FillRect(kInk, IRECT(0, 0, 200, 200)); });
  Add(IRECT(100, 0, 200, 100), [](IGraphics& gr, IControl&) {
    // Worked clip: (110, 10) lies in the 25 by 25 clip and (130, 30) outside it; the full-editor
    // clip still stops at the control's bounds, so (160, 160) stays clear; after the reset (190,
    // 90) is drawn but not (201, 90).
    gr.PathClipRegion(IRECT(100, 0, 125, 25));
    gr.FillRect(kInk, IRECT(100, 0, 200, 100));
    gr.PathClipRegion(IRECT(0, 0, 960, 720)); // cannot reach outside the control
    gr.FillRect(kInk, IRECT(150, 150, 300, 300));
    gr.PathClipRegion(); // back to the control
    gr.FillRect(kInk, IRECT(180, 80, 300, 300));
  });
  g->DrawAll();
  EXPECT_TRUE(Inked(25, 25));
  EXPECT_TRUE(Clear(75, 75));
  EXPECT_TRUE(Inked(110, 10));
  EXPECT_TRUE(Clear(130, 30));
  EXPECT_TRUE(Clear(160, 160));
  EXPECT_TRUE(Inked(190, 90));
  EXPECT_TRUE(Clear(201, 90));
}

TEST_F(RenderTest, BlendWeightAndTheDisabledBlendFadeDrawing)
{
  g->RemoveAllControls();
  // Uses the control's own blend; once disabled it weights white to about 64 alpha, a quarter,
  // against 128 for the explicit 0.5 blend.
  Add(IRECT(0, 0, 50, 50), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_WHITE, c.GetRECT(), c.GetBlend()); });
  DrawFuncControl* pDisabled =
    Add(IRECT(100, 0, 150, 50), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_WHITE, c.GetRECT(), c.GetBlend()); });
  Add(IRECT(200, 0, 250, 50), [](IGraphics& gr, IControl& c) {
    const IBlend half(EBlend::Default, 0.5f);
    gr.FillRect(COLOR_WHITE, c.GetRECT(), &half);
  });
  pDisabled->SetDisabled(true);
  g->DrawAll();
  EXPECT_EQ(g->GetPixel(25, 25).A, 255);
  EXPECT_NEAR(g->GetPixel(125, 25).A, 64, 1);
  EXPECT_NEAR(g->GetPixel(225, 25).A, 128, 1);
}

TEST_F(RenderTest, OnlyTheDirtyAreaIsRedrawn)
{
  g->RemoveAllControls();
  IColor colour = COLOR_RED;
  DrawFuncControl* pA = Add(IRECT(0, 0, 100, 100), [&colour](IGraphics& gr, IControl& c) { gr.FillRect(colour, c.GetRECT()); });
  DrawFuncControl* pB = Add(IRECT(500, 500, 600, 600), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_BLUE, c.GetRECT()); });
  g->DrawAll();
  // Nothing is dirty after a full draw, so DrawDirty reports false.
  EXPECT_FALSE(g->DrawDirty());
  colour = COLOR_GREEN;
  // Marks only A for redraw, without triggering its action; the draw counts show only A was drawn
  // again.
  pA->SetDirty(false);
  EXPECT_TRUE(g->DrawDirty());
  EXPECT_EQ(pA->mDraws, 2);
  EXPECT_EQ(pB->mDraws, 1);
  ExpectNear(g->GetPixel(50, 50), COLOR_GREEN, 0);
  ExpectNear(g->GetPixel(550, 550), COLOR_BLUE, 0);
}

// A layer shown with the clip it was drawn with covers the whole pixels that clip touches and no
// more: redrawing bands of rows, whose edges lie on pixel boundaries that single precision misses
// by a hair at scale 1.5, gives the same pixels as drawing everything (a row past a band's edge
// got the translucent layer a second time).
TEST_F(RenderTest, ALayerShownWithItsHeldClipCoversOnlyTheRowsBeingDrawn)
{
  constexpr float kScale = 1.5f;
  Open(kScale);
  g->RemoveAllControls();
  const IRECT bounds(10.3f, 100.f, 90.7f, 500.f);
  ILayerPtr layer;
  // The layer is filled once and reused while IsLayerCurrent holds for the control's rectangle;
  // each draw shows it with its held clip, the true argument.
  DrawFuncControl* pA = Add(bounds, [&layer](IGraphics& gr, IControl& c) {
    if (!gr.IsLayerCurrent(layer, c.GetRECT()))
    {
      gr.StartLayer(layer, c.GetRECT());
      gr.FillRect(IColor(128, 200, 30, 40), c.GetRECT());
      gr.EndLayer();
    }
    gr.DrawLayer(*layer, nullptr, true);
  });
  // The control's device rectangle, scaled by 1.5 and padded by 2 pixels, so rows and columns
  // around its edges are compared too.
  const IRECT device = bounds.GetScaled(kScale).GetPadded(2.f);
  auto pixels = [&]() {
    std::vector<IColor> out;
    for (int y = static_cast<int>(device.T); y < static_cast<int>(device.B); ++y)
      for (int x = static_cast<int>(device.L); x < static_cast<int>(device.R); ++x)
        out.push_back(g->GetPixel(x, y));
    return out;
  };
  g->DrawAll();
  const std::vector<IColor> whole = pixels();
  // Thirty bands 6.4 units high, every 13.1 units from 101.3 up to 481.2, are dirtied separately
  // before one partial redraw.
  for (float t = 101.3f; t < 490.f; t += 13.1f)
    pA->SetDirtyPart(IRECT(bounds.L, t, bounds.R, t + 6.4f));
  EXPECT_TRUE(g->DrawDirty());
  EXPECT_TRUE(pixels() == whole);
}

struct OcclusionCase
{
  const char* name;
  float scale;
  IRECT top;      // the opaque control over the one below
  bool disabled;  // drawn with the disabled blend: no longer opaque
  bool belowDrawn; // the control below must be drawn again when only the top one is dirty
};

TEST_F(RenderTest, AnOpaqueControlHidesOnlyTheWholePixelsItCovers)
{
  // Worked case: 50.5 at scale 1 leaves half a device pixel at the left edge uncovered, so the
  // control below must draw; at scale 2 it maps to 101, a whole pixel, and that draw may be
  // skipped.
  const OcclusionCase cases[] = {
    {"whole pixels", 1.f, IRECT(50, 50, 150, 150), false, false},
    {"half a pixel at the left edge", 1.f, IRECT(50.5f, 50, 150, 150), false, true},
    {"half a pixel that is whole at scale 2", 2.f, IRECT(50.5f, 50, 150, 150), false, false},
    {"disabled", 1.f, IRECT(50, 50, 150, 150), true, true},
  };
  for (const OcclusionCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    Open(test.scale);
    g->RemoveAllControls();
    DrawFuncControl* pBelow =
      Add(IRECT(0, 0, 200, 200), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_BLUE, c.GetRECT()); });
    DrawFuncControl* pTop = Add(test.top, [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_GREEN, c.GetRECT()); });
    pTop->SetOpaque(true);
    pTop->SetDisabled(test.disabled);
    g->DrawAll();
    const int belowDraws = pBelow->mDraws;
    // Only the top is dirty, so whether pBelow's count rises shows whether the editor skipped it
    // under an opaque cover.
    pTop->SetDirty(false);
    ASSERT_TRUE(g->DrawDirty());
    EXPECT_EQ(pBelow->mDraws > belowDraws, test.belowDrawn);

    // Whatever was skipped, the frame is the one a full redraw gives.
    const int n = static_cast<int>(200 * test.scale);
    std::vector<IColor> partial;
    for (int y = 0; y < n; y += 3)
      for (int x = 0; x < n; ++x)
        partial.push_back(g->GetPixel(x, y));
    g->DrawAll();
    size_t i = 0, differing = 0;
    for (int y = 0; y < n; y += 3)
      for (int x = 0; x < n; ++x, ++i)
      {
        const IColor c = g->GetPixel(x, y);
        differing += c.A != partial[i].A || c.R != partial[i].R || c.G != partial[i].G || c.B != partial[i].B;
      }
    EXPECT_EQ(differing, 0u);
  }
}

TEST_F(RenderTest, HiddenOpaqueControlsHideNothing)
{
  g->RemoveAllControls();
  DrawFuncControl* pBelow = Add(IRECT(0, 0, 200, 200), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_BLUE, c.GetRECT()); });
  DrawFuncControl* pTop = Add(IRECT(50, 50, 150, 150), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_GREEN, c.GetRECT()); });
  pTop->SetOpaque(true);
  g->DrawAll();
  // Hiding the top dirties its area; hidden, it covers nothing, so the blue control draws again
  // and shows through.
  pTop->Hide(true);
  EXPECT_TRUE(g->DrawDirty());
  EXPECT_EQ(pBelow->mDraws, 2);
  ExpectNear(g->GetPixel(100, 100), COLOR_BLUE, 0);
}

TEST_F(RenderTest, TextIsAlignedInsideItsRectangle)
{
  const IRECT box(100, 100, 500, 200);
  struct Case
  {
    EAlign align;
    EVAlign valign;
  };
  for (const Case c : {Case{EAlign::Near, EVAlign::Top}, Case{EAlign::Center, EVAlign::Middle}, Case{EAlign::Far, EVAlign::Bottom}})
  {
    const IText text(20.f, COLOR_BLACK, "none loaded", c.align, c.valign);
    IRECT measured = box;
    float width = 0.f;
    Render([&](IGraphics& gr) {
      // MeasureText returns the width and moves measured to where the text sits inside box,
      // following the alignment that DrawText uses.
      width = gr.MeasureText(text, "Sheer", measured);
      gr.DrawText(text, "Sheer", box);
    });
    // The search area is the box padded by 20, so ink spilling past the box would still be found.
    const IRECT ink = InkBox(box.GetPadded(20.f));
    SCOPED_TRACE(static_cast<int>(c.align));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(width, 30.f);
    EXPECT_FLOAT_EQ(measured.W(), width);
    switch (c.align)
    {
      case EAlign::Near: EXPECT_FLOAT_EQ(measured.L, box.L); EXPECT_NEAR(ink.L, box.L, 4.f); break;
      case EAlign::Far: EXPECT_FLOAT_EQ(measured.R, box.R); EXPECT_NEAR(ink.R, box.R, 4.f); break;
      case EAlign::Center: EXPECT_NEAR(ink.MW(), box.MW(), 3.f); break;
    }
    switch (c.valign)
    {
      case EVAlign::Top: EXPECT_FLOAT_EQ(measured.T, box.T); EXPECT_NEAR(ink.T, box.T, 8.f); break;
      case EVAlign::Bottom: EXPECT_FLOAT_EQ(measured.B, box.B); EXPECT_NEAR(ink.B, box.B, 8.f); break;
      case EVAlign::Middle: EXPECT_NEAR(ink.MH(), box.MH(), 5.f); break;
    }
    // Ink stays inside the measured box (allowing antialiasing).
    EXPECT_GE(ink.L, measured.L - 2.f);
    EXPECT_LE(ink.R, measured.R + 2.f);
    EXPECT_GE(ink.T, measured.T - 1.f);
    EXPECT_LE(ink.B, measured.B + 1.f);
  }
}

// Debian's DejaVu fonts (under Wine the Linux root is drive Z:).
#if defined(_WIN32)
const std::string kDejaVuFolder = "Z:/usr/share/fonts/truetype/dejavu";
#else
// The tests that load fonts read these files from the system font folder.
const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
#endif

TEST_F(RenderTest, FontsLoadFromFilesResourceFoldersAndLookups)
{
  const std::string& kFolder = kDejaVuFolder;
  const std::string kRegular = kFolder + "/DejaVuSans.ttf";
  const std::string kBold = kFolder + "/DejaVuSans-Bold.ttf";
  // A path loads a font file under a name; a missing file fails and registers nothing.
  EXPECT_TRUE(g->LoadFont("Regular", kRegular.c_str()));
  EXPECT_TRUE(g->LoadFont("Bold", kBold.c_str()));
  EXPECT_FALSE(g->LoadFont("Missing", "/no/such/font.ttf"));
  EXPECT_FALSE(g->HasFont("Missing"));
  // Bytes with an explicit size: "not a font" is exactly 10 characters, so the size covers the
  // text without its terminator, and the data is rejected.
  EXPECT_FALSE(g->LoadFont("Garbage", "not a font", 10));

  g->AddResourcePath(kFolder.c_str());
  // A bare file name resolves through the resource folder just added.
  EXPECT_TRUE(g->LoadFont("FromFolder", "DejaVuSansMono.ttf"));
  std::string served;
  // The lookup answers every name with the 5 bytes of "nope", terminator included, and records the
  // name it was asked for.
  g->SetResourceLookup([&served](const char* name, const void*& pData, size_t& size) {
    served = name;
    static const char kNotAFont[] = "nope";
    pData = kNotAFont;
    size = sizeof(kNotAFont);
    return true;
  });
  EXPECT_FALSE(g->LoadFont("Served", "VERDANA.TTF")); // the lookup is asked first; its bytes are no font
  EXPECT_EQ(served, "VERDANA.TTF");
  // A family name and style, not a file name, also loads.
  EXPECT_TRUE(g->LoadFont("System", "DejaVu Sans", ETextStyle::Bold));

  IRECT r;
  const float regular = g->MeasureText(IText(20.f, COLOR_BLACK, "Regular"), "MMMMMMMM", r);
  const float bold = g->MeasureText(IText(20.f, COLOR_BLACK, "Bold"), "MMMMMMMM", r);
  const float mono = g->MeasureText(IText(20.f, COLOR_BLACK, "FromFolder"), "iiiiiiii", r);
  const float proportional = g->MeasureText(IText(20.f, COLOR_BLACK, "Regular"), "iiiiiiii", r);
  EXPECT_GT(bold, regular);
  // In the monospaced font 'i' is as wide as any letter, so eight of them measure well over 1.5
  // times the proportional ones.
  EXPECT_GT(mono, 1.5f * proportional);
  // Width scales linearly with size: 40 gives twice the width at 20.
  EXPECT_NEAR(g->MeasureText(IText(40.f, COLOR_BLACK, "Regular"), "MMMMMMMM", r), 2.f * regular, 0.01f);
  // Text measures the same in editor units at every draw scale.
  g->Resize(960, 720, 3.f);
  EXPECT_NEAR(g->MeasureText(IText(20.f, COLOR_BLACK, "Regular"), "MMMMMMMM", r), regular, 0.01f);
}

TEST_F(RenderTest, AStylesSizeIsTheHeightFromTheFontsAscenderToItsDescender)
{
  ASSERT_TRUE(g->LoadFont("Sans", (kDejaVuFolder + "/DejaVuSans.ttf").c_str()));
  // DejaVu Sans, from its own tables: 2048 units per em, ascender 1901, descender -483, "M" 1767
  // wide. A 20 unit style is 20 units from ascender to descender: an em of 20 x 2048 / 2384.
  const double em = 20.0 * 2048.0 / (1901.0 + 483.0);
  for (float scale : {1.f, 1.5f, 3.f})
  {
    g->Resize(960, 720, scale);
    // A zero-height box at (100, 100); MeasureText sets its height to the text's.
    IRECT box(100.f, 100.f, 400.f, 100.f);
    const float width = g->MeasureText(IText(20.f, COLOR_BLACK, "Sans", EAlign::Near, EVAlign::Top), "MMMMMMMM", box);
    EXPECT_NEAR(width, 8.0 * 1767.0 * em / 2048.0, 0.01) << scale;
    EXPECT_NEAR(box.H(), 20.f, 0.01f) << scale;
  }
  // The capitals' tops lie the ascender less the cap height (1493) below the top of the box.
  g->Resize(960, 720, 1.f);
  const IRECT box(100.f, 100.f, 500.f, 200.f);
  Render([&](IGraphics& gr) { gr.DrawText(IText(40.f, COLOR_BLACK, "Sans", EAlign::Near, EVAlign::Top), "MMMM", box); });
  const IRECT ink = InkBox(box.GetPadded(20.f));
  // Worked at size 40: capitals start (1901 - 1493) x 40 / 2384, about 6.8, below the top and end
  // at the baseline, 1901 x 40 / 2384, about 31.9, below it, as M has no descender.
  EXPECT_NEAR(ink.T, box.T + (1901.0 - 1493.0) * 40.0 / 2384.0, 1.0);
  EXPECT_NEAR(ink.B, box.T + 1901.0 * 40.0 / 2384.0, 1.0);
}

TEST_F(RenderTest, PicturesLoadAndDrawScaledIntoARectangle)
{
  testutil::TempFolder folder;
  ASSERT_TRUE(folder.WriteFile("halves.svg",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"5\" viewBox=\"0 0 100 50\">"
                               "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                               "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#0000ff\"/></svg>"));
  // Malformed markup, so a parse failure must give an invalid picture.
  ASSERT_TRUE(folder.WriteFile("broken.svg", "<svg this is not"));

  for (float scale : {1.f, 3.f})
  {
    SCOPED_TRACE(scale);
    Open(scale);
    g->AddResourcePath(folder.Path().c_str());
    const ISVG svg = g->LoadSVG("halves.svg");
    ASSERT_TRUE(svg.IsValid());
    EXPECT_FLOAT_EQ(svg.W(), 100.f); // the view box, not the width attribute
    EXPECT_FLOAT_EQ(svg.H(), 50.f);
    EXPECT_FALSE(g->LoadSVG("broken.svg").IsValid());
    EXPECT_FALSE(g->LoadSVG("missing.svg").IsValid());
    Render([&svg](IGraphics& gr) {
      gr.DrawSVG(svg, IRECT(0, 0, 200, 100));
      // Into 100 by 100 the 2:1 picture draws 100 by 50 at y 25 to 75: (350, 10) lies above it and
      // (320, 50) in its red left half.
      gr.DrawSVG(svg, IRECT(300, 0, 400, 100)); // keeps its aspect: 100 x 50, centred
      gr.DrawSVG(ISVG(), IRECT(500, 0, 600, 100)); // an empty picture draws nothing
    });
    // Probes at editor coordinates scaled to device pixels and truncated.
    auto at = [&](float x, float y) { return g->GetPixel(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    ExpectNear(at(50, 50), COLOR_RED, 0);
    ExpectNear(at(150, 50), COLOR_BLUE, 0);
    // (199.5, 99.5) falls in the last pixel of the 200 by 100 target, which must still be fully
    // blue.
    ExpectNear(at(199.5f, 99.5f), COLOR_BLUE, 0);
    EXPECT_EQ(at(350, 10).A, 0);
    ExpectNear(at(320, 50), COLOR_RED, 0);
    EXPECT_EQ(at(550, 50).A, 0);
    const IRECT ink = InkBox(IRECT(0, 0, 250 * scale, 120 * scale));
    // The ink must fill exactly the target rectangle in device pixels, no more and no less.
    EXPECT_EQ(ink, IRECT(0, 0, 200 * scale, 100 * scale));
  }
}

TEST_F(RenderTest, TheWholeEditorRendersToAPNGFile)
{
  testutil::TempFolder folder;
  Open(2.f);
  g->AttachPanelBackground(IPattern(IColor(255, 70, 70, 70)));
  Add(IRECT(10, 10, 110, 60), [](IGraphics& gr, IControl& c) { gr.FillRect(COLOR_RED, c.GetRECT()); });
  const std::string path = folder / "editor.png";
  ASSERT_TRUE(g->SaveAsPNG(path.c_str()));
  // A path inside a folder that does not exist makes the save fail.
  EXPECT_FALSE(g->SaveAsPNG((folder / "no/such/folder/x.png").c_str()));

  // Reads the file back with cairo, so the checks cover the written file itself.
  cairo_surface_t* pImage = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(pImage), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(pImage), 1920);
  EXPECT_EQ(cairo_image_surface_get_height(pImage), 1440);
  const unsigned char* pData = cairo_image_surface_get_data(pImage);
  const int stride = cairo_image_surface_get_stride(pImage);
  // Reads a pixel as the native 32-bit word that cairo image surfaces store, alpha in the top
  // byte; 0xFF464646 is the background (255, 70, 70, 70) packed that way.
  auto pixel = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(pData + y * stride + x * 4); };
  // Device (100, 60) at scale 2 is editor (50, 30), inside the control spanning 10 to 110 by 10 to
  // 60.
  EXPECT_EQ(pixel(100, 60), 0xFFFF0000u);  // the red control at (50, 30)
  EXPECT_EQ(pixel(1000, 1000), 0xFF464646u); // the background
  cairo_surface_destroy(pImage);
}
