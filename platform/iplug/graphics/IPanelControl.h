#pragma once
// A filled rectangle (a colour or a gradient), optionally framed; it ignores the mouse.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IPattern.h"

namespace iplug {
namespace igraphics {

class IPanelControl : public IControl
{
public:
  IPanelControl(const IRECT& bounds, const IPattern& pattern, bool drawFrame = false, const IColor& frameColor = COLOR_BLACK)
  : IControl(bounds), mPattern(pattern), mDrawFrame(drawFrame), mFrameColor(frameColor)
  {
    mIgnoreMouse = true;
  }

  void Draw(IGraphics& g) override;

  void SetPattern(const IPattern& pattern) { mPattern = pattern; SetDirty(false); }
  const IPattern& GetPattern() const { return mPattern; }

private:
  IPattern mPattern;
  bool mDrawFrame;
  IColor mFrameColor;
};

} // namespace igraphics
} // namespace iplug
