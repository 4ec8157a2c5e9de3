// Time of the 20 ms editor timer tick of Sheercut with its editor open in an X11 window and nothing
// changed: the host changes taken, the idle task's editor steps, and the window's tick (tooltip,
// redraw of what is dirty), as the host's UI thread pays for it at draw scales 1, 2 and 3. The
// baseline is the same tick of an empty editor window of the same size. Needs an X display
// ($DISPLAY; a virtual one such as Xvfb will do).

#include "bench/ui/EmptyEditorPlug.h"
#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditorFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

// Opens plug's editor in a window, lets the first ticks apply what the opening asked for and draw
// the first frame, times the tick and closes the window: the number of controls, or -1 when there
// was no display or no window (the benchmark then says so).
template <class Plug>
int TimeTheTick(benchmark::State& state, Plug& plug)
{
  if (!std::getenv("DISPLAY"))
  {
    state.SkipWithError("no X display");
    return -1;
  }
  plug.OpenWindow(nullptr);
  auto* pUI = static_cast<IGraphicsLinux*>(plug.GetUI());
  if (!pUI || !pUI->IsWindowOpen())
  {
    state.SkipWithError("the window did not open");
    return -1;
  }
  for (int i = 0; i < 3; ++i)
  {
    pUI->ProcessEvents();
    plug.HostIdle();
  }
  for (auto _ : state)
    plug.HostIdle();
  const int controls = pUI->NControls();
  plug.CloseWindow();
  return controls;
}

void BM_SheercutEditorTickNothingChanged(benchmark::State& state)
{
  gAutoUpdateCheckDone = true; // no network in a benchmark
  Sheercut plug(InstanceInfo{}, MakeSheercutEditor);
  const IParam* pScale = plug.GetParam(kGUIScale);
  plug.SetParameterValue(kGUIScale, pScale->ToNormalized(static_cast<double>(state.range(0))));
  const int controls = TimeTheTick(state, plug);
  if (controls >= 0)
    state.counters["controls"] = controls;
}
BENCHMARK(BM_SheercutEditorTickNothingChanged)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Baseline: an editor window of the same size without controls.
using EmptyPlug = EmptyEditorPlug<IGraphicsLinux>;

void BM_EmptyEditorTick(benchmark::State& state)
{
  EmptyPlug plug(static_cast<float>(state.range(0)));
  TimeTheTick(state, plug);
}
BENCHMARK(BM_EmptyEditorTick)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
