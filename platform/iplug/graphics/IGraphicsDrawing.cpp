// The drawing back end: a thin adapter from the editor's drawing calls to cairo, and the
// rendering of controls into the back buffer.

#include "platform/iplug/graphics/IGraphics.h"

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace iplug {
namespace igraphics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Editor angles: degrees, 0 at the top, clockwise. Cairo: radians, 0 along +x, clockwise (y down).
double ToCairoAngle(float degrees) { return (static_cast<double>(degrees) - 90.0) * kPi / 180.0; }

cairo_operator_t ToCairoOperator(const IBlend* pBlend)
{
  if (!pBlend)
    return CAIRO_OPERATOR_OVER;
  switch (pBlend->mMethod)
  {
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    case EBlend::SourceIn: return CAIRO_OPERATOR_IN;
    case EBlend::SourceOut: return CAIRO_OPERATOR_OUT;
    case EBlend::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case EBlend::DestOver: return CAIRO_OPERATOR_DEST_OVER;
    case EBlend::DestIn: return CAIRO_OPERATOR_DEST_IN;
    case EBlend::DestOut: return CAIRO_OPERATOR_DEST_OUT;
    case EBlend::DestAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    case EBlend::XOR: return CAIRO_OPERATOR_XOR;
    case EBlend::Default:
    default: return CAIRO_OPERATOR_OVER;
  }
}

void RectPath(cairo_t* cr, const IRECT& r) { cairo_rectangle(cr, r.L, r.T, r.W(), r.H()); }

void RoundRectPath(cairo_t* cr, const IRECT& r, float radius)
{
  const double rad = std::min<double>(radius, std::min(r.W(), r.H()) / 2.0);
  if (rad <= 0.0)
  {
    RectPath(cr, r);
    return;
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.R - rad, r.T + rad, rad, -kPi / 2.0, 0.0);
  cairo_arc(cr, r.R - rad, r.B - rad, rad, 0.0, kPi / 2.0);
  cairo_arc(cr, r.L + rad, r.B - rad, rad, kPi / 2.0, kPi);
  cairo_arc(cr, r.L + rad, r.T + rad, rad, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const IRECT& r)
{
  if (r.W() <= 0.f || r.H() <= 0.f)
    return;
  cairo_save(cr);
  cairo_translate(cr, r.MW(), r.MH());
  cairo_scale(cr, r.W() / 2.0, r.H() / 2.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
  cairo_restore(cr);
}

} // namespace

// Back buffer --------------------------------------------------------------------------------------

void IGraphics::CreateBackBuffer()
{
  ReleaseBackBuffer();
  const int w = std::max(1, WindowWidth()), h = std::max(1, WindowHeight());
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  mContext = cairo_create(mSurface);
  // Text advances that scale exactly with the draw scale, so a layout measures the same at every
  // scale.
  cairo_font_options_t* pOptions = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(mContext, pOptions);
  cairo_font_options_destroy(pOptions);
}

void IGraphics::ReleaseBackBuffer()
{
  if (mContext)
    cairo_destroy(mContext);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mContext = nullptr;
  mSurface = nullptr;
}

int IGraphics::BackBufferWidth() const { return mSurface ? cairo_image_surface_get_width(mSurface) : 0; }
int IGraphics::BackBufferHeight() const { return mSurface ? cairo_image_surface_get_height(mSurface) : 0; }

IColor IGraphics::GetPixel(int x, int y) const
{
  if (!mSurface || x < 0 || y < 0 || x >= BackBufferWidth() || y >= BackBufferHeight())
    return COLOR_TRANSPARENT;
  cairo_surface_flush(mSurface);
  const unsigned char* pData = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  const uint32_t px = *reinterpret_cast<const uint32_t*>(pData + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4u);
  const int a = static_cast<int>(px >> 24);
  if (a == 0)
    return COLOR_TRANSPARENT;
  // Cairo stores premultiplied alpha.
  auto unpremultiply = [a](uint32_t c) { return static_cast<int>((c * 255u + static_cast<uint32_t>(a) / 2u) / static_cast<uint32_t>(a)); };
  return IColor(a, unpremultiply((px >> 16) & 0xff), unpremultiply((px >> 8) & 0xff), unpremultiply(px & 0xff));
}

// Rendering --------------------------------------------------------------------------------------

bool IGraphics::DirtyRegions(std::vector<IRECT>& regions)
{
  regions.clear();
  // Each dirty rectangle joins the regions it meets (and they join each other as it grows), so
  // that no pixel is drawn twice and controls far apart are not redrawn as one block with all
  // that lies between them.
  auto add = [this, &regions](const IRECT& r) {
    IRECT merged = r.Intersect(GetBounds());
    if (merged.Empty())
      return;
    for (size_t i = 0; i < regions.size();)
    {
      if (!regions[i].GetPixelAligned(mDrawScale).Intersect(merged.GetPixelAligned(mDrawScale)).Empty())
      {
        merged = merged.Union(regions[i]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      }
      else
        ++i;
    }
    regions.push_back(merged);
  };
  // A hidden control counts while it was shown at its last drawing (its area must be cleared); one
  // that was hidden then too has nothing on the screen to change.
  for (auto& p : mControls)
    if (p->IsDirty() && (!p->IsHidden() || p->WasDrawnShown()))
      add(p->GetRECT());
  if (mCornerResizer && mCornerResizer->IsDirty())
    add(mCornerResizer->GetRECT());
  if (mPopupControl && mPopupControl->IsDirty())
  {
    for (int i = 0; i < mPopupControl->NPanels(); ++i)
      add(mPopupControl->GetPanelRECT(i).GetPadded(4.f));
    mPopupControl->SetClean();
  }
  if (mTextEntryControl && mTextEntryControl->IsDirty())
  {
    add(mTextEntryControl->GetRECT());
    mTextEntryControl->SetClean();
  }
  if (mMessageBoxControl && mMessageBoxControl->IsDirty())
  {
    add(GetBounds());
    mMessageBoxControl->SetClean();
  }
  return !regions.empty();
}

bool IGraphics::IsDirty(IRECT& area)
{
  std::vector<IRECT> regions;
  area = IRECT();
  DirtyRegions(regions);
  for (const IRECT& r : regions)
    area = area.Empty() ? r : area.Union(r);
  return !area.Empty();
}

void IGraphics::DrawControl(IControl& control, const IRECT& area)
{
  cairo_save(mContext);
  mClipRECT = area;
  RectPath(mContext, mClipRECT);
  cairo_clip(mContext);
  cairo_new_path(mContext);
  mDrawingControl = &control;
  mDrawClip = mClipRECT;
  control.Draw(*this);
  mDrawingControl = nullptr;
  cairo_restore(mContext);
  cairo_new_path(mContext);
}

void IGraphics::Draw(const IRECT& requested)
{
  const IRECT area = requested.Intersect(GetBounds()).GetPixelAligned(mDrawScale);
  if (area.Empty() || !mContext)
    return;
  cairo_save(mContext);
  cairo_identity_matrix(mContext);
  cairo_scale(mContext, mDrawScale, mDrawScale);
  // Start from transparent black, so a frame depends only on what is drawn into it.
  RectPath(mContext, area);
  cairo_clip(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);

  // The topmost opaque control that covers whole pixels of the area paints over everything
  // under them: a control before it that lies wholly under those pixels need not be drawn.
  size_t firstOnTop = 0;
  IRECT covered;
  for (size_t i = mControls.size(); i-- > 0;)
  {
    const IControl& c = *mControls[i];
    if (!c.IsOpaque())
      continue;
    covered = c.GetRECT().GetPixelAlignedInward(mDrawScale).Intersect(area);
    if (!covered.IsVoid())
    {
      firstOnTop = i;
      break;
    }
  }

  for (size_t i = 0; i < mControls.size(); ++i)
  {
    IControl& c = *mControls[i];
    const IRECT clip = c.GetRECT().Intersect(area);
    if (!c.IsHidden() && !clip.Empty() && !(i < firstOnTop && covered.Contains(clip)))
      DrawControl(c, clip);
    if (!clip.Empty())
      c.SetDrawnShown(!c.IsHidden());
    c.SetClean();
  }
  if (mCornerResizer)
  {
    if (!mCornerResizer->IsHidden())
    {
      const IRECT clip = mCornerResizer->GetRECT().Intersect(area);
      if (!clip.Empty())
        DrawControl(*mCornerResizer, clip);
    }
    mCornerResizer->SetClean();
  }
  if (IsTextEntryOpen())
    DrawControl(*mTextEntryControl, mTextEntryControl->GetRECT().Intersect(area));
  if (IsPopupMenuOpen())
    DrawControl(*mPopupControl, area);
  if (IsMessageBoxOpen())
    DrawControl(*mMessageBoxControl, area);
  cairo_restore(mContext);
  cairo_surface_flush(mSurface);
}

bool IGraphics::DrawDirty()
{
  std::vector<IRECT> regions;
  if (!DirtyRegions(regions))
    return false;
  for (const IRECT& region : regions)
    Draw(region);
  return true;
}

void IGraphics::DrawAll()
{
  SetAllControlsDirty();
  IRECT area;
  IsDirty(area); // clears the prompts' flags
  Draw(GetBounds());
}

bool IGraphics::SaveAsPNG(const char* path)
{
  if (!path || !mSurface)
    return false;
  DrawAll();
  return cairo_surface_write_to_png(mSurface, path) == CAIRO_STATUS_SUCCESS;
}

// Sources and strokes ------------------------------------------------------------------------------

void IGraphics::SetSource(const IColor& color, const IBlend* pBlend)
{
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_set_source_rgba(mContext, color.GetR(), color.GetG(), color.GetB(), color.GetA() * BlendWeight(pBlend));
}

void IGraphics::SetSource(const IPattern& pattern, const IBlend* pBlend)
{
  if (pattern.mType == EPatternType::Solid || pattern.NStops() < 2)
  {
    SetSource(pattern.GetColor(), pBlend);
    return;
  }
  cairo_pattern_t* pPattern = pattern.mType == EPatternType::Linear
                                ? cairo_pattern_create_linear(pattern.mX1, pattern.mY1, pattern.mX2, pattern.mY2)
                                : cairo_pattern_create_radial(pattern.mX1, pattern.mY1, 0.0, pattern.mX1, pattern.mY1, pattern.mX2);
  const float weight = BlendWeight(pBlend);
  for (int i = 0; i < pattern.NStops(); ++i)
  {
    const IColorStop& stop = pattern.GetStop(i);
    cairo_pattern_add_color_stop_rgba(pPattern, stop.mOffset, stop.mColor.GetR(), stop.mColor.GetG(), stop.mColor.GetB(),
                                      stop.mColor.GetA() * weight);
  }
  switch (pattern.mExtend)
  {
    case EPatternExtend::None: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_NONE); break;
    case EPatternExtend::Reflect: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_REFLECT); break;
    case EPatternExtend::Repeat: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_REPEAT); break;
    case EPatternExtend::Pad:
    default: cairo_pattern_set_extend(pPattern, CAIRO_EXTEND_PAD); break;
  }
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_set_source(mContext, pPattern);
  cairo_pattern_destroy(pPattern);
}

