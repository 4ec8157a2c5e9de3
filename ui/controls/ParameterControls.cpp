/*
 * Implements value boxes that edit a parameter by dragging, the wheel, a Ctrl-click reset and a
 * prompt, plus a range box that clamps its value. mMod holds the current gesture's modifiers: it
 * is set on mouse down and for each wheel event, and cleared on mouse up and after the wheel step,
 * so a drag that began with Ctrl stays inert. Drags add up in the unquantised mDragValue, and only
 * the value that is set is snapped to a step. Every value change here calls SetDirty after
 * SetValue, and the range box overrides SetDirty to clamp the value before it goes out.
 */
#include "ui/controls/ParameterControls.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// Wheel travel per unit, as a fraction of the range.
constexpr double kWheelStep = 0.01;
constexpr double kWheelStepFine = 0.001;   // Shift
constexpr double kWheelStepCoarse = 0.1;   // Ctrl (wins over Shift)
// A drag value this close below a whole step (in steps) counts as that step: mouse travel
// arrives in single-precision pixels.
constexpr double kStepTolerance = 1e-6;
// A drag with Shift is this many times finer.
constexpr double kFineDragFactor = 10.0;

// A parameter that moves in whole steps of a non-empty range.
bool MovesInSteps(const IParam* pParam)
{
  // A positive range also guards the divisions by range in QuantizeToStep and OnMouseWheel.
  return pParam && pParam->GetStepped() && pParam->GetStep() > 0.0 && pParam->GetRange() > 0.0;
}

} // namespace

// Value box -------------------------------------------------------------------------------------

IVParameterControlKS::IVParameterControlKS(const IRECT& bounds, int paramIdx, const ValueBoxStyle& style, double gearing)
: IKnobControlBase(bounds, paramIdx, EDirection::Vertical, gearing)
, mStyle(style)
, mFillPattern(style.fillColor)
{
  mHideCursorOnDrag = true;
  SetText(style.text);
  DisablePrompt(false);
}

double IVParameterControlKS::QuantizeToStep(double v) const
{
  const IParam* pParam = GetParam();
  if (!MovesInSteps(pParam))
    return v;
  // The whole step towards zero; a value a rounding error short of a step counts as that step.
  const double min = pParam->GetMin(), range = pParam->GetRange(), step = pParam->GetStep();
  // Steps are counted from plain zero, not from min. With min -10, range 20, step 1: v 0.62 gives
  // 2.4 steps, floored to 2, so the result is 0.6. v 0.38 gives -2.4 steps, ceiled to -2, so the
  // result is 0.4.
  const double steps = (min + v * range) / step;
  const double plain = (steps >= 0.0 ? std::floor(steps + kStepTolerance) : std::ceil(steps - kStepTolerance)) * step;
  return (plain - min) / range;
}

void IVParameterControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMod = mod;
  IKnobControlBase::OnMouseDown(x, y, mod);
  // The reset comes after the base's mouse down, so the default value replaces whatever the base
  // set.
  if (mod.C)
    SetValueToDefault(GetValIdxForPos(x, y));
}

void IVParameterControlKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  IKnobControlBase::OnMouseUp(x, y, mod);
  mMod = IMouseMod();
}

void IVParameterControlKS::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  // A gesture that began with Ctrl (a reset) moves nothing, nor does a drag with Ctrl held.
  if (mod.C || mMod.C)
    return;
  const double gearing = mGearing * (mod.S ? kFineDragFactor : 1.0);
  const IRECT bounds = GetKnobDragBounds();
  // Moving up increases the value. With a box 20 high and gearing 4, dY -20 adds 0.25; with Shift
  // it adds 0.025.
  const double delta = mDirection == EDirection::Vertical ? (bounds.H() > 0.f ? -dY / bounds.H() : 0.0)
                                                          : (bounds.W() > 0.f ? dX / bounds.W() : 0.0);
  // The running value is clamped to 0..1 but not quantised, so small moves that each fall short of
  // a step still add up to one.
  mDragValue = std::clamp(mDragValue + delta / gearing, 0.0, 1.0);
  SetValue(QuantizeToStep(mDragValue), 0);
  SetDirty(true, kNoValIdx);
}

void IVParameterControlKS::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  if (GetPromptDisabled())
    return;
  if (IGraphics* pGraphics = GetUI())
    mSavedMouseOverIdx = pGraphics->GetMouseOverIdx();
  const int valIdx = GetValIdxForPos(x, y);
  PromptUserInput(mRECT, valIdx == kNoValIdx ? 0 : valIdx);
}

void IVParameterControlKS::SetValueFromUserInput(double value, int valIdx)
{
  IGraphics* pGraphics = GetUI();
  const int mouseOverIdx = pGraphics ? pGraphics->GetMouseOverIdx() : -1;
  // The saved mouse-over index is in effect only while the value is set and sent; the current
  // index is put back afterwards.
  if (pGraphics)
    pGraphics->SetMouseOverIdx(mSavedMouseOverIdx);
  // An unchanged value is neither set nor sent.
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    SetDirty(true, valIdx);
  }
  if (pGraphics)
    pGraphics->SetMouseOverIdx(mouseOverIdx);
}

