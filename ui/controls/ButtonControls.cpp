/*
 * Draws and drives the picture controls. PictureButtonLook paints the hover highlight and then the
 * off or on SVG, and every control's Draw calls it with its own lit state. The switch steps its
 * parameter on mouse down. The click button and the update icon hand an action code to
 * SendActionCode, which passes it to the editor delegate's OnParamChange as a kUI change. The
 * picture control only draws.
 */
#include "ui/controls/ButtonControls.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/SheercutParams.h"

using namespace iplug;
using namespace iplug::igraphics;

void PictureButtonLook::Draw(IGraphics& g, const IRECT& bounds, bool mouseOver, bool lit, const IBlend* pBlend) const
{
  // The highlight is filled first so the picture draws over it. With usePictures false, only the
  // highlight remains.
  if (hoverHighlight && mouseOver)
    g.FillRoundRect(highlightColor, bounds, 2.f, pBlend);
  if (usePictures)
    g.DrawSVG(lit ? on : off, bounds, pBlend);
}

void SendActionCode(const IControl& control, int actionCode)
{
  if (actionCode == -1)
    return;
  // Before attaching there is no delegate, and the code is dropped.
  if (IEditorDelegate* pDelegate = control.GetDelegate())
    pDelegate->OnParamChange(actionCode, kUI, -1);
}

// Switch -----------------------------------------------------------------------------------------

IBSwitchControlKS::IBSwitchControlKS(const IRECT& bounds, const ISVG& off, const ISVG& on, int paramIdx)
: ISwitchControlBase(bounds, paramIdx)
{
  mLook.off = off;
  mLook.on = on;
}

void IBSwitchControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  mMod = mod;
  mMouseDown = true;
  // One whole step per click: the pictures show two states, past the last comes the first.
  double value = GetValue() + 1.0;
  if (value > 1.001)
    value = 0.0;
  SetValue(value);
  // Unlike the mouse-up's SetDirty(false), true passes the new value on to the bound parameter.
  SetDirty(true, kNoValIdx);
}

void IBSwitchControlKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  mMod = IMouseMod();
  mMouseDown = false;
  SetDirty(false);
}

void IBSwitchControlKS::Draw(IGraphics& g)
{
  if (mDraw)
    mLook.Draw(g, mRECT, mMouseIsOver, static_cast<int>(GetValue() + 0.5) == 1, &mBlend);
}

// Click button -----------------------------------------------------------------------------------

IBClickButtonControlKS::IBClickButtonControlKS(const IRECT& bounds, const ISVG& off, const ISVG& on, int actionCode)
: IButtonControlBase(bounds)
, mActionCode(actionCode)
{
  mLook.off = off;
  mLook.on = on;
}

void IBClickButtonControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  mMod = mod;
  // The code is sent on every press, before the momentary value lights the on picture.
  SendActionCode(*this, mActionCode);
  if (mMomentary)
    SetValue(1.0);
  SetDirty(true, kNoValIdx);
}

void IBClickButtonControlKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  mMod = IMouseMod();
  // Dropping back to 0 returns the button to its off picture on release.
  if (mMomentary)
    SetValue(0.0);
  SetDirty(true, kNoValIdx);
}

void IBClickButtonControlKS::Draw(IGraphics& g)
{
  mLook.Draw(g, mRECT, mMouseIsOver, static_cast<int>(GetValue() + 0.5) == 1, &mBlend);
}

// Picture ----------------------------------------------------------------------------------------

ISVGControlKS::ISVGControlKS(const IRECT& bounds, const ISVG& picture) : IControl(bounds), mPicture(picture) {}

void ISVGControlKS::Draw(IGraphics& g) { g.DrawSVG(mPicture, mRECT, &mBlend); }

// Update icon ------------------------------------------------------------------------------------

IBUpdateControlKS::IBUpdateControlKS(const IRECT& bounds, const ISVG& off, const ISVG& on)
: IControl(bounds)
, mActionCode(kActionCheckForUpdate)
{
  mLook.off = off;
  mLook.on = on;
  SetMouseDblAsSingleClick(true);
  SetTooltip(kTooltipCheck);
}

void IBUpdateControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  mMod = mod;
  SendActionCode(*this, mActionCode);
  // mPressed is not read by Draw; it is reported only through IsPressed.
  mPressed = true;
  SetDirty(false);
}

void IBUpdateControlKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  mMod = IMouseMod();
  mPressed = false;
  SetDirty(false);
}

void IBUpdateControlKS::OnMouseOut()
{
  // Leaving the control clears the press, so a release outside it does not leave mPressed set.
  mPressed = false;
  IControl::OnMouseOut();
  SetDirty(false);
}

void IBUpdateControlKS::Draw(IGraphics& g)
{
  const bool available = GetValue() > 0.0;
  mLook.Draw(g, mRECT, mMouseIsOver, available, &mBlend);
  // The tooltip is refreshed on each draw, following the value written from outside.
  SetTooltip(available ? kTooltipAvailable : kTooltipCheck);
}
