// Linux: librsvg.
#include "platform/iplug/graphics/ISVG.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <vector>

namespace iplug {
namespace igraphics {

// Owns one librsvg handle; copies of an ISVG share one Document, and the handle is released when
// the last of them is gone.
struct ISVG::Document
{
  RsvgHandle* handle = nullptr;
  ~Document()
  {
    if (handle)
      g_object_unref(handle);
  }
};

ISVG ISVG::FromData(const void* pData, size_t size, float dpi)
{
  // Null or zero-length data, a parse failure and a picture with no usable size each return this
  // empty ISVG.
  ISVG svg;
  if (!pData || size == 0)
    return svg;
  GError* pError = nullptr;
  RsvgHandle* pHandle = rsvg_handle_new_from_data(static_cast<const guint8*>(pData), size, &pError);
  if (!pHandle)
  {
    if (pError)
      g_error_free(pError);
    return svg;
  }
  // Set before any size query, so the size in pixels read below converts physical units with this
  // dpi.
  rsvg_handle_set_dpi(pHandle, dpi);

  // Made before the size checks, so the early return at the size check below frees the handle
  // through the destructor.
  auto doc = std::make_shared<Document>();
  doc->handle = pHandle;
  float boxW = 0.f, boxH = 0.f;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(pHandle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  // A positive view box wins; otherwise the intrinsic size in pixels is used, and a size that
  // cannot be reduced to pixels leaves both at 0.
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
  {
    boxW = static_cast<float>(viewBox.width);
    boxH = static_cast<float>(viewBox.height);
  }
  else
  {
    gdouble w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(pHandle, &w, &h))
    {
      boxW = static_cast<float>(w);
      boxH = static_cast<float>(h);
    }
  }
  if (!(boxW > 0.f && boxH > 0.f))
    return svg; // nothing to scale into a rectangle
  svg.mDoc = doc;
  svg.mW = boxW;
  svg.mH = boxH;
  return svg;
}

void ISVG::Render(cairo_t* cr, double x, double y, double w, double h) const
{
  if (!mDoc || !cr)
    return;
  const RsvgRectangle viewport{x, y, w, h};
  // librsvg scales and centres the document into the viewport; the error output is not requested.
  rsvg_handle_render_document(mDoc->handle, cr, &viewport, nullptr);
}

} // namespace igraphics
} // namespace iplug
