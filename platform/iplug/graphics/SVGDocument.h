#pragma once
// A small SVG renderer on cairo, for the editor's own pictures where librsvg is not at hand (the
// Windows build). It draws the subset those pictures use, and draws it as librsvg does:
//
//   <svg> with width, height and viewBox (fitted into the viewport, centred, aspect kept)
//   <g>, <rect> (x, y, width, height, rx), <circle>, <path> (every path command, absolute and
//   relative, arcs included), <defs> with <linearGradient> and <radialGradient> in the shape's
//   bounding box (<stop> offset and stop-color)
//   transform (translate, scale, rotate, matrix), fill and stroke (a colour, none, or url(#id)),
//   stroke-width, stroke-linecap, stroke-linejoin, opacity, inherited through groups
//
// Anything else is skipped. Parsing happens once; drawing replays what was parsed.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct _cairo;

namespace iplug {
namespace igraphics {

class SVGDocument
{
public:
  // Parses an SVG text; null when it is no SVG or has no size.
  static std::unique_ptr<SVGDocument> Parse(const void* pData, size_t size);

  ~SVGDocument();

  // The picture's size: its view box, else its width and height.
  double Width() const { return mViewW; }
  double Height() const { return mViewH; }

  // Draws the picture into the viewport (x, y, w, h) of cr's user space: the view box scaled to
  // fit, centred, its aspect kept.
  void Render(_cairo* cr, double x, double y, double w, double h) const;

  struct Paint;
  struct Style;
  struct Node;
  struct Gradient;

private:
  SVGDocument();

  double mViewX = 0.0, mViewY = 0.0, mViewW = 0.0, mViewH = 0.0;
  std::unique_ptr<Node> mRoot;
  std::vector<std::unique_ptr<Gradient>> mGradients;
};

} // namespace igraphics
} // namespace iplug
