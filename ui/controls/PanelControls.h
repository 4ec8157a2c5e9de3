#pragma once
// The editor's frame: filled panels and the corner grip that scales the editor.

#include "platform/iplug/graphics/ICornerResizerControl.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/ILayer.h"
#include "platform/iplug/graphics/IPattern.h"
#include "platform/iplug/graphics/ISVG.h"

// A filled rectangle (a colour or a gradient), with rounded corners when roundness > 0 and a frame
// when asked; it never takes the mouse, so clicks reach the controls below it.
class IVPanelControlKS : public iplug::igraphics::IControl
{
public:
  IVPanelControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IColor& fill, bool drawFrame,
                   float roundness, const iplug::igraphics::IColor& frameColor, float thickness);
  IVPanelControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IPattern& fill, bool drawFrame,
                   float roundness, const iplug::igraphics::IColor& frameColor, float thickness);

  void Draw(iplug::igraphics::IGraphics& g) override;

private:
  // Whether the frame puts any pixel into area.
  bool FrameMeets(const iplug::igraphics::IRECT& area) const;

  iplug::igraphics::IPattern mFill;
  // A gradient fill as last drawn.
  iplug::igraphics::ILayerPtr mFillLayer;
  bool mDrawFrame;
  float mRoundness;
  float mThickness;
  iplug::igraphics::IColor mFrameColor;
};

// The grip in the editor's bottom-right corner, drawn with an "off" picture and, while the mouse
// is over it or a drag runs, an "on" picture. Dragging it scales the editor (the framework's
// resizer does the dragging); the finished rescale and a double click reach the plug-in as action
// codes through OnParamChange(code, kUI, -1).
//
// The framework tells the grip of every scale change, also of each step of a drag: the rescale
// code goes out at once for a change outside a drag (the grip attached, a host's resize, the
// idle task's resize) and once at the end of a drag that changed the scale.
class ISBCornerResizerControlKS : public iplug::igraphics::ICornerResizerControl
{
public:
  // How the grip chooses the editor's resize mode when it is pressed.
  enum EMode
  {
    kModeByCtrl = 0, // size, or scale with Ctrl held
    kModeSize = 1,
    kModeScale = 2
  };

  // editorBounds: the editor's rectangle; sizeRect: its width is the side of the square grip. The
  // alternative codes go out in place of the rescale and double-click codes when the editor's
  // resize mode is size; -1 sends nothing. The picture is drawn moved by (padX, padY). invert
  // swaps size and scale in the mode choice.
  ISBCornerResizerControlKS(const iplug::igraphics::IRECT& editorBounds, const iplug::igraphics::IRECT& sizeRect,
                            const iplug::igraphics::ISVG& off, const iplug::igraphics::ISVG& on, int altRescaleCode,
                            int altDblClickCode, int rescaleCode, int dblClickCode, float padX, float padY,
                            bool invert);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnRescale() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  void SetMode(int mode) { mMode = mode; }
  int GetMode() const { return mMode; }

private:
  // The editor's resize mode as the grip's mode and Ctrl choose it.
  void UpdateResizerMode(const iplug::igraphics::IMouseMod& mod);
  // The code for the editor's resize mode (scale: code, size: alternative).
  int CodeForMode(int code, int altCode) const;
  void SendAction(int code);

  int mAltRescaleCode;
  int mAltDblClickCode;
  int mRescaleCode;
  int mDblClickCode;
  int mMode = kModeScale;
  float mPadX;
  float mPadY;
  bool mInvert;
  iplug::igraphics::ISVG mOff;
  iplug::igraphics::ISVG mOn;
  bool mUsePictures = true;
  // A drag changed the scale; the rescale code goes out when it ends.
  bool mRescaledInDrag = false;
};
