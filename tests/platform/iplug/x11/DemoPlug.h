#pragma once
// A two-parameter headless plug-in with a small X11 editor: a gain knob and an on/off switch on a
// dark panel, with tooltips and a corner grip. The window tests and the editor demo use it.

#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/IPanelControl.h"
#include "platform/iplug/graphics/IVControls.h"
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"

#include <vector>

namespace x11demo {

using namespace iplug;
using namespace iplug::igraphics;

enum EDemoParams
{
  kGain = 0, // 0..10 dB, default 5
  kSwitch,   // off/on, default off
  kNumDemoParams
};

constexpr int kEditorW = 280;
constexpr int kEditorH = 180;
const IRECT kKnobRECT(20.f, 20.f, 140.f, 160.f);
const IRECT kSwitchRECT(170.f, 60.f, 250.f, 100.f);
const IColor kColorPanel(255, 40, 44, 48);
const IColor kColorSwitchOn(255, 0, 200, 80);
const IColor kColorSwitchOff(255, 90, 90, 90);

// A switch that fills its rectangle green when on and grey when off.
class DemoSwitch : public ISwitchControlBase
{
public:
  DemoSwitch(const IRECT& bounds, int paramIdx) : ISwitchControlBase(bounds, paramIdx) {}
  void Draw(IGraphics& g) override
  {
    g.FillRoundRect(GetValue() > 0.5 ? kColorSwitchOn : kColorSwitchOff, mRECT, 6.f, &mBlend);
  }
};

inline Config DemoConfig()
{
  Config config;
  config.nParams = kNumDemoParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "EditorDemo";
  return config;
}

// The demo's parameters, on whatever plug-in base carries them.
inline void InitDemoParams(IPluginBase& plug)
{
  plug.GetParam(kGain)->InitDouble("Gain", 5.0, 0.0, 10.0, 0.01, "dB");
  plug.GetParam(kSwitch)->InitBool("Switch", false);
}

class DemoPlug : public IPlugHeadless
{
public:
  struct Change
  {
    int paramIdx;
    double value;
  };

  explicit DemoPlug(float scale = 1.f) : IPlugHeadless(InstanceInfo{}, DemoConfig())
  {
    InitDemoParams(*this);
    mMakeGraphicsFunc = [this, scale]() { return new IGraphicsLinux(*this, kEditorW, kEditorH, scale); };
    mLayoutFunc = [](IGraphics* pGraphics) { Layout(*pGraphics); };
  }

  static void Layout(IGraphics& g)
  {
    if (g.NControls() > 0)
      return;
    g.AttachPanelBackground(IPattern(kColorPanel));
    g.AttachControl(new IVKnobControl(kKnobRECT, kGain, "Gain"))->SetTooltip("Output gain");
    g.AttachControl(new DemoSwitch(kSwitchRECT, kSwitch))->SetTooltip("Switch");
    g.EnableMouseOver(true);
    g.EnableTooltips(true);
    g.AttachCornerResizer(EUIResizerMode::Scale, false);
    g.SetScaleConstraints(0.5f, 3.f);
  }

  IGraphicsLinux* UI() const { return static_cast<IGraphicsLinux*>(GetUI()); }

  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    (void) sampleOffset;
    if (source == kUI)
      mChanges.push_back({paramIdx, GetParam(paramIdx)->Value()});
  }
  bool EditorResize(int width, int height) override
  {
    mResizeRequests.push_back({width, height});
    return true;
  }
  void OnIdle() override { ++mIdleTicks; }

  // The last value the editor sent for paramIdx, or -1.
  double LastChange(int paramIdx) const
  {
    for (auto it = mChanges.rbegin(); it != mChanges.rend(); ++it)
      if (it->paramIdx == paramIdx)
        return it->value;
    return -1.0;
  }

  std::vector<Change> mChanges;
  std::vector<std::pair<int, int>> mResizeRequests;
  int mIdleTicks = 0;
};

} // namespace x11demo
