#include "platform/iplug/graphics/ISVG.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <vector>

namespace iplug {
namespace igraphics {

ISVG::Document::~Document()
{
  if (handle)
    g_object_unref(handle);
}

ISVG ISVG::FromData(const void* pData, size_t size, float dpi)
{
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
  rsvg_handle_set_dpi(pHandle, dpi);

  auto doc = std::make_shared<Document>();
  doc->handle = pHandle;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(pHandle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
  {
    doc->width = static_cast<float>(viewBox.width);
    doc->height = static_cast<float>(viewBox.height);
  }
  else
  {
    gdouble w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(pHandle, &w, &h))
    {
      doc->width = static_cast<float>(w);
      doc->height = static_cast<float>(h);
    }
  }
  if (!(doc->width > 0.f && doc->height > 0.f))
    return svg; // nothing to scale into a rectangle
  svg.mDoc = doc;
  return svg;
}

ISVG ISVG::FromFile(const char* path, float dpi)
{
  if (!path)
    return ISVG();
  FILE* pFile = std::fopen(path, "rb");
  if (!pFile)
    return ISVG();
  std::vector<unsigned char> bytes;
  unsigned char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(pFile);
  return FromData(bytes.data(), bytes.size(), dpi);
}

} // namespace igraphics
} // namespace iplug
