/*
 * Draws a clip stage's transfer curve and lets handles drag its Bezier point parameters. Each
 * drawing compares the slots' plain values with those it saw last; when one changed, or after a
 * resize, UpdatePoints works out the handle and ceiling point fractions and the hit boxes that
 * hovering and dragging then use. The curve function is called for every plotted sample, framed by
 * a begin and an end call around the sweep, and also for the points, ceiling lines, marker dots
 * and drag scaling. SetDirtyWhereChanged compares the marker's dots with those last drawn, so only
 * small squares around old and new dots are redrawn.
 */
#include "ui/displays/IVClipDisplayControlKS.h"

#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// The handles' look.
const IColor kHandleShade(76, 240, 240, 240);
const IColor kHandleRing(127, 240, 240, 240);
constexpr float kHoverRadius = 8.f;
constexpr float kRingRadius = 4.f;
constexpr float kRingThickness = 2.f;
constexpr float kMarkerRadius = 3.f;
// The grid: the zero lines and the lines at +-1.0.
constexpr int kZeroLineAlpha = 127;
constexpr int kUnitLineAlpha = 76;
constexpr int kCeilingLineAlpha = 178;
constexpr float kCeilingDash = 5.f;

// Decibels to a linear level: 0 dB gives 1.0, -6 dB about 0.501.
float LevelOfDb(double dB) { return static_cast<float>(std::pow(10.0, dB / 20.0)); }

} // namespace

// firstParam 10 gives parameters 10 .. 27 for the 18 slots.
IVClipDisplayControlKS::ParamList IVClipDisplayControlKS::ConsecutiveParams(int firstParam)
{
  ParamList params;
  for (int i = 0; i < kNumSlots; ++i)
    params[static_cast<size_t>(i)] = firstParam + i;
  return params;
}

IVClipDisplayControlKS::IVClipDisplayControlKS(const IRECT& bounds, const ParamList& params, const char* label,
                                               const IVStyle& style, float lineWidth, ClipCurveFunc&& curveFunc)
: IControl(bounds)
, IVectorBase(style)
, mLineWidth(lineWidth)
, mCurveFunc(std::move(curveFunc))
{
  // The moved-from function is emptied, so the caller's object holds no callable.
  curveFunc = nullptr;
  SetNVals(kNumSlots);
  for (int i = 0; i < kNumSlots; ++i)
    SetParamIdx(params[static_cast<size_t>(i)], i);
  AttachIControl(this, label);
  // The first drawing works the points out anyway, because mPointsValid starts false.
  std::fill(std::begin(mCachedValues), std::end(mCachedValues), -1.0);
}

int IVClipDisplayControlKS::NumActiveHandles() const
{
  // Four handles only when dual mode is 1 and the tones are unlinked (0); otherwise the two
  // positive handles.
  return PlainValue(kSlotDualMode) == 1.0 && PlainValue(kSlotLinkTonePN) == 0.0 ? kNumHandles : 2;
}

double IVClipDisplayControlKS::PlainValue(int slot) const
{
  const IParam* pParam = GetParam(slot);
  return pParam ? pParam->FromNormalized(GetValue(slot)) : 0.0;
}

float IVClipDisplayControlKS::PositiveReference() const { return LevelOfDb(PlainValue(kSlotCeilingP)); }

float IVClipDisplayControlKS::NegativeReference() const
{
  const int ceilingSlot = PlainValue(kSlotLinkCeilPN) == 1.0 ? kSlotCeilingP : kSlotCeilingN;
  return -LevelOfDb(PlainValue(ceilingSlot));
}

// Handle points are percentages of the ceiling level (x) and of the curve's output there (y): a 0
// dB ceiling gives c = 1.0, and AdvPA 50 puts handle 0 at input 0.5, plot fraction (0.5 + 1.2) /
// 2.4 = 0.708.
void IVClipDisplayControlKS::UpdatePoints()
{
  auto setPoint = [this](int point, float input, float output) {
    mPointFractions[point][0] = PlotFraction(input);
    mPointFractions[point][1] = PlotFraction(output);
  };
  auto percent = [this](int slot) { return static_cast<float>(PlainValue(slot) / 100.0); };

  const float c = PositiveReference();
  const float g = Curve(c);
  setPoint(0, percent(kSlotAdvPA) * c, percent(kSlotAdvPB) * g);
  setPoint(1, percent(kSlotAdvPC) * c, percent(kSlotAdvPD) * g);
  setPoint(kPositiveCeiling, c, g);
  setPoint(kPositiveOrigin, 0.f, 0.f);

  const float cn = NegativeReference();
  const float gn = Curve(cn);
  setPoint(2, percent(kSlotAdvNA) * cn, percent(kSlotAdvNB) * gn);
  setPoint(3, percent(kSlotAdvNC) * cn, percent(kSlotAdvND) * gn);
  setPoint(kNegativeCeiling, cn, gn);
  setPoint(kNegativeOrigin, 0.f, 0.f);

  for (int h = 0; h < kNumHandles; ++h)
    mHitBoxes[h] = IRECT::MakeMidXYWH(HandleX(h), HandleY(h), 2.f * kHandleReach, 2.f * kHandleReach);
  mPointsValid = true;
}

