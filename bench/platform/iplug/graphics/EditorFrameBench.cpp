// Time to render an editor frame into the back buffer: a full frame of a few hundred simple
// controls at draw scales 1, 2 and 3, and a frame in which only one display-sized control is dirty.

#include "EditorFrameControls.h"

#include <benchmark/benchmark.h>

using namespace editorbench;

namespace {

IGraphics* MakeBackBufferOnly(IGEditorDelegate& dlg, float scale) { return new IGraphics(dlg, 960, 720, scale); }

void BM_FullFrame(benchmark::State& state)
{
  Editor editor(static_cast<float>(state.range(0)), MakeBackBufferOnly);
  IGraphics* g = editor.plug.GetUI();
  for (auto _ : state)
    g->DrawAll();
  state.counters["controls"] = g->NControls();
}
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_OneDirtyDisplay(benchmark::State& state)
{
  Editor editor(static_cast<float>(state.range(0)), MakeBackBufferOnly);
  IGraphics* g = editor.plug.GetUI();
  for (auto _ : state)
  {
    editor.display->SetDirty(false);
    g->DrawDirty();
  }
}
BENCHMARK(BM_OneDirtyDisplay)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
