#pragma once
// A raster picture of one or more frames (stacked vertically, or side by side), decoded from PNG.
// Copies share the pixels; an empty IBitmap draws nothing.

#include <cstddef>
#include <memory>

struct _cairo_surface;

namespace iplug {
namespace igraphics {

class IBitmap
{
public:
  IBitmap() = default;

  // Decodes PNG bytes; an empty bitmap when they are no PNG or nStates does not divide the picture.
  static IBitmap FromPNGData(const void* pData, size_t size, int nStates = 1, bool framesAreHorizontal = false);

  bool IsValid() const { return mSurface != nullptr; }
  // The size of one frame, and the number of frames.
  int W() const;
  int H() const;
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }

  // For the drawing back end.
  _cairo_surface* GetSurface() const { return mSurface.get(); }

private:
  std::shared_ptr<_cairo_surface> mSurface;
  int mN = 1;
  bool mFramesAreHorizontal = false;
};

// The bitmap half of a picture control.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap = IBitmap()) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  const IBitmap& GetBitmap() const { return mBitmap; }
  void SetBitmap(const IBitmap& bitmap) { mBitmap = bitmap; }
  // The frame (1-based) that shows a normalised value.
  int GetFrameForValue(double value) const
  {
    const int n = mBitmap.N();
    if (n <= 1)
      return 1;
    const int frame = 1 + static_cast<int>(value * static_cast<double>(n - 1) + 0.5);
    return frame < 1 ? 1 : frame > n ? n : frame;
  }

protected:
  IBitmap mBitmap;
};

} // namespace igraphics
} // namespace iplug
