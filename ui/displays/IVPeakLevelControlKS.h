#pragma once
// The peak display: a level history drawn as filled traces on a dB scale, one point per trace for
// every packet of the audio engine, with lines at the edited stage's ceilings and, while the mouse
// button is held over it, a readout of the level (and age) under the pointer.
//
// Scrolling (mAccumulate false): each packet adds a point at the right edge and the oldest drops
// off the left; one point per pixel of the plot's width. Accumulating: points fill from the left
// and, once the history is full, it is halved (pairs merged) so that it spans an ever longer time.
//
// MAXNC traces (at most five: the traces' strokes and directions are fixed per index), MAXBUF
// values per trace in a packet (one). The GUI update writes the look into the public members, the
// idle task the ceiling levels. Everything runs on the editor thread.
//
// The traces are drawn into a layer of their own (ILayer), which the display shows over its scale.
// Scrolling, a packet moves the layer and the picture one point to the left as pixels
// (IGraphics::ScrollLayer, IControl::ScrollPixels): only the traces' ends are drawn into the layer
// again, and only the picture's ends and the scale's numbers are shown again; a history that stays
// the same all along (silence) draws nothing at all.

#include "platform/iplug/ISender.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/ILayer.h"
#include "platform/iplug/graphics/IVectorBase.h"
#include "ui/displays/ScaleMarks.h"

#include <cstddef>
#include <vector>

template <int MAXNC = 5, int MAXBUF = 1>
class IVPeakLevelControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
  static_assert(MAXNC >= 1 && MAXNC <= 5, "the traces' look is fixed for five traces");
  static_assert(MAXBUF == 1, "each packet adds one point per trace");

public:
  using Packet = iplug::ISenderData<MAXNC, MAXBUF>;

  // The trace that shows gain reduction: it resets to 1.0, merges pairs by their minimum and
  // hangs from the top.
  static constexpr int kReductionTrace = 2;
  // The level box of the cursor readout, and the time box above it.
  static constexpr float kReadoutHalfWidth = 27.f;
  static constexpr float kReadoutBoxHeight = 18.f;
  // Scale numbers need a plot taller than this.
  static constexpr float kMinHeightForNumbers = 100.f;

  // The two flags are not used.
  IVPeakLevelControlKS(const iplug::igraphics::IRECT& bounds, const char* label, const iplug::igraphics::IVStyle& style,
                       bool unused1 = false, bool unused2 = false);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  // A packet (message tag 0, at least a whole packet record) adds one point per trace, or clears
  // the history when its reset flag is set. Ignored while the display is disabled.
  void OnMsgFromDelegate(int msgTag, int dataSize, const void* pData) override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  void DrawWidget(iplug::igraphics::IGraphics& g) override;

  // Scale mode 0..6 (any other value shows mode 0's range); the range follows mScaleTopDb.
  void SetScaleMode(int mode);
  // Empties the history: every entry 0, the reduction trace's 1.0 (nothing to redraw when it was
  // empty).
  void ResetHistory();
  // The ceiling levels were written: the lines are drawn again where they moved.
  void SetDirtyWhereChanged();
  // Height above the plot's bottom of a level in dB, for a plot of the given height.
  float DbToOffset(float dB, float height) const;
  // The plot's level of a linear magnitude, in dB (non-positive magnitudes far below any scale).
  static float LevelToDb(float level);

  const iplug::igraphics::IRECT& GetPlotBounds() const { return mPlotBounds; }
  size_t GetHistoryLength() const { return mHistoryLength; }
  size_t GetFillCount() const { return mFillCount; }
  float GetHistory(int trace, size_t i) const { return mHistory[trace][i]; }
  const Packet& GetPacket() const { return mPacket; }
  const ScaleMark& GetScaleMark(int mode, int i) const { return mScaleMarks[mode][i]; }
  // The number of points the traces show: the filled part while accumulating, never more than
  // the history holds.
  size_t GetPointCount() const;
  // The boxes of the cursor readout for the current cursor: the level box, and the time box above it.
  void GetReadoutBoxes(iplug::igraphics::IRECT& levelBox, iplug::igraphics::IRECT& timeBox) const;

  bool mAccumulate = false;
  float mWindowMs = 10.f;
  bool mTraceVisible[MAXNC];
  iplug::igraphics::IColor mTraceColor[MAXNC];
  iplug::igraphics::IColor mTraceFillColor[MAXNC];
  bool mTraceFilled[MAXNC];
  bool mShowCeilingLineP = false;
  iplug::igraphics::IColor mCeilingLineColorP{255, 0, 0, 0};
  float mCeilingLineWidth = 1.f;
  bool mShowCeilingLineN = false;
  iplug::igraphics::IColor mCeilingLineColorN{255, 0, 0, 0};
  float mCeilingLevelP = 0.f;
  float mCeilingLevelN = 0.f;
  float mScaleBottomDb = -48.f;
  float mScaleTopDb = 0.f;
  float mScaleRangeDb = 48.f;
  int mScaleMode = 4;
  bool mDrawBackground = false;
  bool mDrawScale = true;
  bool mShowCursorReadout = false;
  bool mSquareLawScale = true;

  // How far along x the pixels that a trace's point changes reach: its segments to the points
  // beside it (whose sharp joins point up or down, never far along x) and the antialiased edge.
  static constexpr float kPointReach = 2.f;

