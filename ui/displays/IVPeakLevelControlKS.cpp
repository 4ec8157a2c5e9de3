#include "ui/displays/IVPeakLevelControlKS.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/DisplaySenders.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

using namespace iplug;
using namespace iplug::igraphics;

static_assert(std::is_same<IVPeakLevelControlKS<5, 1>::Packet, PeakDisplayPacket>::value,
              "the display reads the packets the plug-in's peak-display sender queues");

namespace {

// How each trace is drawn, by index.
struct TraceLook
{
  IColor color;
  bool gradientStroke;
  bool hanging; // from the top down (gain reduction)
};

const TraceLook kTraceLooks[5] = {
  {IColor(255, 69, 148, 200), false, false},
  {IColor(255, 66, 90, 173), false, false},
  {IColor(255, 206, 56, 125), true, true},
  {IColor(223, 127, 127, 127), true, false},
  {IColor(255, 200, 200, 200), false, false},
};

// The fill colours are the trace colours with this much less alpha.
constexpr int kFillAlphaLess = 128;
// The far end of the gradient strokes.
const IColor kStrokeFade(127, 26, 22, 49);
// A number's glyphs may reach this far beyond its box (and their antialiased edges).
constexpr float kNumberReach = 2.f;
// The drawing order: trace 0 over trace 1.
constexpr int kDrawOrder[5] = {1, 0, 2, 3, 4};
// 20 / ln 10: dB of a magnitude from its natural logarithm.
constexpr float kDbPerNeper = 8.68588924407959f;
constexpr int kScaleBrighten = 76;

} // namespace

template <int MAXNC, int MAXBUF>
IVPeakLevelControlKS<MAXNC, MAXBUF>::IVPeakLevelControlKS(const IRECT& bounds, const char* label, const IVStyle& style,
                                                          bool unused1, bool unused2)
