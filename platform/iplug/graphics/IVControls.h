#pragma once
// The framework's vector knob and slider, the bases of the plug-in's own knob and fader.

#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/IVectorBase.h"

namespace iplug {
namespace igraphics {

// A rotary knob: an arc track from a1 to a2 (degrees, 0 at the top, clockwise), the value arc
// from the anchor angle to the value, and a pointer.
class IVKnobControl : public IKnobControlBase, public IVectorBase
{
public:
  IVKnobControl(const IRECT& bounds, int paramIdx, const char* label = "", const IVStyle& style = DEFAULT_STYLE,
                bool valueIsEditable = false, bool valueInWidget = false, float a1 = -135.f, float a2 = 135.f,
                float aAnchor = -135.f, EDirection direction = EDirection::Vertical, double gearing = DEFAULT_GEARING,
                float trackSize = 2.f);

  void Draw(IGraphics& g) override;
  void DrawWidget(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx) override;

  // The value's angle.
  float GetValueAngle() const { return mAngle1 + static_cast<float>(GetValue()) * (mAngle2 - mAngle1); }

protected:
  // The value text from the parameter's display and unit.
  void UpdateValueStr();

  float mAngle1, mAngle2, mAnchorAngle;
  float mTrackSize;
  float mInnerPointerFrac = 0.1f;
  float mOuterPointerFrac = 1.f;
  bool mValueIsEditable;
  bool mValueMouseOver = false;
};

// A slider: a track along the widget with a handle at the value.
class IVSliderControl : public ISliderControlBase, public IVectorBase
{
public:
  IVSliderControl(const IRECT& bounds, int paramIdx = kNoParameter, const char* label = "", const IVStyle& style = DEFAULT_STYLE,
                  bool valueIsEditable = false, EDirection direction = EDirection::Vertical, double gearing = DEFAULT_GEARING,
                  float handleSize = 8.f, float trackSize = 2.f, bool handleInsideTrack = false);

  void Draw(IGraphics& g) override;
  void DrawWidget(IGraphics& g) override;
  // The track, with the part from the minimum to the value filled.
  virtual void DrawTrack(IGraphics& g, const IRECT& filledArea);
  virtual void DrawHandle(IGraphics& g, const IRECT& bounds);
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  void OnResize() override;
  void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx) override;

  // Where the handle's centre is along the track.
  float GetHandlePos() const;

protected:
  void UpdateValueStr();

  float mTrackSize;
  bool mHandleInsideTrack;
  bool mValueIsEditable;
  bool mValueMouseOver = false;
};

} // namespace igraphics
} // namespace iplug