void IGraphics::DoStroke(float thickness, const IStrokeOptions* pOptions)
{
  const IStrokeOptions options = pOptions ? *pOptions : IStrokeOptions();
  cairo_set_line_width(mContext, thickness);
  cairo_set_miter_limit(mContext, options.mMiterLimit);
  switch (options.mCapOption)
  {
    case ELineCap::Round: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_ROUND); break;
    case ELineCap::Square: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_SQUARE); break;
    case ELineCap::Butt:
    default: cairo_set_line_cap(mContext, CAIRO_LINE_CAP_BUTT); break;
  }
  switch (options.mJoinOption)
  {
    case ELineJoin::Round: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_ROUND); break;
    case ELineJoin::Bevel: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_BEVEL); break;
    case ELineJoin::Miter:
    default: cairo_set_line_join(mContext, CAIRO_LINE_JOIN_MITER); break;
  }
  double dashes[8];
  const int nDashes = options.mDash.GetCount();
  for (int i = 0; i < nDashes; ++i)
    dashes[i] = options.mDash.GetArray()[i];
  cairo_set_dash(mContext, dashes, nDashes, options.mDash.GetOffset());
  if (options.mPreserve)
    cairo_stroke_preserve(mContext);
  else
    cairo_stroke(mContext);
  cairo_set_dash(mContext, nullptr, 0, 0.0);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
}

