// The whole editor's 20 ms tick with audio running: between ticks 20 ms of a loud stereo signal go
// through the plug-in (not timed); the tick (the idle task: display packets, readouts, meters, peak
// display, clip displays, spectrum; then the redraw of everything that became dirty into the back
// buffer) is timed, for each big view (peak display, spectrum, clip response) at draw scales 1 and
// 2. Also the full first frame of the whole editor. The baseline is a full frame of an editor
// without controls of the same size: clearing and presenting the back buffer alone.

#include "bench/ui/EmptyEditorPlug.h"
#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditorFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 480;          // 10 ms
constexpr int kBlocksPerTick = 2;    // one 20 ms tick

struct EditorWithAudio
{
  std::unique_ptr<Sheercut> plug;
  std::vector<double> l, r, outL, outR;
  long frame = 0;

  EditorWithAudio(float scale, int bigView)
  {
    gAutoUpdateCheckDone = true; // no network in a benchmark
    plug = std::make_unique<Sheercut>(InstanceInfo{}, MakeHeadlessSheercutEditor);
    plug->HostReset(kRate, kBlock);
    auto set = [this](int paramIdx, double value) {
      plug->SetParameterValue(paramIdx, plug->GetParam(paramIdx)->ToNormalized(value));
    };
    set(kGUIScale, scale);
    set(kBigView_mode, bigView);
    set(kClip0InputVolume_dB, 6.0); // the stage clips: the clip display's marker moves
    plug->OpenWindow(nullptr);
    l.resize(kBlock);
    r.resize(kBlock);
    outL.resize(kBlock);
    outR.resize(kBlock);
    // Settle: the first ticks apply what the opening asked for and draw the first frame.
    for (int i = 0; i < 10; ++i)
      Tick();
  }

  IGraphics& UI() { return *plug->GetUI(); }

  void PlayTick()
  {
    for (int b = 0; b < kBlocksPerTick; ++b)
    {
      for (int i = 0; i < kBlock; ++i, ++frame)
      {
        // Two tones that beat, so that the levels keep moving.
        const double t = static_cast<double>(frame) / kRate;
        l[static_cast<size_t>(i)] = 0.6 * std::sin(2.0 * M_PI * 220.0 * t) + 0.3 * std::sin(2.0 * M_PI * 3311.0 * t);
        r[static_cast<size_t>(i)] = 0.5 * std::sin(2.0 * M_PI * 221.0 * t);
      }
      double* in[2] = {l.data(), r.data()};
      double* out[2] = {outL.data(), outR.data()};
      plug->HostProcess(in, out, kBlock);
    }
  }

  // The tick the host's UI thread pays for: the timer's idle work, then the redraw.
  void Tick()
  {
    plug->HostIdle();
    UI().DrawDirty();
  }
};

void BM_EditorTickWithAudio(benchmark::State& state)
{
  EditorWithAudio editor(static_cast<float>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state)
  {
    state.PauseTiming();
    editor.PlayTick();
    state.ResumeTiming();
    editor.Tick();
  }
  state.counters["controls"] = editor.UI().NControls();
}
// Scale 1 and 2; big view 0 peak display, 1 spectrum, 2 clip response.
BENCHMARK(BM_EditorTickWithAudio)
  ->ArgsProduct({{1, 2}, {0, 1, 2}})
  ->ArgNames({"scale", "view"})
  ->Unit(benchmark::kMillisecond);

void BM_EditorFullFrame(benchmark::State& state)
{
  EditorWithAudio editor(static_cast<float>(state.range(0)), 0);
  for (auto _ : state)
    editor.UI().DrawAll();
}
BENCHMARK(BM_EditorFullFrame)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

// Baseline: a full frame of an editor of the same size holding one panel that fills it: clearing,
// filling and presenting the back buffer alone.
using EmptyPlug = EmptyEditorPlug<IGraphics>;

void BM_OnePanelFullFrame(benchmark::State& state)
{
  EmptyPlug plug(static_cast<float>(state.range(0)));
  plug.OpenWindow(nullptr);
  plug.GetUI()->AttachPanelBackground(IPattern(IColor(255, 70, 70, 70)));
  for (auto _ : state)
    plug.GetUI()->DrawAll();
}
BENCHMARK(BM_OnePanelFullFrame)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

} // namespace
