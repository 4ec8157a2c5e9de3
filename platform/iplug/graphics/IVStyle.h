/*
 * Describes how a vector control looks: flags for which parts are drawn, shape metrics, nine
 * colours in an array indexed by EVColor, and the label and value texts. IVStyle embeds an
 * IVColorSpec for its colours. Every With* method edits and returns a copy, so a style can be
 * built by chaining calls on DEFAULT_STYLE without changing it.
 */
#pragma once
// The look of a vector control: which parts it shows, its shape metrics, nine colours and the
// label and value texts.

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IText.h"

#include <array>
#include <initializer_list>

namespace iplug {
namespace igraphics {

// The colour slots of a style, in order.
enum EVColor
{
  kBG = 0, // background
  kFG,     // foreground (the widget's body, "off")
  kPR,     // pressed ("on")
  kFR,     // frame
  kHL,     // highlight (mouse over)
  kSH,     // shadow
  kX1,     // extra 1
  kX2,     // extra 2
  kX3,     // extra 3
  // Not a colour but the slot count (nine); it sizes the colour array and bounds the
  // initializer-list constructor.
  kNumVColors
};

enum class EVShape { Rectangle, Ellipse, Triangle, EndsRounded, AllRounded };

struct IVColorSpec
{
  // Defaults are listed in EVColor order, so index kFR holds DEFAULT_FRCOLOR, and so on.
  std::array<IColor, kNumVColors> mColors{{DEFAULT_BGCOLOR, DEFAULT_FGCOLOR, DEFAULT_PRCOLOR, DEFAULT_FRCOLOR,
                                           DEFAULT_HLCOLOR, DEFAULT_SHCOLOR, DEFAULT_X1COLOR, DEFAULT_X2COLOR,
                                           DEFAULT_X3COLOR}};

  IVColorSpec() = default;
  // Colours in slot order; slots not given keep their defaults.
  IVColorSpec(std::initializer_list<IColor> colors)
  {
    // Colours past the ninth are ignored; with {a, b, c}, a, b and c go to kBG, kFG and kPR, and
    // the other six keep their defaults.
    int i = 0;
    for (const IColor& c : colors)
      if (i < kNumVColors)
        mColors[static_cast<size_t>(i++)] = c;
  }
  // The slot must be one of the nine colours; kNumVColors itself is one past the end of the array.
  const IColor& GetColor(EVColor color) const { return mColors[static_cast<size_t>(color)]; }
  void SetColor(EVColor color, const IColor& c) { mColors[static_cast<size_t>(color)] = c; }
};

struct IVStyle
{
  bool hideCursor = true;
  bool showLabel = true;
  bool showValue = true;
  bool drawFrame = true;
  bool drawShadows = true;
  bool emboss = false;
  // The fraction of half the short side used as the corner radius; IVectorBase treats negative
  // values as zero.
  float roundness = 0.f;
  float frameThickness = 1.f;
  // How far the shadow is shifted right and down, and how much an unpressed body shrinks to make
  // room for it.
  float shadowOffset = 3.f;
  // Below 1, the widget rectangle is scaled about its centre by this factor.
  float widgetFrac = 1.f;
  float angle = 0.f;
  EVShape shape = EVShape::Rectangle;
  IVColorSpec colorSpec;
  IText labelText = DEFAULT_LABEL_TEXT;
  IText valueText = DEFAULT_VALUE_TEXT;

  IVStyle() = default;
  // The label and value flags come first; shape is not a parameter, so it stays Rectangle unless
  // WithShape sets it.
  IVStyle(bool showLabel_, bool showValue_, const IVColorSpec& colors = {}, const IText& labelText_ = DEFAULT_LABEL_TEXT,
          const IText& valueText_ = DEFAULT_VALUE_TEXT, bool hideCursor_ = true, bool drawFrame_ = true,
          bool drawShadows_ = true, bool emboss_ = false, float roundness_ = 0.f, float frameThickness_ = 1.f,
          float shadowOffset_ = 3.f, float widgetFrac_ = 1.f, float angle_ = 0.f)
  : hideCursor(hideCursor_), showLabel(showLabel_), showValue(showValue_), drawFrame(drawFrame_), drawShadows(drawShadows_),
    emboss(emboss_), roundness(roundness_), frameThickness(frameThickness_), shadowOffset(shadowOffset_),
    widgetFrac(widgetFrac_), angle(angle_), colorSpec(colors), labelText(labelText_), valueText(valueText_)
  {
  }

  const IColor& GetColor(EVColor c) const { return colorSpec.GetColor(c); }

  IVStyle WithShowLabel(bool v = true) const { IVStyle s = *this; s.showLabel = v; return s; }
  IVStyle WithShowValue(bool v = true) const { IVStyle s = *this; s.showValue = v; return s; }
  IVStyle WithHideCursor(bool v = true) const { IVStyle s = *this; s.hideCursor = v; return s; }
  IVStyle WithDrawFrame(bool v = true) const { IVStyle s = *this; s.drawFrame = v; return s; }
  IVStyle WithDrawShadows(bool v = true) const { IVStyle s = *this; s.drawShadows = v; return s; }
  IVStyle WithEmboss(bool v = true) const { IVStyle s = *this; s.emboss = v; return s; }
  IVStyle WithRoundness(float v) const { IVStyle s = *this; s.roundness = v; return s; }
  IVStyle WithFrameThickness(float v) const { IVStyle s = *this; s.frameThickness = v; return s; }
  IVStyle WithShadowOffset(float v) const { IVStyle s = *this; s.shadowOffset = v; return s; }
  IVStyle WithWidgetFrac(float v) const { IVStyle s = *this; s.widgetFrac = v; return s; }
  IVStyle WithAngle(float v) const { IVStyle s = *this; s.angle = v; return s; }
  IVStyle WithShape(EVShape v) const { IVStyle s = *this; s.shape = v; return s; }
  IVStyle WithColors(const IVColorSpec& v) const { IVStyle s = *this; s.colorSpec = v; return s; }
  IVStyle WithColor(EVColor c, const IColor& v) const { IVStyle s = *this; s.colorSpec.SetColor(c, v); return s; }
  IVStyle WithLabelText(const IText& v) const { IVStyle s = *this; s.labelText = v; return s; }
  IVStyle WithValueText(const IText& v) const { IVStyle s = *this; s.valueText = v; return s; }
};

// A const object at namespace scope, so each file that includes this header gets its own copy.
const IVStyle DEFAULT_STYLE;

} // namespace igraphics
} // namespace iplug
