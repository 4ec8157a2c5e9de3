#include "ui/controls/ButtonControls.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/SheercutParams.h"

using namespace iplug;
using namespace iplug::igraphics;

void PictureButtonLook::Draw(IGraphics& g, const IRECT& bounds, bool mouseOver, bool lit, const IBlend* pBlend) const
{
  if (hoverHighlight && mouseOver)
    g.FillRoundRect(highlightColor, bounds, 2.f, pBlend);
  if (usePictures)
    g.DrawSVG(lit ? on : off, bounds, pBlend);
}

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
  if (IEditorDelegate* pDelegate = GetDelegate())
    pDelegate->OnParamChange(mActionCode, kUI, -1);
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
  mPressed = false;
  IControl::OnMouseOut();
  SetDirty(false);
}

void IBUpdateControlKS::Draw(IGraphics& g)
{
  const bool available = GetValue() > 0.0;
  mLook.Draw(g, mRECT, mMouseIsOver, available, &mBlend);
  SetTooltip(available ? kTooltipAvailable : kTooltipCheck);
}
