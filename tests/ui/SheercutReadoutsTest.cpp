// The score and loudness readouts: their texts, what the idle task writes into them after a
// measurement reset and for a known signal, and the multiband scores as the sum of the bands.

#include "SheercutEditorFixture.h"

#include "plugin/PluginHarness.h"

#include "platform/iplug/graphics/ITextControl.h"
#include "util/ThreadProbeControl.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace readoutstest {

using namespace editortest;

TEST(SheercutReadoutText, DashesSignAndDecimals)
{
  struct Case
  {
    double value;
    bool isSigned, dashes;
    const char* text;
  };
  const Case cases[] = {
    {-145.0, true, true, "---.- "},   {-140.0, true, true, "-140.0"}, {-140.04, true, true, "---.- "},
    {0.3, true, false, "+0.3"},       {0.0, true, true, "+0.0"},       {-14.2, true, true, "-14.2"},
    {-145.0, true, false, "-145.0"},  {999.9, false, false, "999.9 "}, {99.0, false, false, "99.0 "},
    {12.34, false, false, "12.3 "},   {-0.25, true, false, "-0.2"},    {1234.5, false, false, "1234.5 "},
  };
  for (const Case& c : cases)
  {
    char text[Sheercut::kReadoutTextSize];
    Sheercut::FormatReadout(c.value, c.isSigned, c.dashes, text);
    EXPECT_STREQ(text, c.text) << c.value << " signed " << c.isSigned << " dashes " << c.dashes;
  }
}

// The editor open on a plug-in reset for 48 kHz, with the layout's readouts.
class SheercutReadoutsTest : public SheercutEditorTest
{
protected:
  static constexpr double kRate = 48000.0;
  static constexpr int kBlock = 480;

  void SetUp() override
  {
    SheercutEditorTest::SetUp();
    mPlug->HostReset(kRate, kBlock);
    Open();
  }

  std::string Text(int tag)
  {
    auto* pText = dynamic_cast<ITextControl*>(mPlug->GetUI()->GetControlWithTag(tag));
    return pText ? pText->GetStr() : "(no text control)";
  }
  double Number(int tag) { return std::strtod(Text(tag).c_str(), nullptr); }

  // A stereo signal through the plug-in (the same on both channels unless right is given).
  void Render(const std::vector<double>& left, const std::vector<double>& right = {})
  {
    testutil::Render(*mPlug, testutil::StereoOf(left, right.empty() ? left : right), kBlock);
  }
  // Frames of a stereo sine (the same on both channels) through the plug-in.
  void RenderSine(double amplitude, double hz, int frames) { Render(testutil::Sine(frames, hz, kRate, amplitude)); }
};

TEST_F(SheercutReadoutsTest, TheLayoutStartsWithItsOwnTexts)
{
  for (int tag : {11, 13, 14, 15, 17, 18, 19, 21, 22})
    EXPECT_EQ(Text(tag), "-144.0") << tag;
  for (int tag : {5, 6, 7})
    EXPECT_EQ(Text(tag), "999.9") << tag;
  for (int tag : {8, 9, 10})
    EXPECT_EQ(Text(tag), "99.0") << tag;
}

TEST_F(SheercutReadoutsTest, RightAfterAMeasurementResetTheLoudnessShowsDashesAndTheDifferencesZero)
{
  RenderSine(0.5, 1000.0, 48000);
  mPlug->HostIdle();
  ASSERT_NE(Text(kCtrlTagLoudnessInML), "---.- ") << "a second of signal was measured";

  // The reset reaches the engine with the next block, of silence and shorter than one loudness
  // block.
  mPlug->OnParamChange(kActionResetMeasurement, kUI, -1);
  RenderSine(0.0, 1000.0, 64);
  mPlug->HostIdle();
  for (int tag : {kCtrlTagLoudnessInIL, kCtrlTagLoudnessInML, kCtrlTagLoudnessOutIL, kCtrlTagLoudnessOutML})
    EXPECT_EQ(Text(tag), "---.- ") << tag;
  EXPECT_EQ(Text(kCtrlTagLoudnessDeltaIL), "+0.0");
  EXPECT_EQ(Text(kCtrlTagLoudnessDeltaML), "+0.0");
  // The peaks start again from silence; their difference has dashes too.
  EXPECT_EQ(Text(kCtrlTagLoudnessInPK), "---.- ");
  EXPECT_EQ(Text(kCtrlTagLoudnessOutPK), "---.- ");
  EXPECT_EQ(Text(kCtrlTagLoudnessDeltaPK), "+0.0");
  // The scores start again from 0, as numbers with a blank.
  EXPECT_EQ(Text(kCtrlTagClipScore2), "0.0 ");
  EXPECT_EQ(Text(kCtrlTagSatScore2), "0.0 ");
}