void IVClipDisplayControlKS::OnResize()
{
  // The plot is the widget shrunk by 16 px on each side: a 200-px widget gives a 168-px plot.
  SetTargetRECT(MakeRects(mRECT));
  mPlotBounds = mWidgetBounds.GetPadded(-kPlotInset);
  // The hit boxes lie in the old plot until the next drawing works them out again.
  mPointsValid = false;
  SetDirty(false);
}

// Drawing -----------------------------------------------------------------------------------------

void IVClipDisplayControlKS::GetMarkerDots(float level, float (&dots)[4]) const
{
  // The negative dot is the same level mirrored; the cap keeps both inside the plot.
  const float u = std::min(level, kMarkerLimit);
  dots[0] = XOfLevel(u);
  dots[1] = YOfLevel(Curve(u));
  dots[2] = XOfLevel(-u);
  dots[3] = YOfLevel(Curve(-u));
}

void IVClipDisplayControlKS::SetDirtyWhereChanged()
{
  // Before the first drawing nothing is known of earlier dots, so the whole control is redrawn.
  if (!mDrawn)
  {
    SetDirty(false);
    return;
  }
  // A hidden display shows no dots; it is drawn whole when it shows again.
  if (IsHidden() || IsWhollyDirty())
    return;
  // -1 means no dot, as in mDrawnDots, so a marker that stays hidden compares equal and redraws
  // nothing.
  float dots[4] = {-1.f, -1.f, -1.f, -1.f};
  if (mShowInputMarker && !IsDisabled())
    GetMarkerDots(mInputLevel, dots);
  if (std::equal(std::begin(dots), std::end(dots), std::begin(mDrawnDots)))
    return;
  // Each old and new dot dirties a square reaching the dot radius plus one pixel: a dot at (100,
  // 50) dirties 96 .. 104 by 46 .. 54, clipped to the plot.
  const float reach = kMarkerRadius + 1.f;
  for (const float* d : {mDrawnDots, mDrawnDots + 2, dots, dots + 2})
    if (d[0] >= 0.f)
      SetDirtyPart(IRECT(d[0] - reach, d[1] - reach, d[0] + reach, d[1] + reach).Intersect(mPlotBounds));
}

void IVClipDisplayControlKS::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  if (mStyle.drawFrame)
    g.DrawRect(GetColor(kFR), mWidgetBounds, &mBlend, mStyle.frameThickness);

  // Values are compared in single precision, so a change below float resolution does not rework
  // the points.
  bool changed = !mPointsValid;
  for (int i = 0; i < kNumSlots; ++i)
  {
    const double value = static_cast<float>(PlainValue(i));
    if (value != mCachedValues[i])
    {
      mCachedValues[i] = value;
      changed = true;
    }
  }
  if (changed)
    UpdatePoints();

  DrawGrid(g);
  if (mShowCeilingLines)
    DrawCeilingLines(g);
  DrawCurve(g);
  if (mShowHandles)
    DrawHandles(g);
  // The dots drawn are kept for SetDirtyWhereChanged; all -1 when the marker is off or the display
  // disabled.
  std::fill(std::begin(mDrawnDots), std::end(mDrawnDots), -1.f);
  if (mShowInputMarker && !IsDisabled())
  {
    DrawInputMarker(g, mInputLevel);
    GetMarkerDots(mInputLevel, mDrawnDots);
  }
  mDrawn = true;
  // Drops the clip to the plot that the drawing helpers set.
  g.PathClipRegion();
}