// Paths ------------------------------------------------------------------------------------------

void IGraphics::PathClear() { cairo_new_path(mContext); }
void IGraphics::PathClose() { cairo_close_path(mContext); }
void IGraphics::PathMoveTo(float x, float y) { cairo_move_to(mContext, x, y); }
void IGraphics::PathLineTo(float x, float y) { cairo_line_to(mContext, x, y); }
void IGraphics::PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2)
{
  cairo_curve_to(mContext, c1x, c1y, c2x, c2y, x2, y2);
}
void IGraphics::PathQuadraticBezierTo(float cx, float cy, float x2, float y2)
{
  double x0 = 0.0, y0 = 0.0;
  if (cairo_has_current_point(mContext))
    cairo_get_current_point(mContext, &x0, &y0);
  else
    cairo_move_to(mContext, cx, cy), x0 = cx, y0 = cy;
  // The cubic with the same curve.
  cairo_curve_to(mContext, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x2 + 2.0 / 3.0 * (cx - x2),
                 y2 + 2.0 / 3.0 * (cy - y2), x2, y2);
}
void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding)
{
  if (winding == EWinding::CW)
    cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  else
    cairo_arc_negative(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
}
void IGraphics::PathCircle(float cx, float cy, float r)
{
  cairo_new_sub_path(mContext);
  cairo_arc(mContext, cx, cy, r, 0.0, 2.0 * kPi);
  cairo_close_path(mContext);
}
void IGraphics::PathEllipse(const IRECT& bounds) { EllipsePath(mContext, bounds); }
void IGraphics::PathRect(const IRECT& bounds) { RectPath(mContext, bounds); }
void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) { RoundRectPath(mContext, bounds, cornerRadius); }

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* pBlend)
{
  SetSource(pattern, pBlend);
  cairo_set_fill_rule(mContext, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  if (options.mPreserve)
    cairo_fill_preserve(mContext);
  else
    cairo_fill(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options, const IBlend* pBlend)
{
  SetSource(pattern, pBlend);
  DoStroke(thickness, &options);
}

void IGraphics::PathClipRegion(const IRECT& bounds)
{
  cairo_reset_clip(mContext);
  const IRECT clip = bounds.Empty() ? mClipRECT : bounds.Intersect(mClipRECT);
  mDrawClip = clip;
  cairo_new_path(mContext);
  if (clip.Empty())
    cairo_rectangle(mContext, 0, 0, 0, 0); // nothing may be drawn
  else
    RectPath(mContext, clip);
  cairo_clip(mContext);
}

void IGraphics::PathSetCoarseAntialias(bool coarse)
{
  cairo_set_antialias(mContext, coarse ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT);
}

void IGraphics::PathTransformSave() { cairo_save(mContext); }
void IGraphics::PathTransformRestore() { cairo_restore(mContext); }
void IGraphics::PathTransformTranslate(float x, float y) { cairo_translate(mContext, x, y); }
void IGraphics::PathTransformScale(float scale) { cairo_scale(mContext, scale, scale); }
void IGraphics::PathTransformRotate(float angle) { cairo_rotate(mContext, angle * kPi / 180.0); }

// Shapes -----------------------------------------------------------------------------------------

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  RoundRectPath(mContext, bounds, cornerRadius);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  RoundRectPath(mContext, bounds, cornerRadius);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  PathCircle(cx, cy, r);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  PathCircle(cx, cy, r);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  EllipsePath(mContext, bounds);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  EllipsePath(mContext, bounds);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, cx, cy);
  cairo_arc(mContext, cx, cy, r, ToCairoAngle(a1), ToCairoAngle(a2));
  cairo_close_path(mContext);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3, const IBlend* pBlend)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  PathFill(IPattern(color), IFillOptions(), pBlend);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend, float thickness)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  SetSource(color, pBlend);
  DoStroke(thickness, nullptr);
}

