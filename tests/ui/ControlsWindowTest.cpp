// Sheercut's editor in a real X11 window under a private virtual X server, holding a test layout
// with one control of each family bound to the plug-in's own parameters and action codes, driven
// with xdotool as a user would: clicks, drags, the wheel, modifier keys and typing.

#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/KnobControls.h"
#include "ui/controls/LayoutHelpers.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/RadioButtonControls.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "platform/iplug/graphics/x11/X11Input.h"
#include "util/LocalHttpServer.h"
#include "util/PngPixels.h"

// Last: Xlib's macros (None, Bool) would rename parts of the headers above.
#include "ui/SheercutWindowFixture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace iplug;
using namespace iplug::igraphics;

// The test layout, in editor units (the window opens at scale 1).
const IRECT kOutputBox = IRECT::MakeXYWH(40.f, 40.f, 60.f, 18.f);
const IRECT kCrossover1Box = IRECT::MakeXYWH(120.f, 40.f, 60.f, 18.f);
const IRECT kCrossover2Box = IRECT::MakeXYWH(200.f, 40.f, 60.f, 18.f);
const IRECT kDeltaSwitch = IRECT::MakeXYWH(290.f, 38.f, 22.f, 22.f);
const IRECT kSetButton = IRECT::MakeXYWH(330.f, 38.f, 22.f, 22.f);
const IRECT kLogo = IRECT::MakeXYWH(380.f, 34.f, 128.f, 29.f);
const IRECT kViewRow = IRECT::MakeXYWH(540.f, 36.f, 90.f, 25.f);
const IRECT kInputKnob = IRECT::MakeXYWH(40.f, 100.f, 61.6f, 118.85f);
const IRECT kMixKnob = IRECT::MakeXYWH(120.f, 100.f, 61.6f, 118.85f);
const IRECT kCeilKnob = IRECT::MakeXYWH(200.f, 100.f, 61.6f, 118.85f);
const IRECT kTypeMenu = IRECT::MakeXYWH(290.f, 100.f, 65.6f, 43.2f);
const IRECT kOSMenu = IRECT::MakeXYWH(370.f, 100.f, 65.6f, 43.2f);
const IRECT kSatMenu = IRECT::MakeXYWH(450.f, 100.f, 76.64f, 43.2f);
const IRECT kFader(560.f, 80.f, 652.f, 506.67f);

class ControlsWindowTest : public windowtest::SheercutWindowTest
{
protected:
  static void SetUpTestSuite() { XSetErrorHandler(testutil::FailOnXError); }

  void BeforeOpen() override
  {
    // No update check reaches out: the site is a closed local port.
    mPlug->mVersionCheckSite.Set(("http://127.0.0.1:" + std::to_string(testutil::LocalHttpServer::ClosedPort())).c_str());
  }
  void SetUp() override
  {
    SheercutWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    BuildTestLayout(UI());
    mUser->Pump(200);
  }

  // One control of each family on the plug-in's own parameters, in place of the editor's layout.
  void BuildTestLayout(IGraphics& g)
  {
    const EditorTheme& theme = Editor().GetTheme();
    g.RemoveAllControls();
    g.AttachControl(new IVPanelControlKS(g.GetBounds(), theme.mColorBackground, false, 0.f, theme.mColorPanel, 1.f));
    g.AttachControl(new IVParameterControlKS(kOutputBox, kClip1OutputVolume_dB, theme.mStyleValueBox, 4.0));
    g.AttachControl(new IVParameterControlRangeKS(kCrossover1Box, kMB0CrossOverFreq, -1, kMB1CrossOverFreq, 1.0,
                                                  theme.mStyleValueBox, 4.0));
    g.AttachControl(new IVParameterControlRangeKS(kCrossover2Box, kMB1CrossOverFreq, kMB0CrossOverFreq, -1, 1.0,
                                                  theme.mStyleValueBox, 4.0));
    g.AttachControl(new IBSwitchControlKS(kDeltaSwitch, g.LoadSVG("button_delta_off.svg"),
                                          g.LoadSVG("button_delta_on.svg"), kDelta_mode));
    g.AttachControl(new IBClickButtonControlKS(kSetButton, g.LoadSVG("button_set_off.svg"),
                                               g.LoadSVG("button_set_on.svg"), kActionClip0CeilingToOutput));
    g.AttachControl(new ISVGControlKS(kLogo, g.LoadSVG("plugin_logo.svg")));
    std::vector<IRECT> buttons;
    for (int k = 0; k < 3; ++k)
      buttons.push_back(CentredSquarePct(kViewRow.GetGridCell(0, k, 1, 3), 100.f));
    g.AttachControl(new IBRadioButtonsControlN<3>(
      kViewRow, kBigView_mode, buttons,
      {g.LoadSVG("button_peak_off.svg"), g.LoadSVG("button_spectrum_off.svg"), g.LoadSVG("button_response_off.svg")},
      {g.LoadSVG("button_peak_on.svg"), g.LoadSVG("button_spectrum_on.svg"), g.LoadSVG("button_response_on.svg")},
      false));
    const ISVG knob = g.LoadSVG("knob.svg");
    g.AttachControl(MakeKnobSVG(kInputKnob, kClip0InputVolume_dB, "VOLUME", theme.mStyleKnob, knob, kKnobBipolar));
    g.AttachControl(MakeKnobSVG(kMixKnob, kClip0Mix_pct, "MIX", theme.mStyleKnob, knob, kKnobFromMin));
    g.AttachControl(MakeKnobSVG(kCeilKnob, kMBCeil_dBFS, "CEIL", theme.mStyleKnob, knob, kKnobFromMax));
    g.AttachControl(new IVMenuButtonControlKS(kTypeMenu, kClip0Mode, "TYPE", theme.mStyleMenu, true));
    g.AttachControl(new IVMenuButtonControlKS(kOSMenu, kOSMode, "OS", theme.mStyleMenu, false));
    g.AttachControl(new IVMenuButtonControlKS(kSatMenu, kClip0SatType, "TYPE", theme.mStyleMenuSmall, true));
    g.AttachControl(new IVSliderSVGControlKS(kFader, g.LoadSVG("faderhandle.svg"), kClip0Ceiling_dBFS, " ",
                                             theme.mStyleFader, false, EDirection::Vertical, 4.0, 16.f, 4.f, false,
                                             0.f, 0.f, false, FaderOptions()));
  }

