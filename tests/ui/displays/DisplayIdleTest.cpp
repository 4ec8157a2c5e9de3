// What the editor's idle ticks and GUI updates write into the displays: the meters' levels and
// the edited stage's ceiling, the peak display's ceiling lines and history, the clip displays'
// input level, the animation switches, the measurement reset from a meter's click; and
// screenshots of the displays fed with known levels at scales 1 and 2.

#include "DisplayFixture.h"

#include "util/PngPixels.h"

#include <cmath>
#include <string>

namespace editortest {
namespace display_idle_test {

// Where the layout puts the meters and the big display.
const IRECT kMeterIn(29.2f, 60.f, 102.8f, 486.67f);
const IRECT kMeterOut(857.2f, 60.f, 930.8f, 486.67f);
const IRECT kDisplay(300.f, 85.6f, 844.f, 461.07f);

float Db(double level) { return static_cast<float>(20.0 * std::log10(level)); }

class DisplayIdleTest : public DisplayTest
{
protected:
  // A block that ends with a peak of the given size on each channel (so the fast followers hold
  // it exactly), silence before it.
  void RenderPeaks(double left, double right)
  {
    std::vector<double> l(kBlock, 0.0), r(kBlock, 0.0);
    l.back() = left;
    r.back() = -right;
    Render(l, r);
  }
  double Param(int idx) { return mPlug->GetParam(idx)->Value(); }
};

TEST_F(DisplayIdleTest, TheMetersShowTheFollowersInDbAndTheInputMeterTheEditedStagesCeiling)
{
  OpenOnBlack();
  MeterControl& in = AttachMeter(kCtrlTagMeterIn, kMeterIn);
  MeterControl& out = AttachMeter(kCtrlTagMeterOut, kMeterOut);
  Set(kClip0Ceiling_dBFS, -3.0);
  RenderPeaks(0.5, 0.25);
  mPlug->HostIdle();
  // The input side: the stage's input after its input gain (0 dB).
  EXPECT_FLOAT_EQ(in.mPeakDb[0], Db(0.5));
  EXPECT_FLOAT_EQ(in.mPeakDb[1], Db(0.25));
  EXPECT_FLOAT_EQ(in.mHoldDb[0], Db(0.5));
  EXPECT_FLOAT_EQ(in.mMaxPeakDb[1], Db(0.25));
  // The output side: the clipped output, whose largest sample the stage's curve gave.
  EXPECT_GT(out.mMaxPeakDb[0], -7.f);
  EXPECT_LT(out.mMaxPeakDb[0], -3.f);
  EXPECT_EQ(out.mPeakDb[0], out.mMaxPeakDb[0]);
  EXPECT_FALSE(out.mShowCeiling);

  struct Case
  {
    int enableMB, activeBand, stage, dual;
    double ceilingP, ceilingN, shown;
  };
  for (const Case& c : {Case{0, 0, 0, 0, -3.0, -9.0, -3.0}, Case{0, 0, 0, 1, -3.0, -9.0, -9.0},
                        Case{0, 0, 0, 1, -10.0, -4.0, -10.0}, Case{1, 1, 2, 0, -5.5, -1.0, -5.5},
                        Case{1, 2, 3, 1, -2.0, -7.5, -7.5}, Case{1, 0, 1, 0, -1.25, 0.0, -1.25}})
  {
    Set(kEnableMultiBand, c.enableMB);
    Set(kActiveBand, c.activeBand);
    Set(StageParamIdx(c.stage, kStageDualMode), c.dual);
    Set(StageParamIdx(c.stage, kStageCeiling_dBFS), c.ceilingP);
    Set(StageParamIdx(c.stage, kStageCeilingN_dBFS), c.ceilingN);
    mPlug->HostIdle();
    EXPECT_FLOAT_EQ(in.mCeilingDb, static_cast<float>(c.shown)) << "stage " << c.stage;
  }
}

TEST_F(DisplayIdleTest, MeterAnimationsOffShowSilenceAndTheCeilingMarkerLowEveryTick)
{
  OpenOnBlack();
  MeterControl& in = AttachMeter(kCtrlTagMeterIn, kMeterIn);
  MeterControl& out = AttachMeter(kCtrlTagMeterOut, kMeterOut);
  Set(kDisableMeterAnimations, 1);
  for (int tick = 0; tick < 3; ++tick)
  {
    RenderPeaks(0.9, 0.9);
    mPlug->HostIdle();
    for (const MeterControl* pMeter : {&in, &out})
      for (int c = 0; c < 2; ++c)
      {
        EXPECT_EQ(pMeter->mPeakDb[c], -144.f);
        EXPECT_EQ(pMeter->mHoldDb[c], -144.f);
        EXPECT_EQ(pMeter->mMaxPeakDb[c], -144.f);
      }
    EXPECT_EQ(in.mCeilingDb, -144.f);
  }
  Set(kDisableMeterAnimations, 0);
  mPlug->HostIdle();
  EXPECT_FLOAT_EQ(in.mMaxPeakDb[0], Db(0.9));
  EXPECT_EQ(in.mCeilingDb, 0.f);
}

TEST_F(DisplayIdleTest, ThePeakDisplayShowsTheEditedStagesCeilingsAndClearsWhileItsAnimationsAreOff)
{
  OpenOnBlack();
  PeakControl& peak = AttachPeak(kDisplay);
  Editor().UpdateGUI();
  Set(kClip0Ceiling_dBFS, -6.0);
  Set(kClip0CeilingN_dBFS, -12.0);
  mPlug->HostIdle();
  EXPECT_FLOAT_EQ(peak.mCeilingLevelP, static_cast<float>(std::pow(10.0, -6.0 / 20.0)));
  EXPECT_EQ(peak.mCeilingLevelN, peak.mCeilingLevelP);
  EXPECT_TRUE(peak.mShowCeilingLineP);
  EXPECT_FALSE(peak.mShowCeilingLineN);
  Set(kClip0DualMode, 1);
  mPlug->HostIdle();
  EXPECT_FLOAT_EQ(peak.mCeilingLevelN, static_cast<float>(std::pow(10.0, -12.0 / 20.0)));
  EXPECT_TRUE(peak.mShowCeilingLineN);
  // Linked ceilings: the negative line is not shown.
  Set(kClip0LinkCeilPN_mode, 1);
  mPlug->HostIdle();
  EXPECT_FALSE(peak.mShowCeilingLineN);

  // Packets fill the history; with the display's animations off it is empty at every tick and
  // neither ceiling line shows.
  Render(testutil::Sine(48000, 100.0, kRate, 0.5));
  mPlug->HostIdle();
  ASSERT_GT(peak.GetHistory(0, peak.GetHistoryLength() - 1), 0.f);
  Set(kDisableDisplayAnimations, 1);
  mPlug->HostIdle();
  EXPECT_EQ(peak.GetHistory(0, peak.GetHistoryLength() - 1), 0.f);
  EXPECT_FALSE(peak.mShowCeilingLineP);
  EXPECT_FALSE(peak.mShowCeilingLineN);
}

TEST_F(DisplayIdleTest, ChangingTheSpeedFromOrToInfiniteClearsTheHistory)
{
  OpenOnBlack();
  PeakControl& peak = AttachPeak(kDisplay);
  Editor().UpdateGUI();
  auto fill = [&] {
    for (int i = 0; i < 3; ++i)
    {
      PeakDisplayPacket packet;
      packet.vals[0][0] = 0.5f;
      peak.OnMsgFromDelegate(0, static_cast<int>(sizeof(packet)), &packet);
    }
  };
  auto filled = [&] {
    for (size_t i = 0; i < peak.GetHistoryLength(); ++i)
      if (peak.GetHistory(0, i) != 0.f)
        return true;
    return false;
  };
  struct Case
  {
    int speed;
    bool clears;
    bool accumulate;
  };
  for (const Case& c : {Case{4, false, false}, Case{6, true, true}, Case{6, false, true}, Case{0, true, false}})
  {
    fill();
    Set(kPeakDisplaySpeed, c.speed);
    mPlug->mPeakDisplaySender.PopData(); // no packet from the audio side here
    Editor().UpdateGUI();
    EXPECT_EQ(filled(), !c.clears) << c.speed;
    EXPECT_EQ(peak.mAccumulate, c.accumulate);
    EXPECT_EQ(peak.mWindowMs, static_cast<float>(PeakDisplayCollector::WindowMs(c.speed)));
  }
}

TEST_F(DisplayIdleTest, EveryClipDisplayTakesTheEditedStagesInputLevel)
{
  OpenOnBlack();
  IVClipDisplayControlKS& first = AttachClipDisplay(0, kDisplay);
  IVClipDisplayControlKS& third = AttachClipDisplay(2, kDisplay);
  Set(kClip0InputVolume_dB, 6.0);
  RenderPeaks(0.25, 0.125);
  mPlug->HostIdle();
  // The larger magnitude after the input gain.
  const float expected = static_cast<float>(0.25 * std::pow(10.0, 6.0 / 20.0));
  EXPECT_FLOAT_EQ(first.mInputLevel, expected);
  EXPECT_FLOAT_EQ(third.mInputLevel, expected);
  Set(kDisableResponseAnimations, 1);
  mPlug->HostIdle();
  EXPECT_EQ(first.mInputLevel, 0.f);
  EXPECT_EQ(third.mInputLevel, 0.f);
}

TEST_F(DisplayIdleTest, TheGuiUpdateSetsTheClipDisplaysSwitchesByCurveMode)
{
  OpenOnBlack();
  IVClipDisplayControlKS& display = AttachClipDisplay(1, kDisplay);
  Editor().UpdateGUI();
  for (int mode = 0; mode <= 4; ++mode)
  {
    Set(kClip1Mode, mode);
    mPlug->HostIdle();
    EXPECT_TRUE(display.mShowCeilingLines) << mode;
    EXPECT_TRUE(display.mShowInputMarker) << mode;
    EXPECT_EQ(display.mShowHandles, mode == 4) << mode;
  }
}

TEST_F(DisplayIdleTest, AClickOnAMeterResetsBothMetersHighestPeakTheLoudnessAndThePeakDisplay)
{
  OpenOnBlack();
  MeterControl& in = AttachMeter(kCtrlTagMeterIn, kMeterIn);
  MeterControl& out = AttachMeter(kCtrlTagMeterOut, kMeterOut);
  PeakControl& peak = AttachPeak(kDisplay);
  Editor().UpdateGUI();
  Render(testutil::Sine(48000, 1000.0, kRate, 0.8));
  Render(std::vector<double>(4800, 0.0));
  mPlug->HostIdle();
  ASSERT_GT(in.mMaxPeakDb[0], -3.f);
  ASSERT_GT(out.mMaxPeakDb[0], -6.f);
  ASSERT_GT(mPlug->mInputLoudness.GetLoudnessRounded(), -10.0);
  size_t loud = 0;
  for (size_t i = 0; i < peak.GetHistoryLength(); ++i)
    loud += peak.GetHistory(0, i) > 0.1f;
  // The queue holds 32 packets: what the audio side sent without ticks in between.
  ASSERT_GE(loud, 30u);

  IGraphics& g = *mPlug->GetUI();
  g.OnMouseDown(kMeterOut.MW(), kMeterOut.MH(), IMouseMod(true));
  g.OnMouseUp(kMeterOut.MW(), kMeterOut.MH(), IMouseMod(true));
  Render(std::vector<double>(4800, 0.0));
  mPlug->HostIdle();
  for (const MeterControl* pMeter : {&in, &out})
    EXPECT_EQ(pMeter->mMaxPeakDb[0], -144.f);
  EXPECT_EQ(mPlug->mInputLoudness.GetLoudnessRounded(), -144.0);
  EXPECT_EQ(mPlug->mOutputLoudness.GetLoudnessRounded(), -144.0);
  for (size_t i = 0; i < peak.GetHistoryLength(); ++i)
    ASSERT_EQ(peak.GetHistory(0, i), 0.f) << i;
}

// The displays as the user sees them, fed with known levels, at scales 1 and 2: the two meters
// and the peak display after 4.8 s of 1 kHz bursts rising from -30 to +3 dBFS into a stage with a
// -3 dBFS ceiling (the last ones clipped), the editor ticking every 20 ms; then the clip display of
// a "Clip Adv" stage with separate half-waves (negative ceiling -9 dBFS) in the big view, the
// pointer on a negative handle. Saved for the eye; a few pixels are checked here.
TEST_F(DisplayIdleTest, ScreenshotsOfTheDisplaysFedWithKnownLevels)
{
  Set(kClip0Ceiling_dBFS, -3.0);
  IGraphics& g = OpenOnBlack();
  MeterControl& in = AttachMeter(kCtrlTagMeterIn, kMeterIn);
  AttachMeter(kCtrlTagMeterOut, kMeterOut);
  PeakControl& peak = AttachPeak(kDisplay);
  IVClipDisplayControlKS& clip = AttachClipDisplay(0, kDisplay);
  clip.Hide(true);
  Set(kClip0Mode, 4);
  Set(kClip0DualMode, 1);
  Set(kClip0CeilingN_dBFS, -9.0);
  Set(kClip0AdvancedNB_pct, 70.0);
  Editor().UpdateGUI();
  mPlug->HostIdle();

  // Twelve bursts of 200 ms, 3 dB apart, with 200 ms of silence after each; the last ends 20 ms
  // before the pictures, so the meters' hold markers stand above their falling peaks.
  constexpr size_t kTick = 960; // 20 ms
  std::vector<double> signal;
  for (int i = 0; i < 12; ++i)
  {
    const std::vector<double> burst = testutil::Sine(9600, 1000.0, kRate, std::pow(10.0, (-30.0 + 3.0 * i) / 20.0));
    signal.insert(signal.end(), burst.begin(), burst.end());
    if (i < 11)
      signal.insert(signal.end(), 9600, 0.0);
  }
  signal.insert(signal.end(), kTick, 0.0);
  for (size_t start = 0; start < signal.size(); start += kTick)
  {
    Render(std::vector<double>(signal.begin() + static_cast<long>(start), signal.begin() + static_cast<long>(start + kTick)));
    mPlug->HostIdle();
  }

  auto save = [&g](const char* name, float scale) {
    const std::string path = std::string(SHEERCUT_SCREENSHOT_DIR) + "/displays_" + name + "_scale" +
                             std::to_string(static_cast<int>(scale)) + ".png";
    EXPECT_TRUE(g.SaveAsPNG(path.c_str()));
    return testutil::PngPixels(path);
  };
  for (float scale : {1.f, 2.f})
  {
    g.Resize(960, 720, scale, false);
    const testutil::PngPixels image = save("peak", scale);
    ASSERT_TRUE(image.Valid());
    EXPECT_EQ(image.Width(), static_cast<int>(960 * scale));
    // The input meter's left bar: lit a little below the last burst's hold (+3 dB), dark at +5 dB.
    const IRECT& bar = in.mBarBounds[0];
    const float x = bar.MW();
    auto segmentRow = [&bar](float dB) {
      const float y = bar.B - bar.H() * (dB + 48.f) / 54.f;
      return std::floor((y - bar.T - 2.f) / 4.f) * 4.f + bar.T + 2.f;
    };
    EXPECT_GT(image.At(x * scale, segmentRow(-6.f) * scale).R, 100);
    EXPECT_LT(image.At(x * scale, segmentRow(5.f) * scale).R, 16);
    // The peak display: the input trace of the loudest burst rises above the clipped output's
    // (the output stays at the ceiling's line), both over the silence before it.
    const IRECT plot = peak.GetPlotBounds();
    const float burstX = plot.R - 15.f; // inside the last burst
    auto rowOf = [&plot](float dB) { return plot.B - plot.H() * (dB + 48.f) / 54.f; };
    EXPECT_NE(image.At(burstX * scale, rowOf(1.f) * scale), COLOR_BLACK);
    EXPECT_NE(image.At(burstX * scale, rowOf(-20.f) * scale), COLOR_BLACK);
  }

  peak.Hide(true);
  clip.Hide(false);
  g.DrawAll();
  g.OnMouseOver(clip.HandleX(2), clip.HandleY(2), IMouseMod());
  EXPECT_TRUE(clip.IsHovered(2));
  for (float scale : {1.f, 2.f})
  {
    g.Resize(960, 720, scale, false);
    const testutil::PngPixels image = save("clip", scale);
    ASSERT_TRUE(image.Valid());
    // The curve at input 0 crosses the plot's centre in the accent colour.
    const IRECT plot = clip.GetPlotBounds();
    EXPECT_GT(image.At(plot.MW() * scale, plot.MH() * scale).R, 100);
  }
}

} // namespace display_idle_test
} // namespace editortest
