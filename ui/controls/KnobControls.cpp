/*
 * Three parameter-bound vector controls and the layout's knob factory. The knob derives its arc
 * radius and picture size from the widget rectangle at each draw. The menu button keeps its pixels
 * in a layer and redraws them only when a snapshot of its visible state changes. The fader
 * computes its track rectangle in OnResize; GetPlainPosition then maps plain values onto that
 * track, and the fill, ticks, labels and handle all use that mapping, so drawing depends on
 * OnResize having run first.
 */
#include "ui/controls/KnobControls.h"

#include "platform/iplug/IParam.h"
#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "ui/controls/LayoutHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

constexpr float kPi = 3.14159265358979f;

// The layout's knobs: sweep, gearing and track width.
constexpr float kKnobSweepStart = -135.f;
constexpr float kKnobSweepEnd = 135.f;
// A gearing of 4 makes a drag turn the knob more slowly than the plain mouse distance.
constexpr double kKnobGearing = 4.0;
constexpr float kKnobTrackSize = 4.f;
// The pointer dot: its radius, and its distance from the centre as a fraction of the picture.
constexpr float kPointerRadius = 3.f;
// A picture side of 40 puts the dot 0.21 x 40 = 8.4 units from the centre, scaled further by the
// base class's outer pointer fraction.
constexpr float kPointerDistance = 0.21f;

// The fader's scale: tick lengths as fractions of the central half of the widget, the labels'
// text a little smaller and lighter than the label style, the mark tick lighter than the others.
constexpr float kShortTick = 0.2f;
constexpr float kLongTick = 0.3f;
constexpr float kLabelSizeReduction = 2.f;
constexpr int kLabelLighter = 76;
constexpr int kMarkLighter = 51;
// A range of 24 with a step of 0.01 would need 2400 ticks, so that step draws none.
constexpr int kMaxTicks = 1000; // a step too small for the range draws no ticks
// The fill's far end fades to this alpha.
constexpr int kFadedAlpha = 51;
// The value text: the number in the left 65 %, the unit (4 points smaller) in the right 30 %.
constexpr float kValueNumberPct = 65.f;
constexpr float kValueUnitPct = 30.f;
constexpr float kUnitSizeReduction = 4.f;

} // namespace

// Knob -------------------------------------------------------------------------------------------

IVKnobControlSVGKS::IVKnobControlSVGKS(const IRECT& bounds, int paramIdx, const ISVG& knob, const char* label,
                                       const IVStyle& style, bool valueIsEditable, bool valueInWidget, float a1,
                                       float a2, float aAnchor, EDirection direction, double gearing, float trackSize)
: IVKnobControl(bounds, paramIdx, label, style, valueIsEditable, valueInWidget, a1, a2, aAnchor, direction, gearing,
                trackSize)
, mKnob(knob)
{
}

float IVKnobControlSVGKS::GetTrackRadius() const
{
  // The radius is that of the stroke's centreline, kept half a track width inside the shorter
  // side: a 60 x 50 widget with track 4 gives 25 - 2 = 23.
  return std::min(mWidgetBounds.W(), mWidgetBounds.H()) / 2.f - mTrackSize / 2.f;
}

// The picture sits 4 units inside the track radius on each side (23 gives a side of 38); the floor
// of 1 keeps the square positive in a tiny widget.
float IVKnobControlSVGKS::GetPictureSide() const { return std::max(1.f, 2.f * (GetTrackRadius() - 4.f)); }

