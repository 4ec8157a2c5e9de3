#pragma once
// The editor the frame benchmarks draw: a panel, 300 knob-sized controls over the whole editor
// and one display-sized control on top, on a plug-in whose make-graphics function the benchmark
// chooses (the back buffer alone, or an X11 window).

#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IGraphics.h"

#include <cmath>
#include <functional>

namespace editorbench {

using namespace iplug;
using namespace iplug::igraphics;

inline Config BenchConfig()
{
  Config config;
  config.nParams = 1;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "Bench";
  return config;
}

class BenchPlug : public IPlugHeadless
{
public:
  using MakeFunc = std::function<IGraphics*(IGEditorDelegate& dlg, float scale)>;
  BenchPlug(float scale, const MakeFunc& make) : IPlugHeadless(InstanceInfo{}, BenchConfig())
  {
    mMakeGraphicsFunc = [this, scale, make]() { return make(*this, scale); };
  }
};

// A knob-sized control: a rounded body, a frame, an arc and a short label.
class SimpleControl : public IControl
{
public:
  explicit SimpleControl(const IRECT& bounds) : IControl(bounds) {}
  void Draw(IGraphics& g) override
  {
    g.FillRoundRect(IColor(255, 42, 44, 46), mRECT.GetPadded(-1.f), 2.f);
    g.DrawRoundRect(IColor(255, 80, 82, 84), mRECT.GetPadded(-1.f), 2.f);
    g.DrawArc(IColor(255, 230, 179, 56), mRECT.MW(), mRECT.MH() - 4.f, mRECT.H() / 4.f, -135.f, 45.f, nullptr, 2.f);
    g.DrawText(IText(10.f, IColor(255, 188, 190, 192)), "-12.0", mRECT.GetFromBottom(12.f));
  }
};

// A display: a dark panel, a grid and a 512-point trace. Its panel covers it, so it is opaque.
class DisplayControl : public IControl
{
public:
  explicit DisplayControl(const IRECT& bounds) : IControl(bounds) { SetOpaque(true); }
  void Draw(IGraphics& g) override
  {
    g.FillRect(IColor(255, 20, 22, 24), mRECT);
    for (int i = 1; i < 10; ++i)
      g.DrawVerticalLine(IColor(255, 60, 60, 60), mRECT, static_cast<float>(i) / 10.f);
    g.PathMoveTo(mRECT.L, mRECT.MH());
    for (int i = 0; i < 512; ++i)
    {
      const float x = mRECT.L + mRECT.W() * static_cast<float>(i) / 511.f;
      g.PathLineTo(x, mRECT.MH() + mRECT.H() * 0.3f * std::sin(static_cast<float>(i + mPhase) * 0.05f));
    }
    g.PathStroke(IPattern(IColor(255, 175, 180, 185)), 1.5f);
    ++mPhase;
  }
  int mPhase = 0;
};

struct Editor
{
  Editor(float scale, const BenchPlug::MakeFunc& make) : plug(scale, make)
  {
    plug.OpenWindow(nullptr);
    IGraphics* g = plug.GetUI();
    g->AttachPanelBackground(IPattern(IColor(255, 70, 70, 70)));
    // 20 x 15 = 300 controls of 40 x 40 over the editor, then the display on top.
    for (int r = 0; r < 15; ++r)
      for (int c = 0; c < 20; ++c)
        g->AttachControl(new SimpleControl(IRECT::MakeXYWH(8.f + 47.6f * c, 6.f + 47.6f * r, 40.f, 40.f)));
    display = static_cast<DisplayControl*>(g->AttachControl(new DisplayControl(IRECT(300.f, 85.6f, 844.f, 461.07f))));
    g->DrawAll();
  }
  BenchPlug plug;
  DisplayControl* display = nullptr;
};

} // namespace editorbench
