#pragma once
// The picture controls: each draws an "off" or an "on" SVG picture (or a single one), with the
// hover highlight while the mouse is over it. Double clicks count as single clicks.
//
// IBSwitchControlKS toggles a two-state parameter on each click. IBClickButtonControlKS sends an
// action code on each click and shows its "on" picture while held. IBUpdateControlKS is the
// update icon of the header: a click asks for a manual update check (action 151); its value,
// written by the idle task, is 1 while an update is available, and then it shows its "on" picture
// and says so in its tooltip. ISVGControlKS shows a picture (the logos).
//
// Action codes reach the plug-in as OnParamChange(code, kUI, -1).

#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/ISVG.h"

// What the maker's picture controls share: an "off" and an "on" picture and, while the mouse is
// over them, a white hover highlight behind the picture.
struct PictureButtonLook
{
  iplug::igraphics::ISVG off;
  iplug::igraphics::ISVG on;
  bool usePictures = true;
  bool hoverHighlight = true;
  iplug::igraphics::IColor highlightColor{16, 255, 255, 255};

  // The highlight (while the mouse is over the control), then the picture for the state.
  void Draw(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds, bool mouseOver, bool lit,
            const iplug::igraphics::IBlend* pBlend) const;
};

// Sends an action code from control to the plug-in (nothing for -1 or before attaching).
void SendActionCode(const iplug::igraphics::IControl& control, int actionCode);

class IBSwitchControlKS : public iplug::igraphics::ISwitchControlBase
{
public:
  IBSwitchControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                    const iplug::igraphics::ISVG& on, int paramIdx);

  // The next state (0, 1, 0, ...), sent to the parameter.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  // Off: the switch draws nothing (it still takes clicks).
  void SetDrawn(bool draw) { mDraw = draw; SetDirty(false); }
  const PictureButtonLook& GetLook() const { return mLook; }

private:
  PictureButtonLook mLook;
  bool mDraw = true;
  iplug::igraphics::IMouseMod mMod;
};

class IBClickButtonControlKS : public iplug::igraphics::IButtonControlBase
{
public:
  // actionCode -1: the button sends nothing.
  IBClickButtonControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                         const iplug::igraphics::ISVG& on, int actionCode);

  // Sends the action code once per press (the second press of a double click too).
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  int GetActionCode() const { return mActionCode; }
  const PictureButtonLook& GetLook() const { return mLook; }

private:
  PictureButtonLook mLook;
  int mActionCode;
  // The value is 1 while the button is held.
  bool mMomentary = true;
  iplug::igraphics::IMouseMod mMod;
};

class ISVGControlKS : public iplug::igraphics::IControl
{
public:
  ISVGControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& picture);

  void Draw(iplug::igraphics::IGraphics& g) override;
  const iplug::igraphics::ISVG& GetPicture() const { return mPicture; }

private:
  iplug::igraphics::ISVG mPicture;
};

class IBUpdateControlKS : public iplug::igraphics::IControl
{
public:
  static constexpr const char* kTooltipCheck = "Click to check for updates";
  static constexpr const char* kTooltipAvailable = "Update available";

  IBUpdateControlKS(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::ISVG& off,
                    const iplug::igraphics::ISVG& on);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseOut() override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool IsPressed() const { return mPressed; }
  const PictureButtonLook& GetLook() const { return mLook; }

private:
  PictureButtonLook mLook;
  int mActionCode;
  bool mPressed = false;
  iplug::igraphics::IMouseMod mMod;
};
