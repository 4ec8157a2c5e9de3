#pragma once
// The segmented level meter: per channel a bar of lit segments up to the fast peak level, a hold
// marker at the slow peak level and, when shown, a marker at a ceiling; between the bars the dB
// numbers of the scale; below them the highest peak since the last measurement reset followed by
// " dBFS". MAXNC is the number of channels (bars).
//
// The idle task writes the levels straight into the public members and asks for the redraw of
// what they change on the screen (SetDirtyWhereChanged); the GUI update writes the look (colours,
// switches, scale top) and asks for a whole redraw. The meter is bound to the scale-mode
// parameter, which the wheel steps and which the meter follows whenever it draws; a click sends
// the action code it was given (the measurement reset). Everything runs on the editor thread.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/ILayer.h"
#include "platform/iplug/graphics/IPattern.h"
#include "platform/iplug/graphics/IVectorBase.h"
#include "ui/displays/ScaleMarks.h"

template <int MAXNC = 2>
class IVMeterControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  static constexpr int kMarksPerMode = 20;
  // What the levels read while nothing has been measured.
  static constexpr float kSilenceDb = -144.f;
  // A highest peak at or below this reads "-inf".
  static constexpr float kReadoutFloorDb = -100.f;
  static constexpr int kReadoutChars = 16;
  // Segment rows: 3 px lit, 1 px gap, the first 2 px below the bar's top.
  static constexpr float kSegmentPitch = 4.f;
  static constexpr float kSegmentWidth = 3.f;
  static constexpr float kFirstSegment = 2.f;

  // paramIdx: the scale mode ("Peak display meter scale"); actionCode: what a click sends (-1:
  // nothing). The two flags are not used. scaleMargin: room above and below the bars for the top
  // and bottom numbers.
  IVMeterControlKS(const iplug::igraphics::IRECT& bounds, int paramIdx, int actionCode, const char* label,
                   const iplug::igraphics::IVStyle& style, bool unused1, bool unused2, float scaleMargin);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  void DrawWidget(iplug::igraphics::IGraphics& g) override;
  void DrawValue(iplug::igraphics::IGraphics& g, bool mouseOver) override;

  // Scale mode 0..6 (any other value shows mode 0's range); the range follows mScaleTopDb.
  void SetScaleMode(int mode);
  // The levels (and the ceiling) were written: the rows of the bars whose segments or markers
  // they light differently, and the readout when its text changes, are marked for redrawing;
  // nothing when the meter looks the same.
  void SetDirtyWhereChanged();
  // The meter and bar rectangles from the widget rectangle.
  void LayoutRects();
  // Height above the bottom of a rectangle of the given height at which a level stands.
  float DbToOffset(float dB, float height) const;
  // Draws the scale's ticks and numbers, as switched on, where drawing goes now. The meter keeps
  // them in a layer and shows them from it.
  void DrawScale(iplug::igraphics::IGraphics& g);

  // The readout's number for a highest peak: sign and two decimals, or "-inf" (" dBFS" follows it
  // in a smaller box of its own).
  static void MaxPeakText(float dB, char (&str)[kReadoutChars]);

  const ScaleMark& GetScaleMark(int mode, int i) const { return mScaleMarks[mode][i]; }
  int GetActionCode() const { return mClickAction; }

  // The row of the segment grid of a bar (top t, bottom b) at which the marker of a level with
  // offset o lies: the lowest row above the level; under the bar (b + 8) when the level reaches
  // the top segment.
  static float MarkerRow(float t, float b, float offset);

  iplug::igraphics::IRECT mMeterBounds;
  float mScaleBottomDb = -48.f;
  float mScaleTopDb = 0.f;
  float mScaleRangeDb = 48.f;
  int mScaleMode = 4;
  bool mDrawBackground = false;
  bool mDrawTicks = true;
  bool mDrawLabels = false;
  bool mSquareLawScale = true;
  float mScaleMargin;
  ScaleMark mScaleMarks[kNumScaleModes][kMarksPerMode];
  iplug::igraphics::IRECT mBarBounds[MAXNC];
  bool mBarVisible[MAXNC] = {};
  bool mValueVisible[MAXNC] = {};
  iplug::igraphics::IColor mLevelColor[MAXNC];
  iplug::igraphics::IColor mHoldColor[MAXNC];
  iplug::igraphics::IColor mLoudnessColor[MAXNC];
  iplug::igraphics::IColor mLoudnessHoldColor[MAXNC];
  float mPeakDb[MAXNC];
  float mHoldDb[MAXNC];
  float mMaxPeakDb[MAXNC];
  float mLoudnessDb[MAXNC];
  float mLoudnessHoldDb[MAXNC];
  bool mShowCeiling = false;
  iplug::igraphics::IColor mCeilingColor{255, 0, 0, 0};
  float mCeilingDb = kSilenceDb;
  int mClickAction;

