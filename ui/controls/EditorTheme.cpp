/*
 * Fills the editor theme in one constructor. Fixed colours come from the member initialisers; the
 * text styles are then built from those colours, and the control styles from the texts, so this
 * order inside the body has to hold. Two local helpers supply the arguments every text or style
 * shares, leaving each line only what differs. The value-box style is not an IVStyle and is set
 * field by field at the end.
 */
#include "ui/controls/EditorTheme.h"

using namespace iplug::igraphics;

namespace {

// IColor takes alpha first, then red, green, blue: this is black at alpha 60, the shadow colour of
// every style built by ThemeStyle.
const IColor kShadow(60, 0, 0, 0);
const IColor kExtra3(255, 0, 0, 255);
const IColor kTransparent(0, 0, 0, 0);
const IColor kMenuFrame(255, 70, 70, 70);
const IColor kDisplayLight(255, 240, 240, 240);
const IColor kDisplayBackground(0, 26, 22, 49);

// A theme text style: the bold theme font, white text-entry background, black text-entry text.
IText ThemeText(const char* font, float size, const IColor& color, EAlign align, EVAlign valign)
{
  // After the alignment come text angle 0 and the text-entry background and foreground colours.
  return IText(size, color, font, align, valign, 0.f, COLOR_WHITE, COLOR_BLACK);
}

// Widget fraction 1, angle 0, no emboss, the common shadow and extra-3 colours.
IVStyle ThemeStyle(bool label, bool value, bool frame, bool shadows, float roundness, float frameThickness,
                   float shadowOffset, const IColor& bg, const IColor& fg, const IColor& pressed, const IColor& frameColor,
                   const IColor& highlight, const IColor& extra1, const IColor& extra2, const IText& labelText,
                   const IText& valueText)
{
  // The IVColorSpec order is background, foreground, pressed, frame, highlight, shadow, extra 1,
  // extra 2, extra 3; the helper fixes shadow and extra 3.
  const IVColorSpec colors{bg, fg, pressed, frameColor, highlight, kShadow, extra1, extra2, kExtra3};
  // In IVStyle's argument order, true hides the cursor and false turns emboss off; widget fraction
  // 1 and angle 0 follow the shadow offset.
  return IVStyle(label, value, colors, labelText, valueText, true, frame, shadows, false, roundness, frameThickness,
                 shadowOffset, 1.f, 0.f);
}

} // namespace