void IVClipDisplayControlKS::DrawGrid(IGraphics& g)
{
  const IRECT& p = mPlotBounds;
  const IColor zero = GetColor(kFR).WithAlpha(kZeroLineAlpha);
  const IColor unit = GetColor(kFR).WithAlpha(kUnitLineAlpha);
  // Fractions from the top and from the left: the middle is level 0, 1/12 and 11/12 are +-1.0.
  g.DrawHorizontalLine(zero, p, 0.5f, &mBlend, 2.f);
  // PlotFraction(1.0) = 2.2 / 2.4 = 11/12, and PlotFraction(-1.0) = 1/12.
  g.DrawHorizontalLine(unit, p, 11.f / 12.f, &mBlend, 1.f);
  g.DrawHorizontalLine(unit, p, 1.f / 12.f, &mBlend, 1.f);
  g.DrawVerticalLine(zero, p, 0.5f, &mBlend, 2.f);
  g.DrawVerticalLine(unit, p, 1.f / 12.f, &mBlend, 1.f);
  g.DrawVerticalLine(unit, p, 11.f / 12.f, &mBlend, 1.f);

  // "+1" above the plot's top right corner, "-1" below its bottom left corner.
  IRECT box;
  // A fixed sample text sizes the label box, so the labels keep their place.
  g.MeasureText(mStyle.valueText, "-99.9", box);
  g.DrawText(mStyle.labelText, "+1", box.GetTranslated(p.R, p.T), &mBlend);
  g.DrawText(mStyle.labelText, "-1", box.GetTranslated(p.L, p.B + box.H()), &mBlend);
}

void IVClipDisplayControlKS::DrawCeilingLines(IGraphics& g)
{
  const int dual = static_cast<int>(PlainValue(kSlotDualMode));
  // Any other dual-mode value draws no ceiling lines.
  if (dual != 0 && dual != 1)
    return;
  const IRECT& p = mPlotBounds;
  g.PathClipRegion(p);
  const IColor color = GetColor(kFR).WithAlpha(kCeilingLineAlpha);
  // Dual mode off: one ceiling for both half-waves.
  const float levels[2] = {PositiveReference(), dual == 0 ? -PositiveReference() : NegativeReference()};
  for (float level : levels)
  {
    // Both dotted lines stand at the output the ceiling gives, one across and one up.
    const float output = Curve(level);
    const float y = YOfLevel(output);
    const float x = XOfLevel(output);
    g.DrawDottedLine(color, p.L, y, p.R, y, &mBlend, 1.f, kCeilingDash);
    g.DrawDottedLine(color, x, p.T, x, p.B, &mBlend, 1.f, kCeilingDash);
  }
}

void IVClipDisplayControlKS::DrawCurve(IGraphics& g)
{
  const IRECT& p = mPlotBounds;
  g.PathClipRegion(p);
  // The begin call at input 0 comes before any sample of the sweep, the end call after the stroke.
  Curve(0.f, kClipCurveSweepBegins);
  // One point per pixel of the plot's width, both ends included; only those whose pixels reach
  // into the part being drawn (the path ends beyond it, where that changes no pixel of it).
  const float w = p.W();
  const int n = w > 0.f ? static_cast<int>(w) : 0;
  const IRECT& area = g.GetDrawingArea();
  // With a 168-px plot n is 168; line width 2 gives CurveReach 11, so a drawing area from p.L + 50
  // to p.L + 60 draws i = 39 .. 71.
  const int first = std::clamp(static_cast<int>(std::floor(area.L - CurveReach() - p.L)), 0, n);
  const int last = std::clamp(static_cast<int>(std::ceil(area.R + CurveReach() - p.L)), 0, n);
  for (int i = first; i <= last; ++i)
  {
    const float t = w > 0.f ? static_cast<float>(i) / w : 0.f;
    const float x = p.L + w * t;
    // t = 0 samples input -1.2, t = 1 input +1.2.
    const float y = YOfLevel(Curve(2.f * kRange * t - kRange));
    if (i == first)
      g.PathMoveTo(x, y);
    else
      g.PathLineTo(x, y);
  }
  g.PathStroke(IPattern(GetColor(kX1)), mLineWidth, IStrokeOptions(), &mBlend);
  Curve(0.f, kClipCurveSweepEnds);
}

void IVClipDisplayControlKS::DrawHandles(IGraphics& g)
{
  g.PathClipRegion(mPlotBounds);
  // A hovered handle is joined to its anchor: handle 0 to the positive ceiling point, 1 to the
  // positive origin, 2 and 3 to the negative ones.
  static constexpr int kAnchors[kNumHandles] = {kPositiveCeiling, kPositiveOrigin, kNegativeCeiling, kNegativeOrigin};
  const float p[2] = {mPlotBounds.L, mPlotBounds.B};
  for (int h = 0; h < NumActiveHandles(); ++h)
  {
    const float x = HandleX(h);
    const float y = HandleY(h);
    if (mHovered[h])
    {
      const int a = kAnchors[h];
      const float ax = p[0] + mPlotBounds.W() * mPointFractions[a][0];
      const float ay = p[1] - mPlotBounds.H() * mPointFractions[a][1];
      g.DrawLine(kHandleShade, x, y, ax, ay, nullptr, 1.f);
      g.FillCircle(kHandleShade, x, y, kHoverRadius, &mBlend);
    }
    g.DrawCircle(kHandleRing, x, y, kRingRadius, &mBlend, kRingThickness);
  }
}

