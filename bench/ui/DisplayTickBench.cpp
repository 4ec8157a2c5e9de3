// Time of one 20 ms editor tick that feeds and redraws the live displays in an X11 window: both
// level meters, the peak display (the packets of 20 ms of audio) and the four clip-response
// displays (the input level), with the big view showing the peak display (second argument 0) or
// the edited stage's clip display (2: its curve swept again at the new input level), or, as the
// worst case, both at once (3), at draw scales 1 and 2. Before each tick, outside the timing, the
// plug-in renders 20 ms of a sine whose level changes from tick to tick. The baseline
// (BM_BlankDisplaysTick) is the same tick with controls that draw nothing in the same places:
// what the window costs to clear, repaint the background under them and show them. Needs an X
// display ($DISPLAY; a virtual one such as Xvfb will do).

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/SheercutEditorFactory.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 480;
constexpr double kPhaseStep = 2.0 * 3.14159265358979323846 * 1000.0 / kRate; // 1 kHz
// Where the layout puts the meters and the big view.
const IRECT kMeterIn(29.2f, 60.f, 102.8f, 486.67f);
const IRECT kMeterOut(857.2f, 60.f, 930.8f, 486.67f);
const IRECT kBigView(300.f, 85.6f, 844.f, 461.07f);

// A control that draws nothing and is redrawn at every tick: the baseline's stand-in for a display.
class BlankControl : public IControl
{
public:
  explicit BlankControl(const IRECT& bounds) : IControl(bounds) {}
  void Draw(IGraphics&) override {}
  void OnIdleTick() { SetDirty(false); }
};

// Opens the editor at the scale of the first argument, lets attach() place its controls, then
// times ticks, each after 20 ms of audio; perTick runs before each tick, inside the timing.
void RunTicks(benchmark::State& state, const std::function<void(Sheercut&, IGraphicsLinux&)>& attach,
              const std::function<void()>& perTick = nullptr)
{
  if (!std::getenv("DISPLAY"))
  {
    state.SkipWithError("no X display");
    return;
  }
  gAutoUpdateCheckDone = true; // no network in a benchmark
  Sheercut plug(InstanceInfo{}, MakeSheercutEditor);
  plug.SetParameterValue(kGUIScale, plug.GetParam(kGUIScale)->ToNormalized(static_cast<double>(state.range(0))));
  plug.SetParameterValue(kClip0Mode, plug.GetParam(kClip0Mode)->ToNormalized(4.0)); // "Clip Adv": handles too
  plug.HostReset(kRate, kBlock);
  plug.OpenWindow(nullptr);
  auto* pUI = static_cast<IGraphicsLinux*>(plug.GetUI());
  if (!pUI || !pUI->IsWindowOpen())
  {
    state.SkipWithError("the window did not open");
    return;
  }
  attach(plug, *pUI);
  static_cast<SheercutEditor&>(*plug.GetEditorHalf()).UpdateGUI();

  std::vector<double> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
  double* in[2] = {left.data(), right.data()};
  double* out[2] = {outL.data(), outR.data()};
  double phase = 0.0;
  int tick = 0;
  auto render20ms = [&] {
    const double amplitude = std::pow(10.0, (-24.0 + (tick++ % 24)) / 20.0);
    for (int b = 0; b < 2; ++b)
    {
      for (int i = 0; i < kBlock; ++i, phase += kPhaseStep)
        left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = amplitude * std::sin(phase);
      plug.HostProcess(in, out, kBlock);
    }
  };
  // The first ticks apply what the opening asked for and draw the first frame.
  for (int i = 0; i < 3; ++i)
  {
    render20ms();
    pUI->ProcessEvents();
    plug.HostIdle();
  }
  for (auto _ : state)
  {
    state.PauseTiming();
    render20ms();
    state.ResumeTiming();
    if (perTick)
      perTick();
    plug.HostIdle();
  }
  plug.CloseWindow();
}

void BM_DisplaysTick(benchmark::State& state)
{
  const int view = static_cast<int>(state.range(1));
  RunTicks(state, [view](Sheercut& plug, IGraphicsLinux& ui) {
    const EditorTheme& theme = static_cast<SheercutEditor&>(*plug.GetEditorHalf()).GetTheme();
    for (auto [tag, bounds] : {std::pair(kCtrlTagMeterIn, kMeterIn), std::pair(kCtrlTagMeterOut, kMeterOut)})
      ui.AttachControl(new IVMeterControlKS<2>(bounds, kPeakDisplayMeterScale, kActionResetMeasurement, "  ",
                                               theme.mStyleMeter, false, false, 16.f),
                       tag);
    auto* pPeak =
      new IVPeakLevelControlKS<5, 1>(kBigView, "Scope", theme.mStylePeakDisplay.WithFrameThickness(1.f), false, false);
    ui.AttachControl(pPeak, kCtrlTagPeakDisplay);
    pPeak->Hide(view == 2);
    // The four clip displays; the edited stage's may be shown.
    for (int s = 0; s < kNumClipStages; ++s)
    {
      auto* pDisplay = new IVClipDisplayControlKS(
        kBigView, IVClipDisplayControlKS::ConsecutiveParams(StageParamIdx(s, kStageMode)), " ", theme.mStyleClipDisplay,
        3.f, MakeClipResponseFunc(plug));
      ui.AttachControl(pDisplay, kCtrlTagClipDisplay0 + s);
      pDisplay->Hide(s != 0 || view == 0);
    }
  });
}
BENCHMARK(BM_DisplaysTick)
  ->ArgNames({"scale", "view"})
  ->ArgsProduct({{1, 2}, {0, 2, 3}})
  ->Unit(benchmark::kMicrosecond);

void BM_BlankDisplaysTick(benchmark::State& state)
{
  std::vector<BlankControl*> blanks;
  RunTicks(
    state,
    [&blanks](Sheercut&, IGraphicsLinux& ui) {
      for (const IRECT& bounds : {kMeterIn, kMeterOut, kBigView})
        blanks.push_back(static_cast<BlankControl*>(ui.AttachControl(new BlankControl(bounds))));
    },
    [&blanks] {
      for (BlankControl* pBlank : blanks)
        pBlank->OnIdleTick();
    });
}
BENCHMARK(BM_BlankDisplaysTick)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
