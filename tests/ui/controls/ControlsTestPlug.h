#pragma once
// A small headless plug-in for the control families' tests: one parameter of each kind the
// editor's controls are bound to (crossover frequencies on a power curve, signed volumes, a
// ceiling, a percentage with display texts, enumerations, a switch, a stepped value, a number
// without unit), a record of what the plug-in heard from the editor (parameter changes and action
// codes), and an editor drawing into its back buffer with the theme's fonts and the embedded
// pictures. The host's side (what it was told) is IPlugHeadless's record.

#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "resources/EmbeddedResources.h"
#include "ui/controls/EditorTheme.h"
#include "ui/controls/PanelControls.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace controlstest {

using namespace iplug;
using namespace iplug::igraphics;

enum EControlsTestParams
{
  kCrossLow = 0, // 10..20000 Hz on a power curve, default 100 (a lower crossover)
  kCrossHigh,    // the same, default 2000 (an upper crossover)
  kVolumeDb,      // -24..+24 dB, signed, default 0
  kCeilingDb,     // -48..+6 dBFS, signed, default 0
  kMixPct,         // 0..100 %, "Dry" at 0 and "Wet" at 100, default 100
  kClipMode,        // "Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv", default 0
  kOnOff,      // off/on, default off
  kHalfSteps,       // 0..10 "st" in steps of 0.5, default 2
  kAmount,      // 0..1 without unit, default 0.25
  kViewMode,        // "Peak", "Spectrum", "Clip response", default 0
  kNumControlsTestParams
};

// Action codes as the plug-in's own (above every parameter).
constexpr int kTestActionA = 162;
constexpr int kTestActionB = 164;

inline Config ControlsTestConfig()
{
  Config config;
  config.nParams = kNumControlsTestParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "ControlsTest";
  return config;
}

class ControlsTestPlug : public IPlugHeadless
{
public:
  ControlsTestPlug() : IPlugHeadless(InstanceInfo{}, ControlsTestConfig())
  {
    const int sign = IParam::kFlagSignDisplay;
    GetParam(kCrossLow)->InitDouble("Low freq", 100.0, 10.0, 20000.0, 1.0, "Hz", sign, "", IParam::ShapePowCurve(4.0));
    GetParam(kCrossHigh)->InitDouble("High freq", 2000.0, 10.0, 20000.0, 1.0, "Hz", sign, "", IParam::ShapePowCurve(4.0));
    GetParam(kVolumeDb)->InitDouble("Volume", 0.0, -24.0, 24.0, 0.01, "dB", sign);
    GetParam(kCeilingDb)->InitDouble("Ceiling", 0.0, -48.0, 6.0, 0.01, "dBFS", sign);
    GetParam(kMixPct)->InitDouble("Mix", 100.0, 0.0, 100.0, 0.1, "%");
    GetParam(kMixPct)->SetDisplayText(0.0, "Dry");
    GetParam(kMixPct)->SetDisplayText(100.0, "Wet");
    GetParam(kClipMode)->InitEnum("Mode", 0, 5);
    const char* modes[] = {"Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv"};
    for (int i = 0; i < 5; ++i)
      GetParam(kClipMode)->SetDisplayText(i, modes[i]);
    GetParam(kOnOff)->InitBool("Switch", false);
    GetParam(kHalfSteps)->InitDouble("Steps", 2.0, 0.0, 10.0, 0.5, "st", IParam::kFlagStepped);
    GetParam(kAmount)->InitDouble("Amount", 0.25, 0.0, 1.0, 0.01);
    GetParam(kViewMode)->InitEnum("View", 0, 3);
    GetParam(kViewMode)->SetDisplayText(0, "Peak");
    GetParam(kViewMode)->SetDisplayText(1, "Spectrum");
    GetParam(kViewMode)->SetDisplayText(2, "Clip response");
    mMakeGraphicsFunc = [this]() { return new IGraphics(*this, 960, 720, 1.f); };
  }