void IVClipDisplayControlKS::DrawInputMarker(IGraphics& g, float level)
{
  g.PathClipRegion(mPlotBounds);
  const float u = std::min(level, kMarkerLimit);
  const IColor& color = GetColor(kX1);
  g.FillCircle(color, XOfLevel(u), YOfLevel(Curve(u)), kMarkerRadius, &mBlend);
  g.FillCircle(color, XOfLevel(-u), YOfLevel(Curve(-u)), kMarkerRadius, &mBlend);
}

// Mouse -------------------------------------------------------------------------------------------

void IVClipDisplayControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
}

void IVClipDisplayControlKS::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
}

void IVClipDisplayControlKS::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseOver(x, y, mod);
  // Drawn again only when a handle's highlight comes or goes.
  const int candidates = NumActiveHandles();
  bool changed = false;
  for (int h = 0; h < kNumHandles; ++h)
  {
    // Handles past the active count are never hovered.
    const bool hovered = h < candidates && mHitBoxes[h].Contains(x, y);
    changed = changed || hovered != mHovered[h];
    mHovered[h] = hovered;
  }
  if (changed)
    SetDirty(false);
}

void IVClipDisplayControlKS::OnMouseOut()
{
  IControl::OnMouseOut();
  std::fill(std::begin(mHovered), std::end(mHovered), false);
  SetDirty(false);
}

int IVClipDisplayControlKS::ActiveHandle() const
{
  // Scans from the highest handle, as GetValIdxForPos does, so overlapping hit boxes resolve
  // alike.
  for (int h = kNumHandles - 1; h >= 0; --h)
    if (mHovered[h])
      return h;
  return -1;
}

int IVClipDisplayControlKS::GetValIdxForPos(float x, float y) const
{
  for (int h = NumActiveHandles() - 1; h >= 0; --h)
    if (mHitBoxes[h].Contains(x, y))
      return HandleXSlot(h);
  return kNoSlotValIdx;
}

bool IVClipDisplayControlKS::SetValueClamped(int slot, double value)
{
  const IParam* pParam = GetParam(slot);
  if (!pParam)
    return false;
  // Clamped in plain units before normalizing; an unchanged normalized value reports nothing.
  const double normalized = pParam->ToNormalized(std::clamp(value, pParam->GetMin(), pParam->GetMax()));
  if (normalized == GetValue(slot))
    return false;
  SetValue(normalized, slot);
  return true;
}

void IVClipDisplayControlKS::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  const int h = ActiveHandle();
  const float w = mPlotBounds.W();
  const float height = mPlotBounds.H();
  if (h < 0 || !(w > 0.f) || !(height > 0.f))
  {
    SetDirty(false);
    return;
  }
  const double step = mod.S ? 0.1 : 1.0;
  // Handles 0 and 1 belong to the positive half-wave.
  const double r = h < 2 ? PositiveReference() : NegativeReference();
  const double g = Curve(static_cast<float>(r));
  // The y value is a share of the curve's output at the reference input: with no output there is
  // no share to move, and nothing changes.
  if (g == 0.0 || !std::isfinite(g))
  {
    SetDirty(false);
    return;
  }
  // The drag's distance on each axis, in percent of the reference input and output: the handle
  // follows the pointer (on the negative half-wave both references are negative).
  const int xSlot = HandleXSlot(h);
  const int ySlot = HandleYSlot(h);
  // In a 240-px plot with r = 1.0, a 10-px drag right adds 2 * (10 / 240 * 1.2) * 100 = 10
  // percent, with Shift 1 percent; y is subtracted because pixels grow downwards.
  const double newX = PlainValue(xSlot) + 2.0 * (dX / w / r * kRange) * 100.0 * step;
  const double newY = PlainValue(ySlot) - 2.0 * (dY / height / g * kRange) * 100.0 * step;
  const bool xChanged = SetValueClamped(xSlot, newX);
  const bool yChanged = SetValueClamped(ySlot, newY);
  // Only the slots that moved reach the host and the plug-in; the hit boxes follow the handle
  // (the curve may depend on the points, so after the parameters took the new values).
  if (xChanged)
    SetDirty(true, xSlot);
  if (yChanged)
    SetDirty(true, ySlot);
  // Without a change the display is only redrawn, reporting no slot.
  if (xChanged || yChanged)
    UpdatePoints();
  else
    SetDirty(false);
}
