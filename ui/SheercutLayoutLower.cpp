// The layout's lower band: the multiband row, the switch row, the four stage sections (every
// stage's controls on the same places, the visibility update shows the edited stage's) and the
// two info views with their readouts.

#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/ITextControl.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutLayoutAreas.h"
#include "ui/controls/ButtonControls.h"
#include "ui/controls/ClipPresetMenu.h"
#include "ui/controls/KnobControls.h"
#include "ui/controls/PanelControls.h"
#include "ui/controls/ParameterControls.h"
#include "ui/controls/RadioButtonControls.h"

#include <string>
#include <vector>

using namespace iplug;
using namespace iplug::igraphics;
using namespace sheercutlayout;

namespace layoutlower {

// IColor takes alpha first, so zero alpha makes this fill fully transparent: the band and output
// boxes framed with it draw only their frame.
const IColor kNoFill(0, 0, 0, 0);
// Opaque light frame colour, used with a frame thickness of 1 for the line across the strip and
// for the section separators.
const IColor kLineFrame(255, 240, 240, 240);

// A switch's square in a cell, two units inside.
IRECT SwitchSquare(const IRECT& cell) { return CentredSquarePct(cell, 100.f).GetPadded(-2.f); }

// A small on/off switch of a stage section: the power-switch size at a cell's top edge, squared.
IRECT PowerSwitch(const IRECT& cell, int align)
{
  // AspectFit shapes the cell to the power switch's width-to-height ratio, aligned by align. Then
  // the centred square of that shape is shrunk by 2 units on each side, like SwitchSquare.
  return CentredSquarePct(AspectFit(cell, PowerSwitchW(), PowerSwitchH(), align), 100.f).GetPadded(-2.f);
}

// One switch of the switch row.
struct RowSwitch
{
  // Column of the switch row's weighted grid. Columns 2, 5 and 7 carry no switch here, and column
  // 9 holds the reset button that AttachSwitchRow adds itself.
  int column;
  const char* picture; // "button_<picture>_off.svg" / "_on.svg"
  int paramIdx;
  // Group name handed to Place; several switches pass an empty one.
  const char* group;
  const char* tooltip;
};

// AttachSwitchRow turns each entry into one IBSwitchControlKS. For example, "monitor" loads
// "button_monitor_off.svg" and "button_monitor_on.svg" and is bound to kMonitor_mode.
const RowSwitch kRowSwitches[] = {
  {0, "monitor", kMonitor_mode, "", "Output monitoring: listen to processed channel only"},
  {1, "delta", kDelta_mode, "Delta", "Delta: listen to output minus input signal"},
  {3, "dcblock", kDCBlock_mode, "", "DC block"},
  {4, "finish", kFinisher_Mode, "Finisher", "Final ceil"},
  {6, "bypass", kBypass_mode, "", "Bypasses processing, the input signal is output-volume-compensated"},
  {8, "dawsync", kDAWSync_mode, "", "Sync measurement to DAW start"},
};

// The loudness view's rows: label, the three readouts' tags (IN, OUT, DELTA) and the unit.
struct LoudnessRow
{
  // Row of the info grid. AttachLoudnessView fills row 0 with the title and row 1 with the column
  // headings, and leaves row 4 empty between ML and PK.
  int row;
  const char* label;
  // In column order: tags[c] goes to grid column c + 1, so IN, OUT and DELTA fill columns 1 to 3.
  int tags[3];
  const char* unit;
};
const LoudnessRow kLoudnessRows[] = {
  {2, "  IL", {kCtrlTagLoudnessInIL, kCtrlTagLoudnessOutIL, kCtrlTagLoudnessDeltaIL}, " LUFS"},
  {3, "  ML", {kCtrlTagLoudnessInML, kCtrlTagLoudnessOutML, kCtrlTagLoudnessDeltaML}, " LUFS"},
  {5, "  PK", {kCtrlTagLoudnessInPK, kCtrlTagLoudnessOutPK, kCtrlTagLoudnessDeltaPK}, " dBFS"},
};

// The score view's rows: label, the readouts (kNoTag: the column stays empty), their first text and
// the unit.
struct ScoreRow
{
  // Row of the info grid. Rows 0 and 3 receive the "Clip Score" and "Sat Score" headings, which
  // are placed one row above rows 1 and 4.
  int row;
  const char* label;
  // tags[c] fills grid column c + 1. With kNoTag no text is placed, so the I-C and I-S rows show
  // only column 2.
  int tags[2];
  const char* initial;
  const char* unit;
};
const ScoreRow kScoreRows[] = {
  {1, "  I-C", {kNoTag, kCtrlTagClipScore0}, "999.9", " \u2030"},
  {2, "  M-C", {kCtrlTagClipScore1, kCtrlTagClipScore2}, "999.9", " \u2030"},
  {4, "  I-S", {kNoTag, kCtrlTagSatScore0}, "99.0", " %"},
  {5, "  M-S", {kCtrlTagSatScore1, kCtrlTagSatScore2}, "99.0", " %"},
};

} // namespace layoutlower