void IVKnobControlSVGKS::DrawWidget(IGraphics& g)
{
  const float cx = mWidgetBounds.MW(), cy = mWidgetBounds.MH();
  const float r = GetTrackRadius();
  const float side = GetPictureSide();
  // The picture is drawn first so the arcs and pointer lie over it.
  g.DrawSVG(mKnob, IRECT::MakeMidXYWH(cx, cy, side, side), &mBlend);

  const float angle = GetValueAngle();
  // A zero track or a non-positive radius skips both arcs, but the pointer is still drawn.
  if (mTrackSize > 0.f && r > 0.f)
  {
    // The full sweep in the foreground colour, under the value arc.
    g.DrawArc(GetColor(kFG), cx, cy, r, mAngle1, mAngle2, &mBlend, mTrackSize);
    // At the anchor there is no value arc.
    if (angle != mAnchorAngle)
      g.DrawArc(GetColor(kX1), cx, cy, r, std::min(mAnchorAngle, angle), std::max(mAnchorAngle, angle), &mBlend,
                mTrackSize);
  }

  const float distance = kPointerDistance * side * mOuterPointerFrac;
  // Knob angles are 0 at the top and clockwise; subtracting 90 turns them into screen angles with
  // 0 pointing right. Angle 0 gives -90 degrees, so cos is 0 and sin is -1, and the dot sits
  // straight above the centre.
  const float rad = (angle - 90.f) * kPi / 180.f;
  g.FillCircle(GetColor(kX2), cx + distance * std::cos(rad), cy + distance * std::sin(rad), kPointerRadius, &mBlend);
}

IVKnobControlSVGKS* MakeKnobSVG(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                const ISVG& knob, int kind)
{
  // kKnobFromMax anchors at +135, kKnobBipolar at 0, and any other kind at -135.
  const float anchor = kind == kKnobFromMax ? kKnobSweepEnd : kind == kKnobBipolar ? 0.f : kKnobSweepStart;
  // The control is returned unattached; the caller takes it and attaches it.
  return new IVKnobControlSVGKS(bounds, paramIdx, knob, label, style, false, false, kKnobSweepStart, kKnobSweepEnd,
                                anchor, EDirection::Vertical, kKnobGearing, kKnobTrackSize);
}

// Menu button ------------------------------------------------------------------------------------

IVMenuButtonControlKS::IVMenuButtonControlKS(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style,
                                             bool wheelEnabled)
: IControl(bounds, paramIdx)
, IVectorBase(style, false, true)
, mWheelEnabled(wheelEnabled)
{
  // Links the vector base to this control and its label text.
  AttachIControl(this, label);
  // Prompting stays enabled; double clicks act as single clicks, so a quick second click opens the
  // menu again.
  DisablePrompt(false);
  mDblAsSingleClick = true;
}

void IVMenuButtonControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  // The click position and modifiers are ignored; every press asks for the parameter's input
  // prompt.
  PromptUserInput(0);
}

void IVMenuButtonControlKS::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x;
  (void) y;
  (void) mod;
  const IParam* pParam = GetParam();
  // Also returns for a zero range (a single entry); written as !(range > 0) so a NaN range returns
  // as well.
  if (!mWheelEnabled || !pParam || !(pParam->GetRange() > 0.0))
    return;
  // The current plain value is truncated to an integer entry index.
  const int current = static_cast<int>(pParam->FromNormalized(GetValue()));
  // Wheel up (positive d) moves to the previous entry: current 3 with d 1 gives 2. A d of 0.5
  // truncates to 0, so nothing changes; moves past either end clamp to 0 or 1 and are caught by
  // the equality check.
  const double value = std::clamp(pParam->ToNormalized(current - static_cast<int>(d)), 0.0, 1.0);
  if (value == GetValue())
    return;
  SetValue(value);
  // kNoValIdx marks the change as one for the whole control rather than a single value index.
  SetDirty(true, kNoValIdx);
}

void IVMenuButtonControlKS::OnResize()
{
  // MakeRects splits the bounds into label, widget and value areas and returns the rectangle that
  // takes the mouse.
  SetTargetRECT(MakeRects(mRECT));
  // Clears any hover state carried over from before the resize.
  mMouseIsOver = false;
  SetDirty(false);
}

void IVMenuButtonControlKS::Draw(IGraphics& g)
{
  Look look;
  look.value = GetValue();
  look.pressed = mPressed;
  look.over = mMouseIsOver;
  look.disabled = IsDisabled();
  look.blend = mBlend.mWeight;
  // The layer is redrawn when the graphics layer no longer holds it (for example after a resize)
  // or when any field of the look differs; otherwise the cached pixels are reused. The initial
  // value of -1 can never equal a normalised value.
  if (!g.IsLayerCurrent(mLayer, mRECT) || !(look == mLayerLook))
  {
    g.StartLayer(mLayer, mRECT);
    DrawParts(g);
    g.EndLayer();
    mLayerLook = look;
  }
  g.DrawLayer(*mLayer, nullptr, true);
}

