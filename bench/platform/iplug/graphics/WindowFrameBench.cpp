// Time of one editor timer tick in an X11 window when only the display-sized control is dirty:
// the redraw into the back buffer and its copy into the window, as the host's UI thread pays it.
// Needs an X display ($DISPLAY; a virtual one such as Xvfb will do).

#include "EditorFrameControls.h"

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace editorbench;

namespace {

IGraphics* MakeWindow(IGEditorDelegate& dlg, float scale) { return new IGraphicsLinux(dlg, 960, 720, scale); }

void BM_WindowTickOneDirtyDisplay(benchmark::State& state)
{
  if (!std::getenv("DISPLAY"))
  {
    state.SkipWithError("no X display");
    return;
  }
  Editor editor(static_cast<float>(state.range(0)), MakeWindow);
  auto* pUI = static_cast<IGraphicsLinux*>(editor.plug.GetUI());
  if (!pUI || !pUI->IsWindowOpen())
  {
    state.SkipWithError("the window did not open");
    return;
  }
  pUI->ProcessEvents();
  for (auto _ : state)
  {
    editor.display->SetDirty(false);
    pUI->OnTimerTick();
  }
  editor.plug.CloseWindow();
}
BENCHMARK(BM_WindowTickOneDirtyDisplay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
