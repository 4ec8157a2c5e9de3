/*
 * Implements the mouse handling shared by knob, slider, switch and button controls. Knobs and
 * sliders copy the current value into an unsnapped drag value on mouse down, move it by the drag
 * distance over a pixel span divided by the gearing, and pass the result through the parameter's
 * step snapping. SetValue and SetDirty(true) are called only when the snapped value differs from
 * the current one. Wheel steps start from the current value instead of the drag value. Switches
 * cycle an index through a state count, and buttons hold value 1 from press to release.
 */
#include "platform/iplug/graphics/IControlBases.h"

#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

namespace iplug {
namespace igraphics {

namespace {
// A null or unstepped parameter returns the value unchanged; a stepped one goes from normalized to
// real, through Constrain, and back to normalized.
double SnapValue(const IParam* pParam, double value)
{
  if (!pParam || !pParam->GetStepped())
    return value;
  return pParam->ToNormalized(pParam->Constrain(pParam->FromNormalized(value)));
}

// The step is per wheel unit: d = 3 moves 0.03 plainly, or 0.003 with Shift or Ctrl.
double WheelStep(const IMouseMod& mod) { return mod.S || mod.C ? 0.001 : 0.01; }

// The drag value after the mouse moved delta pixels along a span of pixels (shift: ten times finer).
double DragValue(double dragValue, double delta, double span, double gearing, const IMouseMod& mod)
{
  // Example: a 50 pixel drag over a 200 pixel span with gearing 4 adds 50 / 200 / 4 = 0.0625, and
  // 0.00625 with Shift; the sum is clamped to 0..1.
  return std::clamp(dragValue + delta / span / (gearing * (mod.S ? 10.0 : 1.0)), 0.0, 1.0);
}

// A drag or a wheel step moved a knob or slider to a value snapped to its parameter: it takes
// the value and sends it on when that differs from what it had.
void TakeMovedValue(IControl& control, double snapped)
{
  // An exact comparison: a move that snaps back to the current step makes no call, so holding
  // still inside one step sends nothing.
  if (snapped != control.GetValue())
  {
    control.SetValue(snapped);
    // True sends the value on, while the false used on mouse up only redraws.
    control.SetDirty(true);
  }
}
} // namespace

// Knob -------------------------------------------------------------------------------------------

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
: IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing > 0.0 ? gearing : DEFAULT_GEARING)
{
}

// Snaps against the parameter of value valIdx, so a control with several values can snap each one
// separately.
double IKnobControlBase::SnapToParam(double value, int valIdx) const { return SnapValue(GetParam(valIdx), value); }

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = true;
  // The drag accumulates into this unsnapped copy rather than the snapped value. With steps 0.1
  // apart and 0.03 per event, the copy reaches 0.06 and then 0.09, so the value can reach the next
  // step; re-snapping each event would return it to the same step every time.
  mDragValue = GetValue();
  // Hides the cursor only when the control is attached to a UI; IGraphics::OnMouseUp also shows it
  // again after any drag.
  if (mHideCursorOnDrag && GetUI())
    GetUI()->HideMouseCursor(true, true);
}

void IKnobControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = false;
  if (mHideCursorOnDrag && GetUI())
    GetUI()->HideMouseCursor(false);
  // Redraws without sending, since the value was already sent during the drag.
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) x; (void) y;
  const IRECT bounds = GetKnobDragBounds();
  // A vertical knob measures the drag against the bounds' height and a horizontal one against
  // their width.
  const double span = mDirection == EDirection::Vertical ? bounds.H() : bounds.W();
  // The negated test also rejects NaN, so empty or zero-sized drag bounds ignore the drag instead
  // of dividing by zero.
  if (!(span > 0.0))
    return;
  // dY is negated so that a drag toward smaller y raises a vertical knob's value.
  mDragValue = DragValue(mDragValue, mDirection == EDirection::Vertical ? -dY : dX, span, mGearing, mod);
  TakeMovedValue(*this, SnapToParam(mDragValue));
}

