#pragma once
// The behaviour bases of the parameter controls: knobs and sliders (drag with gearing, wheel,
// double click to the default), switches (step through the states on each click) and buttons
// (value 1 while held).

#include "platform/iplug/graphics/IControl.h"

namespace iplug {
namespace igraphics {

// How far a full-height drag moves a knob: 1 / gearing of the range.
constexpr double DEFAULT_GEARING = 4.0;

class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                   double gearing = DEFAULT_GEARING);

  // Starts a gesture from the current value.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  // Moves the value by the drag over the drag bounds divided by the gearing (ten times finer with
  // Shift); a stepped parameter shows and sends its nearest step, the gesture keeps the exact value.
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  // 1 % of the range per wheel unit, 0.1 % with Shift or Ctrl.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  void SetGearing(double gearing) { mGearing = gearing; }
  double GetGearing() const { return mGearing; }
  EDirection GetDirection() const { return mDirection; }
  bool IsMouseDown() const { return mMouseDown; }
  void SetHideCursorOnDrag(bool hide) { mHideCursorOnDrag = hide; }
  bool GetHideCursorOnDrag() const { return mHideCursorOnDrag; }

  // The area whose height (width) a full drag spans.
  virtual IRECT GetKnobDragBounds() const { return mTargetRECT; }

protected:
  // The value a stepped parameter snaps to (the value itself otherwise).
  double SnapToParam(double value, int valIdx = 0) const;

  EDirection mDirection;
  double mGearing;
  double mDragValue = 0.0;
  bool mMouseDown = false;
  bool mHideCursorOnDrag = true;
};

class ISliderControlBase : public IControl
{
public:
  ISliderControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                     double gearing = DEFAULT_GEARING, float handleSize = 0.f);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  // Moves the value by the drag over the track length divided by the gearing (ten times finer
  // with Shift).
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  const IRECT& GetTrackBounds() const { return mTrackBounds; }
  bool IsMouseDown() const { return mMouseDown; }

protected:
  double SnapToParam(double value, int valIdx = 0) const;

  EDirection mDirection;
  double mGearing;
  float mHandleSize;
  IRECT mTrackBounds;
  double mDragValue = 0.0;
  bool mMouseDown = false;
};

class ISwitchControlBase : public IControl
{
public:
  // nStates: the number of states when no parameter is bound (a bound one gives its own).
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr, int nStates = 2);

  // Steps to the next state, back to the first after the last, and sends it.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;

  int GetNStates() const;
  // The state the value shows (0 .. n - 1).
  int GetSelectedIdx() const;

protected:
  int mNStates;
  bool mMouseDown = false;
};

class IButtonControlBase : public IControl
{
public:
  IButtonControlBase(const IRECT& bounds, IActionFunction actionFunc = nullptr);

  // Value 1 and the action on press; value 0 (a redraw only) on release.
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
};

} // namespace igraphics
} // namespace iplug