void IVMenuButtonControlKS::DrawParts(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWidget(g);
  // false: the value area is never shaded, even under the mouse.
  DrawValue(g, false);
}

void IVMenuButtonControlKS::DrawWidget(IGraphics& g)
{
  // The shape starts 10 % down the widget and is 80 % tall: a 30-unit widget gives 24 units
  // starting 3 down.
  DrawPressableShape(g, mStyle.shape, SubRectPct(mWidgetBounds, 0.f, 10.f, 100.f, 80.f), mPressed, mMouseIsOver,
                     IsDisabled());
}

void IVMenuButtonControlKS::DrawValue(IGraphics& g, bool mouseOver)
{
  if (mouseOver)
    g.FillRect(COLOR_TRANSLUCENT, SubRectPct(mValueBounds, 0.f, 10.f, 100.f, 80.f), &mBlend);
  const IParam* pParam = GetParam();
  if (!mStyle.showValue || !pParam)
    return;
  WDL_String str;
  // The display text with its unit, placed 5 % down so it sits slightly higher than the shape.
  pParam->GetDisplayWithLabel(GetValue(), true, str);
  g.DrawText(mStyle.valueText, str.Get(), SubRectPct(mValueBounds, 0.f, 5.f, 100.f, 80.f), &mBlend);
}

// Fader ------------------------------------------------------------------------------------------

IVSliderSVGControlKS::IVSliderSVGControlKS(const IRECT& bounds, const ISVG& handle, int paramIdx, const char* label,
                                           const IVStyle& style, bool valueIsEditable, EDirection direction,
                                           double gearing, float handleSize, float trackSize, bool handleInsideTrack,
                                           float handleXOffset, float handleYOffset, bool reserved,
                                           const FaderOptions& options)
: IVSliderControl(bounds, paramIdx, label, style, valueIsEditable, direction, gearing, handleSize, trackSize,
                  handleInsideTrack)
, mHandle(handle)
, mHandleXOffset(handleXOffset)
, mHandleYOffset(handleYOffset)
, mOptions(options)
{
  (void) reserved;
}

void IVSliderSVGControlKS::OnResize()
{
  SetTargetRECT(MakeRects(mRECT));
  mMouseIsOver = false;
  // A bar 2 x trackSize wide through the widget's middle, inset by the handle at either end.
  const IRECT& w = mWidgetBounds;
  // A vertical track is 2 x trackSize wide and inset by handleSize at each end: a widget spanning
  // 0..200 with handle 10 and track 3 gives y 10..190, x MW ± 3.
  if (mDirection == EDirection::Vertical)
    mTrackBounds = IRECT(w.MW() - mTrackSize, w.T + mHandleSize, w.MW() + mTrackSize, w.B - mHandleSize);
  else
    mTrackBounds = IRECT(w.L + mHandleSize, w.MH() - mTrackSize, w.R - mHandleSize, w.MH() + mTrackSize);
  // OnResize recomputes the geometry without marking the control as changed.
  SetDirty(false);
}

float IVSliderSVGControlKS::GetPlainPosition(double plain) const
{
  const IParam* pParam = GetParam();
  // With no parameter, every value maps to the bottom (or left) end.
  const float v = pParam ? static_cast<float>(std::clamp(pParam->ToNormalized(plain), 0.0, 1.0)) : 0.f;
  // Normalised 0 is at the bottom and 1 at the top: on a track from 10 to 190, 0.25 gives 190 - 45
  // = 145.
  return mDirection == EDirection::Vertical ? mTrackBounds.B - mTrackBounds.H() * v : mTrackBounds.L + mTrackBounds.W() * v;
}

float IVSliderSVGControlKS::GetTrackPosition(int fillPosition) const
{
  // The same codes for a horizontal fader: its "top" is the maximum's end.
  auto at = [this](float v) {
    return mDirection == EDirection::Vertical ? mTrackBounds.B - mTrackBounds.H() * v : mTrackBounds.L + mTrackBounds.W() * v;
  };
  switch (fillPosition)
  {
    case FaderOptions::kFillTop: return at(1.f);
    case FaderOptions::kFillMiddle: return at(0.5f);
    case FaderOptions::kFillBottom: return at(0.f);
    case FaderOptions::kFillZero: return GetPlainPosition(0.0);
    case FaderOptions::kFillValue:
    // Unknown codes fall back to the handle position.
    default: return GetHandlePos();
  }
}

