#pragma once
// The editor's areas and the grids inside them, in editor units at scale 1 (960 x 720). Every
// control's rectangle is cut out of one of these with the layout helpers.

#include "platform/iplug/graphics/IRECT.h"
#include "ui/controls/LayoutHelpers.h"

#include <string>
#include <vector>

namespace sheercutlayout {

using iplug::igraphics::IRECT;

// The body below the header.
inline IRECT Main() { return IRECT(20.f, 60.f, 940.f, 700.f); }
// Meters, big display and the ceiling column.
inline IRECT Upper() { return SubRectPct(Main().GetGridCell(0, 0, 3, 10), 0.f, 0.f, 1000.f, 200.f); }
// The input meter and the ceiling faders.
inline IRECT Left() { return SubRectPct(Upper().GetGridCell(0, 0, 1, 10), 0.f, 0.f, 300.f, 100.f); }
inline IRECT Centre() { return SubRectPct(Upper().GetGridCell(0, 3, 1, 10), 0.f, 0.f, 600.f, 100.f); }
// The output meter.
inline IRECT Right() { return SubRectPct(Upper().GetGridCell(0, 9, 1, 10), 0.f, 0.f, 100.f, 100.f); }
// Where the three big views lie on top of each other, and their titles.
inline IRECT Display() { return SubRectPct(Centre(), 0.f, 6.f, 100.f, 88.f).GetPadded(-4.f, 0.f, -4.f, 0.f); }
inline IRECT Title() { return SubRectPct(Centre(), 0.f, 0.f, 100.f, 5.f); }
// The multiband and switch rows, the stage sections and the info view.
inline IRECT Lower() { return SubRectPct(Main().GetGridCell(2, 0, 3, 13), 0.f, 0.f, 1300.f, 100.f); }
inline IRECT Strip() { return SubRectPct(Lower().GetGridCell(0, 0, 5, 18), 0.f, 0.f, 1800.f, 100.f); }
inline IRECT Sections() { return SubRectPct(Lower().GetGridCell(1, 0, 5, 18), 0.f, 0.f, 1800.f, 400.f); }
inline IRECT MultibandRow() { return SubRectPct(Strip().GetGridCell(0, 0, 1, 9), 0.f, 20.f, 700.f, 60.f); }
inline IRECT SwitchRow() { return SubRectPct(Strip().GetGridCell(0, 20, 1, 25), 0.f, 20.f, 500.f, 60.f); }
// A stage section: column 0 INPUT, 5 SATURATION, 10 CLIP, 15 OUTPUT.
inline IRECT Section(int column) { return SubRectPct(Sections().GetGridCell(0, column, 3, 25), 0.f, 0.f, 400.f, 300.f); }
inline IRECT InfoBox() { return SubRectPct(Sections().GetGridCell(0, 20, 3, 25), 0.f, 0.f, 500.f, 300.f); }
inline IRECT Info() { return InfoBox().GetPadded(-6.f, 0.f, -6.f, -6.f); }

constexpr int kSectionInput = 0;
constexpr int kSectionSaturation = 5;
constexpr int kSectionClip = 10;
constexpr int kSectionOutput = 15;

// Grid vectors.
inline const std::vector<float>& OneRow()
{
  static const std::vector<float> v{1.f};
  return v;
}
inline const std::vector<float>& MultibandRowColumns()
{
  static const std::vector<float> v{21.f};
  return v;
}
// A band box: on switch, band button, solo, mute.
inline const std::vector<float>& BandBoxColumns()
{
  static const std::vector<float> v{0.f, 20.f, 60.f, 80.f, 100.f};
  return v;
}
// Columns 2, 5 and 7 stay empty.
inline const std::vector<float>& SwitchRowWeights()
{
  static const std::vector<float> v{20.f, 20.f, 10.f, 20.f, 20.f, 10.f, 20.f, 10.f, 20.f, 20.f};
  return v;
}
inline const std::vector<float>& InfoRows()
{
  static const std::vector<float> v{6.f};
  return v;
}
inline const std::vector<float>& LoudnessColumns()
{
  static const std::vector<float> v{0.f, 15.f, 40.f, 65.f, 89.f, 100.f};
  return v;
}
inline const std::vector<float>& ScoreColumns()
{
  static const std::vector<float> v{0.f, 20.f, 55.f, 90.f, 100.f};
  return v;
}

// The multiband row's boxes: band k (1..3), the band's output, crossover k (1..2).
inline IRECT MultibandBox(int column, float widthPct)
{
  return SubRectPct(GridCellByBounds(MultibandRow(), 0, column, OneRow(), MultibandRowColumns()), 0.f, 0.f, widthPct,
                    100.f)
    .GetPadded(-4.f, 0.f, -4.f, 0.f);
}
inline IRECT BandBox(int band) { return MultibandBox(1 + 7 * (band - 1), 300.f); }
inline IRECT OutputBox(int band) { return MultibandBox(4 + 7 * (band - 1), 200.f); }
inline IRECT CrossoverBox(int k) { return MultibandBox(6 + 7 * (k - 1), 200.f); }
// A cell of band box 1..3.
inline IRECT BandBoxCell(int band, int column) { return GridCellByBounds(BandBox(band), 0, column, OneRow(), BandBoxColumns()); }

// Within a stage section: the even 3 x 4 grid's menu box of column k and knob box of row r,
// column k; the OUTPUT section of stages 1-3 uses an even 2 x 2 grid.
inline IRECT MenuBox(int section, int column)
{
  return SubRectPct(Section(section).GetGridCell(0, column, 3, 4), 0.f, 0.f, 200.f, 90.f).GetPadded(-4.f);
}
inline IRECT KnobBox(int section, int row, int column)
{
  return SubRectPct(Section(section).GetGridCell(row, column, 3, 4), 0.f, -20.f, 200.f, 230.f).GetPadded(-6.f);
}
inline IRECT BandOutputKnobBox(int row, int column)
{
  return SubRectPct(Section(kSectionOutput).GetGridCell(row, column, 2, 2), -10.f, 0.f, 120.f, 110.f).GetPadded(-6.f);
}

// The small on/off switches of the stage sections take the size of band box 1's first cell.
inline float PowerSwitchW() { return BandBoxCell(1, 0).W(); }
inline float PowerSwitchH() { return BandBoxCell(1, 0).H(); }

// The ceiling column: the CEIL titles and faders of single clip mode, the positive and negative
// ones of dual clip mode.
inline IRECT CeilingMono() { return SubRectPct(Left().GetGridCell(0, 1, 1, 3), 50.f, 0.f, 100.f, 100.f); }
inline IRECT CeilingPositive() { return Left().GetGridCell(0, 1, 1, 3); }
inline IRECT CeilingNegative() { return Left().GetGridCell(0, 2, 1, 3); }
// The link-ceiling switch's box before it is made square.
inline IRECT LinkCeilingBox() { return SubRectPct(CeilingPositive().GetGridCell(0, 0, 38, 1), 85.f, -15.f, 30.f, 150.f); }

// Group names of stage s: "Clip<s>" and its variants ("Monoclip", "Dualclip", ...).
inline std::string StageGroup(int stage, const char* suffix = "")
{
  return "Clip" + std::to_string(stage) + suffix;
}

} // namespace sheercutlayout
