/*
 * Implements the drawing half of vector controls: it owns a style and the label and value strings,
 * works out where the label, widget and value go, and draws the shared pieces. A control links
 * itself with AttachIControl. After that, each setter that changes what is shown asks the control
 * to redraw with SetDirty(false), and setters that can change the layout call OnResize first so
 * the control can rebuild its rectangles. All three pressable shapes layer their parts in the same
 * order: body in the foreground or pressed colour, then highlight, then frame.
 */
#include "platform/iplug/graphics/IVectorBase.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <algorithm>
#include <cstring>

namespace iplug {
namespace igraphics {

void IVectorBase::AttachIControl(IControl* pControl, const char* label)
{
  mControl = pControl;
  // A null label is stored as empty, which MakeRects treats as no label, giving it no height.
  mLabelStr.Set(label ? label : "");
  if (mControl)
    mControl->SetText(mStyle.valueText);
}

void IVectorBase::SetStyle(const IVStyle& style)
{
  mStyle = style;
  if (mControl)
  {
    // The text is set before OnResize so the new rectangles use the new text size; SetDirty(false)
    // redraws without firing the control's action.
    mControl->SetText(mStyle.valueText);
    mControl->OnResize();
    mControl->SetDirty(false);
  }
}

void IVectorBase::SetColor(EVColor color, const IColor& c)
{
  mStyle.colorSpec.SetColor(color, c);
  if (mControl)
    mControl->SetDirty(false);
}

void IVectorBase::SetLabelStr(const char* str)
{
  // Equal strings return early, which saves a layout pass and a redraw; a null string compares as
  // empty.
  if (std::strcmp(mLabelStr.Get(), str ? str : "") == 0)
    return;
  mLabelStr.Set(str ? str : "");
  if (mControl)
  {
    // A label change can add or remove the label's row, so the layout is rebuilt. A value change
    // only redraws, because the value row's height comes from the style, not from the string.
    mControl->OnResize();
    mControl->SetDirty(false);
  }
}

void IVectorBase::SetValueStr(const char* str)
{
  if (std::strcmp(mValueStr.Get(), str ? str : "") == 0)
    return;
  mValueStr.Set(str ? str : "");
  if (mControl)
    mControl->SetDirty(false);
}

IRECT IVectorBase::MakeRects(const IRECT& parent, bool hasHandle)
{
  // Text heights: the text sizes with a little room for descenders.
  const float labelH = mStyle.showLabel && mLabelStr.GetLength() > 0 && !mLabelInWidget ? mStyle.labelText.mSize * 1.2f : 0.f;
  const float valueH = mStyle.showValue && !mValueInWidget ? mStyle.valueText.mSize * 1.2f : 0.f;

  // For a 100-high parent with a 14-point label and a 12-point value, labelH is 16.8 and valueH is
  // 14.4, which leaves a widget 68.8 high.
  IRECT widget = parent.GetReducedFromTop(labelH).GetReducedFromBottom(valueH);
  // When the texts are taller than the parent, the widget collapses to a zero-height line through
  // the parent's middle instead of getting a negative height.
  if (widget.H() < 0.f)
    widget = IRECT(parent.L, parent.MH(), parent.R, parent.MH());
  if (mStyle.widgetFrac < 1.f)
    widget = widget.GetScaledAboutCentre(std::max(0.f, mStyle.widgetFrac));
  if (hasHandle)
  {
    // An 80x60 widget becomes a 60x60 square centred inside it.
    const float side = std::min(widget.W(), widget.H());
    widget = widget.GetCentredInside(side, side);
  }
  mWidgetBounds = widget;
  // A label or value drawn inside the widget shares the widget's rectangle instead of taking its
  // own row.
  mLabelBounds = mLabelInWidget ? widget : parent.GetFromTop(labelH);
  mValueBounds = mValueInWidget ? widget : parent.GetFromBottom(valueH);

  IRECT all = mWidgetBounds;
  if (!mLabelBounds.IsVoid())
    all = all.Union(mLabelBounds);
  if (!mValueBounds.IsVoid())
    all = all.Union(mValueBounds);
  return all;
}

void IVectorBase::DrawBackground(IGraphics& g, const IRECT& r)
{
  const IColor& bg = GetColor(kBG);
  // A fully transparent background is not drawn.
  if (bg.A > 0)
    g.FillRect(bg, r, mControl ? mControl->GetBlend() : nullptr);
}

void IVectorBase::DrawLabel(IGraphics& g)
{
  if (mStyle.showLabel && mLabelStr.GetLength() > 0 && !mLabelBounds.IsVoid())
    g.DrawText(mStyle.labelText, mLabelStr.Get(), mLabelBounds, mControl ? mControl->GetBlend() : nullptr);
}

void IVectorBase::DrawValue(IGraphics& g, bool mouseOver)
{
  const IBlend* pBlend = mControl ? mControl->GetBlend() : nullptr;
  // The hover shading does not depend on showValue or on whether the string is empty.
  if (mouseOver)
    g.FillRect(COLOR_TRANSLUCENT, mValueBounds, pBlend);
  if (mStyle.showValue && mValueStr.GetLength() > 0)
    g.DrawText(mStyle.valueText, mValueStr.Get(), mValueBounds, pBlend);
}

float IVectorBase::GetRoundedCornerRadius(const IRECT& bounds) const
{
  // Roundness 0.5 on a 40x20 rectangle gives 0.5 x 20 / 2 = 5.
  return std::max(0.f, mStyle.roundness) * std::min(bounds.W(), bounds.H()) / 2.f;
}

void IVectorBase::DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled)
{
  switch (shape)
  {
    case EVShape::Ellipse: DrawPressableEllipse(g, bounds, pressed, mouseOver, disabled); break;
    case EVShape::Triangle: DrawPressableTriangle(g, bounds, pressed, mouseOver, mStyle.angle, disabled); break;
    // EndsRounded and AllRounded go to the rectangle routine, which reads the style's shape to
    // choose the radius.
    case EVShape::EndsRounded:
    case EVShape::AllRounded:
    case EVShape::Rectangle:
    default: DrawPressableRectangle(g, bounds, pressed, mouseOver, disabled); break;
  }
}

void IVectorBase::DrawPressableRectangle(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled)
{
  const IBlend* pBlend = mControl ? mControl->GetBlend() : nullptr;
  // EndsRounded uses half the short side, which gives semicircular ends: a 60x20 body gets radius
  // 10.
  const float radius = mStyle.shape == EVShape::EndsRounded ? std::min(bounds.W(), bounds.H()) / 2.f : GetRoundedCornerRadius(bounds);
  // When unpressed with shadows, the body gives up shadowOffset on the right and bottom, and the
  // shadow is the body shifted by that offset, so both stay inside bounds. When pressed, the body
  // fills bounds and no shadow is drawn.
  const IRECT body = pressed || !mStyle.drawShadows ? bounds : bounds.GetReducedFromRight(mStyle.shadowOffset).GetReducedFromBottom(mStyle.shadowOffset);
  if (mStyle.drawShadows && !pressed)
    g.FillRoundRect(GetColor(kSH), body.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset), radius, pBlend);
  g.FillRoundRect(pressed ? GetColor(kPR) : GetColor(kFG), body, radius, pBlend);
  if (mouseOver && !disabled)
    g.FillRoundRect(GetColor(kHL), body, radius, pBlend);
  if (mStyle.drawFrame)
    g.DrawRoundRect(GetColor(kFR), body, radius, pBlend, mStyle.frameThickness);
}

