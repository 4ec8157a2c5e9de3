// The GUI update's groups: a table of parameter settings and the groups the editor then shows,
// hides, enables and disables; host automation regrouping at the next tick on the editor thread;
// the same visible state after the editor is closed and opened again.

#include "SheercutEditorFixture.h"

#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "ui/displays/SpectrumDisplay.h"
#include "util/StateText.h"
#include "util/ThreadProbeControl.h"

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace visibilitytest {

using namespace editortest;

// What every control of a group is: shown or hidden, and (where it matters) enabled or disabled.
enum EGroupState
{
  kShown,         // shown, enabled or not
  kHidden,        // hidden, enabled or not
  kShownEnabled,
  kShownDisabled,
  // StateOf also returns this for a group with no controls. A misspelled or absent group name
  // therefore fails against any expectation instead of passing silently.
  kMixed          // the group's controls differ
};

// Turns a state into words so that EXPECT_EQ failures in the table test read as text. The default
// branch covers kMixed, which StateOf also uses for empty groups.
const char* Name(EGroupState s)
{
  switch (s)
  {
    case kShown: return "shown";
    case kHidden: return "hidden";
    case kShownEnabled: return "shown enabled";
    case kShownDisabled: return "shown disabled";
    default: return "mixed or empty";
  }
}

// The group's state in the terms of the expectation (kShown and kHidden ignore the enabled state).
EGroupState StateOf(IGraphics& g, const std::string& group, EGroupState expected)
{
  // Counts the group's controls, and how many of them are hidden and how many are disabled. A
  // group's state is then judged from these counts alone.
  int n = 0, hidden = 0, disabled = 0;
  g.ForControlInGroup(group.c_str(), [&](IControl* pControl) {
    ++n;
    hidden += pControl->IsHidden() ? 1 : 0;
    disabled += pControl->IsDisabled() ? 1 : 0;
  });
  // A group is only uniform if all or none of its controls are hidden, and all or none are
  // disabled. For example, with 3 controls and 1 hidden, hidden is neither 0 nor 3, so the result
  // is kMixed. Mixed enabled states also give kMixed, even when the expectation is kShown or
  // kHidden.
  if (n == 0 || (hidden != 0 && hidden != n) || (disabled != 0 && disabled != n))
    return kMixed;
  // A uniformly hidden group reports kHidden whatever its enabled state. This is why kHidden
  // expectations never name an enabled state.
  if (hidden == n)
    return kHidden;
  // When the expectation is kShown, the enabled state is folded away so that the comparison
  // ignores it.
  if (expected == kShown)
    return kShown;
  return disabled == n ? kShownDisabled : kShownEnabled;
}

// One row of the table. The settings are applied in order and then only the listed groups are
// checked; groups not named are not looked at.
struct Case
{
  const char* what;
  // Pairs of parameter index and plain value. Later pairs can undo earlier ones, which lets a case
  // test a change back, as in "multiband on then off".
  std::vector<std::pair<int, double>> settings;
  std::vector<std::pair<std::string, EGroupState>> groups;
};

// Every stage group of stage s in the state.
std::vector<std::pair<std::string, EGroupState>> AllOfStage(int s, EGroupState state)
{
  std::vector<std::pair<std::string, EGroupState>> out;
  // Each stage has six groups: the bare name plus five suffixes. For s = 2 this gives Clip2,
  // Clip2Monoclip, Clip2Dualclip, Clip2Dualclipceil, Clip2Dualcliptone and Clip2Dualcliptonen.
  for (const char* suffix : {"", "Monoclip", "Dualclip", "Dualclipceil", "Dualcliptone", "Dualcliptonen"})
    out.push_back({"Clip" + std::to_string(s) + suffix, state});
  return out;
}

std::vector<Case> Cases()
{
  std::vector<Case> cases;
  // Defaults: single band, stage 0 in single clip mode, slot A, peak display, loudness view.
  {
    Case c{"defaults", {}, {{"ABCOPY0", kShown},       {"ABCOPY1", kHidden},           {"PeakDisplay", kShown},
                            {"SpectrumDisplay", kHidden}, {"BigSatClipDisplay0", kHidden}, {"LoudnessView", kShown},
                            {"ScoreView", kHidden},    {"Clip0", kShownEnabled},       {"Clip0Monoclip", kShownEnabled},
                            {"Clip0Dualclip", kHidden}, {"Clip0Dualclipceil", kHidden}, {"Clip0Dualcliptone", kHidden},
                            {"Clip0Dualcliptonen", kHidden}, {"MultiBand", kHidden},   {"MultiBand1", kHidden},
                            {"MultiBand2", kHidden},   {"MultiBand3", kHidden},        {"MeterIn", kShown},
                            {"MeterOut", kShown},      {"Delta", kShown},              {"Finisher", kShown}}};
    // Stages 1 to 3 are entirely hidden in the defaults, so all six of their groups are expected
    // hidden.
    for (int s = 1; s < 4; ++s)
      for (auto& g : AllOfStage(s, kHidden))
        c.groups.push_back(g);
    cases.push_back(c);
  }
  // Only the copy button groups are checked here. Setting the A/B parameter to 1 swaps which of
  // the two shows.
  cases.push_back({"slot B", {{kParameterAB, 1}}, {{"ABCOPY0", kHidden}, {"ABCOPY1", kShown}}});
  cases.push_back({"spectrum view, score view",
                   {{kBigView_mode, 1}, {kInfoView_mode, 1}},
                   {{"PeakDisplay", kHidden}, {"SpectrumDisplay", kShown}, {"LoudnessView", kHidden}, {"ScoreView", kShown}}});
  // With view mode 2 and a single band, only display 0 of the four clip response displays shows.
  cases.push_back({"clip response view, single band",
                   {{kBigView_mode, 2}},
                   {{"PeakDisplay", kHidden}, {"SpectrumDisplay", kHidden}, {"BigSatClipDisplay0", kShown},
                    {"BigSatClipDisplay1", kHidden}, {"BigSatClipDisplay2", kHidden}, {"BigSatClipDisplay3", kHidden}}});
  {
    // With multiband on, the table expects the stage after the active band index. Active band 1
    // here maps to Clip2, BigSatClipDisplay2 and MultiBand2, while stages 0, 1 and 3 are hidden.
    Case c{"clip response view, multiband, band 2 (active band 1)",
           {{kBigView_mode, 2}, {kEnableMultiBand, 1}, {kActiveBand, 1}, {kClip2Active, 1}},
           {{"PeakDisplay", kHidden}, {"SpectrumDisplay", kHidden}, {"BigSatClipDisplay0", kHidden},
            {"BigSatClipDisplay1", kHidden}, {"BigSatClipDisplay2", kShown}, {"BigSatClipDisplay3", kHidden},
            {"MultiBand", kShown}, {"MultiBand1", kHidden}, {"MultiBand2", kShown}, {"MultiBand3", kHidden},
            {"Clip2", kShownEnabled}, {"Clip2Monoclip", kShownEnabled}, {"Clip2Dualclip", kHidden}}};
    for (int s : {0, 1, 3})
      for (auto& g : AllOfStage(s, kHidden))
        c.groups.push_back(g);
    cases.push_back(c);
  }
  {
    // Switching multiband off again: stage 0 is the edited stage.
    Case c{"multiband on then off",
           {{kEnableMultiBand, 1}, {kActiveBand, 2}, {kEnableMultiBand, 0}},
           {{"Clip0", kShownEnabled}, {"Clip0Monoclip", kShownEnabled}, {"MultiBand", kHidden}, {"MultiBand3", kHidden}}};
    // Once multiband is off, active band 2 no longer matters: stage 0 shows and stages 1 to 3
    // hide.
    for (int s = 1; s < 4; ++s)
      for (auto& g : AllOfStage(s, kHidden))
        c.groups.push_back(g);
    cases.push_back(c);
  }
  // Active band 0 selects stage 1. Because kClip1Active is 0, its groups show but are disabled,
  // and with dual mode off its Dualclip group hides.
  cases.push_back({"an inactive band's stage is shown greyed out",
                   {{kEnableMultiBand, 1}, {kActiveBand, 0}, {kClip1Active, 0}, {kClip1DualMode, 0}},
                   {{"Clip1", kShownDisabled}, {"Clip1Monoclip", kShownDisabled}, {"Clip1Dualclip", kHidden},
                    {"MultiBand", kShown}, {"MultiBand1", kShown}}});
  // With both links on, Dualclipceil and Dualcliptonen are disabled, while Dualclip and
  // Dualcliptone stay enabled.
  cases.push_back({"an active band in dual mode with both links on",
                   {{kEnableMultiBand, 1}, {kActiveBand, 2}, {kClip3Active, 1}, {kClip3DualMode, 1},
                    {kClip3LinkCeilPN_mode, 1}, {kClip3LinkTonePN_mode, 1}},
                   {{"Clip3", kShownEnabled}, {"Clip3Monoclip", kHidden}, {"Clip3Dualclip", kShownEnabled},
                    {"Clip3Dualclipceil", kShownDisabled}, {"Clip3Dualcliptone", kShownEnabled},
                    {"Clip3Dualcliptonen", kShownDisabled}}});
  // An inactive band disables every dual group whatever its links, so the links-off settings here
  // change nothing visible.
  cases.push_back({"an inactive band in dual mode with both links off",
                   {{kEnableMultiBand, 1}, {kActiveBand, 2}, {kClip3Active, 0}, {kClip3DualMode, 1},
                    {kClip3LinkCeilPN_mode, 0}, {kClip3LinkTonePN_mode, 0}},
                   {{"Clip3", kShownDisabled}, {"Clip3Dualclip", kShownDisabled}, {"Clip3Dualclipceil", kShownDisabled},
                    {"Clip3Dualcliptone", kShownDisabled}, {"Clip3Dualcliptonen", kShownDisabled}}});
  // The stage is switched on as the last setting. Re-enabling must reapply the links: the linked
  // ceiling keeps Dualclipceil disabled, and the unlinked tone leaves Dualcliptonen enabled.
  cases.push_back({"the band switched on: everything but the linked negative groups enabled",
                   {{kEnableMultiBand, 1}, {kActiveBand, 2}, {kClip3Active, 0}, {kClip3DualMode, 1},
                    {kClip3LinkCeilPN_mode, 1}, {kClip3LinkTonePN_mode, 0}, {kClip3Active, 1}},
                   {{"Clip3", kShownEnabled}, {"Clip3Dualclip", kShownEnabled}, {"Clip3Dualclipceil", kShownDisabled},
                    {"Clip3Dualcliptone", kShownEnabled}, {"Clip3Dualcliptonen", kShownEnabled}}});
  // The link rule holds for stage 0 in single band too, not only for the multiband stages.
  cases.push_back({"stage 0 in dual mode, ceiling linked, tone not",
                   {{kClip0DualMode, 1}, {kClip0LinkCeilPN_mode, 1}, {kClip0LinkTonePN_mode, 0}},
                   {{"Clip0", kShownEnabled}, {"Clip0Monoclip", kHidden}, {"Clip0Dualclip", kShownEnabled},
                    {"Clip0Dualclipceil", kShownDisabled}, {"Clip0Dualcliptone", kShownEnabled},
                    {"Clip0Dualcliptonen", kShownEnabled}}});
  // Dual mode is set on and then off with the tone link left on. The expectation is that hiding
  // takes precedence over the links.
  cases.push_back({"stage 0 back in single clip mode: the dual groups hide whatever their links",
                   {{kClip0DualMode, 1}, {kClip0LinkTonePN_mode, 1}, {kClip0DualMode, 0}},
                   {{"Clip0Monoclip", kShown}, {"Clip0Dualclip", kHidden}, {"Clip0Dualclipceil", kHidden},
                    {"Clip0Dualcliptone", kHidden}, {"Clip0Dualcliptonen", kHidden}}});
  return cases;
}

using SheercutVisibilityTest = SheercutEditorTest;

TEST_F(SheercutVisibilityTest, TheGroupsFollowTheParameters)
{
  // Each case gets a new plug-in and editor, so no earlier case's settings carry over.
  for (const Case& c : Cases())
  {
    // Labels any failure in this iteration with the case's name.
    SCOPED_TRACE(c.what);
    mPlug = MakePlug();
    IGraphics& g = Open();
    for (const auto& setting : c.settings)
      Set(setting.first, setting.second);
    // The editor regroups at the next tick.
    mPlug->HostIdle();
    // Compares names as strings so that a failure prints both states in words, followed by the
    // group's name.
    for (const auto& group : c.groups)
      EXPECT_EQ(Name(StateOf(g, group.first, group.second)), std::string(Name(group.second))) << group.first;
  }
}

TEST_F(SheercutVisibilityTest, ANewEditorStartsInTheStateTheParametersSelect)
{
  // Set while no editor is open: the layout's closing update applies them.
  Set(kEnableMultiBand, 1);
  Set(kActiveBand, 1);
  Set(kClip2Active, 1);
  Set(kClip2DualMode, 1);
  Set(kClip2LinkTonePN_mode, 1);
  Set(kBigView_mode, 2);
  // The editor opens only after all settings are made, so its first layout has to reflect them.
  IGraphics& g = Open();
  EXPECT_EQ(StateOf(g, "Clip2Dualclip", kShownEnabled), kShownEnabled);
  // Dualcliptonen is expected disabled because the tone link of stage 2 is on.
  EXPECT_EQ(StateOf(g, "Clip2Dualcliptonen", kShownDisabled), kShownDisabled);
  // Active band 1 selects stage 2, so stage 0 is expected hidden.
  EXPECT_EQ(StateOf(g, "Clip0", kShown), kHidden);
  EXPECT_EQ(StateOf(g, "BigSatClipDisplay2", kShown), kShown);

  // Closed and opened again: the same controls in the same state.
  auto describe = [](IGraphics& graphics) {
    // One string per control in index order, such as "Clip2Dualclip shown enabled". Comparing the
    // lists checks the control count, their order, their groups and their states all at once.
    std::vector<std::string> out;
    for (int i = 0; i < graphics.NControls(); ++i)
    {
      const IControl* pControl = graphics.GetControl(i);
      out.push_back(std::string(pControl->GetGroup()) + (pControl->IsHidden() ? " hidden" : " shown")
                    + (pControl->IsDisabled() ? " disabled" : " enabled"));
    }
    return out;
  };
  const std::vector<std::string> first = describe(g);
  // Closing and reopening builds a new editor from the same plug-in's parameters.
  mPlug->CloseWindow();
  EXPECT_EQ(describe(Open()), first);
}

TEST_F(SheercutVisibilityTest, AStateThatChangesOnlyTheABSlotShowsTheCopyButtonOfTheSlotInUse)
{
  IGraphics& g = Open();
  // Lets the first regroup run so that the starting state is the settled one.
  mPlug->HostIdle();
  ASSERT_EQ(StateOf(g, "ABCOPY0", kShown), kShown);
  IByteChunk saved;
  ASSERT_TRUE(mPlug->SerializeState(saved));
  // Copies the serialized state into a byte vector for rewriting.
  const std::vector<unsigned char> bytes(saved.GetData(), saved.GetData() + saved.Size());
  // Rewrites the value stored for the parameter named "Parameter AB" in the serialized bytes. An
  // empty result fails the test at the next line.
  const std::vector<unsigned char> slotB = testutil::WithParamValue(bytes, "Parameter AB", 1.0);
  ASSERT_FALSE(slotB.empty());
  IByteChunk state;
  state.PutBytes(slotB.data(), static_cast<int>(slotB.size()));
  // iPlug2's UnserializeState returns the chunk position after reading, so a positive value means
  // something was read.
  ASSERT_GT(mPlug->UnserializeState(state, 0), 0);
  mPlug->HostIdle();
  EXPECT_EQ(StateOf(g, "ABCOPY0", kShown), kHidden);
  EXPECT_EQ(StateOf(g, "ABCOPY1", kShown), kShown);
  // The tooltip shown over the place is the visible button's.
  IControl* pShown = g.GetMouseControl(237.f, 20.f);
  ASSERT_NE(pShown, nullptr);
  EXPECT_STREQ(pShown->GetTooltip(), "The Copy button copies the plugin state B to state A.");
}

TEST_F(SheercutVisibilityTest, TheDisplaysTakeTheLayoutsColoursAndSettings)
{
  // The sample rate enters the spectrum's ballistics coefficients checked below.
  mPlug->HostReset(48000.0, 512);
  IGraphics& g = Open();
  // dynamic_cast gives null if a tag's control is not of the expected type, which the ASSERT at
  // 238 catches.
  auto* pSpectrum = dynamic_cast<SpectrumDisplayKS*>(g.GetControlWithTag(kCtrlTagSpectrum));
  auto* pIn = dynamic_cast<IVMeterControlKS<2>*>(g.GetControlWithTag(kCtrlTagMeterIn));
  auto* pOut = dynamic_cast<IVMeterControlKS<2>*>(g.GetControlWithTag(kCtrlTagMeterOut));
  auto* pPeak = dynamic_cast<IVPeakLevelControlKS<5, 1>*>(g.GetControlWithTag(kCtrlTagPeakDisplay));
  ASSERT_TRUE(pSpectrum && pIn && pOut && pPeak);
  const SpectrumDisplayKS& sp = *pSpectrum;
  const IVPeakLevelControlKS<5, 1>& pk = *pPeak;

  // The theme's colours as the layout gives them (alpha, red, green, blue).
  const IColor accent(255, 230, 179, 56), inputLine(255, 87, 92, 97), outputLine(255, 175, 180, 185),
    traceFill(64, 115, 120, 125), meterGrey(255, 179, 181, 183), traceGrey(255, 70, 70, 70);
  struct Setting
  {
    const char* what;
    double actual;
    double expected;
  };
  // Booleans and counts compare as numbers.
  auto row = [](const char* what, double actual, double expected) { return Setting{what, actual, expected}; };
  // Packs A, R, G and B in base 256 into one double; for example, (255, 230, 179, 56) gives
  // 255·2^24 + 230·2^16 + 179·2^8 + 56. The value fits exactly in a double, and a one-step
  // difference in any channel is at least 1. The 1e-5 tolerance therefore compares colours
  // exactly.
  auto colour = [](const IColor& c) { return ((c.A * 256.0 + c.R) * 256.0 + c.G) * 256.0 + c.B; };
  // Worked through the ballistics formula: 5 ms gives 5/1000 × 48000 = 240, × 0.02 = 4.8, × 0.25 =
  // 1.2, hence 10^(-1/1.2). 50 ms gives 12, hence 10^(-1/12).
  std::vector<Setting> settings = {
    // The spectrum: its curves, the band colour at half opacity, both channels, the ballistics
    // (10^(-1 / (t / 1000 x 48000 x 0.02 x 0.25)) for 5 and 50 ms), grids, labels and readout.
    row("spectrum input line", colour(sp.mCurveLineColor[0]), colour(inputLine)),
    row("spectrum input fill", colour(sp.mCurveFillColor[0]), colour(traceFill)),
    row("spectrum output line", colour(sp.mCurveLineColor[1]), colour(outputLine)),
    row("spectrum output fill", colour(sp.mCurveFillColor[1]), colour(traceFill)),
    row("spectrum band colour", colour(sp.mBandColor), colour(accent.WithAlpha(127))),
    row("spectrum input on", sp.mChannelEnabled[0], 1),
    row("spectrum output on", sp.mChannelEnabled[1], 1),
    row("spectrum attack", sp.mAttackMs, 5),
    row("spectrum release", sp.mReleaseMs, 50),
    row("spectrum attack coefficient", sp.mAttackCoef, std::pow(10.0, -1.0 / 1.2)),
    row("spectrum release coefficient", sp.mReleaseCoef, std::pow(10.0, -1.0 / 12.0)),
    row("spectrum level labels", sp.mShowLevelLabels, 1),
    row("spectrum level grid", sp.mShowLevelGrid, 1),
    row("spectrum frequency labels", sp.mShowFrequencyLabels, 1),
    row("spectrum frequency grid", sp.mShowFrequencyGrid, 1),
    row("spectrum readout", sp.mShowCursorReadout, 1),
    // The peak display: the output and input traces lined and filled, the other three off, the
    // ceiling lines in the accent.
    row("peak trace 0", colour(pk.mTraceColor[0]), colour(outputLine)),
    row("peak trace 1", colour(pk.mTraceColor[1]), colour(inputLine)),
    row("peak trace 2", colour(pk.mTraceColor[2]), colour(accent)),
    row("peak trace 3", colour(pk.mTraceColor[3]), colour(traceGrey)),
    row("peak trace 4", colour(pk.mTraceColor[4]), colour(traceGrey)),
    row("peak fill 0", colour(pk.mTraceFillColor[0]), colour(traceFill)),
    row("peak fill 1", colour(pk.mTraceFillColor[1]), colour(traceFill)),
    row("peak fill 2", colour(pk.mTraceFillColor[2]), colour(accent.WithAlpha(127))),
    row("peak fill 3", colour(pk.mTraceFillColor[3]), colour(traceGrey)),
    row("peak fill 4", colour(pk.mTraceFillColor[4]), colour(traceGrey)),
    row("peak ceiling P", colour(pk.mCeilingLineColorP), colour(accent.WithAlpha(191))),
    row("peak ceiling N", colour(pk.mCeilingLineColorN), colour(accent.WithAlpha(127))),
    row("peak ceiling width", pk.mCeilingLineWidth, 2),
    row("peak ceiling P shown", pk.mShowCeilingLineP, 1),
    row("peak ceiling N shown (single clip)", pk.mShowCeilingLineN, 0),
    row("peak linear dB", pk.mSquareLawScale, 0),
    row("peak scale top", pk.mScaleTopDb, 6),
  };
  // Traces 0 and 1 (output and input) are expected shown and filled; traces 2 to 4 are expected
  // neither.
  for (int k = 0; k < 5; ++k)
  {
    settings.push_back(row("peak trace shown", pk.mTraceVisible[k], k < 2 ? 1.0 : 0.0));
    settings.push_back(row("peak trace filled", pk.mTraceFilled[k], k < 2 ? 1.0 : 0.0));
  }
  // The meters: accent bars, grey loudness, the input's ceiling in the light frame colour at half
  // opacity, channel 0's highest peak shown and channel 1's not, ticks and numbers, linear dB to
  // +6.
  for (const IVMeterControlKS<2>* pMeter : {pIn, pOut})
  {
    const IVMeterControlKS<2>& m = *pMeter;
    // Both channels of each meter are checked. Only channel 0 shows its value.
    for (int c = 0; c < 2; ++c)
    {
      settings.push_back(row("meter level", colour(m.mLevelColor[c]), colour(accent)));
      settings.push_back(row("meter hold", colour(m.mHoldColor[c]), colour(accent)));
      settings.push_back(row("meter loudness", colour(m.mLoudnessColor[c]), colour(meterGrey)));
      settings.push_back(row("meter loudness hold", colour(m.mLoudnessHoldColor[c]), colour(meterGrey)));
      settings.push_back(row("meter bar shown", m.mBarVisible[c], 1));
      settings.push_back(row("meter value shown", m.mValueVisible[c], c == 0 ? 1.0 : 0.0));
    }
    settings.push_back(row("meter ticks", m.mDrawTicks, 1));
    settings.push_back(row("meter numbers", m.mDrawLabels, 1));
    settings.push_back(row("meter linear dB", m.mSquareLawScale, 0));
    settings.push_back(row("meter scale top", m.mScaleTopDb, 6));
    // Only the input meter shows a ceiling; the output meter's must be off.
    settings.push_back(row("meter ceiling shown", m.mShowCeiling, pMeter == pIn ? 1.0 : 0.0));
  }
  settings.push_back(row("input meter ceiling", colour(pIn->mCeilingColor), colour(IColor(127, 188, 190, 192))));
  // The tolerance matters only for the computed coefficients; colours and flags compare exactly,
  // as noted at 253.
  for (const Setting& setting : settings)
    EXPECT_NEAR(setting.actual, setting.expected, 1e-5) << setting.what;
}

// Records on which thread the GUI update hid or showed it.
class HideProbe : public testutil::ThreadProbeControl
{
public:
  void Hide(bool hide) override
  {
    // Records the thread before delegating. Both hiding and showing go through here, so every
    // change the GUI update makes is logged.
    mHideThreads.push_back(std::this_thread::get_id());
    ThreadProbeControl::Hide(hide);
  }
  std::vector<std::thread::id> mHideThreads;
};

TEST_F(SheercutVisibilityTest, TheHostsChangesRegroupAtTheNextTickOnTheEditorThread)
{
  mPlug->HostReset(48000.0, 64);
  IGraphics& g = Open();
  // Extra probe controls are attached under existing group names, so the GUI update treats them
  // like the group's own members.
  auto* pStage0 = static_cast<HideProbe*>(g.AttachControl(new HideProbe(), kNoTag, "Clip0"));
  auto* pDual2 = static_cast<HideProbe*>(g.AttachControl(new HideProbe(), kNoTag, "Clip2Dualclip"));
  mPlug->HostIdle();
  // Drops the calls from the first regroup, so only calls caused by the later changes are counted.
  pStage0->mHideThreads.clear();
  pDual2->mHideThreads.clear();
  // In the default single band layout, stage 0 shows.
  ASSERT_FALSE(pStage0->IsHidden());

  // "Enable MB" reaches the plug-in from the host in a state it restores (the host cannot automate
  // it), on a thread of the host's: nothing in the editor moves there.
  auto other = MakePlug();
  // A second plug-in builds the multiband state, which is then restored into the tested one.
  Set(*other, kEnableMultiBand, 1.0);
  Set(*other, kActiveBand, 1.0);
  Set(*other, kClip2Active, 1.0);
  IByteChunk state;
  ASSERT_TRUE(other->SerializeState(state));
  // The restore runs on a separate thread, which stands for the host's. Joining it before the
  // checks means every effect on that thread has already happened.
  std::thread hostThread([&]() { EXPECT_GT(mPlug->UnserializeState(state, 0), 0); });
  hostThread.join();
  // Nothing was hidden or shown on the host's thread, and MultiBand is still hidden until the next
  // tick.
  EXPECT_TRUE(pStage0->mHideThreads.empty());
  EXPECT_FALSE(pStage0->IsHidden());
  EXPECT_EQ(StateOf(g, "MultiBand", kShown), kHidden);

  // The test thread plays the editor thread, so the tick runs the regroup here.
  mPlug->HostIdle();
  EXPECT_TRUE(pStage0->IsHidden());
  EXPECT_EQ(StateOf(g, "MultiBand", kShown), kShown);
  EXPECT_EQ(StateOf(g, "Clip2", kShown), kShown);
  EXPECT_EQ(StateOf(g, "Clip2Dualclip", kShown), kHidden);
  EXPECT_FALSE(pStage0->mHideThreads.empty());
  // Every hide or show call must have come from the test thread.
  for (const std::thread::id& id : pStage0->mHideThreads)
    EXPECT_EQ(id, std::this_thread::get_id());

  // A stage's dual mode from the host's automation, on its audio thread: its dual groups show at
  // the next tick.
  auto automate = [&](std::vector<std::pair<int, double>> changes) {
    // Runs the parameter changes on a new thread standing for the audio thread and waits for it.
    // ToNormalized turns each plain value into the 0..1 value the host passes.
    std::thread audio([&]() {
      for (const auto& change : changes)
        mPlug->HostSetParameter(change.first, mPlug->GetParam(change.first)->ToNormalized(change.second));
    });
    audio.join();
  };
  // Stage 2 is the shown stage after active band 1, so its dual groups are the ones to watch.
  automate({{kClip2DualMode, 1.0}});
  // Right after the automation, before any tick, the dual probe is still hidden and the mono group
  // still shows.
  EXPECT_TRUE(pDual2->IsHidden());
  EXPECT_EQ(StateOf(g, "Clip2Monoclip", kShown), kShown);
  mPlug->HostIdle();
  EXPECT_FALSE(pDual2->IsHidden());
  EXPECT_EQ(StateOf(g, "Clip2Dualclip", kShown), kShown);
  EXPECT_EQ(StateOf(g, "Clip2Monoclip", kShown), kHidden);
  // As with stage 0, every hide or show of the dual probe ran on the test thread.
  for (const std::thread::id& id : pDual2->mHideThreads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

} // namespace visibilitytest