using namespace layoutlower;

// Every control here goes into "MultiBand" or into one of "MultiBand1" to "MultiBand3".
// UpdateGroups shows "MultiBand" only while kEnableMultiBand is 1, and shows only the per-band
// group of the active band.
void SheercutEditor::AttachMultibandRow(IGraphics& g)
{
  // Placed with no group, so UpdateGroups never hides this line with the multiband row.
  Place(g, new IVPanelControlKS(SubRectPct(Strip(), 0.f, 10.f, 100.f, 2.f), mTheme.mColorPanel, false, 0.f, kLineFrame,
                                1.f));

  // GetPadded with positive values widens the box by 2 units left and right. Each frame is a
  // rounded panel in the theme's corner radius and frame thickness.
  auto framed = [&](const IRECT& box, const IColor& fill, const IColor& frame) {
    return new IVPanelControlKS(box.GetPadded(2.f, 0.f, 2.f, 0.f), fill, true, mTheme.mPanelCornerRadius, frame,
                                mTheme.mPanelFrameThickness);
  };
  // Neutral frames for the three band boxes. The accent frames on the same boxes are placed after
  // them, so the visible accent frame of the active band draws over its neutral one.
  for (int band = 1; band <= 3; ++band)
    Place(g, framed(BandBox(band), kNoFill, mTheme.mColorPanel), "MultiBand");
  // The edited band's accent frame.
  for (int band = 1; band <= 3; ++band)
    Place(g, framed(BandBox(band), kNoFill, mTheme.mColorAccent), "MultiBand" + std::to_string(band));
  // Two crossover boxes, k = 1 and 2, with a background fill shifted slightly in contrast, between
  // the band boxes.
  for (int k = 1; k <= 2; ++k)
    Place(g, framed(CrossoverBox(k), mTheme.mColorBackground.WithContrast(0.1f), mTheme.mColorPanel), "MultiBand");
  for (int band = 1; band <= 3; ++band)
    Place(g, framed(OutputBox(band), kNoFill, mTheme.mColorPanel), "MultiBand");

  // One button area inside cell 1 of each band box. Entry n selects kActiveBand value n, which
  // UpdateGroups maps to "MultiBand" + (n + 1) and to stage n + 1.
  std::vector<IRECT> bandButtons;
  for (int band = 1; band <= 3; ++band)
    bandButtons.push_back(SubRectPct(BandBoxCell(band, 1), 10.f, 15.f, 90.f, 70.f));
  // The radio buttons take the whole multiband row as bounds but respond in the three rectangles
  // of bandButtons. Each button shows its own off and on picture.
  Place(g,
        new IBRadioButtonsControlN<3>(
          MultibandRow(), kActiveBand, bandButtons,
          {g.LoadSVG("button_band1_off.svg"), g.LoadSVG("button_band2_off.svg"), g.LoadSVG("button_band3_off.svg")},
          {g.LoadSVG("button_band1_on.svg"), g.LoadSVG("button_band2_on.svg"), g.LoadSVG("button_band3_on.svg")}, false),
        "MultiBand", "Band select");
  // The filter slope switch sits in column 0 of the multiband row's grid, ahead of the band boxes.
  Place(g,
        new IBSwitchControlKS(SwitchSquare(GridCellByBounds(MultibandRow(), 0, 0, OneRow(), MultibandRowColumns())),
                              g.LoadSVG("button_multiband2448_off.svg"), g.LoadSVG("button_multiband2448_on.svg"),
                              kMBFilterSlope_mode),
        "MultiBand", "Multiband filter slope 24/48 dB");

  // Per band: on, solo, mute (the band's stage's switches), then the output values.
  struct BandSwitch
  {
    // Column inside BandBoxCell. Column 1 holds the band select button, so these switches use 0, 2
    // and 3.
    int column;
    const char* off;
    const char* on;
    // Stage parameter offset passed to StageParamIdx together with the band number. Band n is
    // stage n, matching EditedStage's 1 + kActiveBand.
    int field;
    const char* tooltip;
  };
  const BandSwitch bandSwitches[] = {
    {0, "buttonpower_off.svg", "buttonpower_on.svg", kStageActive, "Active"},
    {2, "button_solo_off.svg", "button_solo_on.svg", kStageSolo, "Solo"},
    {3, "button_mute_off.svg", "button_mute_on.svg", kStageMute, "Mute"},
  };
  // Switch kind is the outer loop, so the controls are created as power 1 to 3, then solo 1 to 3,
  // then mute 1 to 3.
  for (const BandSwitch& sw : bandSwitches)
    for (int band = 1; band <= 3; ++band)
      Place(g,
            new IBSwitchControlKS(SwitchSquare(BandBoxCell(band, sw.column)), g.LoadSVG(sw.off), g.LoadSVG(sw.on),
                                  StageParamIdx(band, sw.field)),
            "MultiBand", sw.tooltip);
  // One value box per band, bound to that band's stage output volume.
  for (int band = 1; band <= 3; ++band)
    Place(g,
          new IVParameterControlKS(SubRectPct(OutputBox(band), 5.f, 15.f, 90.f, 70.f),
                                   StageParamIdx(band, kStageOutputVolume_dB), mTheme.mStyleValueBox, 4.0),
          "MultiBand", "Output volume");

  // The crossovers, each kept a hertz away from the other.
  Place(g,
        new IVParameterControlRangeKS(SubRectPct(CrossoverBox(1), 5.f, 15.f, 90.f, 70.f), kMB0CrossOverFreq, -1,
                                      kMB1CrossOverFreq, 1.0, mTheme.mStyleValueBox, 4.0),
        "MultiBand", "Crossover frequency");
  // Mirror of the first: the partner below is the first crossover, and there is no partner above.
  Place(g,
        new IVParameterControlRangeKS(SubRectPct(CrossoverBox(2), 5.f, 15.f, 90.f, 70.f), kMB1CrossOverFreq,
                                      kMB0CrossOverFreq, -1, 1.0, mTheme.mStyleValueBox, 4.0),
        "MultiBand", "Crossover frequency");
}

