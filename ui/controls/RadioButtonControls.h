#pragma once
// IBRadioButtonsControlN<N>: N picture buttons bound to one enumerated parameter. Button i sets
// the value i and shows its "on" picture while the parameter has that value. In toggle mode
// button i sets i + 1, or 0 when the value already is i + 1 (every button off). A click between
// the buttons changes nothing; double clicks count as single clicks.

#include "platform/iplug/IParam.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/ISVG.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

template <int N>
class IBRadioButtonsControlN : public iplug::igraphics::IControl
{
  static_assert(N > 0, "a radio button row holds at least one button");

public:
  // buttonRects: editor coordinates inside bounds; a missing or empty rectangle is no button.
  IBRadioButtonsControlN(const iplug::igraphics::IRECT& bounds, int paramIdx,
                         const std::vector<iplug::igraphics::IRECT>& buttonRects,
                         const std::vector<iplug::igraphics::ISVG>& offPictures,
                         const std::vector<iplug::igraphics::ISVG>& onPictures, bool toggleMode)
  : IControl(bounds, paramIdx)
  , mToggleMode(toggleMode)
  {
    for (size_t i = 0; i < static_cast<size_t>(N); ++i)
    {
      mButtons[i] = i < buttonRects.size() ? buttonRects[i] : iplug::igraphics::IRECT();
      mOff[i] = i < offPictures.size() ? offPictures[i] : iplug::igraphics::ISVG();
      mOn[i] = i < onPictures.size() ? onPictures[i] : iplug::igraphics::ISVG();
    }
    mDblAsSingleClick = true;
  }

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override
  {
    mMod = mod;
    const iplug::IParam* pParam = GetParam();
    if (!pParam)
      return;
    int selected = -1;
    for (int i = 0; i < N; ++i)
    {
      if (!mButtons[static_cast<size_t>(i)].Contains(x, y))
        continue;
      selected = i;
      if (mToggleMode)
        selected = GetSelectedValue() == i + 1 ? 0 : i + 1;
    }
    if (selected < 0)
      return;
    SetValue(pParam->ToNormalized(static_cast<double>(selected)));
    SetDirty(true, iplug::igraphics::kNoValIdx);
  }

  void OnMouseUp(float x, float y, const iplug::igraphics::IMouseMod& mod) override
  {
    (void) x;
    (void) y;
    (void) mod;
    mMod = iplug::igraphics::IMouseMod();
  }

  void Draw(iplug::igraphics::IGraphics& g) override
  {
    if (!mUsePictures)
      return;
    const int v = GetSelectedValue();
    if (mToggleMode)
    {
      for (size_t i = 0; i < static_cast<size_t>(N); ++i)
        g.DrawSVG(mOff[i], mButtons[i], &mBlend);
      if (v > 0 && v <= N)
        g.DrawSVG(mOn[static_cast<size_t>(v - 1)], mButtons[static_cast<size_t>(v - 1)], &mBlend);
      return;
    }
    for (size_t i = 0; i < static_cast<size_t>(N); ++i)
      g.DrawSVG(static_cast<int>(i) == v ? mOn[i] : mOff[i], mButtons[i], &mBlend);
  }

  const iplug::igraphics::IRECT& GetButtonRECT(int i) const { return mButtons[static_cast<size_t>(i)]; }
  const iplug::igraphics::ISVG& GetOffPicture(int i) const { return mOff[static_cast<size_t>(i)]; }
  const iplug::igraphics::ISVG& GetOnPicture(int i) const { return mOn[static_cast<size_t>(i)]; }
  // The parameter's value the control shows, as a whole number (-1 before attaching).
  int GetSelectedValue() const
  {
    const iplug::IParam* pParam = GetParam();
    return pParam ? static_cast<int>(std::lround(pParam->FromNormalized(GetValue()))) : -1;
  }

private:
  std::array<iplug::igraphics::IRECT, static_cast<size_t>(N)> mButtons;
  std::array<iplug::igraphics::ISVG, static_cast<size_t>(N)> mOff;
  std::array<iplug::igraphics::ISVG, static_cast<size_t>(N)> mOn;
  bool mToggleMode;
  bool mUsePictures = true;
  iplug::igraphics::IMouseMod mMod;
};
