#pragma once
// The clip-response display: the static transfer curve of the edited clip stage, input level
// across, output level up, both -1.2 .. +1.2 (1.0 is 0 dBFS), with guide lines at 0 and +-1, dotted
// lines at the output levels the two ceilings give, the input level as two dots on the curve, and
// in the "Clip Adv" mode four handles that drag the Bezier points of the two half-waves.
//
// The curve comes from a function the editor hands over (the display knows nothing of the plug-in):
// it maps an input level to the output level. The display is bound to the 18 stage parameters from
// the curve mode to the last negative point (ESlot) and follows them; a handle drag reports only
// the slots it changed. The GUI update writes the three drawing switches, the idle task the input
// level (then SetDirtyWhereChanged: only the marker's dots are drawn again, where they moved).
// Everything runs on the editor thread.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IVectorBase.h"

#include <array>
#include <functional>

// What a call of the curve function is part of: one evaluation, or the calls just before and
// after the sweep that draws the curve (both at input 0).
enum EClipCurveCallKind
{
  kClipCurveSample = 0,
  kClipCurveSweepBegins = 1,
  kClipCurveSweepEnds = 2
};

// Output level for an input level; the second argument is an EClipCurveCallKind.
using ClipCurveFunc = std::function<float(float input, int callKind)>;

class IVClipDisplayControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  // The value slots, in the order of the stage's parameters.
  enum ESlot
  {
    kSlotMode = 0,
    kSlotDualMode,
    kSlotLinkCeilPN,
    kSlotLinkTonePN,
    kSlotCeilingP,
    kSlotToneP,
    kSlotPowerP,
    kSlotAdvPA,
    kSlotAdvPB,
    kSlotAdvPC,
    kSlotAdvPD,
    kSlotCeilingN,
    kSlotToneN,
    kSlotPowerN,
    kSlotAdvNA,
    kSlotAdvNB,
    kSlotAdvNC,
    kSlotAdvND,
    kNumSlots
  };
  using ParamList = std::array<int, kNumSlots>;

  static constexpr int kNumHandles = 4;
  // Plot margin inside the widget rectangle.
  static constexpr float kPlotInset = 16.f;
  // Levels shown on each axis: -kRange .. +kRange.
  static constexpr float kRange = 1.2f;
  // The input marker's dots stay this close to the plot's edges.
  static constexpr float kMarkerLimit = 1.15f;
  // A handle takes the mouse within this many pixels of its centre, in both directions.
  static constexpr float kHandleReach = 8.f;

  // The parameters firstParam, firstParam + 1, ... for the slots, in order.
  static ParamList ConsecutiveParams(int firstParam);

  // lineWidth: the curve's stroke. The display takes the curve function over.
  IVClipDisplayControlKS(const iplug::igraphics::IRECT& bounds, const ParamList& params, const char* label,
                         const iplug::igraphics::IVStyle& style, float lineWidth, ClipCurveFunc&& curveFunc);

  // No right-click entry and no reset to defaults: the press itself does nothing.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Drags the highest-numbered hovered handle; Shift moves it ten times finer.
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  // The x slot of the handle a press at (x, y) would drag (its y slot joins the host gesture when
  // the drag reports it); kNoSlotValIdx elsewhere: a press beside the handles begins no gesture.
  int GetValIdxForPos(float x, float y) const override;

  // The plot fraction (0 at the left or bottom edge, 1 at the right or top) of a level.
  static float PlotFraction(float level) { return (level + kRange) / (2.f * kRange); }
  // Pixel positions of an input level (x) and an output level (y).
  float XOfLevel(float input) const { return mPlotBounds.L + mPlotBounds.W() * PlotFraction(input); }
  float YOfLevel(float output) const { return mPlotBounds.B - mPlotBounds.H() * PlotFraction(output); }

  const iplug::igraphics::IRECT& GetPlotBounds() const { return mPlotBounds; }
  // A handle's centre in pixels and its hit box (all zero until the points were first worked out).
  float HandleX(int handle) const { return mPlotBounds.L + mPlotBounds.W() * mPointFractions[handle][0]; }
  float HandleY(int handle) const { return mPlotBounds.B - mPlotBounds.H() * mPointFractions[handle][1]; }
  const iplug::igraphics::IRECT& GetHitBox(int handle) const { return mHitBoxes[handle]; }
  bool IsHovered(int handle) const { return mHovered[handle]; }
  // The handles the mouse can take: all four with separate negative tones, else 0 and 1.
  int NumActiveHandles() const;
  // The handle's x and y slots.
  static int HandleXSlot(int handle) { return kHandleXSlots[handle]; }
  static int HandleYSlot(int handle) { return kHandleYSlots[handle]; }
  // A slot's plain value.
  double PlainValue(int slot) const;
  // The input level was written: the marker's dots are drawn again where they moved.
  void SetDirtyWhereChanged();

  // How far the curve's pixels reach along x from a point of its sweep: the stroke's miter joins
  // (ten times half the line's width) and the antialiased edge.
  float CurveReach() const { return 5.f * mLineWidth + 1.f; }

  bool mShowInputMarker = false;
  float mInputLevel = 0.f;
  bool mShowHandles = false;
  bool mShowCeilingLines = false;

private:
  static constexpr int kHandleXSlots[kNumHandles] = {kSlotAdvPA, kSlotAdvPC, kSlotAdvNA, kSlotAdvNC};
  static constexpr int kHandleYSlots[kNumHandles] = {kSlotAdvPB, kSlotAdvPD, kSlotAdvNB, kSlotAdvND};
  // Indices of the non-handle points in mPointFractions.
  enum EPoint
  {
    kPositiveCeiling = kNumHandles,
    kPositiveOrigin,
    kNegativeCeiling,
    kNegativeOrigin,
    kNumPoints
  };

  float Curve(float input, int callKind = kClipCurveSample) const { return mCurveFunc(input, callKind); }
  // The positive ceiling as a level, and the negative one (negative; the positive ceiling's level
  // while the ceilings are linked).
  float PositiveReference() const;
  float NegativeReference() const;
  // Handles, ceiling points and hit boxes from the current values.
  void UpdatePoints();
  // The handle a drag moves: the highest-numbered hovered one, or -1.
  int ActiveHandle() const;
  // Sets a slot to a plain value clamped to its parameter's range; true when the slot changed.
  bool SetValueClamped(int slot, double value);

  void DrawGrid(iplug::igraphics::IGraphics& g);
  void DrawCeilingLines(iplug::igraphics::IGraphics& g);
  void DrawCurve(iplug::igraphics::IGraphics& g);
  void DrawHandles(iplug::igraphics::IGraphics& g);
  void DrawInputMarker(iplug::igraphics::IGraphics& g, float level);
  // Where the marker's two dots stand for a level: x and y of the positive, then of the negative.
  void GetMarkerDots(float level, float (&dots)[4]) const;

  iplug::igraphics::IRECT mPlotBounds;
  float mLineWidth;
  ClipCurveFunc mCurveFunc;
  bool mHovered[kNumHandles] = {};
  // (x, y) plot fractions of the handles, then of the ceiling points and origins (EPoint).
  float mPointFractions[kNumPoints][2] = {};
  // The slots' plain values (single precision) as the last drawing saw them.
  double mCachedValues[kNumSlots];
  // False until the points were worked out for the current plot.
  bool mPointsValid = false;
  iplug::igraphics::IRECT mHitBoxes[kNumHandles];
  // The marker's dots at the last drawing (all -1 when it showed none).
  float mDrawnDots[4] = {-1.f, -1.f, -1.f, -1.f};
  bool mDrawn = false;
};