void SheercutEditor::AttachSwitchRow(IGraphics& g)
{
  // Weighted columns give the row's cells unequal widths. Each switch takes the padded square in
  // the middle of its cell.
  auto cell = [](int column) { return SwitchSquare(GridCellByWeights(SwitchRow(), 0, column, OneRow(), SwitchRowWeights())); };
  for (const RowSwitch& sw : kRowSwitches)
  {
    // The c_str() of each concatenated temporary lasts only through its full expression, which
    // covers the LoadSVG call that reads it.
    const std::string name = std::string("button_") + sw.picture;
    Place(g,
          new IBSwitchControlKS(cell(sw.column), g.LoadSVG((name + "_off.svg").c_str()),
                                g.LoadSVG((name + "_on.svg").c_str()), sw.paramIdx),
          sw.group, sw.tooltip);
  }
  // The reset button sets no parameter. Each click sends kActionResetMeasurement through
  // SendActionCode, and it is placed without a group.
  Place(g,
        new IBClickButtonControlKS(cell(9), g.LoadSVG("button_reset_off.svg"), g.LoadSVG("button_reset_on.svg"),
                                   kActionResetMeasurement),
        "", "Reset measurement");
}

void SheercutEditor::AttachSectionFrames(IGraphics& g)
{
  // The titles belong to stage 0: in multiband mode the band's controls speak for themselves.
  const std::pair<int, const char*> titles[] = {
    {kSectionInput, "INPUT"}, {kSectionSaturation, "SATURATION"}, {kSectionClip, "CLIP"}, {kSectionOutput, "OUTPUT"}};
  // Titles come from a 25-column grid of the strip, using the section constant as the column. They
  // sit in StageGroup(0), so UpdateGroups shows them only while stage 0 is edited, that is with
  // multiband off.
  for (const auto& title : titles)
    PlaceText(g, SubRectPct(Strip().GetGridCell(0, title.first, 1, 25), 0.f, 0.f, 400.f, 100.f), title.second,
              mTheme.mTextTitle, StageGroup(0));
  // Vertical separator lines drawn from row 0 of the sections' 25-column grid, one at each of the
  // four listed columns. They have no group and stay visible in every mode.
  for (int column : {4, 9, 14, 19})
    Place(g, new IVPanelControlKS(SubRectPct(Sections().GetGridCell(0, column, 3, 25), 50.f, 30.f, 2.f, 240.f),
                                  mTheme.mColorPanel, false, 0.f, kLineFrame, 1.f));
}

