#pragma once
// The grip in the editor's bottom-right corner. Dragging it changes the draw scale (resizer mode
// Scale) or the base size (mode Size); it stays in the corner whatever the editor's size.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IColor.h"

namespace iplug {
namespace igraphics {

class ICornerResizerControl : public IControl
{
public:
  // graphicsBounds: the editor's bounds; size: the side of the square grip.
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color = COLOR_TRANSLUCENT,
                        const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override { (void) x; (void) y; (void) mod; }
  void OnResize() override;
  void Draw(IGraphics& g) override;

  float GetSize() const { return mSize; }

protected:
  float mSize;
  IColor mColor, mMouseOverColor, mDragColor;
};

} // namespace igraphics
} // namespace iplug