void IGraphics::DrawDottedLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                               float thickness, float dashLen)
{
  cairo_new_path(mContext);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  SetSource(color, pBlend);
  IStrokeOptions options;
  const float dash[2] = {dashLen, dashLen};
  options.mDash.SetDash(dash, 0.f, 2);
  DoStroke(thickness, &options);
}

void IGraphics::DrawDottedRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness, float dashLen)
{
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  SetSource(color, pBlend);
  IStrokeOptions options;
  const float dash[2] = {dashLen, dashLen};
  options.mDash.SetDash(dash, 0.f, 2);
  DoStroke(thickness, &options);
}

void IGraphics::DrawHorizontalLine(const IColor& color, const IRECT& bounds, float y, const IBlend* pBlend, float thickness)
{
  const float yi = bounds.T + std::trunc(std::clamp(y, 0.f, 1.f) * bounds.H());
  DrawLine(color, bounds.L, yi, bounds.R, yi, pBlend, thickness);
}

void IGraphics::DrawVerticalLine(const IColor& color, const IRECT& bounds, float x, const IBlend* pBlend, float thickness)
{
  const float xi = bounds.L + std::trunc(std::clamp(x, 0.f, 1.f) * bounds.W());
  DrawLine(color, xi, bounds.T, xi, bounds.B, pBlend, thickness);
}

