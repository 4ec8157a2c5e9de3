#pragma once
// The editor's theme: fonts, panel metrics, colours, text styles and control styles. The plug-in's
// editor half makes one when the plug-in is constructed and never changes it; the layout hands its
// values to the controls (which copy them), the GUI update and the displays read them.

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IText.h"
#include "platform/iplug/graphics/IVStyle.h"
#include "ui/controls/ValueBoxStyle.h"

struct EditorTheme
{
  EditorTheme();

  // Fonts (loaded by the layout under these IDs) and the framed panels' metrics.
  const char* mThemeFontBold = "Verdana Bold";     // every theme text style
  const char* mThemeFontNormal = "Verdana Normal"; // the clip display's value text
  float mPanelCornerRadius = 2.f;
  float mPanelFrameThickness = 1.f;

  // Colours.
  iplug::igraphics::IColor mColorLabel;          // label texts
  iplug::igraphics::IColor mColorValue;          // value and readout texts, meter overlay
  iplug::igraphics::IColor mColorBackground;     // the body's gradient
  iplug::igraphics::IColor mColorAccent;         // selected band, knob accent, highlights
  iplug::igraphics::IColor mColorFrame;          // the clip display's frame
  iplug::igraphics::IColor mColorPanel;          // panel frames, separators, knob and menu bodies
  iplug::igraphics::IColor mColorPanelHighlight; // knobs and menu buttons under the mouse
  iplug::igraphics::IColor mColorInputLine;      // input trace
  iplug::igraphics::IColor mColorInputFill;
  iplug::igraphics::IColor mColorOutputLine;     // output trace, the knob style's extra colour 2
  iplug::igraphics::IColor mColorOutputFill;

  // Text styles.
  iplug::igraphics::IText mTextLabel;        // meter letters, fader titles, the styles' labels
  iplug::igraphics::IText mTextValue;        // the knob style's value
  iplug::igraphics::IText mTextValueRight;   // the meter and fader styles' value
  iplug::igraphics::IText mTextValueCentre;  // the menu style's value
  iplug::igraphics::IText mTextValueSmall;   // the small menu style's and the value boxes' value
  iplug::igraphics::IText mTextHeading;      // "Loudness", "Clip Score", "Sat Score"
  iplug::igraphics::IText mTextRowLabel;     // readout rows
  iplug::igraphics::IText mTextColumnLabel;  // readout columns
  iplug::igraphics::IText mTextReadout;      // numeric readouts
  iplug::igraphics::IText mTextUnit;         // readout units
  iplug::igraphics::IText mTextTitle;        // display and stage-section titles

  // Control styles.
  iplug::igraphics::IVStyle mStyleKnob;
  iplug::igraphics::IVStyle mStyleMenu;
  iplug::igraphics::IVStyle mStyleMenuSmall;
  iplug::igraphics::IVStyle mStyleClipDisplay;
  iplug::igraphics::IVStyle mStyleMeter;
  iplug::igraphics::IVStyle mStylePeakDisplay;
  iplug::igraphics::IVStyle mStyleSpectrum;
  iplug::igraphics::IVStyle mStyleFader;
  ValueBoxStyle mStyleValueBox;
};
