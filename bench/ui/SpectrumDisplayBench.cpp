// The spectrum display's cost on the editor thread. Per packet: the analysis of one spectrum
// packet (two channels: copy, window, transform, magnitudes and smoothing), next to its baseline,
// the FFT library alone (FFTW's single-precision 8192-point real transform, planned the same way,
// twice: once per channel). Per tick: the worst a 20 ms timer tick brings, four packets analysed
// and the display drawn at scale 1 (grid, both curves, the multiband overlay and the readout) into
// the editor's back buffer; and the drawing alone, with and without the two curves.

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/SheercutEditorFactory.h"
#include "ui/displays/SpectrumDisplay.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <memory>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

constexpr int kFrame = 2 * kSpectrumPacketSize;

// Packets of noise with a tone, as the engine sends them at 48 kHz.
std::vector<SpectrumSender::Data> MakePackets(int n)
{
  const std::vector<double> noise = testutil::Noise(kSpectrumPacketSize * n, 0.3, 11);
  std::vector<SpectrumSender::Data> packets(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p)
  {
    SpectrumSender::Data& packet = packets[static_cast<size_t>(p)];
    packet.ctrlTag = kCtrlTagSpectrum;
    packet.sampleRate = 48000.f;
    for (int i = 0; i < kSpectrumPacketSize; ++i)
    {
      const double x = noise[static_cast<size_t>(p * kSpectrumPacketSize + i)];
      packet.vals[0][static_cast<size_t>(i)] = static_cast<float>(x);
      packet.vals[1][static_cast<size_t>(i)] = static_cast<float>(x > 0.25 ? 0.25 : x < -0.25 ? -0.25 : x);
    }
  }
  return packets;
}

std::unique_ptr<SpectrumDisplayKS> MakeDisplay(IEditorDelegate* pPlug, const IVStyle& style)
{
  auto pDisplay = std::make_unique<SpectrumDisplayKS>(
    IRECT(300.f, 85.6f, 844.f, 461.07f),
    std::initializer_list<int>{kNoParameter, kNoParameter, kNoParameter, kNoParameter, kNoParameter, kEnableMultiBand,
                               kActiveBand, kMB0CrossOverFreq, kMB1CrossOverFreq, kClip1OutputVolume_dB,
                               kClip2OutputVolume_dB, kClip3OutputVolume_dB, kClip1Active, kClip2Active, kClip3Active,
                               kClip1Solo, kClip2Solo, kClip3Solo, kClip1Mute, kClip2Mute, kClip3Mute},
    pPlug, 48000.f, "IVSpectrumExtControlKS", style, true, false);
  pDisplay->SetChannelEnabled(0, true);
  pDisplay->SetChannelEnabled(1, true);
  pDisplay->SetBallisticsTimes(5.f, 50.f);
  return pDisplay;
}

// Baseline: the transform alone, once per channel.
void BM_FFTWRealTransform8192TwoChannels(benchmark::State& state)
{
  float* pBuffer = fftwf_alloc_real(2 * (kFrame + 2));
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(kFrame, pBuffer, reinterpret_cast<fftwf_complex*>(pBuffer), FFTW_ESTIMATE);
  const std::vector<double> noise = testutil::Noise(kFrame, 0.3, 11);
  for (auto _ : state)
  {
    for (int c = 0; c < 2; ++c)
    {
      float* pFrame = pBuffer + c * (kFrame + 2);
      for (int i = 0; i < kFrame; ++i)
        pFrame[i] = static_cast<float>(noise[static_cast<size_t>(i)]);
      fftwf_execute_dft_r2c(plan, pFrame, reinterpret_cast<fftwf_complex*>(pFrame));
    }
    benchmark::DoNotOptimize(pBuffer[100]);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(pBuffer);
}
BENCHMARK(BM_FFTWRealTransform8192TwoChannels)->Unit(benchmark::kMicrosecond);

// One packet through the display's analysis, both channels.
void BM_SpectrumAnalysePacket(benchmark::State& state)
{
  const auto pDisplay = MakeDisplay(nullptr, IVStyle());
  const std::vector<SpectrumSender::Data> packets = MakePackets(4);
  size_t next = 0;
  for (auto _ : state)
  {
    const SpectrumSender::Data& packet = packets[next++ % packets.size()];
    pDisplay->OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
    benchmark::DoNotOptimize(pDisplay->mSpectrum.vals[0][100]);
  }
}
BENCHMARK(BM_SpectrumAnalysePacket)->Unit(benchmark::kMicrosecond);

// The display in Sheercut's headless editor at scale 1, in multiband mode with the pointer over it
// (the overlay and the readout drawn), fed with six packets.
struct DisplayInEditor
{
  DisplayInEditor() : plug(InstanceInfo{}, MakeHeadlessSheercutEditor), packets(MakePackets(8))
  {
    gAutoUpdateCheckDone = true;
    plug.SetParameterValue(kEnableMultiBand, 1.0);
    plug.OpenWindow(nullptr);
    IGraphics& g = *plug.GetUI();
    const EditorTheme& theme = static_cast<SheercutEditor&>(*plug.GetEditorHalf()).GetTheme();
    pDisplay = MakeDisplay(&plug, theme.mStyleSpectrum.WithFrameThickness(1.f)).release();
    g.AttachControl(pDisplay, kCtrlTagSpectrum, "SpectrumDisplay");
    pDisplay->SetCurveColors(0, theme.mColorInputLine, theme.mColorInputFill);
    pDisplay->SetCurveColors(1, theme.mColorOutputLine, theme.mColorOutputFill);
    pDisplay->ShowCursorReadout();
    g.OnMouseOver(600.f, 200.f, IMouseMod());
    for (int i = 0; i < 6; ++i)
      Analyse();
    g.DrawAll();
  }
  ~DisplayInEditor() { plug.CloseWindow(); }
  void Analyse()
  {
    const SpectrumSender::Data& packet = packets[next++ % packets.size()];
    pDisplay->OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
  }

  Sheercut plug;
  std::vector<SpectrumSender::Data> packets;
  SpectrumDisplayKS* pDisplay = nullptr;
  size_t next = 0;
};

// The worst tick: four packets analysed, then what they made dirty drawn.
void BM_SpectrumTickFourPacketsAndDraw(benchmark::State& state)
{
  DisplayInEditor editor;
  IGraphics& g = *editor.plug.GetUI();
  for (auto _ : state)
  {
    for (int i = 0; i < 4; ++i)
      editor.Analyse();
    g.DrawDirty();
  }
}
BENCHMARK(BM_SpectrumTickFourPacketsAndDraw)->Unit(benchmark::kMicrosecond);

// The drawing alone, without curves (the editor's body under the display, grid, labels, overlay,
// readout) and with both: what the curves cost.
void BM_SpectrumDraw(benchmark::State& state)
{
  DisplayInEditor editor;
  IGraphics& g = *editor.plug.GetUI();
  editor.pDisplay->mChannelEnabled[0] = editor.pDisplay->mChannelEnabled[1] = state.range(0) > 0;
  for (auto _ : state)
  {
    editor.pDisplay->SetDirty(false);
    g.DrawDirty();
  }
}
BENCHMARK(BM_SpectrumDraw)->ArgName("curves")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
