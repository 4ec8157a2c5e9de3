/*
 * Implements the base control: value slots pairing a normalised value with a parameter index,
 * redraw bookkeeping, and default mouse, menu and text-entry handling. A change from the user goes
 * SetValueFromUserInput, then the clamping SetValue, then SetDirty(true). That sends each bound
 * parameter through the delegate inside the graphics' gesture, pushes the value to other controls
 * bound to it, then runs the action function. A change from the delegate goes through
 * SetValueFromDelegate, which redraws without sending anything back.
 */
#include "platform/iplug/graphics/IControl.h"

#include "platform/iplug/IGEditorDelegate.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IPopupMenu.h"

#include <algorithm>

namespace iplug {
namespace igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
: mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(actionFunc))
{
  // This constructor always makes one slot, even an unbound one, and its value starts at 0.
  mVals.push_back({paramIdx, 0.0});
}

IControl::IControl(const IRECT& bounds, const std::initializer_list<int>& params, IActionFunction actionFunc)
: mRECT(bounds), mTargetRECT(bounds), mActionFunc(std::move(actionFunc))
{
  for (int paramIdx : params)
    mVals.push_back({paramIdx, 0.0});
}

IControl::IControl(const IRECT& bounds, IActionFunction actionFunc) : IControl(bounds, kNoParameter, std::move(actionFunc)) {}

IEditorDelegate* IControl::GetDelegate() const { return mGraphics ? mGraphics->GetDelegate() : nullptr; }

void IControl::SetNVals(int n)
{
  // A negative n leaves no slots; added slots start unbound with value 0.
  mVals.resize(static_cast<size_t>(std::max(0, n)));
}

double IControl::GetValue(int valIdx) const
{
  // Any out-of-range index, kNoValIdx included, reads as 0.0.
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].value : 0.0;
}

void IControl::SetValue(double value, int valIdx)
{
  // SetValue(1.5, kNoValIdx) stores 1.0 in every slot through the clamped path below.
  if (valIdx == kNoValIdx)
  {
    for (int i = 0; i < NVals(); ++i)
      SetValue(value, i);
    return;
  }
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].value = std::clamp(value, 0.0, 1.0);
}

int IControl::GetParamIdx(int valIdx) const
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].paramIdx : kNoParameter;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx < 0 || valIdx >= NVals())
    return;
  mVals[static_cast<size_t>(valIdx)].paramIdx = paramIdx;
  // The slot takes the parameter's value only once the control is attached and the parameter
  // exists.
  if (const IParam* pParam = GetParam(valIdx))
    SetValue(pParam->GetNormalized(), valIdx);
}

bool IControl::LinkedToParam(int paramIdx, int* pValIdx) const
{
  if (paramIdx == kNoParameter)
    return false;
  for (int i = 0; i < NVals(); ++i)
    if (mVals[static_cast<size_t>(i)].paramIdx == paramIdx)
    {
      if (pValIdx)
        *pValIdx = i;
      return true;
    }
  return false;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const IEditorDelegate* pDelegate = GetDelegate();
  const int paramIdx = GetParamIdx(valIdx);
  // kNoParameter and anything below it count as unbound.
  return pDelegate && paramIdx > kNoParameter ? pDelegate->GetParam(paramIdx) : nullptr;
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  mDirty = true;
  if (!triggerAction)
    return;

  if (IEditorDelegate* pDelegate = GetDelegate())
  {
    // With kNoValIdx and 3 slots the loop visits 0..2; valIdx 5 visits none, yet the action
    // function below still runs.
    const int first = valIdx == kNoValIdx ? 0 : valIdx;
    const int last = valIdx == kNoValIdx ? NVals() - 1 : valIdx;
    for (int i = std::max(first, 0); i <= last && i < NVals(); ++i)
    {
      const int paramIdx = GetParamIdx(i);
      if (paramIdx <= kNoParameter || !pDelegate->GetParam(paramIdx))
        continue;
      const double value = GetValue(i);
      // mGraphics is non-null here because GetDelegate only yields a delegate through it.
      mGraphics->JoinGesture(*this, paramIdx);
      pDelegate->SendParameterValueFromUI(paramIdx, value);
      // Other controls showing the same parameter follow.
      mGraphics->ForControlWithParam(paramIdx, [this, paramIdx, value](IControl* pOther) {
        // The other controls take the value through SetValueFromDelegate, which sends nothing
        // back, so the update cannot bounce between them.
        if (pOther == this)
          return;
        int otherValIdx = 0;
        if (pOther->LinkedToParam(paramIdx, &otherValIdx))
          pOther->SetValueFromDelegate(value, otherValIdx);
      });
    }
  }
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::SetDirtyPart(const IRECT& part)
{
  // A control dirty as a whole already covers any part.
  if (mDirty)
    return;
  const IRECT clipped = part.Intersect(mRECT);
  if (clipped.Empty())
    return;
  // Parts inside one already marked add nothing.
  for (const IRECT& marked : mDirtyParts)
    if (marked.Contains(clipped))
      return;
  // Parts are not merged: a larger part is added beside smaller ones it contains.
  mDirtyParts.push_back(clipped);
}

void IControl::ScrollPixels(const IRECT& area, float dx)
{
  if (mDirty || dx == 0.f)
    return;
  // Asks of 2 and then -1 on the same area add up to 1. A different area falls back to a whole
  // redraw, after which mDirty makes later asks return at once.
  if (mScrollDx != 0.f && !(area == mScrollArea))
  {
    // Two areas at once are not moved: the whole control is drawn again.
    SetDirty(false);
    return;
  }
  mScrollArea = area;
  mScrollDx += dx;
}

void IControl::Hide(bool hide)
{
  if (mHide == hide)
    return;
  mHide = hide;
  // Leaving the hover state keeps a hidden or disabled control from staying marked as under the
  // mouse.
  if (hide && mMouseIsOver)
    OnMouseOut();
  SetDirty(false);
}

void IControl::SetDisabled(bool disable)
{
  if (mDisabled == disable)
    return;
  mDisabled = disable;
  mBlend.mWeight = disable ? kDisabledBlendWeight : 1.f;
  if (disable && mMouseIsOver)
    OnMouseOut();
  SetDirty(false);
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  // The raw value is compared before clamping, so unchanged values cause no redraw.
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    SetDirty(false);
  }
}