void IGraphics::DrawHorizontalLine(const IColor& color, float yi, float xLo, float xHi, const IBlend* pBlend, float thickness)
{
  DrawLine(color, xLo, yi, xHi, yi, pBlend, thickness);
}

void IGraphics::DrawVerticalLine(const IColor& color, float xi, float yLo, float yHi, const IBlend* pBlend, float thickness)
{
  DrawLine(color, xi, yLo, xi, yHi, pBlend, thickness);
}

// Pictures ---------------------------------------------------------------------------------------

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend)
{
  if (!svg.IsValid() || bounds.IsVoid())
    return;
  const float scale = std::min(bounds.W() / svg.W(), bounds.H() / svg.H());
  const float w = svg.W() * scale, h = svg.H() * scale;
  const double x = bounds.MW() - w / 2.0, y = bounds.MH() - h / 2.0;
  // The group is only as large as the picture: a picture drawn inside a large control must not
  // pay for a group the size of that control's clip.
  cairo_save(mContext);
  cairo_new_path(mContext);
  cairo_rectangle(mContext, x, y, w, h);
  cairo_clip(mContext);
  cairo_push_group(mContext);
  svg.Render(mContext, x, y, w, h);
  cairo_pop_group_to_source(mContext);
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_paint_with_alpha(mContext, BlendWeight(pBlend));
  cairo_restore(mContext);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* pBlend)
{
  if (!bitmap.IsValid() || bounds.IsVoid() || frame < 1 || frame > bitmap.N())
    return;
  const double w = bitmap.W(), h = bitmap.H();
  const double offsetX = bitmap.GetFramesAreHorizontal() ? w * (frame - 1) : 0.0;
  const double offsetY = bitmap.GetFramesAreHorizontal() ? 0.0 : h * (frame - 1);
  cairo_save(mContext);
  cairo_new_path(mContext);
  RectPath(mContext, bounds);
  cairo_clip(mContext);
  cairo_translate(mContext, bounds.L, bounds.T);
  cairo_scale(mContext, bounds.W() / w, bounds.H() / h);
  cairo_set_source_surface(mContext, bitmap.GetSurface(), -offsetX, -offsetY);
  cairo_set_operator(mContext, ToCairoOperator(pBlend));
  cairo_paint_with_alpha(mContext, BlendWeight(pBlend));
  cairo_restore(mContext);
}

void IGraphics::DrawRotatedSVG(const ISVG& svg, float cx, float cy, float w, float h, float angle, const IBlend* pBlend)
{
  cairo_save(mContext);
  cairo_translate(mContext, cx, cy);
  cairo_rotate(mContext, angle * kPi / 180.0);
  DrawSVG(svg, IRECT(-w / 2.f, -h / 2.f, w / 2.f, h / 2.f), pBlend);
  cairo_restore(mContext);
}

} // namespace igraphics
} // namespace iplug
