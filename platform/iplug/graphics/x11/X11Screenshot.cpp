/*
 * Copies a window's pixels from the X server into a Cairo RGB24 image and writes that image as a
 * PNG file. Each pixel's red, green and blue fields are taken out through the image's own masks,
 * so the result does not depend on how the server lays out its pixels.
 */
#include "platform/iplug/graphics/x11/X11Screenshot.h"

#include <cairo.h>
#include <cstdint>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace iplug {
namespace igraphics {

namespace {

// One colour channel of an X pixel as 0..255, whatever the visual's masks.
unsigned Channel(unsigned long pixel, unsigned long mask)
{
  if (!mask)
    return 0u;
  int shift = 0;
  // Finds the mask's lowest set bit: a red mask of 0xF800 gives shift 11 and maxValue 31, so a
  // field of 16 becomes 16 * 255 / 31 = 131.
  while (!((mask >> shift) & 1))
    ++shift;
  const unsigned long maxValue = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / maxValue);
}

} // namespace

bool SaveX11WindowAsPNG(_XDisplay* pDisplay, unsigned long window, int w, int h, const char* path)
{
  if (!pDisplay || !window || w <= 0 || h <= 0 || !path)
    return false;
  // XSync first, so every drawing request already sent has been carried out before the pixels are
  // read back.
  XSync(pDisplay, False);
  XImage* pImage =
    XGetImage(pDisplay, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!pImage)
    return false;
  cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* pData = cairo_image_surface_get_data(pOut);
  const int stride = cairo_image_surface_get_stride(pOut);
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      const unsigned long pixel = XGetPixel(pImage, x, y);
      const uint32_t rgb = (Channel(pixel, pImage->red_mask) << 16) | (Channel(pixel, pImage->green_mask) << 8)
                           | Channel(pixel, pImage->blue_mask);
      reinterpret_cast<uint32_t*>(pData + y * stride)[x] = rgb;
    }
  }
  XDestroyImage(pImage);
  cairo_surface_mark_dirty(pOut);
  const bool ok = cairo_surface_write_to_png(pOut, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pOut);
  return ok;
}

} // namespace igraphics
} // namespace iplug