EditorTheme::EditorTheme()
: mColorLabel(255, 100, 102, 104)
, mColorValue(IColor(255, 163, 165, 167).WithAddedRGB(25))
, mColorBackground(255, 20, 22, 24)
, mColorAccent(255, 230, 179, 56)
, mColorFrame(255, 80, 82, 84)
, mColorPanel(255, 42, 44, 46)
, mColorPanelHighlight(mColorPanel.WithAddedRGB(12))
, mColorInputLine(255, 87, 92, 97)
, mColorInputFill(64, 115, 120, 125)
, mColorOutputLine(255, 175, 180, 185)
, mColorOutputFill(64, 115, 120, 125)
{
  // The font name comes from a default member initialiser, which is already set when the body
  // runs.
  const char* bold = mThemeFontBold;
  // Every text uses the bold font; only the clip display's value text is switched to the normal
  // font below.
  mTextLabel = ThemeText(bold, 13.f, mColorLabel, EAlign::Center, EVAlign::Top);
  mTextValue = ThemeText(bold, 13.f, mColorValue, EAlign::Center, EVAlign::Bottom);
  mTextValueRight = ThemeText(bold, 13.f, mColorValue, EAlign::Far, EVAlign::Bottom);
  mTextValueCentre = ThemeText(bold, 13.f, mColorValue, EAlign::Center, EVAlign::Middle);
  mTextValueSmall = ThemeText(bold, 12.f, mColorValue, EAlign::Center, EVAlign::Middle);
  mTextHeading = ThemeText(bold, 16.f, mColorLabel, EAlign::Near, EVAlign::Top);
  mTextRowLabel = ThemeText(bold, 13.f, mColorLabel, EAlign::Near, EVAlign::Bottom);
  mTextColumnLabel = ThemeText(bold, 13.f, mColorLabel, EAlign::Far, EVAlign::Bottom);
  mTextReadout = ThemeText(bold, 14.f, mColorValue, EAlign::Far, EVAlign::Bottom);
  mTextUnit = ThemeText(bold, 8.f, mColorLabel, EAlign::Near, EVAlign::Bottom);
  mTextTitle = ThemeText(bold, 16.f, mColorLabel, EAlign::Center, EVAlign::Middle);

  // The accent at alpha 191 is extra colour 1 of both the knob and the clip-display styles.
  const IColor accent191 = mColorAccent.WithAlpha(191);
  // The knob style has square corners (roundness 0) and shares the panel colour for body and
  // pressed state; extra 2 is the output-trace colour.
  mStyleKnob = ThemeStyle(true, true, true, true, 0.f, 1.f, 3.f, kTransparent, mColorPanel, mColorPanel, kMenuFrame,
                          mColorPanelHighlight, accent191, mColorOutputLine, mTextLabel, mTextValue);
  // The menu style differs from the knob's in roundness 0.2, its extra colours and a centred value
  // text.
  mStyleMenu = ThemeStyle(true, true, true, true, 0.2f, 1.f, 3.f, kTransparent, mColorPanel, mColorPanel, kMenuFrame,
                          mColorPanelHighlight, COLOR_BLACK, COLOR_GREEN, mTextLabel, mTextValueCentre);
  // WithValueText copies the menu style and changes only the value text, so the two stay identical
  // otherwise.
  mStyleMenuSmall = mStyleMenu.WithValueText(mTextValueSmall);
  mStyleClipDisplay = ThemeStyle(false, false, false, true, 0.f, 1.f, 3.f, kTransparent, IColor(255, 200, 200, 200),
                                 kDisplayLight, mColorFrame, IColor(10, 0, 0, 0), accent191, COLOR_GREEN, mTextLabel,
                                 mTextValue.WithFont(mThemeFontNormal));
  // The meter has neither frame nor shadows, and a thinner frame (0.5) with a smaller shadow
  // offset (2).
  mStyleMeter = ThemeStyle(true, true, false, false, 0.f, 0.5f, 2.f, kDisplayBackground, IColor(128, 70, 72, 74),
                           kDisplayLight, kTransparent, kDisplayLight, COLOR_BLACK, COLOR_GREEN, mTextLabel,
                           mTextValueRight);
  mStylePeakDisplay = ThemeStyle(false, false, false, false, 0.f, 0.5f, 2.f, kDisplayBackground, COLOR_DARK_GRAY,
                                 kDisplayLight, kTransparent, kDisplayLight, COLOR_BLACK, COLOR_GREEN, mTextLabel,
                                 DEFAULT_TEXT);
  // The spectrum's label text uses a different font and colour from every other style, and its
  // value text is the library default.
  mStyleSpectrum = ThemeStyle(false, false, false, false, 0.f, 1.f, 2.f, kDisplayBackground, IColor(60, 80, 84, 88),
                              kDisplayLight, kTransparent, kDisplayLight, mColorAccent, COLOR_GREEN,
                              IText(13.f, COLOR_DARK_GRAY, "Roboto-Regular", EAlign::Center, EVAlign::Middle),
                              DEFAULT_TEXT);
  mStyleFader = ThemeStyle(true, true, false, true, 0.f, 1.f, 3.f, kTransparent, IColor(255, 70, 72, 74),
                           IColor(255, 70, 72, 74), kMenuFrame, IColor(255, 82, 84, 86), mColorAccent, COLOR_GREEN,
                           mTextLabel, mTextValueRight);

  // The value box fills no background and draws no frame; both of its texts are the small value
  // text.
  mStyleValueBox.flag0 = true;
  mStyleValueBox.fill = false;
  mStyleValueBox.frame = false;
  mStyleValueBox.roundness = 4.f;
  mStyleValueBox.frameThickness = 3.f;
  mStyleValueBox.fillColor = kTransparent;
  mStyleValueBox.frameColor = mColorPanel;
  mStyleValueBox.text = mTextValueSmall;
  mStyleValueBox.text2 = mTextValueSmall;
}