  // Everything the editor sent: parameter changes and action codes, in order.
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    (void) sampleOffset;
    if (source == kUI)
      mHeard.push_back(paramIdx);
  }

  // Opens the editor with the theme's fonts and the pictures, on an opaque panel.
  IGraphics& Open()
  {
    OpenWindow(nullptr);
    IGraphics& g = *GetUI();
    EmbeddedResources::Install(g);
    g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
    g.LoadFont(mTheme.mThemeFontNormal, "verdana.ttf");
    g.LoadFont(mTheme.mThemeFontBold, "verdanab.ttf");
    g.EnableMouseOver(true);
    g.AttachControl(new IVPanelControlKS(g.GetBounds(), kBackground, false, 0.f, kBackground, 1.f));
    return g;
  }

  // Sets a parameter as the host does and lets the editor follow at its next tick.
  void HostSet(int paramIdx, double plain)
  {
    HostSetParameter(paramIdx, GetParam(paramIdx)->ToNormalized(plain));
    HostIdle();
  }

  // How many times the host was told of a change of paramIdx, and the last value it heard.
  int InformCount(int paramIdx) const
  {
    int n = 0;
    for (const ParamReport& r : mInformedParamChanges)
      n += r.paramIdx == paramIdx;
    return n;
  }
  std::vector<double> InformedValues(int paramIdx) const
  {
    std::vector<double> values;
    for (const ParamReport& r : mInformedParamChanges)
      if (r.paramIdx == paramIdx)
        values.push_back(r.normalizedValue);
    return values;
  }

  static inline const IColor kBackground{255, 20, 22, 24};
  const EditorTheme mTheme;
  std::vector<int> mHeard;
};

// Pixels of a rectangle of the back buffer (device pixels), to compare two drawings.
inline std::vector<uint32_t> PixelsOf(const IGraphics& g, const IRECT& r)
{
  std::vector<uint32_t> pixels;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
    {
      const IColor c = g.GetPixel(x, y);
      pixels.push_back(static_cast<uint32_t>(c.A) << 24 | static_cast<uint32_t>(c.R) << 16 |
                       static_cast<uint32_t>(c.G) << 8 | static_cast<uint32_t>(c.B));
    }
  return pixels;
}

// A picture alone in a rectangle, drawn by the graphics itself: what a picture control should
// look like.
class ReferencePicture : public IControl
{
public:
  ReferencePicture(const IRECT& bounds, const ISVG& svg) : IControl(bounds), mSVG(svg) {}
  void Draw(IGraphics& g) override { g.DrawSVG(mSVG, mRECT); }

private:
  ISVG mSVG;
};

// The pixels of capture with only svg drawn in r over the background (the controls in hide are
// hidden meanwhile).
inline std::vector<uint32_t> ReferencePixels(IGraphics& g, const ISVG& svg, const IRECT& r,
                                             const std::vector<IControl*>& hide, const IRECT& capture)
{
  for (IControl* p : hide)
    p->Hide(true);
  IControl* pReference = g.AttachControl(new ReferencePicture(r, svg));
  g.DrawAll();
  std::vector<uint32_t> pixels = PixelsOf(g, capture);
  g.RemoveControl(pReference);
  for (IControl* p : hide)
    p->Hide(false);
  return pixels;
}
inline std::vector<uint32_t> ReferencePixels(IGraphics& g, const ISVG& svg, const IRECT& r,
                                             const std::vector<IControl*>& hide)
{
  return ReferencePixels(g, svg, r, hide, r);
}

// The colour a drawing of color leaves over an opaque below.
inline IColor Over(const IColor& color, const IColor& below)
{
  auto mix = [&](int c, int b) { return (c * color.A + b * (255 - color.A) + 127) / 255; };
  return IColor(255, mix(color.R, below.R), mix(color.G, below.G), mix(color.B, below.B));
}

// True when two opaque colours differ by at most tolerance in each channel.
inline bool CloseTo(const IColor& a, const IColor& b, int tolerance = 3)
{
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

} // namespace controlstest
