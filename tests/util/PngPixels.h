#pragma once
// A PNG file's pixels as opaque colours, read with cairo: what the window tests check in the
// screenshots they save.

#include "platform/iplug/graphics/IColor.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace testutil
{

class PngPixels
{
public:
  explicit PngPixels(const std::string& path) : mImage(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PngPixels() { cairo_surface_destroy(mImage); }
  PngPixels(const PngPixels&) = delete;
  PngPixels& operator=(const PngPixels&) = delete;

  bool Valid() const { return cairo_surface_status(mImage) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(mImage); }
  int Height() const { return cairo_image_surface_get_height(mImage); }
  iplug::igraphics::IColor At(float x, float y) const
  {
    const unsigned char* pData = cairo_image_surface_get_data(mImage);
    const int stride = cairo_image_surface_get_stride(mImage);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(pData + static_cast<int>(y) * stride)[static_cast<int>(x)];
    return iplug::igraphics::IColor(255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255);
  }

private:
  cairo_surface_t* mImage;
};

} // namespace testutil
