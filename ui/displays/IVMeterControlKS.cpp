/*
 * Draws a segmented level meter for MAXNC channels and redraws only the screen rows that change.
 * GetLevelsLook turns the public level members into rows: each bar's first lit segment, its marker
 * rows, and the readout text. SetDirtyWhereChanged compares those rows with mDrawnLook, which Draw
 * stores after each drawing, and marks only the rows that differ. Each bar's segments are cached
 * in two layers, unlit and lit, which are redrawn only when the bar's colour or blend weight
 * changes. The scale's ticks and numbers live in one layer that is rebuilt when its ScaleLook
 * differs.
 */
#include "ui/displays/IVMeterControlKS.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// Scale numbers and ticks: the label text's colour and the 0 dB tick are brightened by this much.
constexpr int kScaleBrighten = 76;
// The marker rows are searched this far below a bar's bottom.
constexpr float kMarkerSearchBelow = 8.f;
// How far a segment's or marker's pixels reach from its row (half its width, and the edge's
// antialiasing).
constexpr float kRowReach = IVMeterControlKS<2>::kSegmentWidth / 2.f + 1.f;

// True when the rows from top to bottom reach into the part being drawn.
bool RowsBeingDrawn(const IGraphics& g, float top, float bottom)
{
  const IRECT& area = g.GetDrawingArea();
  // A row's pixels reach kRowReach (2.5) to either side. A row at y = 10 counts when the drawing
  // area's top is above 12.5 and its bottom is below 7.5.
  return bottom + kRowReach > area.T && top - kRowReach < area.B;
}

} // namespace

// Levels start at kSilenceDb, so nothing is lit before the first measurement. LayoutRects reads
// mWidgetBounds, so it runs after MakeRects has computed them.
template <int MAXNC>
IVMeterControlKS<MAXNC>::IVMeterControlKS(const IRECT& bounds, int paramIdx, int actionCode, const char* label,
                                          const IVStyle& style, bool unused1, bool unused2, float scaleMargin)
