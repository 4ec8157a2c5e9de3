#pragma once
// The look of a value box: fill and frame, corner radius and the value text. A plain record,
// copied into each value box.

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IText.h"

struct ValueBoxStyle
{
  bool flag0 = true;          // not read by the value boxes
  bool fill = false;          // fill the box with fillColor
  bool frame = false;         // frame the box in frameColor
  float roundness = 0.f;      // corner radius in pixels; 0: square corners
  float frameThickness = 1.f; // frame line width
  iplug::igraphics::IColor fillColor;
  iplug::igraphics::IColor frameColor;
  iplug::igraphics::IText text;  // font, size, colour and alignment of the value
  iplug::igraphics::IText text2; // not read by the value boxes
};
