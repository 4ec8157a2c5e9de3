#pragma once
// A text style: size in editor units, colour, font ID, alignment, angle and the colours of the text
// entry that edits text drawn in this style.

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IGraphicsTypes.h"

#include <cstring>

namespace iplug {
namespace igraphics {

constexpr float DEFAULT_TEXT_SIZE = 14.f;
constexpr const char* DEFAULT_FONT = "Roboto-Regular";
constexpr int kMaxFontIDLength = 64;

struct IText
{
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = DEFAULT_TEXT_FGCOLOR;
  IColor mTEBGColor = DEFAULT_TEXTENTRY_BGCOLOR;
  IColor mTEFGColor = DEFAULT_TEXTENTRY_FGCOLOR;
  float mAngle = 0.f; // degrees, clockwise
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  char mFont[kMaxFontIDLength] = {};

  IText(float size = DEFAULT_TEXT_SIZE, const IColor& color = DEFAULT_TEXT_FGCOLOR, const char* fontID = nullptr,
        EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle, float angle = 0.f,
        const IColor& TEBGColor = DEFAULT_TEXTENTRY_BGCOLOR, const IColor& TEFGColor = DEFAULT_TEXTENTRY_FGCOLOR)
  : mSize(size), mFGColor(color), mTEBGColor(TEBGColor), mTEFGColor(TEFGColor), mAngle(angle), mAlign(align), mVAlign(valign)
  {
    SetFont(fontID ? fontID : DEFAULT_FONT);
  }
  IText(float size, EVAlign valign, const IColor& color = DEFAULT_TEXT_FGCOLOR)
  : IText(size, color, nullptr, EAlign::Center, valign)
  {
  }
  IText(float size, EAlign align, const IColor& color = DEFAULT_TEXT_FGCOLOR) : IText(size, color, nullptr, align) {}

  void SetFont(const char* fontID)
  {
    std::strncpy(mFont, fontID ? fontID : "", sizeof(mFont) - 1);
    mFont[sizeof(mFont) - 1] = '\0';
  }

  // True when text in this style takes the room it takes in o (font and size).
  bool MeasuresAs(const IText& o) const { return mSize == o.mSize && std::strcmp(mFont, o.mFont) == 0; }
  // True when text in this style draws as it does in o (the text entry's colours aside).
  bool DrawsAs(const IText& o) const
  {
    return MeasuresAs(o) && mFGColor == o.mFGColor && mAngle == o.mAngle && mAlign == o.mAlign && mVAlign == o.mVAlign;
  }

  IText WithFGColor(const IColor& c) const { IText t = *this; t.mFGColor = c; return t; }
  IText WithTEColors(const IColor& bg, const IColor& fg) const { IText t = *this; t.mTEBGColor = bg; t.mTEFGColor = fg; return t; }
  IText WithAlign(EAlign a) const { IText t = *this; t.mAlign = a; return t; }
  IText WithVAlign(EVAlign a) const { IText t = *this; t.mVAlign = a; return t; }
  IText WithSize(float s) const { IText t = *this; t.mSize = s; return t; }
  IText WithAngle(float a) const { IText t = *this; t.mAngle = a; return t; }
  IText WithFont(const char* fontID) const { IText t = *this; t.SetFont(fontID); return t; }
};

// The framework's default text: "Roboto-Regular" 14, black, centred, at the bottom, with
// transparent text-entry colours.
const IText DEFAULT_TEXT(DEFAULT_TEXT_SIZE, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Bottom, 0.f,
                         COLOR_TRANSPARENT, COLOR_TRANSPARENT);
// A centred, middle-aligned text for labels and menus.
const IText DEFAULT_LABEL_TEXT(DEFAULT_TEXT_SIZE + 2.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Top);
const IText DEFAULT_VALUE_TEXT(DEFAULT_TEXT_SIZE, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Bottom);

} // namespace igraphics
} // namespace iplug
