/*
 * Decodes PNG bytes held in memory into a cairo image surface and reports the size of one frame of
 * a strip of frames. FromPNGData feeds the bytes to cairo through ReadBytes, which advances a
 * ReadState cursor. The surface is kept only when the frame count divides the stacking dimension.
 * W and H then divide the width or the height by that count.
 */
#include "platform/iplug/graphics/IBitmap.h"

#include <cairo.h>

#include <cstring>

namespace iplug {
namespace igraphics {

namespace {
struct ReadState
{
  const unsigned char* p;
  size_t left;
};

cairo_status_t ReadBytes(void* pClosure, unsigned char* pData, unsigned int length)
{
  auto* pState = static_cast<ReadState*>(pClosure);
  // A request past the end of the data fails the read, so truncated PNG data makes the decode fail
  // instead of reading beyond size.
  if (length > pState->left)
    return CAIRO_STATUS_READ_ERROR;
  std::memcpy(pData, pState->p, length);
  pState->p += length;
  pState->left -= length;
  return CAIRO_STATUS_SUCCESS;
}
} // namespace

IBitmap IBitmap::FromPNGData(const void* pData, size_t size, int nStates, bool framesAreHorizontal)
{
  IBitmap bitmap;
  if (!pData || size == 0 || nStates < 1)
    return bitmap;
  ReadState state{static_cast<const unsigned char*>(pData), size};
  cairo_surface_t* pSurface = cairo_image_surface_create_from_png_stream(ReadBytes, &state);
  // On failure cairo still hands back a surface that carries the error status, so it is destroyed
  // here too.
  if (cairo_surface_status(pSurface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(pSurface);
    return bitmap;
  }
  const int total = framesAreHorizontal ? cairo_image_surface_get_width(pSurface) : cairo_image_surface_get_height(pSurface);
  // A strip 40 pixels tall with 4 vertical states gives frames 10 high; with 3 states 40 % 3 is 1,
  // and the bitmap stays empty.
  if (total % nStates != 0)
  {
    cairo_surface_destroy(pSurface);
    return bitmap;
  }
  // Passing cairo_surface_destroy as the deleter lets copies share the surface; the last copy
  // frees it.
  bitmap.mSurface.reset(pSurface, cairo_surface_destroy);
  bitmap.mN = nStates;
  bitmap.mFramesAreHorizontal = framesAreHorizontal;
  return bitmap;
}

int IBitmap::W() const
{
  if (!mSurface)
    return 0;
  const int w = cairo_image_surface_get_width(mSurface.get());
  return mFramesAreHorizontal ? w / mN : w;
}

int IBitmap::H() const
{
  if (!mSurface)
    return 0;
  const int h = cairo_image_surface_get_height(mSurface.get());
  return mFramesAreHorizontal ? h : h / mN;
}

} // namespace igraphics
} // namespace iplug