void IKnobControlBase::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x; (void) y;
  // The wheel starts from the current value, not mDragValue; if snapping returns the current
  // value, nothing is sent.
  TakeMovedValue(*this, SnapToParam(std::clamp(GetValue() + d * WheelStep(mod), 0.0, 1.0)));
}

// Slider -----------------------------------------------------------------------------------------

ISliderControlBase::ISliderControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing, float handleSize)
: IControl(bounds, paramIdx)
, mDirection(direction)
, mGearing(gearing > 0.0 ? gearing : DEFAULT_GEARING)
, mHandleSize(handleSize)
, mTrackBounds(bounds)
{
}

// Same snapping as the knob, against the parameter of value valIdx.
double ISliderControlBase::SnapToParam(double value, int valIdx) const { return SnapValue(GetParam(valIdx), value); }

void ISliderControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = true;
  // Same gesture start as the knob, without hiding the cursor.
  mDragValue = GetValue();
}

void ISliderControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = false;
  SetDirty(false);
}

void ISliderControlBase::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) x; (void) y;
  // The span is the track's length, not the control's bounds; mTrackBounds starts as the
  // constructor's bounds.
  const double span = mDirection == EDirection::Vertical ? mTrackBounds.H() : mTrackBounds.W();
  if (!(span > 0.0))
    return;
  mDragValue = DragValue(mDragValue, mDirection == EDirection::Vertical ? -dY : dX, span, mGearing, mod);
  // The snapped value is sent only when it changes, as with the knob.
  TakeMovedValue(*this, SnapToParam(mDragValue));
}

void ISliderControlBase::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x; (void) y;
  // The wheel step is relative to the current value, as with the knob.
  TakeMovedValue(*this, SnapToParam(std::clamp(GetValue() + d * WheelStep(mod), 0.0, 1.0)));
}

// Switch -----------------------------------------------------------------------------------------

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc, int nStates)
: IControl(bounds, paramIdx, std::move(actionFunc)), mNStates(std::max(2, nStates))
{
  // IGraphics::OnMouseDblClick then calls OnMouseDown, so a quick second click still advances a
  // state.
  mDblAsSingleClick = true;
}

int ISwitchControlBase::GetNStates() const
{
  if (const IParam* pParam = GetParam())
  {
    const double range = pParam->GetMax() - pParam->GetMin();
    // A stepped parameter gives range / step + 1 states. Example: min 0, max 3, step 1 gives 4
    // states. Fewer than 2 becomes 2.
    if (pParam->GetStepped() && pParam->GetStep() > 0.0 && range > 0.0)
      return std::max(2, static_cast<int>(std::lround(range / pParam->GetStep())) + 1);
  }
  // mNStates was raised to at least 2 in the constructor, so n - 1 is never zero.
  return mNStates;
}

int ISwitchControlBase::GetSelectedIdx() const
{
  // Example: 4 states and value 0.66 give 0.66 * 3 = 1.98, which rounds to index 2.
  return static_cast<int>(std::lround(GetValue() * static_cast<double>(GetNStates() - 1)));
}

void ISwitchControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = true;
  const int n = GetNStates();
  // The index wraps: with 4 states, index 3 goes to 0.
  const int next = (GetSelectedIdx() + 1) % n;
  // Indices map evenly onto 0..1, so with 4 states index 2 becomes 2 / 3.
  SetValue(static_cast<double>(next) / static_cast<double>(n - 1));
  // Sends the new state, so each click acts at once.
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  mMouseDown = false;
  SetDirty(false);
}

// Button -----------------------------------------------------------------------------------------

IButtonControlBase::IButtonControlBase(const IRECT& bounds, IActionFunction actionFunc) : IControl(bounds, std::move(actionFunc))
{
  // A quick second click is treated as another press rather than a double click.
  mDblAsSingleClick = true;
}

void IButtonControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  // Press sets 1 and SetDirty(true) sends it, which fires the action.
  SetValue(1.0);
  SetDirty(true);
}

void IButtonControlBase::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  SetValue(0.0);
  // Release only redraws, so the action runs once per click.
  SetDirty(false);
}

} // namespace igraphics
} // namespace iplug
