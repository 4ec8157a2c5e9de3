#pragma once
// The picture buttons. IBUpdateControlKS is the update icon of the header: a click asks for a
// manual update check (action 151); its value, written by the idle task, is 1 while an update is
// available, and then it shows its "on" picture and says so in its tooltip.

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/ISVG.h"

// What the maker's picture controls share: an "off" and an "on" picture and, while the mouse is
// over them, a white hover highlight behind the picture.
struct PictureButtonLook
{
  iplug::igraphics::ISVG off;
  iplug::igraphics::ISVG on;
  bool usePictures = true;
  bool hoverHighlight = true;
  iplug::igraphics::IColor highlightColor{16, 255, 255, 255};

  // The highlight (while the mouse is over the control), then the picture for the state.
  void Draw(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds, bool mouseOver, bool lit,
            const iplug::igraphics::IBlend* pBlend) const;
};

class IBUpdateControlKS : public iplug::igraphics::IControl
{
public:
  static constexpr const char* kTooltipCheck = "Click to check for updates";
  static constexpr const char* kTooltipAvailable = "Update available";

  IBUpdateControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                    const iplug::igraphics::ISVG& on);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool IsPressed() const { return mPressed; }

private:
  PictureButtonLook mLook;
  int mActionCode;
  bool mPressed = false;
  iplug::igraphics::IMouseMod mMod;
};