IControl* SheercutEditor::MakeKnob(IGraphics& g, const IRECT& bounds, int paramIdx, const char* label, int kind) const
{
  // Each knob loads "knob.svg" itself. kind picks the knob's drawing mode (bipolar, from min, from
  // max) as used by the section methods.
  return MakeKnobSVG(bounds, paramIdx, label, mTheme.mStyleKnob, g.LoadSVG("knob.svg"), kind);
}

void SheercutEditor::AttachInputSection(IGraphics& g)
{
  // One oversampling setting for every stage.
  for (int s = 0; s < kNumClipStages; ++s)
    Place(g, new IVMenuButtonControlKS(MenuBox(kSectionInput, 0), kOSMode, "OS", mTheme.mStyleMenu, false),
          StageGroup(s), "Oversampling");
  for (int s = 0; s < kNumClipStages; ++s)
    Place(g,
          new IVMenuButtonControlKS(MenuBox(kSectionInput, 2), StageParamIdx(s, kStageProcessingMode), "CHANNEL",
                                    mTheme.mStyleMenu, true),
          StageGroup(s), "Processing mode");
  // Stage 0 labels the knob VOLUME, while the band stages label it INPUT.
  for (int s = 0; s < kNumClipStages; ++s)
    Place(g,
          MakeKnob(g, KnobBox(kSectionInput, 1, 1), StageParamIdx(s, kStageInputVolume_dB), s == 0 ? "VOLUME" : "INPUT",
                   kKnobBipolar),
          StageGroup(s), "Input volume");
}

