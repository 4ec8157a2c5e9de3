#pragma once
// A rectangle in editor units: left, top, right, bottom as floats, y growing downwards. Every
// operation returns a new rectangle and leaves the source unchanged, except the few that say
// otherwise (Pad, Scale, Translate, Clank...).

#include <algorithm>
#include <cmath>

namespace iplug {
namespace igraphics {

struct IRECT
{
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  IRECT() = default;
  IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  static IRECT MakeXYWH(float l, float t, float w, float h) { return IRECT(l, t, l + w, t + h); }
  // A w x h rectangle centred on (x, y).
  static IRECT MakeMidXYWH(float x, float y, float w, float h)
  {
    return IRECT(x - w / 2.f, y - h / 2.f, x + w / 2.f, y + h / 2.f);
  }

  bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  // True when the rectangle covers no area.
  bool IsVoid() const { return !(R > L && B > T); }

  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  float Area() const { return W() * H(); }

  bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
  bool operator!=(const IRECT& o) const { return !(*this == o); }

  // Left and top edges inclusive, right and bottom exclusive.
  bool Contains(float x, float y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }
  // The whole of rhs lies inside.
  bool Contains(const IRECT& rhs) const
  {
    return !Empty() && !rhs.Empty() && rhs.L >= L && rhs.R <= R && rhs.T >= T && rhs.B <= B;
  }
  bool Intersects(const IRECT& rhs) const
  {
    return !Empty() && !rhs.Empty() && R > rhs.L && L < rhs.R && B > rhs.T && T < rhs.B;
  }

  // The smallest rectangle holding both; an empty side gives the other.
  IRECT Union(const IRECT& rhs) const
  {
    if (Empty())
      return rhs;
    if (rhs.Empty())
      return *this;
    return IRECT(std::min(L, rhs.L), std::min(T, rhs.T), std::max(R, rhs.R), std::max(B, rhs.B));
  }
  // The common part, or an empty rectangle when there is none.
  IRECT Intersect(const IRECT& rhs) const
  {
    if (!Intersects(rhs))
      return IRECT();
    return IRECT(std::max(L, rhs.L), std::max(T, rhs.T), std::min(R, rhs.R), std::min(B, rhs.B));
  }

  // Every edge moved outwards by padding (negative shrinks).
  IRECT GetPadded(float padding) const { return IRECT(L - padding, T - padding, R + padding, B + padding); }
  // Left edge moved left by padL, top up by padT, right right by padR, bottom down by padB.
  IRECT GetPadded(float padL, float padT, float padR, float padB) const
  {
    return IRECT(L - padL, T - padT, R + padR, B + padB);
  }
  IRECT GetHPadded(float padding) const { return IRECT(L - padding, T, R + padding, B); }
  IRECT GetVPadded(float padding) const { return IRECT(L, T - padding, R, B + padding); }
  void Pad(float padding) { *this = GetPadded(padding); }

  IRECT GetFromTop(float amount) const { return IRECT(L, T, R, T + amount); }
  IRECT GetFromBottom(float amount) const { return IRECT(L, B - amount, R, B); }
  IRECT GetFromLeft(float amount) const { return IRECT(L, T, L + amount, B); }
  IRECT GetFromRight(float amount) const { return IRECT(R - amount, T, R, B); }
  IRECT GetReducedFromTop(float amount) const { return IRECT(L, T + amount, R, B); }
  IRECT GetReducedFromBottom(float amount) const { return IRECT(L, T, R, B - amount); }
  IRECT GetReducedFromLeft(float amount) const { return IRECT(L + amount, T, R, B); }
  IRECT GetReducedFromRight(float amount) const { return IRECT(L, T, R - amount, B); }

  IRECT GetTranslated(float x, float y) const { return IRECT(L + x, T + y, R + x, B + y); }
  IRECT GetHShifted(float x) const { return GetTranslated(x, 0.f); }
  IRECT GetVShifted(float y) const { return GetTranslated(0.f, y); }
  void Translate(float x, float y) { *this = GetTranslated(x, y); }