IRECT IVSliderSVGControlKS::GetFillRECT() const
{
  const float a = GetTrackPosition(mOptions.fillFrom), b = GetTrackPosition(mOptions.fillTo);
  // Ordering the two ends keeps the rectangle valid either way: from zero at y 100 to the handle
  // at y 60 gives 60..100.
  const float lo = std::min(a, b), hi = std::max(a, b);
  return mDirection == EDirection::Vertical ? IRECT(mTrackBounds.L, lo, mTrackBounds.R, hi)
                                            : IRECT(lo, mTrackBounds.T, hi, mTrackBounds.B);
}

void IVSliderSVGControlKS::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWidget(g);
  DrawValue(g, mMouseIsOver);
}

void IVSliderSVGControlKS::DrawWidget(IGraphics& g)
{
  if (mOptions.ticks)
    DrawScale(g);
  if (mOptions.labels)
    DrawScaleLabels(g);
  if (mTrackSize > 0.f)
    DrawTrack(g, GetFillRECT());
  const float pos = GetHandlePos();
  // The handle picture is a square of side 2 x handleSize, centred on the track's centre line at
  // the handle position.
  const float side = 2.f * mHandleSize;
  const IRECT handle = mDirection == EDirection::Vertical
                         ? IRECT::MakeMidXYWH(mTrackBounds.MW() + mHandleXOffset, pos + mHandleYOffset, side, side)
                         : IRECT::MakeMidXYWH(pos + mHandleXOffset, mTrackBounds.MH() + mHandleYOffset, side, side);
  g.DrawSVG(mHandle, handle, &mBlend);
}

void IVSliderSVGControlKS::DrawTrack(IGraphics& g, const IRECT& filledArea)
{
  // Roundness scales half the narrower track side: a track 6 wide with roundness 1 gives radius 3.
  const float radius = 0.5f * std::min(mTrackBounds.W(), mTrackBounds.H()) * mStyle.roundness;
  g.FillRoundRect(GetColor(kSH), mTrackBounds, radius, &mBlend);
  if (!filledArea.IsVoid())
  {
    IColor top = GetColor(kX1);
    // Alpha is forced to 255 whatever the style's extra colour 1 holds.
    top.A = 255;
    IColor bottom = top;
    if (mOptions.fadeFill)
      bottom.A = kFadedAlpha;
    // The gradient always runs along y from the fill's top to its bottom, so on a horizontal fader
    // the fade crosses the track's width.
    IPattern gradient = IPattern::CreateLinearGradient(0.f, filledArea.T, 0.f, filledArea.B);
    gradient.AddStop(top, 0.f);
    gradient.AddStop(bottom, 1.f);
    g.PathClear();
    g.PathRoundRect(filledArea, radius);
    g.PathFill(gradient, IFillOptions(), &mBlend);
  }
  if (mStyle.drawFrame)
    g.DrawRoundRect(GetColor(kFR), mTrackBounds, radius, &mBlend, mStyle.frameThickness);
}

void IVSliderSVGControlKS::DrawTick(IGraphics& g, const IColor& color, double plain, float length, float thickness)
{
  const IRECT& w = mWidgetBounds;
  const float pos = GetPlainPosition(plain);
  if (mDirection == EDirection::Vertical)
  {
    // Ticks lie within the central half of the widget, one from each edge inward: a widget 40 wide
    // gives a span of 20, and a long tick (0.3) is 6 long.
    const float x0 = w.MW() - w.W() / 4.f, x1 = w.MW() + w.W() / 4.f, len = length * (x1 - x0);
    g.DrawLine(color, x0, pos, x0 + len, pos, &mBlend, thickness);
    g.DrawLine(color, x1 - len, pos, x1, pos, &mBlend, thickness);
  }
  else
  {
    const float y0 = w.MH() - w.H() / 4.f, y1 = w.MH() + w.H() / 4.f, len = length * (y1 - y0);
    g.DrawLine(color, pos, y0, pos, y0 + len, &mBlend, thickness);
    g.DrawLine(color, pos, y1 - len, pos, y1, &mBlend, thickness);
  }
}