void SheercutEditor::AttachSaturationSection(IGraphics& g)
{
  // The boxes are computed once before the loop, so each stage's copy lands on the same place.
  const IRECT section = Section(kSectionSaturation);
  const IRECT typeBox = SubRectPct(section.GetGridCell(0, 1, 3, 4), -15.f, 0.f, 230.f, 90.f).GetPadded(-4.f);
  // The saturation power switch is aligned left in an enlarged cell at row 1, column 0 of the
  // section's 3 by 4 grid.
  const IRECT powerBox =
    PowerSwitch(SubRectPct(section.GetGridCell(1, 0, 3, 4), -5.f, -20.f, 200.f, 230.f), kAspectAlignLeft);
  for (int s = 0; s < kNumClipStages; ++s)
  {
    const std::string group = StageGroup(s);
    Place(g,
          new IVMenuButtonControlKS(typeBox, StageParamIdx(s, kStageSatType), s == 0 ? "TYPE" : "SAT-TYPE",
                                    mTheme.mStyleMenuSmall, true),
          group, "Saturation type");
    Place(g, MakeKnob(g, KnobBox(kSectionSaturation, 1, 0), StageParamIdx(s, kStageSatDrive_pct), "DRIVE", kKnobFromMin),
          group, "Saturation drive");
    Place(g,
          new IBSwitchControlKS(powerBox, g.LoadSVG("buttonpower_off.svg"), g.LoadSVG("buttonpower_on.svg"),
                                StageParamIdx(s, kStageSatPower)),
          group, "Saturation off/on");
    Place(g,
          MakeKnob(g, KnobBox(kSectionSaturation, 1, 2), StageParamIdx(s, kStageSatFeedback_pct), "FEEDBACK",
                   kKnobFromMin),
          group, "Saturation feedback");
  }
}

void SheercutEditor::AttachClipSection(IGraphics& g)
{
  const IRECT section = Section(kSectionClip);
  // Top row of the clip section, stretched from row 0, column 0 of the 3 by 4 grid across the
  // section. topCell splits it into 7 columns.
  const IRECT topRow = SubRectPct(section.GetGridCell(0, 0, 3, 4), 0.f, 0.f, 400.f, 100.f);
  // The mono switch sits in the middle column. In dual mode the positive switch is aligned left in
  // column 0 and the negative switch aligned right in column 2, each beside its tone knob.
  const IRECT monoPower =
    PowerSwitch(SubRectPct(section.GetGridCell(1, 1, 3, 4), 0.f, -20.f, 200.f, 230.f), kAspectAlignLeft);
  const IRECT positivePower =
    PowerSwitch(SubRectPct(section.GetGridCell(1, 0, 3, 4), -15.f, -20.f, 200.f, 230.f), kAspectAlignLeft);
  const IRECT negativePower =
    PowerSwitch(SubRectPct(section.GetGridCell(1, 2, 3, 4), 15.f, -20.f, 200.f, 230.f), kAspectAlignRight);
  // The link-tone switch has the link-ceiling switch's box size, on the middle of the knobs' gap.
  const IRECT linkBox = LinkCeilingBox();
  // The link-ceiling box's size is fitted right-aligned into an enlarged column-0 cell. Its right
  // half is taken, then squared, which lands it in the gap between the P and N knobs.
  const IRECT linkTone = CentredSquarePct(
    SubRectPct(AspectFit(SubRectPct(section.GetGridCell(1, 0, 3, 4), 0.f, -10.f, 200.f, 220.f), linkBox.W(), linkBox.H(),
                         kAspectAlignRight),
               50.f, 0.f, 100.f, 100.f),
    100.f);
  // left shifts the cell within its column before the square is taken. It is negative for the file
  // menu and positive for the two switches at columns 5 and 6.
  auto topCell = [&](int column, float left) {
    return CentredSquarePct(SubRectPct(topRow.GetGridCell(1, column, 3, 7), left, -10.f, 100.f, 140.f), 100.f)
      .GetPadded(-2.f);
  };
  // Loaded once and shared by the three tone power switches of every stage.
  const ISVG powerOff = g.LoadSVG("buttonpower_off.svg");
  const ISVG powerOn = g.LoadSVG("buttonpower_on.svg");

  for (int s = 0; s < kNumClipStages; ++s)
  {
    // The stage's index for field 0. Each control adds its field offset to it.
    const int b = StageParamIdx(s, 0);
    Place(g,
          new IVMenuButtonControlKS(MenuBox(kSectionClip, 1), b + kStageMode, s == 0 ? "TYPE" : "CLIP-TYPE",
                                    mTheme.mStyleMenu, true),
          StageGroup(s), "Clip mode");
    // The mono TONE and the dual TONE P are both bound to kStageTone_pct, so the same value
    // carries over when the dual mode changes. UpdateGroups shows "Monoclip" for dual mode 0 and
    // the four "Dualclip…" groups for 1.
    Place(g, MakeKnob(g, KnobBox(kSectionClip, 1, 1), b + kStageTone_pct, "TONE", kKnobFromMin),
          StageGroup(s, "Monoclip"), "Clip tone");
    Place(g, MakeKnob(g, KnobBox(kSectionClip, 1, 0), b + kStageTone_pct, "TONE P", kKnobFromMin),
          StageGroup(s, "Dualclip"), "Clip tone positive");
    // TONE N goes in "Dualcliptonen", the group UpdateGroups greys out while link tone is on.
    Place(g, MakeKnob(g, KnobBox(kSectionClip, 1, 2), b + kStageToneN_pct, "TONE N", kKnobFromMin),
          StageGroup(s, "Dualcliptonen"), "Clip tone negative");
    Place(g, new IBSwitchControlKS(monoPower, powerOff, powerOn, b + kStageTonePower), StageGroup(s, "Monoclip"),
          "Clip off/on");
    Place(g, new IBSwitchControlKS(positivePower, powerOff, powerOn, b + kStageTonePower), StageGroup(s, "Dualclip"),
          "Clip positive off/on");
    Place(g, new IBSwitchControlKS(negativePower, powerOff, powerOn, b + kStageToneNPower),
          StageGroup(s, "Dualcliptonen"), "Clip negative off/on");
    // The link switch sits in "Dualcliptone", so it shows in dual mode and stays enabled while
    // link tone is on.
    Place(g,
          new IBSwitchControlKS(linkTone, g.LoadSVG("buttonlink_off.svg"), g.LoadSVG("buttonlink_on.svg"),
                                b + kStageLinkTonePN_mode),
          StageGroup(s, "Dualcliptone"), "Link P/N tone");
    // Each stage's copy sends the same seven action codes and uses the plug-in's
    // mClipResponseFiles list.
    Place(g,
          new IVClickFileMenuControlKS(topCell(0, -15.f), g.LoadSVG("filemenu_off.svg"), g.LoadSVG("filemenu_on.svg"),
                                       kActionClipResponseCopy, kActionClipResponsePaste, kActionClipResponseReset,
                                       kActionClipResponseLoad, kActionClipResponseSave, kActionClipResponseRescan,
                                       kActionClipResponseLoadListed, mPlug.mClipResponseFiles, "Clip preset menu"),
          StageGroup(s), "Copy/paste/save/load clip responses");
    Place(g,
          new IBSwitchControlKS(topCell(5, 15.f), g.LoadSVG("button_unitygain_off.svg"),
                                g.LoadSVG("button_unitygain_on.svg"), b + kStageUnityGainMode),
          StageGroup(s), "Unity gain: reduces output signal by the input volume to listen at equal loudness");
    Place(g,
          new IBSwitchControlKS(topCell(6, 15.f), g.LoadSVG("button_dual_off.svg"), g.LoadSVG("button_dual_on.svg"),
                                b + kStageDualMode),
          StageGroup(s), "Dual clip mode");
  }
}

