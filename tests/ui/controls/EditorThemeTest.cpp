// The theme against its tables: the derived colours, every text style and every control style.

#include "ui/controls/EditorTheme.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace iplug::igraphics;

namespace {

// Each expectation compares all four channels, alpha included, so changing a base colour or the
// amount added to it fails here first; subtracting 12 from the highlight gives the panel itself as
// (42, 44, 46), while the accent and the background are checked as fixed values.
TEST(EditorTheme, DerivedColoursAreTheirBasesLightened)
{
  const EditorTheme theme;
  // (163, 165, 167) with 25 added; the panel with 12 added.
  EXPECT_EQ(theme.mColorValue, IColor(255, 188, 190, 192));
  EXPECT_EQ(theme.mColorPanelHighlight, IColor(255, 54, 56, 58));
  EXPECT_EQ(theme.mColorAccent, IColor(255, 230, 179, 56));
  EXPECT_EQ(theme.mColorBackground, IColor(255, 20, 22, 24));
}

// Every text style must share one font and the same text-entry colours, white behind black; only
// the size, the colour and the two alignments vary by style, and the label and value colours are
// fixed here rather than read from the theme.
TEST(EditorTheme, TextStylesUseTheBoldFontAndTheirTablesSizesColoursAndAlignments)
{
  const EditorTheme theme;
  const IColor label(255, 100, 102, 104), value(255, 188, 190, 192);
  // The struct holds a reference to the theme's IText, so each case checks the theme's own member
  // rather than a copy; this works because the theme outlives the array and the loop.
  const struct
  {
    const char* name;
    const IText& text;
    float size;
    IColor color;
    EAlign align;
    EVAlign valign;
  } cases[] = {
    {"label", theme.mTextLabel, 13, label, EAlign::Center, EVAlign::Top},
    {"value", theme.mTextValue, 13, value, EAlign::Center, EVAlign::Bottom},
    {"value right", theme.mTextValueRight, 13, value, EAlign::Far, EVAlign::Bottom},
    {"value centre", theme.mTextValueCentre, 13, value, EAlign::Center, EVAlign::Middle},
    {"value small", theme.mTextValueSmall, 12, value, EAlign::Center, EVAlign::Middle},
    {"heading", theme.mTextHeading, 16, label, EAlign::Near, EVAlign::Top},
    {"row label", theme.mTextRowLabel, 13, label, EAlign::Near, EVAlign::Bottom},
    {"column label", theme.mTextColumnLabel, 13, label, EAlign::Far, EVAlign::Bottom},
    {"readout", theme.mTextReadout, 14, value, EAlign::Far, EVAlign::Bottom},
    {"unit", theme.mTextUnit, 8, label, EAlign::Near, EVAlign::Bottom},
    {"title", theme.mTextTitle, 16, label, EAlign::Center, EVAlign::Middle},
  };
  // Each failure is tagged with its case name, since every expectation comes from the same source
  // line and would otherwise be impossible to tell apart.
  for (const auto& c : cases)
  {
    EXPECT_STREQ(c.text.mFont, "Verdana Bold") << c.name;
    EXPECT_EQ(c.text.mSize, c.size) << c.name;
    EXPECT_EQ(c.text.mFGColor, c.color) << c.name;
    EXPECT_EQ(c.text.mAlign, c.align) << c.name;
    EXPECT_EQ(c.text.mVAlign, c.valign) << c.name;
    EXPECT_EQ(c.text.mTEBGColor, COLOR_WHITE) << c.name;
    EXPECT_EQ(c.text.mTEFGColor, COLOR_BLACK) << c.name;
  }
}

// The loop checks what every control style shares: a hidden cursor, no emboss, a widget fraction
// of 1, a shadow of black at alpha 60 and an opaque blue third extra colour. The table gives the
// fields that differ, and both none and darkViolet carry alpha 0.
TEST(EditorTheme, ControlStylesFollowTheirTables)
{
  const EditorTheme theme;
  // The knob's and the clip display's first extra colour is the accent's (230, 179, 56) at alpha
  // 191; the spectrum's and the fader's is the accent at full alpha.
  const IColor none(0, 0, 0, 0), darkViolet(0, 26, 22, 49), light(255, 240, 240, 240);
  const struct
  {
    const char* name;
    const IVStyle& style;
    bool label, value, frame, shadows;
    float roundness, frameThickness, shadowOffset;
    IColor bg, fg, frameColor, extra1;
  } cases[] = {
    {"knob", theme.mStyleKnob, true, true, true, true, 0.f, 1.f, 3.f, none, theme.mColorPanel, IColor(255, 70, 70, 70),
     IColor(191, 230, 179, 56)},
    {"menu", theme.mStyleMenu, true, true, true, true, 0.2f, 1.f, 3.f, none, theme.mColorPanel, IColor(255, 70, 70, 70),
     COLOR_BLACK},
    {"menu small", theme.mStyleMenuSmall, true, true, true, true, 0.2f, 1.f, 3.f, none, theme.mColorPanel,
     IColor(255, 70, 70, 70), COLOR_BLACK},
    {"clip display", theme.mStyleClipDisplay, false, false, false, true, 0.f, 1.f, 3.f, none, IColor(255, 200, 200, 200),
     theme.mColorFrame, IColor(191, 230, 179, 56)},
    {"meter", theme.mStyleMeter, true, true, false, false, 0.f, 0.5f, 2.f, darkViolet, IColor(128, 70, 72, 74), none,
     COLOR_BLACK},
    {"peak display", theme.mStylePeakDisplay, false, false, false, false, 0.f, 0.5f, 2.f, darkViolet,
     IColor(255, 70, 70, 70), none, COLOR_BLACK},
    {"spectrum", theme.mStyleSpectrum, false, false, false, false, 0.f, 1.f, 2.f, darkViolet, IColor(60, 80, 84, 88), none,
     theme.mColorAccent},
    {"fader", theme.mStyleFader, true, true, false, true, 0.f, 1.f, 3.f, none, IColor(255, 70, 72, 74),
     IColor(255, 70, 70, 70), theme.mColorAccent},
  };
  for (const auto& c : cases)
  {
    EXPECT_TRUE(c.style.hideCursor) << c.name;
    EXPECT_FALSE(c.style.emboss) << c.name;
    EXPECT_EQ(c.style.showLabel, c.label) << c.name;
    EXPECT_EQ(c.style.showValue, c.value) << c.name;
    EXPECT_EQ(c.style.drawFrame, c.frame) << c.name;
    EXPECT_EQ(c.style.drawShadows, c.shadows) << c.name;
    EXPECT_EQ(c.style.roundness, c.roundness) << c.name;
    EXPECT_EQ(c.style.frameThickness, c.frameThickness) << c.name;
    EXPECT_EQ(c.style.shadowOffset, c.shadowOffset) << c.name;
    EXPECT_EQ(c.style.widgetFrac, 1.f) << c.name;
    EXPECT_EQ(c.style.GetColor(kBG), c.bg) << c.name;
    EXPECT_EQ(c.style.GetColor(kFG), c.fg) << c.name;
    EXPECT_EQ(c.style.GetColor(kFR), c.frameColor) << c.name;
    EXPECT_EQ(c.style.GetColor(kX1), c.extra1) << c.name;
    EXPECT_EQ(c.style.GetColor(kSH), IColor(60, 0, 0, 0)) << c.name;
    EXPECT_EQ(c.style.GetColor(kX3), IColor(255, 0, 0, 255)) << c.name;
  }
  // These colours are checked only for the styles that carry them, outside the shared table.
  EXPECT_EQ(theme.mStyleKnob.GetColor(kX2), theme.mColorOutputLine);
  EXPECT_EQ(theme.mStyleKnob.GetColor(kHL), theme.mColorPanelHighlight);
  EXPECT_EQ(theme.mStyleMeter.GetColor(kPR), light);
  // The menu and the small menu have identical table rows, so their value text sizes of 13 and 12
  // are the only thing that tells them apart.
  EXPECT_EQ(theme.mStyleMenu.valueText.mSize, 13.f);
  EXPECT_EQ(theme.mStyleMenuSmall.valueText.mSize, 12.f);
  // The clip display's value is the value text in the normal font; the displays' values the
  // framework's default text.
  EXPECT_STREQ(theme.mStyleClipDisplay.valueText.mFont, "Verdana Normal");
  EXPECT_EQ(theme.mStyleClipDisplay.valueText.mSize, 13.f);
  EXPECT_STREQ(theme.mStylePeakDisplay.valueText.mFont, "Roboto-Regular");
  EXPECT_EQ(theme.mStylePeakDisplay.valueText.mSize, 14.f);
  EXPECT_STREQ(theme.mStyleSpectrum.labelText.mFont, "Roboto-Regular");
  EXPECT_EQ(theme.mStyleSpectrum.labelText.mFGColor, IColor(255, 70, 70, 70));

  // The value box has its own style type rather than an IVStyle, so it is checked field by field;
  // its frame takes the panel colour and its second text the value colour.
  const ValueBoxStyle& box = theme.mStyleValueBox;
  EXPECT_TRUE(box.flag0);
  EXPECT_FALSE(box.fill);
  EXPECT_FALSE(box.frame);
  EXPECT_EQ(box.roundness, 4.f);
  EXPECT_EQ(box.frameThickness, 3.f);
  EXPECT_EQ(box.frameColor, theme.mColorPanel);
  EXPECT_EQ(box.text.mSize, 12.f);
  EXPECT_EQ(box.text2.mFGColor, theme.mColorValue);
}

} // namespace