  // A press meant on its own comes later than the window's double-click interval after the last
  // one: on a quiet machine two steps of a test follow each other within it.
  void ClickAt(const IRECT& r, const char* button = "1")
  {
    mUser->MoveTo(r.MW(), r.MH());
    mUser->WaitToPressAlone(IDoubleClickDetector::kMaxIntervalMs);
    mUser->Xdo({"click", button});
  }
  // Presses in r's middle, moves by dy pixels in steps of step, releases.
  void DragFrom(const IRECT& r, int dy, int step)
  {
    mUser->MoveTo(r.MW(), r.MH());
    mUser->WaitToPressAlone(IDoubleClickDetector::kMaxIntervalMs);
    mUser->DragBy(r.MW(), r.MH(), 0, step, dy / step, 20);
  }

  double Value(int paramIdx) const { return mPlug->GetParam(paramIdx)->Value(); }
  double Normalized(int paramIdx) const { return mPlug->GetParam(paramIdx)->GetNormalized(); }
  // A parameter set from outside the editor: by the host, or, for one a host cannot automate, as a
  // state load sets it; the editor follows at the next tick.
  void HostSet(int paramIdx, double plain)
  {
    const double normalized = mPlug->GetParam(paramIdx)->ToNormalized(plain);
    if (mPlug->GetParam(paramIdx)->GetCanAutomate())
      mPlug->HostSetParameter(paramIdx, normalized);
    else
    {
      mPlug->SetParameterValue(paramIdx, normalized);
      mPlug->InformEditorOfParamChangeFromHost(paramIdx);
    }
    mUser->Pump(30);
  }
};

} // namespace

TEST_F(ControlsWindowTest, ValueBoxesTakeDragsShiftCtrlTheWheelAndTypedValues)
{
  HostSet(kClip1OutputVolume_dB, 0.0);
  // A drag of the box's height (18 pixels) up: a quarter of the range, 12 of 48 dB.
  DragFrom(kOutputBox, -18, -6);
  EXPECT_NEAR(Value(kClip1OutputVolume_dB), 12.0, 0.02);
  EXPECT_FALSE(UI().IsMouseCursorHidden());
  // With Shift ten times finer.
  mUser->Xdo({"keydown", "shift"});
  DragFrom(kOutputBox, -18, -6);
  mUser->Xdo({"keyup", "shift"});
  EXPECT_NEAR(Value(kClip1OutputVolume_dB), 13.2, 0.02);
  // Ctrl+click: back to the default.
  mUser->Xdo({"keydown", "ctrl"});
  ClickAt(kOutputBox);
  mUser->Xdo({"keyup", "ctrl"});
  EXPECT_EQ(Value(kClip1OutputVolume_dB), mPlug->GetParam(kClip1OutputVolume_dB)->GetDefault());
  // The wheel: 1 % of the range a notch.
  const double before = Normalized(kClip1OutputVolume_dB);
  ClickAt(kOutputBox, "4");
  EXPECT_NEAR(Normalized(kClip1OutputVolume_dB), before + 0.01, 1e-6);
  // A double click opens the text entry.
  mUser->MoveTo(kOutputBox.MW(), kOutputBox.MH());
  mUser->Xdo({"click", "--repeat", "2", "--delay", "60", "1"}, 80);
  ASSERT_TRUE(UI().IsTextEntryOpen());
  mUser->Xdo({"type", "--delay", "20", "--", "-7.5"});
  mUser->Xdo({"key", "Return"});
  EXPECT_FALSE(UI().IsTextEntryOpen());
  EXPECT_NEAR(Value(kClip1OutputVolume_dB), -7.5, 1e-9);
}