void SheercutEditor::AttachOutputSection(IGraphics& g)
{
  // Stage 0: MIX and VOLUME; the bands: MIX, and the main output and final ceiling, which every
  // band shows bound to the same parameters.
  Place(g, MakeKnob(g, KnobBox(kSectionOutput, 1, 0), kClip0Mix_pct, "MIX", kKnobFromMin), StageGroup(0), "Mix");
  for (int s = 1; s < kNumClipStages; ++s)
    Place(g, MakeKnob(g, BandOutputKnobBox(0, 0), StageParamIdx(s, kStageMix_pct), "MIX", kKnobFromMin), StageGroup(s),
          "Mix");
  Place(g, MakeKnob(g, KnobBox(kSectionOutput, 1, 2), kClip0OutputVolume_dB, "VOLUME", kKnobBipolar), StageGroup(0),
        "Output volume");
  // All three band copies are bound to kMBOutputVolume_dB, so MAIN shows one value whichever band
  // is edited.
  for (int s = 1; s < kNumClipStages; ++s)
    Place(g, MakeKnob(g, BandOutputKnobBox(0, 1), kMBOutputVolume_dB, "MAIN", kKnobBipolar), StageGroup(s),
          "Main output volume");
  // Likewise shared by all band copies: the final ceiling, drawn from the maximum.
  for (int s = 1; s < kNumClipStages; ++s)
    Place(g, MakeKnob(g, BandOutputKnobBox(1, 1), kMBCeil_dBFS, "CEIL", kKnobFromMax), StageGroup(s),
          "Main final ceil");
}

