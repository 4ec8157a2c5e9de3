// The framework's small stock controls: the panel and the corner resizer.

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/IPanelControl.h"

#include <algorithm>

namespace iplug {
namespace igraphics {

// Fills the control's rectangle with its pattern, then outlines it only when mDrawFrame is set;
// both use the control's blend.
void IPanelControl::Draw(IGraphics& g)
{
  g.PathRect(mRECT);
  g.PathFill(mPattern, IFillOptions(), &mBlend);
  if (mDrawFrame)
    g.DrawRect(mFrameColor, mRECT, &mBlend);
}

// The grip starts as a size-by-size square cut from the bottom-right corner of the given bounds.
ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
: IControl(graphicsBounds.GetFromBottom(size).GetFromRight(size))
, mSize(size)
, mColor(color)
, mMouseOverColor(mouseOverColor)
, mDragColor(dragColor)
{
}

void ICornerResizerControl::OnResize()
{
  if (!GetUI())
    return;
  const float w = static_cast<float>(GetUI()->Width()), h = static_cast<float>(GetUI()->Height());
  // Rebuilt from the editor's current base width and height, so the grip stays in the corner after
  // each resize.
  mRECT = mTargetRECT = IRECT(w - mSize, h - mSize, w, h);
  mDirty = true;
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  // While this flag is set, Draw uses the drag colour.
  if (GetUI())
    GetUI()->SetResizingInProcess(true);
  SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  (void) x; (void) y; (void) mod;
  if (GetUI())
    GetUI()->SetResizingInProcess(false);
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  (void) dX; (void) dY; (void) mod;
  IGraphics* pGraphics = GetUI();
  if (!pGraphics)
    return;
  const float w = static_cast<float>(pGraphics->Width()), h = static_cast<float>(pGraphics->Height());
  // In Scale mode the base size stays fixed and only the editor scale changes.
  if (pGraphics->GetResizerMode() == EUIResizerMode::Scale)
  {
    // The corner follows the mouse: the larger of the two proportions wins.
    const float factor = std::max(x / w, y / h);
    // Example: a 400 by 300 editor with the mouse at (600, 300) gives max(1.5, 1.0) = 1.5, so the
    // scale grows by half. A zero factor is skipped.
    if (factor > 0.f)
      pGraphics->Resize(pGraphics->Width(), pGraphics->Height(), pGraphics->GetEditorScale() * factor);
  }
  else
  {
    // In size mode the mouse position becomes the new base size, truncated and at least 1 by 1.
    pGraphics->Resize(std::max(1, static_cast<int>(x)), std::max(1, static_cast<int>(y)), pGraphics->GetEditorScale());
  }
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  // Drag colour while resizing, else the hover colour, else the normal one.
  const IColor& color = GetUI() && GetUI()->GetResizingInProcess() ? mDragColor : mMouseIsOver ? mMouseOverColor : mColor;
  // The triangle's corners are bottom-left, top-right and bottom-right, so only the lower-right
  // half of the square is filled.
  g.FillTriangle(color, mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B, &mBlend);
}

} // namespace igraphics
} // namespace iplug