  // A w x h rectangle (h = w when h is 0) centred on this one's centre.
  IRECT GetCentredInside(float w, float h = 0.f) const
  {
    if (h <= 0.f)
      h = w;
    return MakeMidXYWH(MW(), MH(), w, h);
  }
  // The rectangle's size moved so that its centre is on this one's centre.
  IRECT GetCentredInside(const IRECT& sr) const { return GetCentredInside(sr.W(), sr.H()); }
  IRECT GetMidHPadded(float padding) const { return IRECT(MW() - padding, T, MW() + padding, B); }
  IRECT GetMidVPadded(float padding) const { return IRECT(L, MH() - padding, R, MH() + padding); }

  // Every coordinate multiplied by scale.
  IRECT GetScaled(float scale) const { return IRECT(L * scale, T * scale, R * scale, B * scale); }
  void Scale(float scale) { *this = GetScaled(scale); }
  // The same centre, width and height multiplied by scale.
  IRECT GetScaledAboutCentre(float scale) const { return MakeMidXYWH(MW(), MH(), W() * scale, H() * scale); }

  // Cell (row, col) of an even nRows x nCols grid.
  IRECT GetGridCell(int row, int col, int nRows, int nCols) const
  {
    if (nRows < 1 || nCols < 1)
      return *this;
    const float w = W() / static_cast<float>(nCols), h = H() / static_cast<float>(nRows);
    const float l = L + w * static_cast<float>(col), t = T + h * static_cast<float>(row);
    return IRECT(l, t, l + w, t + h);
  }
  // Cell cellIndex of an even grid, counted row by row.
  IRECT GetGridCell(int cellIndex, int nRows, int nCols) const
  {
    return nCols < 1 ? *this : GetGridCell(cellIndex / nCols, cellIndex % nCols, nRows, nCols);
  }

  // The part between the fractions lo and hi (0..1) of the width or height.
  IRECT FracRectHorizontal(float lo, float hi) const { return IRECT(L + W() * lo, T, L + W() * hi, B); }
  IRECT FracRectVertical(float lo, float hi) const { return IRECT(L, T + H() * lo, R, T + H() * hi); }
  // Slice index of numSlices equal horizontal (side by side) or vertical (stacked) slices.
  IRECT SubRectHorizontal(int numSlices, int index) const
  {
    if (numSlices < 1)
      return *this;
    const float w = W() / static_cast<float>(numSlices);
    return IRECT(L + w * static_cast<float>(index), T, L + w * static_cast<float>(index + 1), B);
  }
  IRECT SubRectVertical(int numSlices, int index) const
  {
    if (numSlices < 1)
      return *this;
    const float h = H() / static_cast<float>(numSlices);
    return IRECT(L, T + h * static_cast<float>(index), R, T + h * static_cast<float>(index + 1));
  }

  // Edges rounded outwards to whole units (a pixel-aligned area covering this one).
  IRECT GetPixelAligned() const { return IRECT(std::floor(L), std::floor(T), std::ceil(R), std::ceil(B)); }
  IRECT GetPixelAligned(float scale) const { return GetScaled(scale).GetPixelAligned().GetScaled(1.f / scale); }
  // Each edge moved to the nearest pixel edge (at a draw scale): a clip to it cuts no pixel.
  IRECT GetPixelRounded(float scale) const
  {
    const IRECT r = GetScaled(scale);
    return IRECT(std::round(r.L), std::round(r.T), std::round(r.R), std::round(r.B)).GetScaled(1.f / scale);
  }
  // The whole pixels inside (at a draw scale): void when no pixel lies wholly inside.
  IRECT GetPixelAlignedInward(float scale) const
  {
    const IRECT r = GetScaled(scale);
    return IRECT(std::ceil(r.L), std::ceil(r.T), std::floor(r.R), std::floor(r.B)).GetScaled(1.f / scale);
  }

  // Moves the rectangle inside bounds where it sticks out (keeping its size where it fits).
  IRECT GetClampedInside(const IRECT& bounds) const
  {
    IRECT r = *this;
    if (r.R > bounds.R)
      r.Translate(bounds.R - r.R, 0.f);
    if (r.L < bounds.L)
      r.Translate(bounds.L - r.L, 0.f);
    if (r.B > bounds.B)
      r.Translate(0.f, bounds.B - r.B);
    if (r.T < bounds.T)
      r.Translate(0.f, bounds.T - r.T);
    return r;
  }
};

} // namespace igraphics
} // namespace iplug