void SheercutEditor::AttachLoudnessView(IGraphics& g)
{
  const IRECT info = Info();
  // Columns: 0 holds the row labels, 1 to 3 the IN, OUT and DELTA readouts, and 4 the unit.
  auto cell = [&](int row, int column) { return GridCellByBounds(info, row, column, InfoRows(), LoudnessColumns()); };
  const char* const group = "LoudnessView";
  // The title is stretched from column 0 across the columns beside it so it is not cut to one
  // cell.
  PlaceText(g, SubRectPct(cell(0, 0), 0.f, 0.f, 400.f, 100.f), "Loudness", mTheme.mTextHeading, group);
  const char* const columns[] = {"  IN", "  OUT", "  DELTA"};
  for (int c = 0; c < 3; ++c)
    PlaceText(g, cell(1, c + 1), columns[c], mTheme.mTextColumnLabel, group);
  for (const LoudnessRow& row : kLoudnessRows)
  {
    PlaceText(g, cell(row.row, 0), row.label, mTheme.mTextRowLabel, group);
    // Each readout gets its row's tag and starts as "-144.0" until a value is written to that tag.
    for (int c = 0; c < 3; ++c)
      PlaceText(g, cell(row.row, c + 1), "-144.0", mTheme.mTextReadout, group, row.tags[c]);
    PlaceText(g, cell(row.row, 4), row.unit, mTheme.mTextUnit, group);
  }
}

void SheercutEditor::AttachScoreView(IGraphics& g)
{
  const IRECT info = Info();
  // Columns: 0 holds the label, 1 and 2 the readouts, and 3 the unit.
  auto cell = [&](int row, int column) { return GridCellByBounds(info, row, column, InfoRows(), ScoreColumns()); };
  const char* const group = "ScoreView";
  for (const ScoreRow& row : kScoreRows)
  {
    // Each block of two rows under its heading.
    if (row.row == 1 || row.row == 4)
      PlaceText(g, SubRectPct(cell(row.row - 1, 0), 0.f, 0.f, 300.f, 100.f), row.row == 1 ? "Clip Score" : "Sat Score",
                mTheme.mTextHeading, group);
    PlaceText(g, cell(row.row, 0), row.label, mTheme.mTextRowLabel, group);
    for (int c = 0; c < 2; ++c)
      if (row.tags[c] != kNoTag)
        PlaceText(g, cell(row.row, c + 1), row.initial, mTheme.mTextReadout, group, row.tags[c]);
    PlaceText(g, cell(row.row, 3), row.unit, mTheme.mTextUnit, group);
  }
}

void SheercutEditor::AttachInfoSwitch(IGraphics& g)
{
  // The switch is a 40 by 20 box at the top-left of the widened corner cell of the info box,
  // shifted left. It sets kInfoView_mode, which UpdateGroups reads: 0 shows the loudness view and
  // 1 the score view.
  const IRECT corner = SubRectPct(InfoBox().GetGridCell(0, 4, 6, 5), 0.f, 0.f, 200.f, 100.f);
  Place(g,
        new IBSwitchControlKS(SubRectPct(IRECT::MakeXYWH(corner.L, corner.T, 40.f, 20.f), -10.f, 0.f, 100.f, 100.f),
                              g.LoadSVG("button_score_off.svg"), g.LoadSVG("button_score_on.svg"), kInfoView_mode),
        "", "Switch loudness and clip/sat info view");
}
