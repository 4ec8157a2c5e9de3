/*
 * Implements a picture button that opens a popup menu over its own rectangle and shows its "on"
 * picture while it is pressed or its menu is open. ShowMenu sets the menu-open flag, a selection
 * clears it and sends value 0, and mouse up and mouse out clear the pressed flag.
 */
#include "ui/controls/PictureMenuButton.h"

#include "platform/iplug/graphics/IGraphics.h"

using namespace iplug;
using namespace iplug::igraphics;

IPictureMenuButtonKS::IPictureMenuButtonKS(const IRECT& bounds, const ISVG& off, const ISVG& on)
: IControl(bounds)
{
  mLook.off = off;
  mLook.on = on;
  // A double click acts as a single click.
  SetMouseDblAsSingleClick(true);
}

void IPictureMenuButtonKS::ShowMenu(IPopupMenu& menu)
{
  if (IGraphics* pGraphics = GetUI())
  {
    pGraphics->CreatePopupMenu(*this, menu, mRECT);
    // The flag comes from the editor after the call, not from the request itself.
    mMenuOpen = pGraphics->IsPopupMenuOpen();
  }
}

void IPictureMenuButtonKS::OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx)
{
  (void) pSelectedMenu;
  (void) valIdx;
  mMenuOpen = false;
  // The value goes back to 0 and is sent with the selection.
  SetValue(0.0);
  SetDirty(true);
}

void IPictureMenuButtonKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  (void) mod;
  mPressed = false;
  SetDirty(false);
}

void IPictureMenuButtonKS::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IControl::OnMouseOver(x, y, mod);
  SetDirty(false);
}

void IPictureMenuButtonKS::OnMouseOut()
{
  mPressed = false;
  IControl::OnMouseOut();
  SetDirty(false);
}

void IPictureMenuButtonKS::Draw(IGraphics& g) { mLook.Draw(g, mRECT, mMouseIsOver, mPressed || mMenuOpen, &mBlend); }