private:
  void LayoutRects();
  // After a packet has moved the history along: the picture moves a point to the left, and what
  // the move does not bring into place is marked for redrawing (nothing when the history is the
  // same value all along, before and after).
  void ScrollPicture(bool unchanged);
  // The width of the widest scale number, "-99", in the scale's text: measured again only when the
  // text's font or size or the draw scale changed (a packet comes every few milliseconds).
  float NumbersWidth(iplug::igraphics::IGraphics& g);
  // What the trace layer's pixels depend on besides the history.
  struct TraceLayerLook
  {
    iplug::igraphics::IRECT plot;
    float bottomDb = 0.f, rangeDb = 0.f;
    bool squareLaw = false;
    size_t count = 0;
    float blend = 0.f;
    iplug::igraphics::IColor color[MAXNC], fill[MAXNC];
    bool visible[MAXNC] = {}, filled[MAXNC] = {};
    bool operator==(const TraceLayerLook& o) const;
  };
  TraceLayerLook GetTraceLayerLook() const;
  // Brings the trace layer up to date: after packets moved the history it moves and its ends are
  // drawn again; after anything else changed the traces it is drawn whole.
  void UpdateTraceLayer(iplug::igraphics::IGraphics& g);
  void DrawTraces(iplug::igraphics::IGraphics& g);
  // What the plot's drawing is clipped to (and the trace layer covers): the plot with its edges
  // on whole pixels, which cairo clips to without a mask.
  iplug::igraphics::IRECT PlotClip(const iplug::igraphics::IGraphics& g) const;
  // The rows of the ceiling line at a level.
  float CeilingRow(float level) const;
  // The current scale mode's marks; the box of a mark's number, for the size of "-99".
  const ScaleMark* CurrentMarks() const;
  iplug::igraphics::IRECT NumberBox(const ScaleMark& mark, const iplug::igraphics::IRECT& size) const;
  void SetLineDirty(float y);
  // Merges pairs of entries into the first half; returns the new fill count.
  size_t HalveHistory();
  void DrawScale(iplug::igraphics::IGraphics& g, bool labelsPass);
  void DrawTrace(iplug::igraphics::IGraphics& g, int trace, size_t count);
  void DrawLevelLine(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& color, float level);
  void DrawCursorReadout(iplug::igraphics::IGraphics& g);

  Packet mPacket;
  float mInset = 4.f;
  iplug::igraphics::IRECT mPlotBounds;
  ScaleMark mScaleMarks[kNumScaleModes][kMaxScaleMarks];
  float mCursorX = 0.f;
  float mCursorY = 0.f;
  bool mPressed = false;
  size_t mHistoryLength = 0;
  std::vector<float> mHistory[MAXNC];
  size_t mFillCount = 0;
  // Per trace: how many of the newest entries have the newest value.
  size_t mSameRun[MAXNC] = {};
  // The traces as last drawn, what they were drawn with, how far the history moved since, and
  // whether it changed otherwise.
  iplug::igraphics::ILayerPtr mTraceLayer;
  TraceLayerLook mLayerLook;
  float mLayerMoved = 0.f;
  struct NumbersMeasure
  {
    iplug::igraphics::IText text;
    float drawScale = 0.f, width = 0.f; // a draw scale of 0: nothing measured yet
  };
  NumbersMeasure mNumbersMeasure;
  bool mTracesChanged = true;
  float mTraceThickness = 1.f;
  // The ceiling lines' rows at the last drawing.
  float mDrawnCeilingRowP = 0.f;
  float mDrawnCeilingRowN = 0.f;
  bool mDrawn = false;
};

extern template class IVPeakLevelControlKS<5, 1>;
