// The displays in Sheercut's real editor window at scale 2, driven like a user would: a private
// virtual X server, xdotool for the mouse and the keyboard, audio rendered and the editor timer
// ticked between the steps as a host would. The meters and the peak display show what was played,
// a press on the peak display shows its readout, the wheel over a meter steps the shared scale,
// a click on a meter restarts the measurements, and a handle of the clip display follows the
// pointer (ten times slower with Shift). Screenshots are saved for the eye.

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "util/Signals.h"

// Last: Xlib's macros (None, Bool) would rename parts of the headers above.
#include "ui/SheercutWindowFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

using MeterControl = IVMeterControlKS<2>;
using PeakControl = IVPeakLevelControlKS<5, 1>;

constexpr float kScale = 2.f;
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;
// Where the layout puts the meters and the big view.
const IRECT kMeterIn(29.2f, 60.f, 102.8f, 486.67f);
const IRECT kMeterOut(857.2f, 60.f, 930.8f, 486.67f);
const IRECT kBigView(300.f, 85.6f, 844.f, 461.07f);

class DisplayWindowTest : public windowtest::SheercutWindowTest
{
protected:
  void BeforeOpen() override
  {
    SetPlain(kGUIScale, kScale);
    mPlug->HostReset(kRate, kBlock);
  }
  void SetUp() override
  {
    SheercutWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    ASSERT_EQ(UI().GetDrawScale(), kScale);
    // The test attaches its own displays: the layout's controls go.
    UI().RemoveAllControls();
  }

  void Set(int paramIdx, double value) { mPlug->SetParamAndInform(paramIdx, value); }

  // Plays the signal, 20 ms at a time, with an editor tick after each.
  void Play(const std::vector<double>& signal)
  {
    std::vector<double> outL(kBlock), outR(kBlock);
    for (size_t start = 0; start + kBlock <= signal.size(); start += kBlock)
    {
      double* in[2] = {const_cast<double*>(signal.data()) + start, const_cast<double*>(signal.data()) + start};
      double* out[2] = {outL.data(), outR.data()};
      mPlug->HostProcess(in, out, kBlock);
      if ((start / kBlock) % 2 == 1)
        mPlug->HostIdle();
    }
  }

  void Shot(const char* name)
  {
    mUser->Pump(60);
    Screenshot(std::string("window_") + name + ".png");
  }
};