void IVParameterControlKS::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  (void) x;
  (void) y;
  mMod = mod;
  const double step = mod.C ? kWheelStepCoarse : mod.S ? kWheelStepFine : kWheelStep;
  // For a continuous parameter, d scales the step, so d 2 moves 2 % of the range. The result is
  // not clamped here.
  double v = GetValue() + static_cast<double>(d) * step;
  const IParam* pParam = GetParam();
  if (MovesInSteps(pParam) && d != 0.f)
  {
    // One whole step per event, whatever the modifiers and the wheel's travel.
    const double min = pParam->GetMin(), max = pParam->GetMax(), range = pParam->GetRange();
    // With min 0, max 10, step 0.5 and value 0.3, the plain value 3 moves to 3.5, so the result is
    // 0.35. Rounding to three decimals removes drift left by the float arithmetic.
    double plain = min + GetValue() * range + (d > 0.f ? pParam->GetStep() : -pParam->GetStep());
    plain = std::round(std::clamp(plain, min, max) * 1000.0) / 1000.0;
    v = (plain - min) / range;
  }
  SetValue(v, 0);
  SetDirty(true, kNoValIdx);
  mMod = IMouseMod();
}

void IVParameterControlKS::GetValueText(WDL_String& str) const
{
  str.Set("");
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  pParam->GetDisplay(GetValue(), true, str, true);
  const double plain = pParam->FromNormalized(GetValue());
  // The display text is looked up for the plain value truncated towards zero, so 2.7 is looked up
  // as 2.
  const bool hasText = pParam->GetDisplayText(static_cast<double>(static_cast<long long>(plain))) != nullptr;
  if (mAppendUnit && !hasText && pParam->GetLabel()[0] != '\0')
  {
    str.Append(" ");
    str.Append(pParam->GetLabel());
  }
}

void IVParameterControlKS::Draw(IGraphics& g)
{
  if (mDrawBox)
  {
    if (mStyle.fill)
    {
      g.PathClear();
      if (mStyle.roundness > 0.f)
        g.PathRoundRect(mRECT, mStyle.roundness);
      else
        g.PathRect(mRECT);
      g.PathFill(mFillPattern, IFillOptions(), &mBlend);
    }
    if (mStyle.frame)
    {
      if (mStyle.roundness > 0.f)
        g.DrawRoundRect(mStyle.frameColor, mRECT, mStyle.roundness, &mBlend, mStyle.frameThickness);
      else
        g.DrawRect(mStyle.frameColor, mRECT, &mBlend, mStyle.frameThickness);
    }
  }

  WDL_String str;
  GetValueText(str);
  // An empty text (no parameter) leaves only the box drawn.
  if (str.GetLength() == 0)
    return;
  // The text itself shows a disabled box: at half its alpha.
  IText text = mText;
  // Only the local copy is dimmed; mText keeps its alpha.
  if (IsDisabled())
    text.mFGColor.A /= 2;
  g.DrawText(text, str.Get(), mRECT);
}

// Range box -------------------------------------------------------------------------------------

IVParameterControlRangeKS::IVParameterControlRangeKS(const IRECT& bounds, int paramIdx, int lowerParamIdx,
                                                     int upperParamIdx, double minDistance, const ValueBoxStyle& style,
                                                     double gearing)
: IVParameterControlKS(bounds, paramIdx, style, gearing)
, mParamIdx(paramIdx)
, mLowerParamIdx(lowerParamIdx)
, mUpperParamIdx(upperParamIdx)
, mMinDistance(minDistance)
{
}

void IVParameterControlRangeKS::SetDirty(bool triggerAction, int valIdx)
{
  const IEditorDelegate* pDelegate = GetDelegate();
  const IParam* pParam = pDelegate ? pDelegate->GetParam(mParamIdx) : nullptr;
  if (pParam)
  {
    // An index of kNoParameter or below means the parameter's own limit on that side.
    const IParam* pLower = mLowerParamIdx > kNoParameter ? pDelegate->GetParam(mLowerParamIdx) : nullptr;
    const IParam* pUpper = mUpperParamIdx > kNoParameter ? pDelegate->GetParam(mUpperParamIdx) : nullptr;
    const double lo = pLower ? pLower->Value() + mMinDistance : pParam->GetMin();
    const double hi = pUpper ? pUpper->Value() - mMinDistance : pParam->GetMax();
    // With the lower value 100, the upper value 500 and minDistance 10, the value must lie in
    // 110..490, so 50 becomes 110. If the bounds cross, the upper bound wins.
    const double plain = std::min(std::max(lo, pParam->FromNormalized(GetValue())), hi);
    // The clamped value is written back before the base SetDirty, so the clamped value is the one
    // shown and sent.
    SetValue(pParam->ToNormalized(plain), 0);
  }
  IVParameterControlKS::SetDirty(triggerAction, valIdx);
}