void IVSliderSVGControlKS::DrawScale(IGraphics& g)
{
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  const double min = pParam->GetMin(), max = pParam->GetMax();
  const IColor& frame = GetColor(kFR);
  auto ticks = [&](double step, float length, float thickness) {
    // A non-positive or NaN step, or more than kMaxTicks ticks, draws nothing for that step size.
    if (!(step > 0.0) || (max - min) / step > kMaxTicks)
      return;
    for (int i = 0;; ++i)
    {
      const double v = min + i * step;
      // The relative tolerance lets the last tick land on the maximum despite rounding in min + i
      // x step.
      if (v > max + 1e-9 * std::max(1.0, std::fabs(max)))
        break;
      DrawTick(g, frame, v, length, thickness);
    }
  };
  ticks(mOptions.minorStep, kShortTick, 1.f);
  ticks(mOptions.majorStep, kLongTick, 2.f);
  // The mark tick is drawn last and lighter, so it lies over any tick at the same value.
  DrawTick(g, frame.WithAddedRGB(kMarkLighter), mOptions.markValue, kLongTick, 2.f);
}

void IVSliderSVGControlKS::DrawScaleLabels(IGraphics& g)
{
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  IText text = mStyle.labelText;
  text.mSize -= kLabelSizeReduction;
  text.mFGColor = text.mFGColor.WithAddedRGB(kLabelLighter);
  text.mVAlign = EVAlign::Middle;
  IRECT box;
  // Measuring "-99.9" gives every label the same box height.
  g.MeasureText(text, "-99.9", box);
  const float boxH = box.H();
  // Left of the ticks (above them for a horizontal fader).
  const IRECT& w = mWidgetBounds;
  auto label = [&](double plain) {
    char str[32];
    // "%.f" prints no decimals and rounds: -23.6 becomes "-24".
    std::snprintf(str, sizeof(str), "%.f", plain);
    const float pos = GetPlainPosition(plain);
    // A vertical fader's label box runs from the widget's left edge to where the tick zone starts,
    // centred on the value's position.
    const IRECT r = mDirection == EDirection::Vertical ? IRECT(w.L, pos - boxH / 2.f, w.MW() - w.W() / 4.f, pos + boxH / 2.f)
                                                       : IRECT(pos - w.W(), w.T, pos + w.W(), w.MH() - w.H() / 4.f);
    g.DrawText(text, str, r, &mBlend);
  };
  // If the mark value equals the maximum or minimum, that label is drawn twice in the same place.
  label(pParam->GetMax());
  label(pParam->GetMin());
  label(mOptions.markValue);
}

void IVSliderSVGControlKS::DrawValue(IGraphics& g, bool mouseOver)
{
  if (mouseOver)
    g.FillRect(COLOR_TRANSLUCENT, mValueBounds, &mBlend);
  const IParam* pParam = GetParam();
  if (!mStyle.showValue || !pParam)
    return;
  const double plain = pParam->FromNormalized(GetValue());
  char str[64];
  // -3.5 prints as "-3.50", 0 as "+0.00".
  std::snprintf(str, sizeof(str), "%+.2f", plain); // the sign always, two decimals
  g.DrawText(mStyle.valueText, str, SubRectPct(mValueBounds, 0.f, 0.f, kValueNumberPct, 100.f), &mBlend);
  // The plain value is truncated toward zero before the display-text lookup (-3.7 looks up -3);
  // the unit appears only when there is no display text and the label is non-empty.
  if (!pParam->GetDisplayText(static_cast<double>(static_cast<long long>(plain))) && pParam->GetLabel()[0] != '\0')
  {
    IText unit = mStyle.valueText;
    unit.mSize -= kUnitSizeReduction;
    unit.mAlign = EAlign::Near;
    g.DrawText(unit, pParam->GetLabel(), SubRectPct(mValueBounds, 100.f - kValueUnitPct, 0.f, kValueUnitPct, 100.f),
               &mBlend);
  }
}