void IControl::SetValueFromUserInput(double value, int valIdx)
{
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    SetDirty(true, valIdx);
  }
}

void IControl::SetValueToDefault(int valIdx)
{
  const int first = valIdx == kNoValIdx ? 0 : valIdx;
  const int last = valIdx == kNoValIdx ? NVals() - 1 : valIdx;
  bool any = false;
  for (int i = std::max(first, 0); i <= last && i < NVals(); ++i)
    if (const IParam* pParam = GetParam(i))
    {
      SetValue(pParam->GetDefault(true), i);
      any = true;
    }
  // When no slot in the range has a parameter, nothing is sent and the action function does not
  // run.
  if (any)
    SetDirty(true, valIdx);
}

void IControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // kNoValIdx maps to slot 0; kNoSlotValIdx has no parameter, so no prompt opens.
  if (mod.R)
    PromptUserInput(GetValIdxForPos(x, y) == kNoValIdx ? 0 : GetValIdxForPos(x, y));
}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) mod;
  // kNoSlotValIdx gives an empty loop range in SetValueToDefault, so nothing resets.
  SetValueToDefault(GetValIdxForPos(x, y));
}

void IControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  const bool wasOver = mMouseIsOver;
  mMouseIsOver = true;
  if (!wasOver)
    SetDirty(false);
}

void IControl::OnMouseOut()
{
  const bool wasOver = mMouseIsOver;
  mMouseIsOver = false;
  if (wasOver)
    SetDirty(false);
}

void IControl::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  const IParam* pParam = GetParam(valIdx);
  // A dismissed popup or one with no chosen item leaves the value as it is.
  if (!pSelectedMenu || !pParam || pSelectedMenu->GetChosenItemIdx() < 0)
    return;
  double value = 0.0;
  if (pParam->GetDisplayTextAtIdx(pSelectedMenu->GetChosenItemIdx(), &value))
    SetValueFromUserInput(pParam->ToNormalized(value), valIdx);
}

void IControl::OnTextEntryCompletion(const char* str, int valIdx)
{
  const IParam* pParam = GetParam(valIdx);
  if (!pParam || !str)
    return;
  SetValueFromUserInput(pParam->ToNormalized(pParam->StringToValue(str)), valIdx);
}

void IControl::PromptUserInput(int valIdx) { PromptUserInput(mRECT, valIdx); }

void IControl::PromptUserInput(const IRECT& bounds, int valIdx)
{
  // mDisablePrompt starts true, so prompts open only after DisablePrompt(false).
  if (mDisablePrompt || !mGraphics || GetParamIdx(valIdx) <= kNoParameter)
    return;
  mGraphics->PromptUserInput(*this, bounds, valIdx);
}

} // namespace igraphics
} // namespace iplug