private:
  // What the levels show: per bar the row of its first lit segment (the bar's bottom when none
  // is), the same for the loudness, the rows of the three markers; the highest peak's readout.
  struct LevelsLook
  {
    float litRow[MAXNC];
    float holdRow[MAXNC];
    float loudnessLitRow[MAXNC];
    float loudnessHoldRow[MAXNC];
    float ceilingRow[MAXNC];
    char readout[kReadoutChars];
  };
  LevelsLook GetLevelsLook() const;
  // The row of the first segment of a bar lit by a level at row level (the bar's bottom when none
  // is).
  static float FirstLitRow(const iplug::igraphics::IRECT& bar, float level);
  // Marks the rows from a to b (segment rows or marker rows) of a bar for redrawing.
  void SetRowsDirty(const iplug::igraphics::IRECT& bar, float a, float b);

  // What the scale shows: its layer is drawn again when any of it changes.
  struct ScaleLook
  {
    int mode = 0;
    float bottomDb = 0.f, rangeDb = 0.f;
    bool squareLaw = false, ticks = false, labels = false;
    iplug::igraphics::IColor line;
    iplug::igraphics::IText text;
    float thickness = 0.f;
    float blend = 0.f;
    bool operator==(const ScaleLook& o) const;
  };
  ScaleLook GetScaleLook() const;
  // The numbers' style: the label text, brightened.
  iplug::igraphics::IText ScaleText() const;
  // What the scale's drawing is clipped to (and its layer covers): the meter, with room above it
  // for half the top number.
  iplug::igraphics::IRECT ScaleClip() const;
  // Brings the scale's layer up to date and shows it where the meter is being drawn.
  void ShowScale(iplug::igraphics::IGraphics& g);
  // Brings the bar's two layers up to date: every segment unlit, and every segment lit over unlit.
  void UpdateSegmentLayers(iplug::igraphics::IGraphics& g, int channel);
  void DrawBar(iplug::igraphics::IGraphics& g, int channel);
  // Strokes, in one path, the segments of the bar whose rows lie below the row level.
  void StrokeSegmentsBelow(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bar, float level,
                           const iplug::igraphics::IPattern& pattern);
  void DrawMarker(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bar, float dB,
                  const iplug::igraphics::IColor& color);

  // Per bar its segments drawn unlit, and lit; the bar's rows show one or the other (segments share
  // no pixel row). The colour and fade they were drawn with.
  iplug::igraphics::ILayerPtr mSegmentLayers[MAXNC][2];
  iplug::igraphics::IColor mSegmentLayerColor[MAXNC];
  float mSegmentLayerWeight[MAXNC] = {};

  iplug::igraphics::ILayerPtr mScaleLayer;
  ScaleLook mScaleLayerLook;
  // The rows each tick and number of the scale's last drawing may ink (from top to bottom, as
  // RowsBeingDrawn takes them): a drawing that meets none of them leaves the layer unshown.
  struct InkRows
  {
    float top, bottom;
  };
  InkRows mScaleInk[2 * kMarksPerMode];
  int mScaleInkCount = 0;

  // What the levels showed at the last drawing.
  LevelsLook mDrawnLook{};
  bool mDrawn = false;
};

extern template class IVMeterControlKS<2>;
