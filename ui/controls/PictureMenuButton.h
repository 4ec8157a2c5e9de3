#pragma once
// What the picture buttons that open a popup share (the plug-in menu, the clip preset menus): the
// hover highlight under the mouse, and the "on" picture while the button is held and while its
// popup is open. Double clicks count as single clicks.
//
// Everything here runs on the editor thread.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/ISVG.h"
#include "ui/controls/ButtonControls.h"

class IPictureMenuButtonKS : public iplug::igraphics::IControl
{
public:
  IPictureMenuButtonKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                       const iplug::igraphics::ISVG& on);

  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  // The popup closed (menu null: dismissed without a choice): the control's value returns to 0.
  // A derived menu calls this first.
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* pSelectedMenu, int valIdx) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool IsPressed() const { return mPressed; }
  const PictureButtonLook& GetLook() const { return mLook; }

protected:
  // Shows menu at the control's rectangle.
  void ShowMenu(iplug::igraphics::IPopupMenu& menu);

  bool mPressed = false;

private:
  // The popup is open: the button shows its "on" picture until a choice or a dismissal closes it.
  bool mMenuOpen = false;
  PictureButtonLook mLook;
};
