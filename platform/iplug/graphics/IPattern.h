#pragma once
// A fill or stroke source: one colour, or a linear or radial gradient with colour stops. Gradient
// coordinates are editor units.

#include "platform/iplug/graphics/IColor.h"

#include <array>

namespace iplug {
namespace igraphics {

enum class EPatternType { Solid, Linear, Radial };
enum class EPatternExtend { None, Pad, Reflect, Repeat };

struct IColorStop
{
  IColor mColor;
  float mOffset = 0.f; // 0..1 along the gradient
};

struct IPattern
{
  static constexpr int kMaxStops = 16;

  EPatternType mType = EPatternType::Solid;
  EPatternExtend mExtend = EPatternExtend::Pad;
  std::array<IColorStop, kMaxStops> mStops{};
  int mNStops = 0;
  // Linear: start (x1, y1) to end (x2, y2). Radial: centre (x1, y1), radius x2.
  float mX1 = 0.f, mY1 = 0.f, mX2 = 0.f, mY2 = 0.f;

  IPattern(EPatternType type = EPatternType::Solid) : mType(type) {}
  IPattern(const IColor& color) : mType(EPatternType::Solid) { AddStop(color, 0.f); }

  static IPattern CreateLinearGradient(float x1, float y1, float x2, float y2)
  {
    IPattern p(EPatternType::Linear);
    p.mX1 = x1; p.mY1 = y1; p.mX2 = x2; p.mY2 = y2;
    return p;
  }
  static IPattern CreateRadialGradient(float x, float y, float r)
  {
    IPattern p(EPatternType::Radial);
    p.mX1 = x; p.mY1 = y; p.mX2 = r;
    return p;
  }

  int NStops() const { return mNStops; }
  const IColorStop& GetStop(int idx) const { return mStops[static_cast<size_t>(idx)]; }
  // The colour of a solid pattern (the first stop; black when there is none).
  IColor GetColor() const { return mNStops > 0 ? mStops[0].mColor : COLOR_BLACK; }

  // True when every stop's colour has the given alpha (and there is a stop).
  bool AllStopsHaveAlpha(int alpha) const
  {
    for (int i = 0; i < mNStops; ++i)
      if (mStops[static_cast<size_t>(i)].mColor.A != alpha)
        return false;
    return mNStops > 0;
  }
  // A fill with it covers every pixel of its path wholly: no transparency in any stop, and a
  // gradient padded beyond its ends.
  bool IsOpaque() const { return AllStopsHaveAlpha(255) && (mType == EPatternType::Solid || mExtend == EPatternExtend::Pad); }

  // Adds a stop; stops beyond kMaxStops are dropped. A solid pattern keeps a single colour.
  void AddStop(const IColor& color, float offset)
  {
    if (mType == EPatternType::Solid && mNStops > 0)
    {
      mStops[0] = {color, 0.f};
      return;
    }
    if (mNStops < kMaxStops)
      mStops[static_cast<size_t>(mNStops++)] = {color, offset < 0.f ? 0.f : offset > 1.f ? 1.f : offset};
  }
};

} // namespace igraphics
} // namespace iplug
