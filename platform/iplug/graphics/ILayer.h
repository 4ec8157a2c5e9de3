#pragma once
// A picture a control keeps between drawings: an offscreen image over an area of the editor, in
// device pixels at the draw scale it was made at, transparent where nothing was drawn. IGraphics
// makes and draws into it (StartLayer, EndLayer), shows it (DrawLayer) and moves its pixels
// (ScrollLayer); the control owns it. Everything here runs on the editor thread.

#include "platform/iplug/graphics/IRECT.h"

#include <memory>

struct _cairo_surface;

namespace iplug {
namespace igraphics {

class ILayer
{
public:
  ~ILayer();
  ILayer(const ILayer&) = delete;
  ILayer& operator=(const ILayer&) = delete;

  // The area of the editor it covers (editor units) and the draw scale it was made at.
  const IRECT& GetArea() const { return mArea; }
  float GetScale() const { return mScale; }

private:
  friend class IGraphics;
  // Takes the surface over; it covers the device pixels from (x, y).
  ILayer(_cairo_surface* pSurface, const IRECT& area, float scale, int x, int y)
  : mSurface(pSurface), mArea(area), mScale(scale), mX(x), mY(y)
  {
  }

  _cairo_surface* mSurface;
  IRECT mArea;
  float mScale;
  int mX, mY;
};

using ILayerPtr = std::unique_ptr<ILayer>;

} // namespace igraphics
} // namespace iplug
