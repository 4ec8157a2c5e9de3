#pragma once
// The layout's rectangle operations and attach helpers. Every rectangle operation takes a source
// rectangle and returns a new one; percentages are of the source's width or height and may lie
// outside 0..100 (the result then reaches outside the source).

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IRECT.h"

#include <vector>

namespace iplug {
namespace igraphics {
class IControl;
class IGraphics;
} // namespace igraphics
} // namespace iplug

// The part of r from left % of its width and top % of its height, width % wide and height % high.
iplug::igraphics::IRECT SubRectPct(const iplug::igraphics::IRECT& r, float left, float top, float width, float height);

// Cell (row, col) of r. A division vector of one element N means N equal parts; of two or more,
// boundaries in percent (element k starts part k, element k + 1 ends it).
iplug::igraphics::IRECT GridCellByBounds(const iplug::igraphics::IRECT& r, int row, int col,
                                         const std::vector<float>& rows, const std::vector<float>& cols);

// Cell (row, col) of r. A division vector of one element N means N equal parts; of two or more,
// weights (part k covers weight k of the sum of all weights).
iplug::igraphics::IRECT GridCellByWeights(const iplug::igraphics::IRECT& r, int row, int col,
                                          const std::vector<float>& rowWeights, const std::vector<float>& colWeights);

// The square centred on r's centre with a side of pct % of r's shorter side.
iplug::igraphics::IRECT CentredSquarePct(const iplug::igraphics::IRECT& r, float pct);

// Alignment of AspectFit.
enum EAspectAlign
{
  kAspectAlignLeft = 0,
  kAspectAlignCentre = 1,
  kAspectAlignRight = 2
};

// A w x h rectangle at r's top edge, placed left, centred or right in r.
iplug::igraphics::IRECT AspectFit(const iplug::igraphics::IRECT& r, float w, float h, int align);

// The largest rectangle of the aspect w : h that spans r's full width (when w > h) or full height
// (otherwise), centred on r's centre; it may overflow r in the other direction.
iplug::igraphics::IRECT AspectFitCentred(const iplug::igraphics::IRECT& r, float w, float h);

// Attaches the control with the tag and no group; returns its index, the editor's last.
int AttachControlGetIdx(iplug::igraphics::IGraphics& g, iplug::igraphics::IControl* pControl, int ctrlTag);
// The index of the editor's last control (-1 for none).
int GetLastControlIdx(const iplug::igraphics::IGraphics& g);
// Attaches the framework's text entry with its defaults.
void AttachTextEntry(iplug::igraphics::IGraphics& g);

// The header's text colour, #b4b7bc.
iplug::igraphics::IColor GetTextColor();
