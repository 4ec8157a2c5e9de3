#pragma once
// The vector controls bound to one parameter and drawn in an IVStyle of the theme.
//
// IVKnobControlSVGKS is a rotary knob: an SVG body inside an arc track, the value arc from the
// knob's anchor to the value, and a pointer dot.
//
// IVMenuButtonControlKS shows a parameter's display text on a button; a click opens the
// parameter's menu (its display texts, the current one ticked), and, where enabled, the wheel
// selects the previous (up) or next (down) entry.
//
// IVSliderSVGControlKS is the ceiling fader: a track filled between two positions (the ceiling
// faders: from 0 dB to the handle, fading towards its lower end), tick marks and labels of the
// range, an SVG handle, and the value as "+0.00" with its unit.

#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/ILayer.h"
#include "platform/iplug/graphics/ISVG.h"
#include "platform/iplug/graphics/IVControls.h"
#include "platform/iplug/graphics/IVectorBase.h"

class IVKnobControlSVGKS : public iplug::igraphics::IVKnobControl
{
public:
  // Angles in degrees, 0 at the top, clockwise: the sweep a1..a2 and the anchor the value arc
  // grows from.
  IVKnobControlSVGKS(const iplug::igraphics::IRECT& bounds, int paramIdx, const iplug::igraphics::ISVG& knob,
                     const char* label, const iplug::igraphics::IVStyle& style, bool valueIsEditable,
                     bool valueInWidget, float a1, float a2, float aAnchor, iplug::igraphics::EDirection direction,
                     double gearing, float trackSize);

  // Drawn as IVKnobControl draws (background, label, widget, value); the widget: the picture, the
  // track arc (foreground colour), the value arc (extra colour 1) and the pointer (extra colour 2).
  void DrawWidget(iplug::igraphics::IGraphics& g) override;

  float GetAnchorAngle() const { return mAnchorAngle; }
  const iplug::igraphics::ISVG& GetKnob() const { return mKnob; }
  // The arc's radius and the side of the picture's square, from the widget rectangle.
  float GetTrackRadius() const;
  float GetPictureSide() const;

private:
  iplug::igraphics::ISVG mKnob;
};

// Where a knob's value arc starts.
enum EKnobKind
{
  kKnobFromMin = 0,  // at the start of the sweep (-135 degrees)
  kKnobFromMax = 1,  // at its end (+135 degrees)
  kKnobBipolar = 2   // at the top (0 degrees)
};

// The layout's knob (not attached): sweep -135..+135 degrees, the anchor for kind, gearing 4,
// track 4 wide, the value neither editable nor drawn inside the widget, dragged vertically.
IVKnobControlSVGKS* MakeKnobSVG(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label,
                                const iplug::igraphics::IVStyle& style, const iplug::igraphics::ISVG& knob, int kind);

class IVMenuButtonControlKS : public iplug::igraphics::IControl, public iplug::igraphics::IVectorBase
{
public:
  IVMenuButtonControlKS(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label,
                        const iplug::igraphics::IVStyle& style, bool wheelEnabled);

  // Opens the parameter's menu.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // Where enabled: one entry per whole wheel unit, up to the previous entry.
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void OnResize() override;
  // Background, label, widget, value (the value area never shaded).
  void Draw(iplug::igraphics::IGraphics& g) override;
  // The pressable shape across the middle 80 % of the widget's height.
  void DrawWidget(iplug::igraphics::IGraphics& g) override;
  // The display text with its unit; while mouseOver the value area is shaded first.
  void DrawValue(iplug::igraphics::IGraphics& g, bool mouseOver) override;

  bool GetWheelEnabled() const { return mWheelEnabled; }

private:
  // What the drawing depends on: it is kept in a layer and shown from there while this stays the
  // same (a button over a display that moves its pixels is drawn again at every move).
  struct Look
  {
    double value = -1.0;
    bool pressed = false, over = false, disabled = false;
    float blend = 0.f;
    bool operator==(const Look& o) const
    {
      return value == o.value && pressed == o.pressed && over == o.over && disabled == o.disabled && blend == o.blend;
    }
  };
  void DrawParts(iplug::igraphics::IGraphics& g);

  bool mWheelEnabled;
  bool mPressed = false;
  iplug::igraphics::ILayerPtr mLayer;
  Look mLayerLook;
};

// How an IVSliderSVGControlKS fills its track and marks its range (the layout's values are the
// defaults).
struct FaderOptions
{
  // Positions along the track.
  enum EFillPosition
  {
    kFillTop = 0,
    kFillMiddle = 1,
    kFillBottom = 2,
    kFillValue = 3, // the handle
    kFillZero = 4   // where the parameter's plain value 0 lies
  };

  int fillFrom = kFillZero;
  int fillTo = kFillValue;
  bool flag0 = true;    // not read by the fader
  bool fadeFill = true; // the fill fades to alpha 51 at its lower end
  int int1 = 1;         // not read by the fader
  bool ticks = true;    // tick marks beside the track
  bool labels = true;   // the maximum, minimum and mark values as text
  float majorStep = 8.f; // long ticks every majorStep plain units from the minimum
  float minorStep = 4.f; // short ticks every minorStep
  int markValue = 0;     // the highlighted long tick and the third label
};

class IVSliderSVGControlKS : public iplug::igraphics::IVSliderControl
{
public:
  // handleSize: half the side of the handle picture's square and the track's inset at either
  // end; trackSize: half the track's width. The handle picture is drawn moved by the offsets.
  // reserved is not read.
  IVSliderSVGControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& handle, int paramIdx,
                       const char* label, const iplug::igraphics::IVStyle& style, bool valueIsEditable,
                       iplug::igraphics::EDirection direction, double gearing, float handleSize, float trackSize,
                       bool handleInsideTrack, float handleXOffset, float handleYOffset, bool reserved,
                       const FaderOptions& options);

  void OnResize() override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  // The fill between the options' two positions, the scale, the track and the handle.
  void DrawWidget(iplug::igraphics::IGraphics& g) override;
  // The whole track in the shadow colour, the fill as a gradient of extra colour 1, the frame.
  void DrawTrack(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& filledArea) override;
  // "%+.2f" of the plain value and, unless the value has a display text, the unit beside it.
  void DrawValue(iplug::igraphics::IGraphics& g, bool mouseOver) override;

  // A position along the track (a FaderOptions::EFillPosition) in editor units (y for a vertical
  // fader, x for a horizontal one).
  float GetTrackPosition(int fillPosition) const;
  // Where a plain value lies along the track.
  float GetPlainPosition(double plain) const;
  // The filled part of the track.
  iplug::igraphics::IRECT GetFillRECT() const;
  const iplug::igraphics::ISVG& GetHandle() const { return mHandle; }

private:
  void DrawScale(iplug::igraphics::IGraphics& g);
  void DrawScaleLabels(iplug::igraphics::IGraphics& g);
  // A tick across the central half of the widget, length the fraction of that half from each edge.
  void DrawTick(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& color, double plain, float length,
                float thickness);

  iplug::igraphics::ISVG mHandle;
  float mHandleXOffset;
  float mHandleYOffset;
  FaderOptions mOptions;
};