void IVectorBase::DrawPressableEllipse(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled)
{
  const IBlend* pBlend = mControl ? mControl->GetBlend() : nullptr;
  const IRECT body = pressed || !mStyle.drawShadows ? bounds : bounds.GetReducedFromRight(mStyle.shadowOffset).GetReducedFromBottom(mStyle.shadowOffset);
  if (mStyle.drawShadows && !pressed)
    g.FillEllipse(GetColor(kSH), body.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset), pBlend);
  g.FillEllipse(pressed ? GetColor(kPR) : GetColor(kFG), body, pBlend);
  if (mouseOver && !disabled)
    g.FillEllipse(GetColor(kHL), body, pBlend);
  if (mStyle.drawFrame)
    g.DrawEllipse(GetColor(kFR), body, pBlend, mStyle.frameThickness);
}

void IVectorBase::DrawPressableTriangle(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, float angle, bool disabled)
{
  const IBlend* pBlend = mControl ? mControl->GetBlend() : nullptr;
  // A triangle pointing up, turned by angle about the centre of bounds.
  g.PathTransformSave();
  // The path is built around the origin and then moved to the centre of bounds, so the rotation
  // turns it about that centre. Unlike the other shapes, the triangle has no shadow.
  g.PathTransformTranslate(bounds.MW(), bounds.MH());
  g.PathTransformRotate(angle);
  const float hw = bounds.W() / 2.f, hh = bounds.H() / 2.f;
  g.PathMoveTo(0.f, -hh);
  g.PathLineTo(hw, hh);
  g.PathLineTo(-hw, hh);
  g.PathClose();
  g.PathFill(pressed ? GetColor(kPR) : GetColor(kFG), IFillOptions(true), pBlend);
  if (mouseOver && !disabled)
    g.PathFill(GetColor(kHL), IFillOptions(true), pBlend);
  if (mStyle.drawFrame)
    g.PathStroke(GetColor(kFR), mStyle.frameThickness, IStrokeOptions(), pBlend);
  // One path is built, then filled, highlighted and stroked; it is cleared only here, before the
  // saved transform comes back.
  g.PathClear();
  g.PathTransformRestore();
}

} // namespace igraphics
} // namespace iplug
