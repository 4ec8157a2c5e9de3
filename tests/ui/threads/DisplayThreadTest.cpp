// The displays drawn on the editor thread while the audio thread renders and the host automates
// the stage parameters: the clip-response displays evaluate their curves (and a handle is dragged),
// the meters and the peak display take their levels and packets from the idle task. Under
// ThreadSanitizer (./test.sh builds this program so) no data race may show; in every build the
// curves stay finite.

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/SheercutEditorFactory.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "util/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace iplug;
using namespace iplug::igraphics;

// What the host automates from the audio thread: the fields the curves are made of, in every
// stage, and the switches that choose the edited stage.
const int kAutomatedFields[] = {kStageMode,         kStageDualMode,       kStageLinkCeilPN_mode, kStageLinkTonePN_mode,
                                kStageCeiling_dBFS, kStageTone_pct,       kStageCeilingN_dBFS,   kStageAdvancedA_pct,
                                kStageAdvancedB_pct, kStageAdvancedNB_pct, kStageInputVolume_dB};

TEST(ThreadedUse, DisplaysDrawWhileAudioRunsAndTheHostAutomates)
{
  constexpr int kBlockSize = 128;
  constexpr int kMinBlocks = 400;
  constexpr int kMinFrames = 30;
  Sheercut plug(InstanceInfo{}, MakeHeadlessSheercutEditor);
  plug.HostReset(48000.0, kBlockSize);
  plug.OpenWindow(nullptr);
  IGraphics& g = *plug.GetUI();
  const EditorTheme& theme = static_cast<SheercutEditor&>(*plug.GetEditorHalf()).GetTheme();

  IVClipDisplayControlKS* displays[kNumClipStages];
  for (int s = 0; s < kNumClipStages; ++s)
  {
    displays[s] = new IVClipDisplayControlKS(
      IRECT(300.f, 85.f, 844.f, 461.f), IVClipDisplayControlKS::ConsecutiveParams(StageParamIdx(s, kStageMode)), " ",
      theme.mStyleClipDisplay, 3.f, MakeClipResponseFunc(plug));
    g.AttachControl(displays[s], kCtrlTagClipDisplay0 + s);
  }
  for (int tag : {kCtrlTagMeterIn, kCtrlTagMeterOut})
    g.AttachControl(new IVMeterControlKS<2>(IRECT(30.f, 60.f, 100.f, 486.f), kPeakDisplayMeterScale,
                                            kActionResetMeasurement, "  ", theme.mStyleMeter, false, false, 16.f),
                    tag);
  g.AttachControl(new IVPeakLevelControlKS<5, 1>(IRECT(300.f, 85.f, 844.f, 461.f), "Scope", theme.mStylePeakDisplay,
                                                 false, false),
                  kCtrlTagPeakDisplay);
  plug.SetParameterValue(StageParamIdx(0, kStageMode), plug.GetParam(StageParamIdx(0, kStageMode))->ToNormalized(4));
  static_cast<SheercutEditor&>(*plug.GetEditorHalf()).UpdateGUI();

  std::atomic<bool> audioDone{false};
  std::atomic<int> frames{0};
  std::thread audio([&] {
    std::mt19937 rng(1);
    const std::vector<double> left = testutil::Sine(kBlockSize, 997.0, 48000.0, 1.3);
    const std::vector<double> right = testutil::Sine(kBlockSize, 2011.0, 48000.0, 0.9);
    std::vector<double> outL(kBlockSize), outR(kBlockSize);
    double* in[2] = {const_cast<double*>(left.data()), const_cast<double*>(right.data())};
    double* out[2] = {outL.data(), outR.data()};
    for (int block = 0; block < kMinBlocks || frames < kMinFrames; ++block)
    {
      const int stage = static_cast<int>(rng() % kNumClipStages);
      const int field = kAutomatedFields[rng() % std::size(kAutomatedFields)];
      plug.HostSetParameter(StageParamIdx(stage, field), std::uniform_real_distribution<double>(0.0, 1.0)(rng));
      if (block % 16 == 0)
        plug.HostSetParameter(kEnableMultiBand, (block / 16) % 2);
      if (block % 24 == 0)
        plug.HostSetParameter(kActiveBand, plug.GetParam(kActiveBand)->ToNormalized((block / 24) % 3));
      plug.HostProcess(in, out, kBlockSize);
    }
    audioDone = true;
  });

  // The editor: ticks, redraws of every display, and a drag of the first handle of the shown one.
  const ClipCurveFunc curve = MakeClipResponseFunc(plug);
  bool curvesFinite = true;
  for (int frame = 0; !audioDone; ++frame)
  {
    plug.HostIdle();
    g.DrawAll();
    IVClipDisplayControlKS& display = *displays[frame % kNumClipStages];
    g.OnMouseOver(display.HandleX(0), display.HandleY(0), IMouseMod());
    display.OnMouseDrag(0.f, 0.f, frame % 2 ? 3.f : -3.f, frame % 3 ? -2.f : 2.f, IMouseMod());
    for (float u : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
      curvesFinite = curvesFinite && std::isfinite(curve(u, kClipCurveSample));
    ++frames;
  }
  audio.join();
  EXPECT_TRUE(curvesFinite);
}

} // namespace