TEST_F(ControlsWindowTest, TheCrossoverBoxesKeepOneHertzApart)
{
  HostSet(kMB0CrossOverFreq, 200.0);
  HostSet(kMB1CrossOverFreq, 2000.0);
  mUser->MoveTo(kCrossover1Box.MW(), kCrossover1Box.MH());
  mUser->Xdo({"click", "--repeat", "2", "--delay", "60", "1"}, 80);
  ASSERT_TRUE(UI().IsTextEntryOpen());
  mUser->Xdo({"type", "--delay", "20", "5000"});
  mUser->Xdo({"key", "Return"});
  EXPECT_NEAR(Value(kMB0CrossOverFreq), 1999.0, 1e-6);

  // Crossover 2 dragged far down stops 1 Hz above crossover 1.
  DragFrom(kCrossover2Box, 90, 15);
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 2000.0, 1e-6);
  HostSet(kMB0CrossOverFreq, 300.0);
  DragFrom(kCrossover2Box, 90, 15);
  EXPECT_NEAR(Value(kMB1CrossOverFreq), 301.0, 1e-6);
}

TEST_F(ControlsWindowTest, SwitchClickButtonAndRadioButtonsTakeClicks)
{
  ClickAt(kDeltaSwitch);
  EXPECT_EQ(Value(kDelta_mode), 1.0);
  ClickAt(kDeltaSwitch);
  EXPECT_EQ(Value(kDelta_mode), 0.0);
  ClickAt(kDeltaSwitch);
  EXPECT_EQ(Value(kDelta_mode), 1.0);

  // "Set ceiling to output": stage 0's output volume becomes minus its ceiling.
  HostSet(kClip0Ceiling_dBFS, -6.0);
  HostSet(kClip0OutputVolume_dB, 0.0);
  const size_t informed = mPlug->mInformedParamChanges.size();
  ClickAt(kSetButton);
  EXPECT_NEAR(Value(kClip0OutputVolume_dB), 6.0, 1e-9);
  EXPECT_EQ(mPlug->mInformedParamChanges.size(), informed + 1) << "one action, one change";

  mUser->MoveTo(kViewRow.MW(), kViewRow.MH());
  for (int button : {2, 1, 2})
  {
    const IRECT cell = kViewRow.GetGridCell(0, button, 1, 3);
    ClickAt(cell);
    EXPECT_EQ(Value(kBigView_mode), static_cast<double>(button));
  }
}

TEST_F(ControlsWindowTest, MenuButtonsOpenTheirMenuAndTakeTheWheelExceptOS)
{
  HostSet(kClip0Mode, 1.0);
  HostSet(kOSMode, 2.0);
  ClickAt(kTypeMenu, "5"); // down: the next entry
  EXPECT_EQ(Value(kClip0Mode), 2.0);
  ClickAt(kOSMenu, "5");
  EXPECT_EQ(Value(kOSMode), 2.0) << "the OS buttons take no wheel";

  ClickAt(kTypeMenu);
  ASSERT_TRUE(UI().IsPopupMenuOpen());
  const IRECT item = UI().GetPopupMenuControl()->GetItemRECT(0, 4);
  ClickAt(item);
  EXPECT_FALSE(UI().IsPopupMenuOpen());
  EXPECT_EQ(Value(kClip0Mode), 4.0);
}

TEST_F(ControlsWindowTest, KnobAndFaderFollowDragsAndTheWindowShowsEveryFamily)
{
  HostSet(kClip0InputVolume_dB, 0.0);
  // The knob's drag span is its target area; dragging up raises the input volume.
  DragFrom(kInputKnob.GetFromTop(100.f), -30, -10);
  EXPECT_GT(Value(kClip0InputVolume_dB), 1.0);
  HostSet(kClip0Ceiling_dBFS, 0.0);
  DragFrom(kFader, 60, 20);
  EXPECT_LT(Value(kClip0Ceiling_dBFS), -1.0);

  // A picture of every family for a look by eye: the delta switch on, the spectrum view chosen,
  // the fader at -24 dBFS, the knobs at their values.
  HostSet(kDelta_mode, 1.0);
  HostSet(kBigView_mode, 1.0);
  HostSet(kClip0Ceiling_dBFS, -24.0);
  HostSet(kClip0InputVolume_dB, 9.0);
  HostSet(kClip0Mix_pct, 70.0);
  HostSet(kMBCeil_dBFS, -12.0);
  mUser->MoveTo(900.f, 700.f);
  testutil::PngPixels png(Screenshot("controls-window.png"));
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.Width(), 960);
  // The fader's fill just under its 0 dB mark is the accent colour.
  const EditorTheme& theme = Editor().GetTheme();
  auto* pFader = static_cast<IVSliderSVGControlKS*>(UI().GetControl(UI().NControls() - 1));
  const IColor fill = png.At(pFader->GetTrackBounds().MW(), pFader->GetPlainPosition(-0.3));
  EXPECT_LE(std::abs(fill.R - theme.mColorAccent.R) + std::abs(fill.G - theme.mColorAccent.G), 8);
}
