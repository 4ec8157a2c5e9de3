#include "ui/controls/PanelControls.h"

#include "platform/iplug/IEditorDelegate.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <iterator>

using namespace iplug;
using namespace iplug::igraphics;

IVPanelControlKS::IVPanelControlKS(const IRECT& bounds, const IColor& fill, bool drawFrame, float roundness,
                                   const IColor& frameColor, float thickness)
: IVPanelControlKS(bounds, IPattern(fill), drawFrame, roundness, frameColor, thickness)
{
}

IVPanelControlKS::IVPanelControlKS(const IRECT& bounds, const IPattern& fill, bool drawFrame, float roundness,
                                   const IColor& frameColor, float thickness)
: IControl(bounds)
, mFill(fill)
, mDrawFrame(drawFrame)
, mRoundness(roundness)
, mThickness(thickness)
, mFrameColor(frameColor)
{
  mIgnoreMouse = true;
  // A square panel with an opaque fill hides whatever lies under it.
  SetOpaque(roundness <= 0.f && fill.IsOpaque());
}

bool IVPanelControlKS::FrameMeets(const IRECT& area) const
{
  // The frame's stroke and its antialiased edge lie within reach of the panel's edges, and its
  // round corners within the corner squares.
  const float reach = mThickness / 2.f + 1.f, corner = std::max(mRoundness, 0.f) + reach;
  if (!mRECT.GetPadded(-reach).Contains(area))
    return true;
  const IRECT corners[4] = {IRECT(mRECT.L, mRECT.T, mRECT.L + corner, mRECT.T + corner),
                            IRECT(mRECT.R - corner, mRECT.T, mRECT.R, mRECT.T + corner),
                            IRECT(mRECT.L, mRECT.B - corner, mRECT.L + corner, mRECT.B),
                            IRECT(mRECT.R - corner, mRECT.B - corner, mRECT.R, mRECT.B)};
  return std::any_of(std::begin(corners), std::end(corners), [&area](const IRECT& c) { return c.Intersects(area); });
}

void IVPanelControlKS::Draw(IGraphics& g)
{
  g.PathClear();
  if (mFill.mType != EPatternType::Solid && mRoundness <= 0.f && !mRECT.IsVoid())
  {
    // A gradient costs far more per pixel than a copy: it is drawn into a layer once per size and
    // scale, and the layer shown (the same pixels: the layer lies on the back buffer's pixels).
    if (!g.IsLayerCurrent(mFillLayer, mRECT))
    {
      g.StartLayer(mFillLayer, mRECT);
      g.PathRect(mRECT);
      g.PathFill(mFill);
      g.EndLayer();
    }
    // Where the panel is opaque on whole pixels its layer's pixels are simply copied (drawn over
    // what lies under, they would give the same).
    const IBlend copy(EBlend::Clobber);
    const bool wholePixels = IsOpaque() && mRECT.GetPixelAlignedInward(g.GetDrawScale()).Contains(g.GetDrawingArea());
    g.DrawLayer(*mFillLayer, wholePixels ? &copy : nullptr);
  }
  // A clear fill changes no pixel.
  else if (!mFill.AllStopsHaveAlpha(0))
  {
    if (mRoundness > 0.f)
      g.PathRoundRect(mRECT, mRoundness);
    else
      g.PathRect(mRECT);
    g.PathFill(mFill);
  }
  if (!mDrawFrame || !FrameMeets(g.GetDrawingArea()))
    return;
  if (mRoundness > 0.f)
    g.DrawRoundRect(mFrameColor, mRECT, mRoundness, &mBlend, mThickness);
  else
    g.DrawRect(mFrameColor, mRECT, &mBlend, mThickness);
}

ISBCornerResizerControlKS::ISBCornerResizerControlKS(const IRECT& editorBounds, const IRECT& sizeRect, const ISVG& off,
                                                     const ISVG& on, int altRescaleCode, int altDblClickCode,
                                                     int rescaleCode, int dblClickCode, float padX, float padY,
                                                     bool invert)
: ICornerResizerControl(editorBounds, sizeRect.W())
, mAltRescaleCode(altRescaleCode)
, mAltDblClickCode(altDblClickCode)
, mRescaleCode(rescaleCode)
, mDblClickCode(dblClickCode)
, mPadX(padX)
, mPadY(padY)
, mInvert(invert)
, mOff(off)
, mOn(on)
{
}

void ISBCornerResizerControlKS::UpdateResizerMode(const IMouseMod& mod)
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics || mMode < 0)
    return;
  bool scale = mMode == kModeScale || (mMode == kModeByCtrl && mod.C);
  if (mInvert)
    scale = !scale;
  pGraphics->SetResizerMode(scale ? EUIResizerMode::Scale : EUIResizerMode::Size);
}

int ISBCornerResizerControlKS::CodeForMode(int code, int altCode) const
{
  if (mMode < 0 || !GetUI())
    return -1;
  return GetUI()->GetResizerMode() == EUIResizerMode::Scale ? code : altCode;
}

void ISBCornerResizerControlKS::SendAction(int code)
{
  if (code == -1)
    return;
  if (IEditorDelegate* pDelegate = GetDelegate())
    pDelegate->OnParamChange(code, kUI, -1);
}

void ISBCornerResizerControlKS::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  UpdateResizerMode(mod);
  mRescaledInDrag = false;
  ICornerResizerControl::OnMouseDown(x, y, mod);
}

void ISBCornerResizerControlKS::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  ICornerResizerControl::OnMouseUp(x, y, mod);
  if (mRescaledInDrag)
  {
    mRescaledInDrag = false;
    SendAction(CodeForMode(mRescaleCode, mAltRescaleCode));
  }
}

void ISBCornerResizerControlKS::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  (void) x;
  (void) y;
  UpdateResizerMode(mod);
  SendAction(CodeForMode(mDblClickCode, mAltDblClickCode));
}

void ISBCornerResizerControlKS::OnRescale()
{
  if (GetUI() && GetUI()->GetResizingInProcess())
  {
    mRescaledInDrag = true;
    return;
  }
  SendAction(CodeForMode(mRescaleCode, mAltRescaleCode));
}

void ISBCornerResizerControlKS::Draw(IGraphics& g)
{
  const IRECT pictureRECT = mRECT.GetTranslated(mPadX, mPadY);
  const bool lit = mMouseIsOver || g.GetResizingInProcess();
  if (mUsePictures)
    g.DrawSVG(lit ? mOn : mOff, pictureRECT, &mBlend);
}