TEST_F(SheercutReadoutsTest, AKnownSineReadsItsLoudnessAndPeak)
{
  // A stereo 997 Hz sine of amplitude 0.1 (-20 dBFS): BS.1770 gives -3.01 LUFS per channel at
  // full scale, -0.01 LUFS for both, so -20.0 LUFS once the partly filled first blocks weigh
  // little; its peak is -20.0 dBFS.
  RenderSine(0.1, 997.0, 10 * 48000);
  mPlug->HostIdle();
  EXPECT_NEAR(Number(kCtrlTagLoudnessInIL), -20.0, 0.15) << Text(kCtrlTagLoudnessInIL);
  EXPECT_NEAR(Number(kCtrlTagLoudnessInML), -20.0, 0.15) << Text(kCtrlTagLoudnessInML);
  EXPECT_NEAR(Number(kCtrlTagLoudnessInPK), -20.0, 0.06) << Text(kCtrlTagLoudnessInPK);
  // Signed, one decimal.
  EXPECT_EQ(Text(kCtrlTagLoudnessInPK).substr(0, 1), "-");
  EXPECT_EQ(Text(kCtrlTagLoudnessInPK).size(), std::string("-20.0").size());
  // The differences are the output's values minus the input's, as shown.
  for (const auto& d : {std::make_tuple(kCtrlTagLoudnessDeltaIL, kCtrlTagLoudnessOutIL, kCtrlTagLoudnessInIL),
                        std::make_tuple(kCtrlTagLoudnessDeltaML, kCtrlTagLoudnessOutML, kCtrlTagLoudnessInML),
                        std::make_tuple(kCtrlTagLoudnessDeltaPK, kCtrlTagLoudnessOutPK, kCtrlTagLoudnessInPK)})
    EXPECT_NEAR(Number(std::get<0>(d)), Number(std::get<1>(d)) - Number(std::get<2>(d)), 0.11);
  EXPECT_EQ(Text(kCtrlTagLoudnessDeltaIL).substr(0, 1) == "+" || Text(kCtrlTagLoudnessDeltaIL).substr(0, 1) == "-",
            true);
}

TEST_F(SheercutReadoutsTest, MultibandScoresAddTheThreeBandsAndSingleBandShowsStageZero)
{
  // The published measurements, as the audio thread would leave them.
  const double clip[4] = {0.010, 0.001, 0.002, 0.004};
  const double sat[4] = {0.25, 0.05, 0.10, 0.20};
  for (int s = 0; s < 4; ++s)
  {
    ReadoutLevels::Stage& st = mPlug->mReadoutLevels.stages[s];
    st.clipLongTerm = clip[s];
    st.clipCurrent = 2.0 * clip[s];
    st.clipMaximum = 3.0 * clip[s];
    st.satLongTerm = sat[s];
    st.satCurrent = 0.5 * sat[s];
    st.satMaximum = 2.0 * sat[s];
  }
  mPlug->HostIdle();
  EXPECT_EQ(Text(kCtrlTagClipScore0), "10.0 ");
  EXPECT_EQ(Text(kCtrlTagClipScore1), "20.0 ");
  EXPECT_EQ(Text(kCtrlTagClipScore2), "30.0 ");
  EXPECT_EQ(Text(kCtrlTagSatScore0), "25.0 ");
  EXPECT_EQ(Text(kCtrlTagSatScore1), "12.5 ");
  EXPECT_EQ(Text(kCtrlTagSatScore2), "50.0 ");

  Set(kEnableMultiBand, 1.0);
  mPlug->HostIdle();
  EXPECT_EQ(Text(kCtrlTagClipScore0), "7.0 ");
  EXPECT_EQ(Text(kCtrlTagClipScore1), "14.0 ");
  EXPECT_EQ(Text(kCtrlTagClipScore2), "21.0 ");
  EXPECT_EQ(Text(kCtrlTagSatScore0), "35.0 ");
  EXPECT_EQ(Text(kCtrlTagSatScore1), "17.5 ");
  EXPECT_EQ(Text(kCtrlTagSatScore2), "70.0 ");
}

TEST_F(SheercutReadoutsTest, EachStagesScoresAreItsLargerChannel)
{
  // A hard-clipped left channel and a quiet right one: the stage's score is the left's.
  Set(kClip0InputVolume_dB, 12.0);
  const std::vector<double> left = testutil::Sine(48000, 100.0, kRate, 0.9);
  std::vector<double> right = left;
  for (double& x : right)
    x *= 0.001;
  Render(left, right);
  mPlug->HostIdle();
  const double leftScore = mPlug->mStages[0][0].InputMeter().Mean() * 1000.0;
  const double rightScore = mPlug->mStages[1][0].InputMeter().Mean() * 1000.0;
  ASSERT_GT(leftScore, 100.0) << "the left channel clipped";
  EXPECT_LT(rightScore, 1.0);
  EXPECT_NEAR(Number(kCtrlTagClipScore1), leftScore, 0.051);
}

TEST_F(SheercutReadoutsTest, AReadoutTagWithoutATextControlIsSkipped)
{
  IGraphics& g = *mPlug->GetUI();
  g.RemoveAllControls();
  // Another kind of control under a readout's tag, and nothing under the others.
  IControl* pOther = g.AttachControl(new ITextControl(IRECT(0, 0, 10, 10), "x"), kNoTag);
  auto* pProbe = new testutil::ThreadProbeControl();
  g.AttachControl(pProbe, kCtrlTagLoudnessInIL);
  mPlug->SetReadout(kCtrlTagLoudnessInIL, -12.0, true, true);
  mPlug->SetReadout(kCtrlTagClipScore0, 1.0, false, false);
  mPlug->HostIdle();
  EXPECT_STREQ(static_cast<ITextControl*>(pOther)->GetStr(), "x");

  // Without an editor there is nothing to write.
  mPlug->CloseWindow();
  mPlug->SetReadout(kCtrlTagLoudnessInIL, -12.0, true, true);
  mPlug->UpdateReadouts();
}

} // namespace readoutstest