: IControl(bounds)
, IVectorBase(style)
{
  (void) unused1;
  (void) unused2;
  AttachIControl(this, label);
  mPacket.nChans = MAXNC;
  for (int k = 0; k < MAXNC; ++k)
  {
    mTraceVisible[k] = true;
    mTraceColor[k] = kTraceLooks[k].color;
    mTraceFillColor[k] = kTraceLooks[k].color.WithAlpha(std::max(0, kTraceLooks[k].color.A - kFillAlphaLess));
    mTraceFilled[k] = k != 4;
  }
  FillScaleMarks(&mScaleMarks[0][0], kMaxScaleMarks);
  SetTargetRECT(MakeRects(mRECT));
  LayoutRects();
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::LayoutRects()
{
  mPlotBounds = mWidgetBounds.GetPadded(-mInset);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnResize()
{
  SetTargetRECT(MakeRects(mRECT));
  LayoutRects();
  // One point per whole pixel of the plot's width; a plot narrower than a pixel keeps none.
  const float width = mPlotBounds.W();
  const size_t length = width >= 1.f ? static_cast<size_t>(width) : 0;
  if (length != mHistoryLength)
  {
    mHistoryLength = length;
    for (int k = 0; k < MAXNC; ++k)
    {
      mHistory[k].assign(length, k == kReductionTrace ? 1.f : 0.f);
      mSameRun[k] = length;
    }
    // The fill count stays: the next packet halves a history it overfills.
  }
  mTracesChanged = true;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::ResetHistory()
{
  bool empty = mFillCount == 0;
  for (int k = 0; k < MAXNC; ++k)
  {
    const float reset = k == kReductionTrace ? 1.f : 0.f;
    empty = empty && std::all_of(mHistory[k].begin(), mHistory[k].end(), [reset](float v) { return v == reset; });
  }
  if (empty)
    return;
  mFillCount = 0;
  for (int k = 0; k < MAXNC; ++k)
  {
    std::fill(mHistory[k].begin(), mHistory[k].end(), k == kReductionTrace ? 1.f : 0.f);
    mSameRun[k] = mHistoryLength;
  }
  mTracesChanged = true;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
size_t IVPeakLevelControlKS<MAXNC, MAXBUF>::HalveHistory()
{
  const size_t half = mHistoryLength / 2;
  for (int k = 0; k < MAXNC; ++k)
  {
    std::vector<float>& h = mHistory[k];
    for (size_t i = 0; i < half; ++i)
      h[i] = k == kReductionTrace ? std::min(h[2 * i], h[2 * i + 1]) : std::max(h[2 * i], h[2 * i + 1]);
  }
  return half;
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMsgFromDelegate(int msgTag, int dataSize, const void* pData)
{
  if (IsDisabled() || msgTag != 0)
    return;
  // A message shorter than a packet leaves the stored one as it was.
  if (pData && dataSize >= static_cast<int>(sizeof(Packet)))
    std::memcpy(&mPacket, pData, sizeof(Packet));

  if (mPacket.reset)
  {
    ResetHistory();
    return;
  }
  const size_t n = mHistoryLength;
  if (n > 0 && !mAccumulate)
  {
    // Unchanged when every shown trace was one value all along and the packet brings it again.
    bool unchanged = true;
    for (int k = 0; k < MAXNC; ++k)
    {
      std::vector<float>& h = mHistory[k];
      const float v = mPacket.vals[static_cast<size_t>(k)][0];
      const bool same = h[n - 1] == v;
      unchanged = unchanged && (!mTraceVisible[k] || (same && mSameRun[k] >= n));
      std::copy(h.begin() + 1, h.end(), h.begin());
      h[n - 1] = v;
      mSameRun[k] = same ? std::min(mSameRun[k] + 1, n) : 1;
    }
    ScrollPicture(unchanged);
    return;
  }
  if (n > 0)
  {
    const size_t i = mFillCount >= n ? HalveHistory() : mFillCount;
    for (int k = 0; k < MAXNC; ++k)
      mHistory[k][i] = mPacket.vals[static_cast<size_t>(k)][0];
    mFillCount = i + 1;
  }
  mTracesChanged = true;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::ScrollPicture(bool unchanged)
{
  if (unchanged)
    return;
  // Hidden (another big view shows), nothing on the screen moves: the traces are drawn afresh
  // when the display shows again.
  if (IsHidden())
  {
    mTracesChanged = true;
    SetDirty(false);
    return;
  }
  const IRECT& p = mPlotBounds;
  if (mHistoryLength < 2)
  {
    mTracesChanged = true;
    SetDirty(false);
    return;
  }
  const float dx = p.W() / static_cast<float>(mHistoryLength);
  mLayerMoved += dx;
  // The readout's boxes do not move with the traces.
  if (IsWhollyDirty() || mShowCursorReadout)
  {
    SetDirty(false);
    return;
  }
  ScrollPixels(p, -dx);
  // Shown again: at the right the newest points (as many as the moves since the last drawing
  // brought in), the old end of the traces, whose cap and closing edge are now inside, and the
  // scale's numbers, which lie on the traces, with the copies the moves made of them; at the left
  // the oldest point, whose end the move made of a middle.
  const float numbersW = mDrawScale && p.H() > kMinHeightForNumbers && GetUI() ? NumbersWidth(*GetUI()) : 0.f;
  // The numbers lie against the plot's right edge, and cairo may ink a glyph's edge a pixel past a
  // clip that cuts rows: the part reaches as far beyond the plot, where the move left the pixels.
  IRECT right = p.GetFromRight(-GetScrollDx() + dx + kPointReach + numbersW + kNumberReach);
  if (numbersW > 0.f)
    right.R += kNumberReach;
  SetDirtyPart(right);
  SetDirtyPart(p.GetFromLeft(dx + kPointReach));
}

template <int MAXNC, int MAXBUF>
float IVPeakLevelControlKS<MAXNC, MAXBUF>::NumbersWidth(IGraphics& g)
{
  const IText& text = mStyle.labelText;
  NumbersMeasure& m = mNumbersMeasure;
  if (m.drawScale != g.GetDrawScale() || !m.text.MeasuresAs(text))
  {
    IRECT box;
    g.MeasureText(text, "-99", box);
    // Nothing measures before the editor has its back buffer: measured again the next time.
    if (!(box.W() > 0.f))
      return 0.f;
    m.text = text;
    m.drawScale = g.GetDrawScale();
    m.width = box.W();
  }
  return m.width;
}

template <int MAXNC, int MAXBUF>
bool IVPeakLevelControlKS<MAXNC, MAXBUF>::TraceLayerLook::operator==(const TraceLayerLook& o) const
{
  if (!(plot == o.plot) || bottomDb != o.bottomDb || rangeDb != o.rangeDb || squareLaw != o.squareLaw
      || count != o.count || blend != o.blend)
    return false;
  for (int k = 0; k < MAXNC; ++k)
    if (color[k] != o.color[k] || fill[k] != o.fill[k] || visible[k] != o.visible[k] || filled[k] != o.filled[k])
      return false;
  return true;
}

template <int MAXNC, int MAXBUF>
typename IVPeakLevelControlKS<MAXNC, MAXBUF>::TraceLayerLook IVPeakLevelControlKS<MAXNC, MAXBUF>::GetTraceLayerLook() const
{
  TraceLayerLook look;
  look.plot = mPlotBounds;
  look.bottomDb = mScaleBottomDb;
  look.rangeDb = mScaleRangeDb;
  look.squareLaw = mSquareLawScale;
  look.count = GetPointCount();
  look.blend = mBlend.mWeight;
  for (int k = 0; k < MAXNC; ++k)
  {
    look.color[k] = mTraceColor[k];
    look.fill[k] = mTraceFillColor[k];
    look.visible[k] = mTraceVisible[k];
    look.filled[k] = mTraceFilled[k];
  }
  return look;
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::UpdateTraceLayer(IGraphics& g)
{
  const IRECT& p = mPlotBounds;
  if (p.IsVoid())
    return;
  const TraceLayerLook look = GetTraceLayerLook();
  const IRECT clip = PlotClip(g);
  const bool whole = !g.IsLayerCurrent(mTraceLayer, clip) || mTracesChanged || !(look == mLayerLook);
  if (!whole && mLayerMoved == 0.f)
    return;
  const float dx = mHistoryLength > 0 ? p.W() / static_cast<float>(mHistoryLength) : 0.f;
  if (!whole && g.ScrollLayer(*mTraceLayer, -mLayerMoved))
  {
    // The newest points and the old end of the traces; the oldest point.
    for (const IRECT& part : {p.GetFromRight(mLayerMoved + dx + kPointReach), p.GetFromLeft(dx + kPointReach)})
    {
      g.StartLayer(mTraceLayer, clip, part);
      DrawTraces(g);
      g.EndLayer();
    }
  }
  else
  {
    g.StartLayer(mTraceLayer, clip);
    DrawTraces(g);
    g.EndLayer();
    mLayerLook = look;
    mTracesChanged = false;
  }
  mLayerMoved = 0.f;
}

template <int MAXNC, int MAXBUF>
IRECT IVPeakLevelControlKS<MAXNC, MAXBUF>::PlotClip(const IGraphics& g) const
{
  return mPlotBounds.GetPixelRounded(g.GetDrawScale());
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawTraces(IGraphics& g)
{
  const size_t count = GetPointCount();
  for (int k : kDrawOrder)
    if (k < MAXNC && mTraceVisible[k])
      DrawTrace(g, k, count);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::SetScaleMode(int mode)
{
  mScaleMode = mode;
  mScaleBottomDb = ScaleBottomDb(mode);
  mScaleRangeDb = mScaleTopDb - mScaleBottomDb;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
float IVPeakLevelControlKS<MAXNC, MAXBUF>::DbToOffset(float dB, float height) const
{
  return ScaleFraction(dB, mScaleBottomDb, mScaleBottomDb + mScaleRangeDb, mSquareLawScale) * height;
}

template <int MAXNC, int MAXBUF>
float IVPeakLevelControlKS<MAXNC, MAXBUF>::LevelToDb(float level)
{
  return std::log(level > 0.f ? level : FLT_MIN) * kDbPerNeper;
}

template <int MAXNC, int MAXBUF>
size_t IVPeakLevelControlKS<MAXNC, MAXBUF>::GetPointCount() const
{
  return mAccumulate ? std::min(mFillCount, mHistoryLength) : mHistoryLength;
}

template <int MAXNC, int MAXBUF>
const ScaleMark* IVPeakLevelControlKS<MAXNC, MAXBUF>::CurrentMarks() const
{
  return mScaleMode >= 0 && mScaleMode < kNumScaleModes ? mScaleMarks[mScaleMode] : mScaleMarks[0];
}

template <int MAXNC, int MAXBUF>
IRECT IVPeakLevelControlKS<MAXNC, MAXBUF>::NumberBox(const ScaleMark& mark, const IRECT& size) const
{
  const IRECT& p = mPlotBounds;
  const float y = p.B - p.H() * ScaleFraction(mark.dB, mScaleBottomDb, mScaleBottomDb + mScaleRangeDb, mSquareLawScale);
  return IRECT(p.R - size.W(), y - size.H() / 2.f, p.R, y + size.H() / 2.f);
}

template <int MAXNC, int MAXBUF>
float IVPeakLevelControlKS<MAXNC, MAXBUF>::CeilingRow(float level) const
{
  return mPlotBounds.B - DbToOffset(LevelToDb(level), mPlotBounds.H());
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::SetLineDirty(float y)
{
  const float reach = mCeilingLineWidth / 2.f + 1.f;
  SetDirtyPart(IRECT(mPlotBounds.L, y - reach, mPlotBounds.R, y + reach));
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::SetDirtyWhereChanged()
{
  if (!mDrawn)
  {
    SetDirty(false);
    return;
  }
  const float rows[2] = {CeilingRow(mCeilingLevelP), CeilingRow(mCeilingLevelN)};
  const float drawn[2] = {mDrawnCeilingRowP, mDrawnCeilingRowN};
  const bool shown[2] = {mShowCeilingLineP, mShowCeilingLineN};
  for (int i = 0; i < 2; ++i)
  {
    if (shown[i] && rows[i] != drawn[i])
    {
      SetLineDirty(drawn[i]);
      SetLineDirty(rows[i]);
    }
  }
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::Draw(IGraphics& g)
{
  UpdateTraceLayer(g);
  if (mDrawBackground)
    DrawBackground(g, mRECT);
  DrawWidget(g);
  DrawLabel(g);
  if (mStyle.drawFrame)
    g.DrawRect(GetColor(kFR), mWidgetBounds, &mBlend, mStyle.frameThickness);
  // The screen shows these lines now (a drawing of a part: the rest showed them already).
  mDrawnCeilingRowP = CeilingRow(mCeilingLevelP);
  mDrawnCeilingRowN = CeilingRow(mCeilingLevelN);
  mDrawn = true;
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawWidget(IGraphics& g)
{
  if (mDrawScale)
    DrawScale(g, false);
  if (mTraceLayer)
  {
    // The layer holds the traces clipped to the plot already: clipped again, the pixels its edge
    // cuts would show the traces' share of them twice over.
    g.PathClipRegion();
    g.DrawLayer(*mTraceLayer);
  }
  if (mShowCeilingLineP)
    DrawLevelLine(g, mCeilingLineColorP, mCeilingLevelP);
  if (mShowCeilingLineN)
    DrawLevelLine(g, mCeilingLineColorN, mCeilingLevelN);
  if (mDrawScale)
    DrawScale(g, true);
  if (mShowCursorReadout)
    DrawCursorReadout(g);
  g.PathClipRegion();
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawScale(IGraphics& g, bool labelsPass)
{
  const IRECT& p = mPlotBounds;
  const IRECT& area = g.GetDrawingArea();
  const float h = p.H();
  if (labelsPass && !(h > kMinHeightForNumbers))
    return;
  g.PathClipRegion(PlotClip(g));
  const IText& text = mStyle.labelText;
  IRECT box;
  g.MeasureText(text, "-99", box);
  const ScaleMark* pMarks = CurrentMarks();
  const float top = mScaleBottomDb + mScaleRangeDb;
  char str[16];
  for (int i = 0; i < kMaxScaleMarks; ++i)
  {
    const ScaleMark& mark = pMarks[i];
    if (!mark.active)
      continue;
    const float f = ScaleFraction(mark.dB, mScaleBottomDb, top, mSquareLawScale);
    if (!labelsPass && mark.line)
    {
      const float y = p.B - h * std::clamp(f, 0.f, 1.f);
      if (!area.Intersects(IRECT(p.L, y - mStyle.frameThickness, p.R, y + mStyle.frameThickness)))
        continue;
      const IColor color = mark.dB == 0.f ? GetColor(kFG).WithAddedRGB(kScaleBrighten) : GetColor(kFG);
      g.DrawHorizontalLine(color, y, p.L, p.R, &mBlend, mStyle.frameThickness);
    }
    else if (labelsPass && mark.label)
    {
      const IRECT numberBox = NumberBox(mark, box);
      if (!area.Intersects(numberBox.GetPadded(kNumberReach)))
        continue;
      std::snprintf(str, sizeof(str), "%.f", mark.dB);
      g.DrawText(text, str, numberBox, &mBlend);
    }
  }
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawTrace(IGraphics& g, int k, size_t count)
{
  if (count < 2)
    return;
  const IRECT& p = mPlotBounds;
  g.PathClipRegion(PlotClip(g));
  const std::vector<float>& h = mHistory[k];
  const float dx = p.W() / static_cast<float>(count);
  const bool hanging = kTraceLooks[k].hanging;
  // Only the points whose pixels reach into the part being drawn; the path ends (and the fill
  // closes) at least kPointReach beyond it, where that changes no pixel of it.
  const IRECT& area = g.GetDrawingArea();
  const float firstX = std::floor((area.L - kPointReach - p.L) / dx);
  const float lastX = std::ceil((area.R + kPointReach - p.L) / dx);
  const size_t first = firstX > 0.f ? std::min(static_cast<size_t>(firstX), count - 1) : 0;
  const size_t last = lastX > 0.f ? std::min(static_cast<size_t>(lastX), count - 1) : 0;
  if (last <= first)
    return;
  auto pointX = [&](size_t i) { return p.L + static_cast<float>(i) * dx; };
  auto pointPath = [&]() {
    for (size_t i = first; i <= last; ++i)
    {
      const float x = pointX(i);
      const float y = p.B - DbToOffset(LevelToDb(h[i]), p.H());
      if (i == first)
        g.PathMoveTo(x, y);
      else
        g.PathLineTo(x, y);
    }
  };

  if (mTraceFilled[k])
  {
    const IColor full = mTraceFillColor[k];
    const IColor faint = full.WithAlpha(25);
    IPattern fill = IPattern::CreateLinearGradient(p.L, p.B, p.L, p.T);
    fill.AddStop(hanging ? full : faint, 0.f);
    fill.AddStop(hanging ? faint : full, 1.f);
    pointPath();
    const float edge = hanging ? p.T - 1.f : p.B + 1.f;
    g.PathLineTo(last == count - 1 ? p.R : pointX(last), edge);
    g.PathLineTo(first == 0 ? p.L : pointX(first), edge);
    g.PathFill(fill, IFillOptions(), &mBlend);
  }

  IPattern stroke(mTraceColor[k]);
  if (kTraceLooks[k].gradientStroke)
  {
    if (hanging)
    {
      stroke = IPattern::CreateLinearGradient(p.L, p.B, p.L, p.T);
      stroke.AddStop(kStrokeFade, 0.f);
      stroke.AddStop(mTraceColor[k], 1.f);
    }
    else
    {
      stroke = IPattern::CreateLinearGradient(p.L, p.B - p.H() / 2.f, p.L, p.T);
      stroke.AddStop(mTraceColor[k], 0.f);
      stroke.AddStop(kStrokeFade, 1.f);
    }
  }
  pointPath();
  g.PathStroke(stroke, mTraceThickness, IStrokeOptions(), &mBlend);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawLevelLine(IGraphics& g, const IColor& color, float level)
{
  const IRECT& p = mPlotBounds;
  const float y = p.B - DbToOffset(LevelToDb(level), p.H());
  if (!g.GetDrawingArea().Intersects(IRECT(p.L, y - mCeilingLineWidth, p.R, y + mCeilingLineWidth)))
    return;
  g.PathClipRegion(PlotClip(g));
  g.DrawLine(color, p.L, y, p.R, y, &mBlend, mCeilingLineWidth);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::GetReadoutBoxes(IRECT& levelBox, IRECT& timeBox) const
{
  const IRECT& p = mPlotBounds;
  const float cx = std::clamp(mCursorX, p.L + kReadoutHalfWidth, p.R - kReadoutHalfWidth);
  const float cy = std::clamp(mCursorY, p.T + kReadoutBoxHeight, p.B - kReadoutBoxHeight);
  levelBox = IRECT(cx - kReadoutHalfWidth, cy - kReadoutBoxHeight, cx + kReadoutHalfWidth, cy);
  timeBox = levelBox.GetVShifted(-kReadoutBoxHeight);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::DrawCursorReadout(IGraphics& g)
{
  const IRECT& p = mPlotBounds;
  g.PathClipRegion(PlotClip(g));
  const IText text = mStyle.labelText.WithAlign(EAlign::Center).WithFGColor(GetColor(kHL));
  IRECT levelBox, timeBox;
  GetReadoutBoxes(levelBox, timeBox);
  const IColor shade(64, 0, 0, 0);
  g.FillRect(shade, levelBox);
  if (!mAccumulate)
    g.FillRect(shade, timeBox);

  float f = p.H() > 0.f ? (p.B - mCursorY) / p.H() : 0.f;
  if (mSquareLawScale && f >= 0.f && f <= 1.f)
    f = std::sqrt(f);
  const float dB = mScaleBottomDb + mScaleRangeDb * f;
  char str[32];
  std::snprintf(str, sizeof(str), "%.1f dB", dB);
  g.DrawText(text, str, levelBox);
  if (!mAccumulate)
  {
    // One point per pixel: the age of the point under the cursor.
    std::snprintf(str, sizeof(str), "%.0fms", (p.R - mCursorX) * mWindowMs);
    g.DrawText(text, str, timeBox);
  }
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  mCursorX = x;
  mCursorY = y;
  mShowCursorReadout = true;
  mPressed = true;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) dX;
  (void) dY;
  (void) mod;
  mCursorX = x;
  mCursorY = y;
  if (mPressed)
  {
    // Outside the plot the readout hides; the press goes on.
    mShowCursorReadout = mPlotBounds.Contains(x, y);
    SetDirty(false);
  }
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  mShowCursorReadout = false;
  mPressed = false;
  SetDirty(false);
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // Hovering changes nothing on this display.
  (void) x;
  (void) y;
  (void) mod;
}

template <int MAXNC, int MAXBUF>
void IVPeakLevelControlKS<MAXNC, MAXBUF>::OnMouseOut()
{
  OnMouseUp(0.f, 0.f, IMouseMod());
}

template class IVPeakLevelControlKS<5, 1>;
