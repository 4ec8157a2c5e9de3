#pragma once
// A colour with alpha, red, green and blue, each 0..255, and the colours the framework names.

#include <algorithm>
#include <cstdio>

namespace iplug {
namespace igraphics {

struct IColor
{
  int A = 255, R = 0, G = 0, B = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
  bool operator!=(const IColor& o) const { return !(*this == o); }

  // The same colour with its alpha set from a fraction 0..1.
  IColor WithOpacity(float alpha) const
  {
    IColor c = *this;
    c.A = Clamp(static_cast<int>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f));
    return c;
  }
  // The same colour with alpha 0..255.
  IColor WithAlpha(int alpha) const
  {
    IColor c = *this;
    c.A = alpha;
    return c;
  }
  // The same colour with contrast c (-1..1) added to red, green and blue as a fraction of full
  // scale, each clamped to 0..255; alpha stays.
  IColor WithContrast(float c) const
  {
    const int mod = static_cast<int>(c * 255.f);
    return IColor(A, Clamp(R + mod), Clamp(G + mod), Clamp(B + mod));
  }
  // Red, green and blue each raised by amount and clamped (a lighter shade).
  IColor WithAddedRGB(int amount) const { return IColor(A, Clamp(R + amount), Clamp(G + amount), Clamp(B + amount)); }

  void Clamp() { A = Clamp(A); R = Clamp(R); G = Clamp(G); B = Clamp(B); }

  // Channels as fractions 0..1.
  float GetA() const { return static_cast<float>(A) / 255.f; }
  float GetR() const { return static_cast<float>(R) / 255.f; }
  float GetG() const { return static_cast<float>(G) / 255.f; }
  float GetB() const { return static_cast<float>(B) / 255.f; }

  // Reads "#rrggbb" or "#aarrggbb" (the '#' is optional); false, and the colour unchanged, for any
  // other text.
  bool FromHexString(const char* pText)
  {
    if (!pText)
      return false;
    if (*pText == '#')
      ++pText;
    unsigned v = 0;
    int n = 0;
    for (const char* p = pText; *p; ++p, ++n)
    {
      const char ch = *p;
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0 || n >= 8)
        return false;
      v = (v << 4) | static_cast<unsigned>(d);
    }
    if (n != 6 && n != 8)
      return false;
    A = n == 8 ? static_cast<int>(v >> 24) : 255;
    R = static_cast<int>((v >> 16) & 0xff);
    G = static_cast<int>((v >> 8) & 0xff);
    B = static_cast<int>(v & 0xff);
    return true;
  }

  static IColor LinearInterpolateBetween(const IColor& a, const IColor& b, float t)
  {
    auto mix = [t](int x, int y) { return static_cast<int>(static_cast<float>(x) + (static_cast<float>(y - x)) * t + 0.5f); };
    return IColor(mix(a.A, b.A), mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
  }

private:
  static int Clamp(int v) { return std::clamp(v, 0, 255); }
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_TRANSLUCENT(10, 0, 0, 0);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_BLACK_DROP_SHADOW(128, 0, 0, 0);
const IColor COLOR_GRAY(255, 127, 127, 127);
const IColor COLOR_LIGHT_GRAY(255, 240, 240, 240);
const IColor COLOR_MID_GRAY(255, 200, 200, 200);
const IColor COLOR_DARK_GRAY(255, 70, 70, 70);
const IColor COLOR_WHITE(255, 255, 255, 255);
const IColor COLOR_RED(255, 255, 0, 0);
const IColor COLOR_GREEN(255, 0, 255, 0);
const IColor COLOR_BLUE(255, 0, 0, 255);
const IColor COLOR_YELLOW(255, 255, 255, 0);
const IColor COLOR_ORANGE(255, 255, 127, 0);

const IColor DEFAULT_BGCOLOR = COLOR_TRANSPARENT;
const IColor DEFAULT_FGCOLOR = COLOR_MID_GRAY;
const IColor DEFAULT_PRCOLOR = COLOR_LIGHT_GRAY;
const IColor DEFAULT_FRCOLOR = COLOR_DARK_GRAY;
const IColor DEFAULT_HLCOLOR = COLOR_TRANSLUCENT;
const IColor DEFAULT_SHCOLOR(60, 0, 0, 0);
const IColor DEFAULT_X1COLOR = COLOR_BLACK;
const IColor DEFAULT_X2COLOR = COLOR_GREEN;
const IColor DEFAULT_X3COLOR = COLOR_BLUE;
const IColor DEFAULT_TEXT_FGCOLOR = COLOR_BLACK;
const IColor DEFAULT_TEXTENTRY_BGCOLOR = COLOR_WHITE;
const IColor DEFAULT_TEXTENTRY_FGCOLOR = COLOR_BLACK;

} // namespace igraphics
} // namespace iplug
