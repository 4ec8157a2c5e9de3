#pragma once
// The parameter controls.
//
// IVParameterControlHiddenKS gives a parameter that has no visible control a control in the
// editor: it takes the parameter's value like any other and draws nothing.
//
// IVParameterControlKS is a value box: the parameter's display text (with its unit) in a box.
// Dragging up or down moves the value by the drag over the box's height divided by the gearing
// (Shift: ten times finer; a stepped parameter moves in whole steps), Ctrl+click resets it to the
// default, the wheel steps it (1 % of the range per unit, Shift 0.1 %, Ctrl 10 %; a stepped
// parameter exactly one step per event), and a double click opens the parameter's prompt (a menu
// of its display texts, or a text entry).
//
// IVParameterControlRangeKS is a value box whose value stays between two other parameters' values
// (kept a minimum distance away): every change, however it comes, is clamped before it is shown or
// sent.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/IPattern.h"
#include "ui/controls/ValueBoxStyle.h"

class IVParameterControlHiddenKS : public iplug::igraphics::IControl
{
public:
  explicit IVParameterControlHiddenKS(int paramIdx) : IControl(iplug::igraphics::IRECT(), paramIdx) {}

  void Draw(iplug::igraphics::IGraphics& g) override { (void) g; }
};

class IVParameterControlKS : public iplug::igraphics::IKnobControlBase
{
public:
  // The layout's value boxes have gearing 4: a drag of four box heights spans the whole range.
  IVParameterControlKS(const iplug::igraphics::IRECT& bounds, int paramIdx, const ValueBoxStyle& style,
                       double gearing);

  // Starts a drag from the current value; with Ctrl the value goes back to its default and the
  // gesture moves nothing.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const iplug::igraphics::IMouseMod& mod) override;
  // Opens the prompt (menu or text entry) over the box.
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  // A typed or chosen value: taken and sent when it differs.
  void SetValueFromUserInput(double value, int valIdx = 0) override;

  // The text the box shows: the display text of the value, then a blank and the unit when the
  // parameter has a unit and no display text for the whole part of its value.
  void GetValueText(WDL_String& str) const;

  void SetDrawBox(bool draw) { mDrawBox = draw; SetDirty(false); }
  void SetAppendUnit(bool append) { mAppendUnit = append; SetDirty(false); }

protected:
  // Normalised value v in plain steps of a stepped parameter: the step below (unchanged for a
  // continuous parameter).
  double QuantizeToStep(double v) const;

  iplug::igraphics::IMouseMod mMod;
  bool mDrawBox = true;
  ValueBoxStyle mStyle;
  iplug::igraphics::IPattern mFillPattern;
  bool mAppendUnit = true;
  // The editor's mouse-over control when the prompt opened; the typed value is applied under it.
  int mSavedMouseOverIdx = -1;
};

class IVParameterControlRangeKS : public IVParameterControlKS
{
public:
  // lowerParamIdx, upperParamIdx: the parameters whose values bound this one (-1: the parameter's
  // own minimum or maximum); minDistance in the parameter's plain units.
  IVParameterControlRangeKS(const iplug::igraphics::IRECT& bounds, int paramIdx, int lowerParamIdx, int upperParamIdx,
                            double minDistance, const ValueBoxStyle& style, double gearing);

  // Clamps the value between the bounds' current values (minDistance away), then marks the
  // control dirty as any control does.
  void SetDirty(bool triggerAction = true, int valIdx = iplug::igraphics::kNoValIdx) override;

private:
  int mParamIdx;
  int mLowerParamIdx;
  int mUpperParamIdx;
  double mMinDistance;
};
