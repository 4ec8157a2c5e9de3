/*
 * Computes rectangles inside a source rectangle from percentages, grid cells, centred squares and
 * aspect fits, and wraps a few editor calls for attaching controls. Each grid cell is built one
 * axis at a time: a Span (start and extent in percent) comes from BoundsSpan or WeightsSpan, which
 * both fall back to EqualSpan for a one-element vector, and CellOf maps the row and column spans
 * onto the rectangle. AttachControlGetIdx relies on GetLastControlIdx, so the control just
 * attached must end up as the editor's last.
 */
#include "ui/controls/LayoutHelpers.h"

#include "platform/iplug/graphics/IGraphics.h"

#include <numeric>

using namespace iplug::igraphics;

namespace {

// One axis of a cell in percent: its start and its extent.
struct Span
{
  float start = 0.f;
  float extent = 0.f;
};

Span EqualSpan(int index, float n)
{
  // The part count is truncated, so 3.7 gives 3 parts; zero, negative or NaN gives the whole axis.
  // Index 1 of 3 parts starts at 33.3 and spans 33.3.
  const float parts = static_cast<float>(static_cast<int>(n));
  if (!(parts > 0.f))
    return {0.f, 100.f};
  return {static_cast<float>(index) / parts * 100.f, 100.f / parts};
}

Span BoundsSpan(int index, const std::vector<float>& bounds)
{
  if (bounds.size() == 1)
    return EqualSpan(index, bounds[0]);
  // A part past the last boundary is empty: bounds {0, 40, 100} make two parts, so index 2 gives
  // an extent of 0 at the axis start.
  if (index < 0 || static_cast<size_t>(index) + 1 >= bounds.size())
    return {0.f, 0.f};
  return {bounds[static_cast<size_t>(index)], bounds[static_cast<size_t>(index) + 1] - bounds[static_cast<size_t>(index)]};
}

Span WeightsSpan(int index, const std::vector<float>& weights)
{
  if (weights.size() == 1)
    return EqualSpan(index, weights[0]);
  if (index < 0 || static_cast<size_t>(index) >= weights.size())
    return {0.f, 0.f};
  const float total = std::accumulate(weights.begin(), weights.end(), 0.f);
  // A zero or negative sum gives an empty span instead of a division by zero.
  if (!(total > 0.f))
    return {0.f, 0.f};
  // Weights {1, 2, 1} at index 1 have total 4 and 1 before, so the span starts at 25 and covers
  // 50.
  const float before = std::accumulate(weights.begin(), weights.begin() + index, 0.f);
  return {before / total * 100.f, weights[static_cast<size_t>(index)] / total * 100.f};
}

IRECT CellOf(const IRECT& r, const Span& rows, const Span& cols)
{
  const float l = r.L + r.W() * cols.start / 100.f;
  const float t = r.T + r.H() * rows.start / 100.f;
  return IRECT(l, t, l + r.W() * cols.extent / 100.f, t + r.H() * rows.extent / 100.f);
}

} // namespace

IRECT SubRectPct(const IRECT& r, float left, float top, float width, float height)
{
  const float l = r.L + r.W() * left / 100.f;
  const float t = r.T + r.H() * top / 100.f;
  return IRECT(l, t, l + r.W() * width / 100.f, t + r.H() * height / 100.f);
}

IRECT GridCellByBounds(const IRECT& r, int row, int col, const std::vector<float>& rows, const std::vector<float>& cols)
{
  return CellOf(r, BoundsSpan(row, rows), BoundsSpan(col, cols));
}

IRECT GridCellByWeights(const IRECT& r, int row, int col, const std::vector<float>& rowWeights,
                        const std::vector<float>& colWeights)
{
  return CellOf(r, WeightsSpan(row, rowWeights), WeightsSpan(col, colWeights));
}

IRECT CentredSquarePct(const IRECT& r, float pct)
{
  const float side = std::min(r.W(), r.H()) * pct / 100.f;
  return IRECT::MakeMidXYWH(r.MW(), r.MH(), side, side);
}

IRECT AspectFit(const IRECT& r, float w, float h, int align)
{
  float l = r.L;
  // Any align other than centre or right keeps the left edge. w and h are used as given, not
  // scaled to r.
  if (align == kAspectAlignCentre)
    l = r.L + r.W() / 2.f - w / 2.f;
  else if (align == kAspectAlignRight)
    l = r.R - w;
  return IRECT(l, r.T, l + w, r.T + h);
}

IRECT AspectFitCentred(const IRECT& r, float w, float h)
{
  if (!(w > 0.f) || !(h > 0.f))
    return r;
  // For w:h = 2:1 on a 200 x 50 rectangle the result is 200 x 100, which overflows r's height.
  if (w > h)
    return IRECT::MakeMidXYWH(r.MW(), r.MH(), r.W(), r.W() * h / w);
  return IRECT::MakeMidXYWH(r.MW(), r.MH(), r.H() * w / h, r.H());
}

int AttachControlGetIdx(IGraphics& g, IControl* pControl, int ctrlTag)
{
  g.AttachControl(pControl, ctrlTag, "");
  return GetLastControlIdx(g);
}

int GetLastControlIdx(const IGraphics& g) { return g.NControls() - 1; }

void AttachTextEntry(IGraphics& g) { g.AttachTextEntryControl(); }

IColor GetTextColor()
{
  IColor color;
  color.FromHexString("#b4b7bc");
  return color;
}