: IControl(bounds, paramIdx)
, IVectorBase(style)
, mScaleMargin(scaleMargin)
, mClickAction(actionCode)
{
  (void) unused1;
  (void) unused2;
  AttachIControl(this, label);
  for (int c = 0; c < MAXNC; ++c)
  {
    mLevelColor[c] = IColor(255, 127, 127, 127);
    mHoldColor[c] = IColor(255, 127, 127, 127);
    mLoudnessColor[c] = IColor(255, 200, 200, 200);
    mLoudnessHoldColor[c] = IColor(255, 200, 200, 200);
    mPeakDb[c] = mHoldDb[c] = mMaxPeakDb[c] = mLoudnessDb[c] = mLoudnessHoldDb[c] = kSilenceDb;
  }
  FillScaleMarks(&mScaleMarks[0][0], kMarksPerMode);
  SetTargetRECT(MakeRects(mRECT));
  LayoutRects();
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  // The action code -1 means a click sends nothing.
  if (mClickAction == -1)
    return;
  if (IEditorDelegate* pDelegate = GetDelegate())
    pDelegate->OnParamChange(mClickAction, kUI, -1);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // The scale keeps its mode: a double click is no reset here.
  (void) x;
  (void) y;
  (void) mod;
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x;
  (void) y;
  (void) mod;
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  // The wheel delta is subtracted from the parameter's real value and clamped to its range. For
  // example, mode 4 with d = 1 gives 3.
  const double value = std::clamp(pParam->FromNormalized(GetValue()) - d, pParam->GetMin(), pParam->GetMax());
  const double normalized = pParam->ToNormalized(value);
  // At either end of the range the wheel has nothing to send.
  if (normalized == GetValue())
    return;
  // SetDirty(true, 0) also passes the new value on as a parameter change. The scale itself
  // switches only at the next DrawWidget.
  SetValue(normalized);
  SetDirty(true, 0);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::OnResize()
{
  // MakeRects comes before LayoutRects here, in the same order as in the constructor.
  SetTargetRECT(MakeRects(mRECT));
  LayoutRects();
  SetDirty(false);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::SetScaleMode(int mode)
{
  mScaleMode = mode;
  mScaleBottomDb = ScaleBottomDb(mode);
  // The bottom changes with the mode and the top stays at mScaleTopDb; a later change of
  // mScaleTopDb takes effect only through this call.
  mScaleRangeDb = mScaleTopDb - mScaleBottomDb;
  SetDirty(false);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::LayoutRects()
{
  const IRECT& w = mWidgetBounds;
  // The meter is inset top and bottom by mScaleMargin, leaving room for the end numbers.
  mMeterBounds = IRECT(w.L, w.T + mScaleMargin, w.R, w.B - mScaleMargin);
  // Bars side by side with a 1 px edge on the outside and a 2 px gap between them.
  const float barSpace = mMeterBounds.W() / static_cast<float>(MAXNC);
  for (int c = 0; c < MAXNC; ++c)
  {
    const float l = mMeterBounds.L + barSpace * static_cast<float>(c);
    // For a meter 40 wide with two bars, barSpace is 20. Bar 0 spans L+1 to L+19 and bar 1 spans
    // L+21 to L+39.
    mBarBounds[c] = IRECT(l + 1.f, mMeterBounds.T, l + barSpace - 1.f, mMeterBounds.B);
  }
}

template <int MAXNC>
float IVMeterControlKS<MAXNC>::DbToOffset(float dB, float height) const
{
  // The offset is the level's share of the range from ScaleFraction (square law when
  // mSquareLawScale is set), multiplied by the height.
  return ScaleFraction(dB, mScaleBottomDb, mScaleBottomDb + mScaleRangeDb, mSquareLawScale) * height;
}

template <int MAXNC>
float IVMeterControlKS<MAXNC>::MarkerRow(float t, float b, float offset)
{
  const float level = b - offset;
  float row = b + kMarkerSearchBelow;
  // Each row above the level overwrites row, so the lowest such row wins. With t = 0, b = 100 and
  // offset 50, the rows 2, 6, … 46 qualify and the result is 46. When no row lies above the level,
  // the row stays at b + 8, under the bar, where the bar's clip hides it.
  for (float y = t + kFirstSegment; y < b + kMarkerSearchBelow && y < level; y += kSegmentPitch)
    row = y;
  return row;
}

template <int MAXNC>
float IVMeterControlKS<MAXNC>::FirstLitRow(const IRECT& bar, float level)
{
  // The rows as the bar's drawing walks them.
  for (float y = bar.T + kFirstSegment; y < bar.B; y += kSegmentPitch)
    if (y > level)
      return y;
  // With bar.T = 0 and level 50, the first row below the level is 54. A level at or below the last
  // row lights nothing and returns bar.B.
  return bar.B;
}

template <int MAXNC>
typename IVMeterControlKS<MAXNC>::LevelsLook IVMeterControlKS<MAXNC>::GetLevelsLook() const
{
  LevelsLook look{};
  for (int c = 0; c < MAXNC; ++c)
  {
    const IRECT& bar = mBarBounds[c];
    look.litRow[c] = FirstLitRow(bar, bar.B - DbToOffset(mPeakDb[c], bar.H()));
    look.holdRow[c] = MarkerRow(bar.T, bar.B, DbToOffset(mHoldDb[c], bar.H()));
    look.loudnessLitRow[c] = FirstLitRow(bar, bar.B - DbToOffset(mLoudnessDb[c], bar.H()));
    look.loudnessHoldRow[c] = MarkerRow(bar.T, bar.B, DbToOffset(mLoudnessHoldDb[c], bar.H()));
    look.ceilingRow[c] = MarkerRow(bar.T, bar.B, DbToOffset(mCeilingDb, bar.H()));
  }
  // The readout uses the highest max peak over all channels, the same text DrawValue shows, so
  // comparing strings catches each visible readout change.
  float v = mMaxPeakDb[0];
  for (int c = 1; c < MAXNC; ++c)
    v = std::max(v, mMaxPeakDb[c]);
  MaxPeakText(v, look.readout);
  return look;
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::SetRowsDirty(const IRECT& bar, float a, float b)
{
  // Sorting a and b lets callers pass them in either order. The band is widened by kRowReach: rows
  // 54 and 62 mark 51.5 to 64.5.
  SetDirtyPart(IRECT(bar.L, std::min(a, b) - kRowReach, bar.R, std::max(a, b) + kRowReach));
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::SetDirtyWhereChanged()
{
  // Before the first drawing, mDrawnLook describes nothing on screen, so the whole control is
  // redrawn instead.
  if (!mDrawn)
  {
    SetDirty(false);
    return;
  }
  const LevelsLook now = GetLevelsLook();
  const LevelsLook& was = mDrawnLook;
  for (int c = 0; c < MAXNC; ++c)
  {
    const IRECT& bar = mBarBounds[c];
    // A bar that is hidden and has no ceiling line has nothing on screen to update.
    if (!mBarVisible[c] && !mShowCeiling)
      continue;
    // The segments between the old and the new first lit row change; a marker leaves one row for
    // another.
    auto changed = [this, &bar](float before, float after, bool range) {
      if (before == after)
        return;
      // Every segment between the old and new first lit row flips, so the whole span is marked. A
      // marker changes only its old and new rows.
      if (range)
        SetRowsDirty(bar, before, after);
      else
      {
        SetRowsDirty(bar, before, before);
        SetRowsDirty(bar, after, after);
      }
    };
    if (mBarVisible[c])
    {
      changed(was.litRow[c], now.litRow[c], true);
      changed(was.holdRow[c], now.holdRow[c], false);
      changed(was.loudnessLitRow[c], now.loudnessLitRow[c], true);
      changed(was.loudnessHoldRow[c], now.loudnessHoldRow[c], false);
    }
    if (mShowCeiling)
      changed(was.ceilingRow[c], now.ceilingRow[c], false);
  }
  // Comparing text means changes below two decimals trigger no readout redraw.
  if (std::strcmp(was.readout, now.readout) != 0)
    SetDirtyPart(mValueBounds);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::Draw(IGraphics& g)
{
  if (mDrawBackground)
    DrawBackground(g, mRECT);
  if (mStyle.drawFrame)
    g.DrawRect(GetColor(kFR), mWidgetBounds, &mBlend, mStyle.frameThickness);
  DrawLabel(g);
  DrawWidget(g);
  DrawValue(g, false);
  // The screen shows these levels now (a drawing of a part: the rest showed them already).
  mDrawnLook = GetLevelsLook();
  mDrawn = true;
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::DrawWidget(IGraphics& g)
{
  // The scale follows its parameter whenever the meter draws.
  if (const IParam* pParam = GetParam())
  {
    const double mode = pParam->FromNormalized(GetValue());
    // The tolerance ignores rounding in the normalised round trip. The cast truncates the
    // parameter's value to a mode number.
    if (std::fabs(static_cast<double>(mScaleMode) - mode) > 0.00001)
      SetScaleMode(static_cast<int>(mode));
  }
  // The scale is drawn first so the bars paint over it.
  ShowScale(g);
  for (int c = 0; c < MAXNC; ++c)
    if (mBarVisible[c])
      DrawBar(g, c);
  if (mShowCeiling)
  {
    for (int c = 0; c < MAXNC; ++c)
    {
      const IRECT& bar = mBarBounds[c];
      const float y = MarkerRow(bar.T, bar.B, DbToOffset(mCeilingDb, bar.H()));
      if (!RowsBeingDrawn(g, y, y))
        continue;
      // A ceiling row of b + 8 falls outside this clip and stays invisible.
      g.PathClipRegion(bar);
      g.DrawLine(mCeilingColor, bar.L, y, bar.R, y, &mBlend, kSegmentWidth);
    }
    g.PathClipRegion();
  }
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::StrokeSegmentsBelow(IGraphics& g, const IRECT& bar, float level,
                                                  const IPattern& pattern)
{
  bool any = false;
  // All qualifying rows go into one path that is stroked once with the pattern.
  for (float y = bar.T + kFirstSegment; y < bar.B; y += kSegmentPitch)
  {
    // Rows at or above level, and rows outside the drawing area, are left out.
    if (!(y > level) || !RowsBeingDrawn(g, y, y))
      continue;
    g.PathMoveTo(bar.L, y);
    g.PathLineTo(bar.R, y);
    any = true;
  }
  if (any)
    g.PathStroke(pattern, kSegmentWidth, IStrokeOptions(), &mBlend);
  else
    g.PathClear();
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::DrawMarker(IGraphics& g, const IRECT& bar, float dB, const IColor& color)
{
  const float y = MarkerRow(bar.T, bar.B, DbToOffset(dB, bar.H()));
  if (RowsBeingDrawn(g, y, y))
    g.DrawLine(color, bar.L, y, bar.R, y, &mBlend, kSegmentWidth);
}

namespace {

// A bar's segments in a colour, from topAlpha at the top to bottomAlpha at the bottom.
IPattern SegmentGradient(const IRECT& bar, const IColor& color, int topAlpha, int bottomAlpha)
{
  // The gradient runs vertically from the bar's top to its bottom.
  IPattern p = IPattern::CreateLinearGradient(bar.L, bar.T, bar.L, bar.B);
  p.AddStop(color.WithAlpha(topAlpha), 0.f);
  p.AddStop(color.WithAlpha(bottomAlpha), 1.f);
  return p;
}

} // namespace

template <int MAXNC>
void IVMeterControlKS<MAXNC>::UpdateSegmentLayers(IGraphics& g, int c)
{
  const IRECT& bar = mBarBounds[c];
  // The layers are rebuilt when either one is stale for the bar's rectangle, or the level colour
  // or blend weight differs from the values used last time.
  const bool current = g.IsLayerCurrent(mSegmentLayers[c][0], bar) && g.IsLayerCurrent(mSegmentLayers[c][1], bar)
                       && mSegmentLayerColor[c] == mLevelColor[c] && mSegmentLayerWeight[c] == mBlend.mWeight;
  if (current)
    return;
  for (int lit = 0; lit < 2; ++lit)
  {
    g.StartLayer(mSegmentLayers[c][lit], bar);
    // Every segment, barely lit; then every segment lit.
    StrokeSegmentsBelow(g, bar, bar.T, SegmentGradient(bar, mLevelColor[c], 12, 0));
    // Passing bar.T as the level strokes every row, because the first row is T+2. Layer 1 adds the
    // bright 229-to-25 alpha gradient over the faint one.
    if (lit)
      StrokeSegmentsBelow(g, bar, bar.T, SegmentGradient(bar, mLevelColor[c], 229, 25));
    g.EndLayer();
  }
  mSegmentLayerColor[c] = mLevelColor[c];
  mSegmentLayerWeight[c] = mBlend.mWeight;
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::DrawBar(IGraphics& g, int c)
{
  const IRECT& bar = mBarBounds[c];
  auto row = [this, &bar](float dB) { return bar.B - DbToOffset(dB, bar.H()); };
  // The segments from the layers: unlit above the first lit segment, lit from its top pixel down.
  // The layers hold the bar's clip already: shown, they are clipped only to whole pixels.
  UpdateSegmentLayers(g, c);
  const float scale = g.GetDrawScale();
  const IRECT pixels = bar.GetPixelAligned(scale);
  const float firstLit = FirstLitRow(bar, row(mPeakDb[c]));
  // (The bar's bottom when nothing is lit.)
  const float split = firstLit < bar.B ? std::floor((firstLit - kSegmentWidth / 2.f) * scale) / scale : pixels.B;
  const IRECT parts[2] = {IRECT(pixels.L, pixels.T, pixels.R, split), IRECT(pixels.L, split, pixels.R, pixels.B)};
  for (int lit = 0; lit < 2; ++lit)
  {
    // Each part is cut to the drawing area, so a partial redraw composites only its own pixels.
    const IRECT part = parts[lit].Intersect(g.GetDrawingArea());
    if (part.Empty())
      continue;
    g.PathClipRegion(part);
    g.DrawLayer(*mSegmentLayers[c][lit]);
  }
  g.PathClipRegion(bar);
  DrawMarker(g, bar, mHoldDb[c], mHoldColor[c]);
  // The loudness segments are stroked directly over the layers, uncached, in their own gradient.
  StrokeSegmentsBelow(g, bar, row(mLoudnessDb[c]), SegmentGradient(bar, mLoudnessColor[c], 229, 51));
  DrawMarker(g, bar, mLoudnessHoldDb[c], mLoudnessHoldColor[c]);
  g.PathClipRegion();
}

template <int MAXNC>
bool IVMeterControlKS<MAXNC>::ScaleLook::operator==(const ScaleLook& o) const
{
  // Any difference here means the scale layer must be drawn again. The text is compared by how it
  // draws.
  return mode == o.mode && bottomDb == o.bottomDb && rangeDb == o.rangeDb && squareLaw == o.squareLaw
         && ticks == o.ticks && labels == o.labels && line == o.line && text.DrawsAs(o.text) && thickness == o.thickness
         && blend == o.blend;
}

template <int MAXNC>
typename IVMeterControlKS<MAXNC>::ScaleLook IVMeterControlKS<MAXNC>::GetScaleLook() const
{
  ScaleLook look;
  look.mode = mScaleMode;
  look.bottomDb = mScaleBottomDb;
  look.rangeDb = mScaleRangeDb;
  look.squareLaw = mSquareLawScale;
  look.ticks = mDrawTicks;
  look.labels = mDrawLabels;
  look.line = GetColor(kFG);
  look.text = ScaleText();
  look.thickness = mStyle.frameThickness;
  look.blend = mBlend.mWeight;
  return look;
}

template <int MAXNC>
IText IVMeterControlKS<MAXNC>::ScaleText() const
{
  return mStyle.labelText.WithFGColor(mStyle.labelText.mFGColor.WithAddedRGB(kScaleBrighten));
}

template <int MAXNC>
IRECT IVMeterControlKS<MAXNC>::ScaleClip() const
{
  const IRECT& m = mMeterBounds;
  // The clip reaches half the text size above the meter, so the top number is not cut.
  return IRECT(m.L, m.T - ScaleText().mSize / 2.f, m.R, m.B);
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::ShowScale(IGraphics& g)
{
  // With neither ticks nor numbers switched on, the layer is neither built nor shown.
  if (!mDrawTicks && !mDrawLabels)
    return;
  // The layer covers what the scale may draw on: its clip within the meter's rectangle.
  const IRECT area = ScaleClip().Intersect(mRECT);
  if (!area.Intersects(g.GetDrawingArea()))
    return;
  const ScaleLook look = GetScaleLook();
  // A rebuild also refills mScaleInk and mScaleInkCount, which the loop below reads.
  if (!g.IsLayerCurrent(mScaleLayer, area) || !(look == mScaleLayerLook))
  {
    g.StartLayer(mScaleLayer, area);
    DrawScale(g);
    g.EndLayer();
    mScaleLayerLook = look;
  }
  // The layer is composited only when some tick or number reaches the drawing area. A redraw of
  // rows between them leaves the scale alone.
  for (int i = 0; i < mScaleInkCount; ++i)
    if (RowsBeingDrawn(g, mScaleInk[i].top, mScaleInk[i].bottom))
    {
      // The layer holds the clip's cut pixels at the meter's edges already.
      g.DrawLayer(*mScaleLayer, nullptr, true);
      return;
    }
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::DrawScale(IGraphics& g)
{
  const IRECT& m = mMeterBounds;
  const float h = m.H();
  const IText text = ScaleText();
  // The top number stands half above the meter: the clip leaves it room.
  g.PathClipRegion(ScaleClip());
  IRECT box;
  // "-99" serves as the widest number, and every number is centred in a box of its size.
  g.MeasureText(text, "-99", box);
  // Ticks run a quarter of the meter's width in from each side.
  const float tickW = m.W() / 4.f;
  // A mode outside 0 to kNumScaleModes - 1 uses mode 0's marks.
  const ScaleMark* pMarks = mScaleMode >= 0 && mScaleMode < kNumScaleModes ? mScaleMarks[mScaleMode] : mScaleMarks[0];
  const float top = mScaleBottomDb + mScaleRangeDb;
  // Each active tick and number adds one entry, at most 2 × kMarksPerMode, which is the array's
  // size.
  mScaleInkCount = 0;
  if (mDrawTicks)
  {
    for (int i = 0; i < kMarksPerMode; ++i)
    {
      const ScaleMark& mark = pMarks[i];
      if (!mark.active || !mark.line)
        continue;
      // Ticks beyond the range are clamped to the meter's edge. Numbers are not clamped, and the
      // clip cuts them instead.
      const float f = std::clamp(ScaleFraction(mark.dB, mScaleBottomDb, top, mSquareLawScale), 0.f, 1.f);
      const float y = m.B - h * f;
      // The ink is recorded before the area test, so the list covers every mark whether drawn now
      // or not.
      mScaleInk[mScaleInkCount++] = {y, y};
      if (!RowsBeingDrawn(g, y, y))
        continue;
      const IColor color = mark.dB == 0.f ? GetColor(kFG).WithAddedRGB(kScaleBrighten) : GetColor(kFG);
      g.DrawHorizontalLine(color, y, m.L, m.L + tickW, &mBlend, mStyle.frameThickness);
      g.DrawHorizontalLine(color, y, m.R - tickW, m.R, &mBlend, mStyle.frameThickness);
    }
  }
  if (mDrawLabels)
  {
    char str[16];
    for (int i = 0; i < kMarksPerMode; ++i)
    {
      const ScaleMark& mark = pMarks[i];
      if (!mark.active || !mark.label)
        continue;
      const float y = m.B - h * ScaleFraction(mark.dB, mScaleBottomDb, top, mSquareLawScale);
      // A mark of -12 dB prints as "-12".
      std::snprintf(str, sizeof(str), "%.0f", mark.dB);
      const float l = m.MW() - box.W() / 2.f;
      const float t = y - box.H() / 2.f;
      // A number's glyphs may reach a little beyond its box.
      const InkRows ink{t - box.H() / 2.f, t + 1.5f * box.H()};
      mScaleInk[mScaleInkCount++] = ink;
      if (!RowsBeingDrawn(g, ink.top, ink.bottom))
        continue;
      g.DrawText(text, str, IRECT(l, t, l + box.W(), t + box.H()), &mBlend);
    }
  }
  g.PathClipRegion();
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::MaxPeakText(float dB, char (&str)[kReadoutChars])
{
  // -3.456 gives "-3.46" and 0.5 gives "+0.50". Anything at or below -100, including silence,
  // gives "-inf".
  if (dB > kReadoutFloorDb)
    std::snprintf(str, sizeof(str), "%+.2f", dB);
  else
    std::snprintf(str, sizeof(str), "-inf");
}

template <int MAXNC>
void IVMeterControlKS<MAXNC>::DrawValue(IGraphics& g, bool mouseOver)
{
  (void) mouseOver;
  if (!mStyle.showValue || !mValueBounds.Intersects(g.GetDrawingArea()))
    return;
  if (mValueStr.GetLength() > 0)
    g.DrawText(mStyle.valueText, mValueStr.Get(), mValueBounds, &mBlend);
  // The peak readout depends only on the first channel's flag.
  if (!mValueVisible[0])
    return;
  float v = mMaxPeakDb[0];
  for (int c = 1; c < MAXNC; ++c)
    v = std::max(v, mMaxPeakDb[c]);
  const IRECT& r = mValueBounds;
  g.PathClipRegion(r);
  char str[kReadoutChars];
  MaxPeakText(v, str);
  // The number fills the left 65 % of the box. The smaller " dBFS", right-aligned in the label
  // colour, fills the right 30 %.
  g.DrawText(mStyle.valueText, str, IRECT(r.L, r.T, r.L + 0.65f * r.W(), r.B), &mBlend);
  const IText unit = mStyle.valueText.WithSize(mStyle.valueText.mSize - 4.f)
                       .WithFGColor(mStyle.labelText.mFGColor)
                       .WithAlign(EAlign::Far);
  g.DrawText(unit, " dBFS", IRECT(r.R - 0.3f * r.W(), r.T, r.R, r.B), &mBlend);
  g.PathClipRegion();
}

// This instantiation provides the two-channel meter that the header declares extern.
template class IVMeterControlKS<2>;
