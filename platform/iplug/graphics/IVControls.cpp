/*
 * Implements the vector knob and slider. Each keeps a cached display string of its parameter's
 * value, rebuilt on every SetDirty and filled on first draw when still empty, and draws
 * background, label, widget and value in that order. When the value text is editable, a press
 * inside it opens the parameter's prompt instead of starting a drag, and hovering over it shades
 * it; the helpers in the anonymous namespace do this the same way for both controls.
 */
#include "platform/iplug/graphics/IVControls.h"

#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace iplug {
namespace igraphics {

namespace {
void DisplayWithUnit(const IParam* pParam, double normalized, WDL_String& out)
{
  // Cleared first, so a control with no parameter shows no value text.
  out.Set("");
  if (!pParam)
    return;
  pParam->GetDisplay(normalized, true, out);
  // The unit is added only when the value has no display text of its own and the label is not
  // empty: a value shown as 440 with label "Hz" becomes "440 Hz".
  if (!pParam->GetDisplayText(pParam->FromNormalized(normalized)) && pParam->GetLabel()[0])
  {
    out.Append(" ");
    out.Append(pParam->GetLabel());
  }
}

// A press on an editable value text opens the parameter's prompt there; true when it did.
bool PromptOnEditableValue(IControl& control, bool editable, const IRECT& valueBounds, float x, float y)
{
  if (!editable || !valueBounds.Contains(x, y))
    return false;
  control.PromptUserInput(valueBounds);
  return true;
}

// An editable value text is shaded while the mouse is over it.
void TrackEditableValueOver(IControl& control, bool editable, const IRECT& valueBounds, bool& mouseOver, float x,
                            float y)
{
  const bool over = editable && valueBounds.Contains(x, y);
  // Redraws only when the hover state flips, not on every move.
  if (over != mouseOver)
  {
    mouseOver = over;
    control.SetDirty(false);
  }
}
} // namespace

// Knob -------------------------------------------------------------------------------------------

IVKnobControl::IVKnobControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style, bool valueIsEditable,
                             bool valueInWidget, float a1, float a2, float aAnchor, EDirection direction, double gearing,
                             float trackSize)
: IKnobControlBase(bounds, paramIdx, direction, gearing)
, IVectorBase(style, false, valueInWidget)
, mAngle1(a1)
, mAngle2(a2)
, mAnchorAngle(aAnchor)
, mTrackSize(trackSize)
, mValueIsEditable(valueIsEditable)
{
  DisablePrompt(!valueIsEditable);
  AttachIControl(this, label);
}

void IVKnobControl::UpdateValueStr() { DisplayWithUnit(GetParam(), GetValue(), mValueStr); }

void IVKnobControl::SetDirty(bool triggerAction, int valIdx)
{
  IKnobControlBase::SetDirty(triggerAction, valIdx);
  // Every path that marks the control dirty also rebuilds the value text, so the text follows
  // value changes.
  UpdateValueStr();
}

void IVKnobControl::OnResize()
{
  SetTargetRECT(MakeRects(mRECT, true));
  SetDirty(false);
}

void IVKnobControl::Draw(IGraphics& g)
{
  // Covers a draw that comes before any SetDirty has filled the value text.
  if (mValueStr.GetLength() == 0)
    UpdateValueStr();
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWidget(g);
  DrawValue(g, mValueMouseOver);
}

void IVKnobControl::DrawWidget(IGraphics& g)
{
  const IRECT& w = mWidgetBounds;
  const float cx = w.MW(), cy = w.MH();
  // The radius shrinks by half the track so the stroke stays inside the widget: a 40 x 50 widget
  // with track 4 gives r = 18; no room draws nothing.
  const float r = std::min(w.W(), w.H()) / 2.f - mTrackSize / 2.f;
  if (r <= 0.f)
    return;
  const float angle = GetValueAngle();
  if (mTrackSize > 0.f)
  {
    g.DrawArc(GetColor(kFG), cx, cy, r, mAngle1, mAngle2, &mBlend, mTrackSize);
    // The value arc runs from the anchor to the value angle on whichever side it lies, and is
    // skipped when they are equal.
    if (angle != mAnchorAngle)
      g.DrawArc(GetColor(kX1), cx, cy, r, std::min(mAnchorAngle, angle), std::max(mAnchorAngle, angle), &mBlend, mTrackSize);
  }
  // Minus 90 makes angle 0 point straight up: rad is -pi/2, so sin is -1 and, with y growing
  // downwards, the pointer rises from the centre.
  const float rad = (angle - 90.f) * 3.14159265f / 180.f;
  const float inner = r * mInnerPointerFrac, outer = r * mOuterPointerFrac;
  // The pointer is at least 1 wide even when there is no track.
  g.DrawLine(GetColor(kX2), cx + inner * std::cos(rad), cy + inner * std::sin(rad), cx + outer * std::cos(rad),
             cy + outer * std::sin(rad), &mBlend, std::max(1.f, mTrackSize));
}

void IVKnobControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // A press inside editable value text only opens the prompt; any other press starts the base
  // control's drag.
  if (!PromptOnEditableValue(*this, mValueIsEditable, mValueBounds, x, y))
    IKnobControlBase::OnMouseDown(x, y, mod);
}

void IVKnobControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  TrackEditableValueOver(*this, mValueIsEditable, mValueBounds, mValueMouseOver, x, y);
  IKnobControlBase::OnMouseOver(x, y, mod);
}

void IVKnobControl::OnMouseOut()
{
  // Leaving the control clears the value-text shading as well.
  mValueMouseOver = false;
  IKnobControlBase::OnMouseOut();
}

// Slider -----------------------------------------------------------------------------------------

IVSliderControl::IVSliderControl(const IRECT& bounds, int paramIdx, const char* label, const IVStyle& style, bool valueIsEditable,
                                 EDirection direction, double gearing, float handleSize, float trackSize, bool handleInsideTrack)
: ISliderControlBase(bounds, paramIdx, direction, gearing, handleSize)
, IVectorBase(style)
, mTrackSize(trackSize)
, mHandleInsideTrack(handleInsideTrack)
, mValueIsEditable(valueIsEditable)
{
  DisablePrompt(!valueIsEditable);
  AttachIControl(this, label);
}

void IVSliderControl::UpdateValueStr() { DisplayWithUnit(GetParam(), GetValue(), mValueStr); }

void IVSliderControl::SetDirty(bool triggerAction, int valIdx)
{
  ISliderControlBase::SetDirty(triggerAction, valIdx);
  UpdateValueStr();
}

void IVSliderControl::OnResize()
{
  SetTargetRECT(MakeRects(mRECT));
  const IRECT& w = mWidgetBounds;
  // Outside the track, the handle is 2 x mHandleSize wide and centred on the value position, so
  // insetting each end by mHandleSize keeps it inside the widget at 0 and 1.
  const float inset = mHandleInsideTrack ? 0.f : mHandleSize;
  // The track is 2 x mTrackSize thick, centred on the widget's middle line.
  if (mDirection == EDirection::Vertical)
    mTrackBounds = IRECT(w.MW() - mTrackSize, w.T + inset, w.MW() + mTrackSize, w.B - inset);
  else
    mTrackBounds = IRECT(w.L + inset, w.MH() - mTrackSize, w.R - inset, w.MH() + mTrackSize);
  SetDirty(false);
}

float IVSliderControl::GetHandlePos() const
{
  const float v = static_cast<float>(GetValue());
  // Vertical grows upwards: track T 10, B 110 and value 0.25 give 110 - 100 x 0.25 = 85.
  return mDirection == EDirection::Vertical ? mTrackBounds.B - mTrackBounds.H() * v : mTrackBounds.L + mTrackBounds.W() * v;
}

void IVSliderControl::Draw(IGraphics& g)
{
  if (mValueStr.GetLength() == 0)
    UpdateValueStr();
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWidget(g);
  DrawValue(g, mValueMouseOver);
}

void IVSliderControl::DrawWidget(IGraphics& g)
{
  const float pos = GetHandlePos();
  // The filled part runs from the bottom (vertical) or the left edge up to the handle position.
  const IRECT filled = mDirection == EDirection::Vertical ? IRECT(mTrackBounds.L, pos, mTrackBounds.R, mTrackBounds.B)
                                                          : IRECT(mTrackBounds.L, mTrackBounds.T, pos, mTrackBounds.B);
  if (mTrackSize > 0.f)
    DrawTrack(g, filled);
  // The handle is a square of side 2 x mHandleSize centred on the position, drawn as an ellipse.
  const IRECT handle = mDirection == EDirection::Vertical ? IRECT::MakeMidXYWH(mTrackBounds.MW(), pos, 2.f * mHandleSize, 2.f * mHandleSize)
                                                          : IRECT::MakeMidXYWH(pos, mTrackBounds.MH(), 2.f * mHandleSize, 2.f * mHandleSize);
  DrawHandle(g, handle);
}

void IVSliderControl::DrawTrack(IGraphics& g, const IRECT& filledArea)
{
  const float radius = GetRoundedCornerRadius(mTrackBounds);
  // The shaded track is drawn first, the value part over it, and the frame, when enabled, last.
  g.FillRoundRect(GetColor(kSH), mTrackBounds, radius, &mBlend);
  g.FillRoundRect(GetColor(kX1), filledArea, radius, &mBlend);
  if (mStyle.drawFrame)
    g.DrawRoundRect(GetColor(kFR), mTrackBounds, radius, &mBlend, mStyle.frameThickness);
}

void IVSliderControl::DrawHandle(IGraphics& g, const IRECT& bounds)
{
  // Shows the pressed, hover and disabled states of the handle.
  DrawPressableShape(g, EVShape::Ellipse, bounds, mMouseDown, mMouseIsOver, IsDisabled());
}

void IVSliderControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (!PromptOnEditableValue(*this, mValueIsEditable, mValueBounds, x, y))
    ISliderControlBase::OnMouseDown(x, y, mod);
}

void IVSliderControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  TrackEditableValueOver(*this, mValueIsEditable, mValueBounds, mValueMouseOver, x, y);
  ISliderControlBase::OnMouseOver(x, y, mod);
}

void IVSliderControl::OnMouseOut()
{
  mValueMouseOver = false;
  ISliderControlBase::OnMouseOut();
}

} // namespace igraphics
} // namespace iplug