TEST_F(DisplayWindowTest, TheDisplaysShowWhatPlaysAndAnswerTheMouse)
{
  const EditorTheme& theme = Editor().GetTheme();
  auto* pIn = new MeterControl(kMeterIn, kPeakDisplayMeterScale, kActionResetMeasurement, "  ", theme.mStyleMeter,
                               false, false, 16.f);
  UI().AttachControl(pIn, kCtrlTagMeterIn);
  UI().AttachControl(new MeterControl(kMeterOut, kPeakDisplayMeterScale, kActionResetMeasurement, "  ",
                                      theme.mStyleMeter, false, false, 16.f),
                     kCtrlTagMeterOut);
  auto* pPeak = new PeakControl(kBigView, "Scope", theme.mStylePeakDisplay.WithFrameThickness(1.f), false, false);
  UI().AttachControl(pPeak, kCtrlTagPeakDisplay);
  auto* pClip =
    new IVClipDisplayControlKS(kBigView, IVClipDisplayControlKS::ConsecutiveParams(StageParamIdx(0, kStageMode)), " ",
                               theme.mStyleClipDisplay, 3.f, MakeClipResponseFunc(*mPlug));
  UI().AttachControl(pClip, kCtrlTagClipDisplay0);
  pClip->Hide(true);
  Set(kClip0Ceiling_dBFS, -6.0);
  Editor().UpdateGUI();

  // Two seconds of 1 kHz at -12 dBFS, then one at +0 dBFS (clipped to the -6 dBFS ceiling).
  Play(testutil::Sine(96000, 1000.0, kRate, std::pow(10.0, -12.0 / 20.0)));
  Play(testutil::Sine(48000, 1000.0, kRate, 1.0));
  mUser->Pump(60);
  EXPECT_NEAR(pIn->mMaxPeakDb[0], 0.f, 0.01f);
  EXPECT_NEAR(pIn->mCeilingDb, -6.f, 1e-6f);
  // The input meter's bar lit at -3 dB, the window's pixels as the server holds them.
  const IRECT& bar = pIn->mBarBounds[0];
  const float lit = bar.B - bar.H() * (45.f / 54.f); // -3 dB on the -48 .. +6 dB scale
  bool anyLit = false;
  for (float y = lit; y < lit + 4.f; y += 0.5f)
    anyLit = anyLit || mUser->PixelAt(bar.MW(), y).R > 150;
  EXPECT_TRUE(anyLit);
  Shot("meters_peak");

  // Held down in the peak display: the readout; let go: gone.
  const IRECT plot = pPeak->GetPlotBounds();
  mUser->MoveTo(plot.MW(), plot.T + plot.H() * 0.25f);
  mUser->Xdo({"mousedown", "1"});
  EXPECT_TRUE(pPeak->mShowCursorReadout);
  Shot("peak_readout");
  mUser->Xdo({"mouseup", "1"});
  EXPECT_FALSE(pPeak->mShowCursorReadout);

  // The wheel over a meter steps "Peak display meter scale" within its range, the host hears.
  const double scaleBefore = mPlug->GetParam(kPeakDisplayMeterScale)->Value();
  mUser->MoveTo(kMeterOut.MW(), kMeterOut.MH());
  mPlug->mInformedParamChanges.clear();
  mUser->Xdo({"click", "5"}); // wheel down: a wider range
  ASSERT_TRUE(mUser->Pump(500, [&] { return mPlug->GetParam(kPeakDisplayMeterScale)->Value() != scaleBefore; }));
  EXPECT_EQ(mPlug->GetParam(kPeakDisplayMeterScale)->Value(), scaleBefore + 1.0);
  ASSERT_FALSE(mPlug->mInformedParamChanges.empty());
  EXPECT_EQ(mPlug->mInformedParamChanges.back().paramIdx, kPeakDisplayMeterScale);
  mUser->Pump(60);
  EXPECT_EQ(pPeak->mScaleMode, static_cast<int>(scaleBefore) + 1) << "the peak display follows the meters' scale";

  // A click on a meter restarts the measurements: both highest peaks start again from silence.
  mUser->Xdo({"click", "1"});
  Play(std::vector<double>(kBlock * 2, 0.0));
  mUser->Pump(60);
  EXPECT_EQ(pIn->mMaxPeakDb[0], -144.f);

  // The clip display of a "Clip Adv" stage in the big view: handle 0 follows the pointer.
  Set(kClip0Mode, 4);
  Set(kClip0Tone_pct, 100.0);
  Set(kClip0AdvancedA_pct, 30.0);
  Set(kClip0AdvancedB_pct, 60.0);
  Editor().UpdateGUI();
  pPeak->Hide(true);
  pClip->Hide(false);
  Play(testutil::Sine(4800, 1000.0, kRate, 0.3));
  mUser->Pump(100);
  const float startX = pClip->HandleX(0), startY = pClip->HandleY(0);
  mUser->MoveTo(startX, startY);
  ASSERT_TRUE(pClip->IsHovered(0));
  Shot("clip_hover");
  mUser->DragBy(startX, startY, 8, -4, 5); // 4 and -2 editor units each
  EXPECT_NEAR(pClip->HandleX(0), startX + 20.f, 0.3f);
  EXPECT_NEAR(pClip->HandleY(0), startY - 10.f, 0.3f);
  Shot("clip_dragged");

  // With Shift a tenth of the way.
  const double aBefore = mPlug->GetParam(kClip0AdvancedA_pct)->Value();
  const float shiftX = pClip->HandleX(0);
  mUser->MoveTo(shiftX, pClip->HandleY(0));
  mUser->Xdo({"keydown", "shift"});
  mUser->DragBy(shiftX, pClip->HandleY(0), 8, 0, 5);
  mUser->Xdo({"keyup", "shift"});
  EXPECT_NEAR(pClip->HandleX(0), shiftX + 2.f, 0.3f);
  EXPECT_GT(mPlug->GetParam(kClip0AdvancedA_pct)->Value(), aBefore);
}

} // namespace
