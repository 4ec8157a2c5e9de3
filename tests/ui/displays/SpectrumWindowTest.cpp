// The spectrum display in Sheercut's editor in a real X11 window on a private virtual X server,
// driven with xdotool as a user would: audio through the engine reaches the curves at the timer's
// ticks, and dragging crossover 1 with the mouse sends the host exactly that parameter, inside one
// gesture. The window's picture is saved for a look.

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "ui/displays/SpectrumDisplay.h"
#include "util/PngPixels.h"
#include "util/Signals.h"

// Last: Xlib's macros (None, Bool) would rename parts of the headers above.
#include "ui/SheercutWindowFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace spectrumwindowtest {

using namespace iplug;
using namespace iplug::igraphics;

// The editor's display area and the plot inside it.
const IRECT kDisplay(300.f, 85.6f, 844.f, 461.07f);
const IRECT kPlot = kDisplay.GetPadded(-4.f);

bool Near(const IRECT& a, const IRECT& b)
{
  return std::fabs(a.L - b.L) < 0.01f && std::fabs(a.T - b.T) < 0.01f && std::fabs(a.R - b.R) < 0.01f
         && std::fabs(a.B - b.B) < 0.01f;
}

class SpectrumWindowTest : public windowtest::SheercutWindowTest
{
protected:
  void BeforeOpen() override
  {
    SetPlain(kEnableMultiBand, 1.0);
    SetPlain(kBigView_mode, 1.0);
    mPlug->HostReset(48000.0, 512);
  }
  void SetUp() override
  {
    SheercutWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_TRUE(UI().IsWindowOpen());
    // The layout's spectrum, shown by the big view switch and configured by the GUI update.
    mSpectrum = dynamic_cast<SpectrumDisplayKS*>(UI().GetControlWithTag(kCtrlTagSpectrum));
    ASSERT_NE(mSpectrum, nullptr);
    ASSERT_TRUE(Near(mSpectrum->GetRECT(), kDisplay));
    mPlug->SendCurrentParamValuesFromDelegate();
    mUser->Pump(200);
  }

  // Audio through the engine, one 512-sample block per timer tick or so.
  void Play(const std::function<double(int)>& signal, int blocks)
  {
    std::vector<double> left(512), right(512), outL(512), outR(512);
    for (int b = 0; b < blocks; ++b)
    {
      for (int i = 0; i < 512; ++i)
        left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = signal(mPlayed + i);
      mPlayed += 512;
      double* ins[2] = {left.data(), right.data()};
      double* outs[2] = {outL.data(), outR.data()};
      mPlug->HostProcess(ins, outs, 512);
      if (b % 4 == 3)
        mUser->Pump(5);
    }
  }

  SpectrumDisplayKS* mSpectrum = nullptr;
  int mPlayed = 0;
};

TEST_F(SpectrumWindowTest, DraggingCrossover1SendsTheHostThatParameterInOneGestureAndTheCurvesShow)
{
  // Noise and a 1 kHz tone at -6 dBFS through the engine: both curves rise at the timer's ticks.
  const std::vector<double> noise = testutil::Noise(512 * 96, 0.2, 3);
  Play([&](int n) { return noise[static_cast<size_t>(n)] + 0.5 * std::sin(2.0 * testutil::kPi * 1000.0 * n / 48000.0); },
       96);
  mUser->Pump(100);
  ASSERT_TRUE(mSpectrum->mChannelEnabled[0] && mSpectrum->mChannelEnabled[1]);
  ASSERT_GT(mSpectrum->mSpectrum.vals[0][171], 0.3f); // the tone's bin, near -6 dB

  // Crossover 1 (200 Hz) dragged 100 px to the right in five steps.
  const float x = mSpectrum->mCrossoverRect[0].MW();
  const float y = kPlot.T + 0.25f * kPlot.H();
  mUser->MoveTo(x - 40.f, y);
  mUser->MoveTo(x, y);
  ASSERT_TRUE(mSpectrum->mHoverCrossover[0]);
  mPlug->mInformedParamChanges.clear();
  mPlug->mInformedGestures.clear();
  mUser->DragBy(x, y, 20, 0, 5);

  // 100 px of 536 px over the axis' 3.3 decades: 200 Hz x 2000^(100 / 536).
  const double expected = 200.0 * std::pow(2000.0, 100.0 / kPlot.W());
  EXPECT_NEAR(mPlug->GetParam(kMB0CrossOverFreq)->Value(), expected, 0.005 * expected);
  EXPECT_NEAR(static_cast<double>(mPlug->mMBCrossOverFreq1), expected, 0.005 * expected);
  EXPECT_EQ(mPlug->GetParam(kMB1CrossOverFreq)->Value(), 3000.0);
  ASSERT_GE(mPlug->mInformedParamChanges.size(), 2u);
  for (const auto& report : mPlug->mInformedParamChanges)
    EXPECT_EQ(report.paramIdx, kMB0CrossOverFreq);
  ASSERT_EQ(mPlug->mInformedGestures.size(), 2u);
  EXPECT_TRUE(mPlug->mInformedGestures[0].begin && mPlug->mInformedGestures[0].paramIdx == kMB0CrossOverFreq);
  EXPECT_TRUE(!mPlug->mInformedGestures[1].begin && mPlug->mInformedGestures[1].paramIdx == kMB0CrossOverFreq);

  // The picture: the crossover's line at its new place, the pointer's readout beside it.
  Play([&](int n) { return noise[static_cast<size_t>(n % noise.size())] + 0.5 * std::sin(2.0 * testutil::kPi * 1000.0 * n / 48000.0); },
       24);
  mUser->Pump(100);
  const testutil::PngPixels image(Screenshot("spectrum_window.png"));
  ASSERT_EQ(image.Width(), 960);
  // The input's line crosses the -6 dB region at 1 kHz.
  const float x1k = kPlot.L + std::log10(1000.f / 10.f) / std::log10(2000.f) * kPlot.W();
  int lit = 0;
  for (float py = kPlot.T; py < kPlot.T + 0.15f * kPlot.H(); py += 1.f)
    for (float px = x1k - 3.f; px <= x1k + 3.f; px += 1.f)
      lit += image.At(px, py).R > 80;
  EXPECT_GT(lit, 0);
}

} // namespace spectrumwindowtest
