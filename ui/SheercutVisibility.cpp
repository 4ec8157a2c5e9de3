// The GUI update's groups: which controls the editor shows and which it greys out, from the A/B
// slot, the big view, the info view, multiband mode, the edited band and the edited stage's active,
// dual-mode and link switches. Every family of groups is first hidden as a whole, then the groups
// the parameters select are shown: a control never remembers why it was hidden.

#include "ui/SheercutEditor.h"

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutLayoutAreas.h"
#include "ui/displays/SpectrumDisplay.h"

#include <string>

using namespace iplug;
using namespace iplug::igraphics;
using namespace sheercutlayout;

namespace visibility {

// The four group actions: hiding and disabling are independent states of a control.
void Show(IGraphics& g, const std::string& group)
{
  g.ForControlInGroup(group.c_str(), [](IControl* pControl) { pControl->Hide(false); });
}
void Hide(IGraphics& g, const std::string& group)
{
  g.ForControlInGroup(group.c_str(), [](IControl* pControl) { pControl->Hide(true); });
}
void Enable(IGraphics& g, const std::string& group)
{
  g.ForControlInGroup(group.c_str(), [](IControl* pControl) { pControl->SetDisabled(false); });
}
void Disable(IGraphics& g, const std::string& group)
{
  g.ForControlInGroup(group.c_str(), [](IControl* pControl) { pControl->SetDisabled(true); });
}

// A stage's groups in the order they are hidden.
const char* const kStageGroupSuffixes[] = {"", "Monoclip", "Dualclip", "Dualclipceil", "Dualcliptone", "Dualcliptonen"};

} // namespace visibility

int SheercutEditor::IntParam(int paramIdx) const { return static_cast<int>(mPlug.GetParam(paramIdx)->Value()); }

int SheercutEditor::EditedStage() const
{
  return IntParam(kEnableMultiBand) == 0 ? 0 : 1 + IntParam(kActiveBand);
}

void SheercutEditor::UpdateGroups(IGraphics& g)
{
  using namespace visibility;

  // The copy button of the A/B slot in use.
  Hide(g, "ABCOPY0");
  Hide(g, "ABCOPY1");
  Show(g, IntParam(kParameterAB) == 0 ? "ABCOPY0" : "ABCOPY1");

  // One big view; the clip response is the edited stage's.
  const char* const bigViews[] = {"PeakDisplay", "SpectrumDisplay", "BigSatClipDisplay0", "BigSatClipDisplay1",
                                  "BigSatClipDisplay2", "BigSatClipDisplay3"};
  for (const char* group : bigViews)
    Hide(g, group);
  const int multiband = IntParam(kEnableMultiBand);
  const int band = IntParam(kActiveBand);
  switch (IntParam(kBigView_mode))
  {
    case 0: Show(g, "PeakDisplay"); break;
    case 1: Show(g, "SpectrumDisplay"); break;
    case 2:
      if (multiband == 0)
        Show(g, "BigSatClipDisplay0");
      else if (band >= 0 && band <= 2)
        Show(g, "BigSatClipDisplay" + std::to_string(1 + band));
      break;
    default: break;
  }

  Hide(g, "ScoreView");
  Hide(g, "LoudnessView");
  switch (IntParam(kInfoView_mode))
  {
    case 0: Show(g, "LoudnessView"); break;
    case 1: Show(g, "ScoreView"); break;
    default: break;
  }

  // Only the edited stage's section shows.
  for (int s = 0; s < kNumClipStages; ++s)
    for (const char* suffix : kStageGroupSuffixes)
      Hide(g, StageGroup(s, suffix));
  const int s = EditedStage();
  if (s >= 0 && s < kNumClipStages)
  {
    Show(g, StageGroup(s));
    const bool linkCeiling = IntParam(StageParamIdx(s, kStageLinkCeilPN_mode)) != 0;
    const bool linkTone = IntParam(StageParamIdx(s, kStageLinkTonePN_mode)) != 0;
    switch (IntParam(StageParamIdx(s, kStageDualMode)))
    {
      case 0: Show(g, StageGroup(s, "Monoclip")); break;
      case 1:
        for (const char* suffix : {"Dualclip", "Dualclipceil", "Dualcliptone", "Dualcliptonen"})
          Show(g, StageGroup(s, suffix));
        break;
      default: break;
    }
    // The negative ceiling and tone follow the positive ones while linked: greyed out. A band
    // that is off is shown greyed out as a whole.
    if (s == 0)
    {
      Disable(g, StageGroup(0, "Dualclipceil"));
      if (!linkCeiling)
        Enable(g, StageGroup(0, "Dualclipceil"));
      Disable(g, StageGroup(0, "Dualcliptonen"));
      if (!linkTone)
        Enable(g, StageGroup(0, "Dualcliptonen"));
    }
    else
    {
      for (const char* suffix : kStageGroupSuffixes)
        Disable(g, StageGroup(s, suffix));
      if (IntParam(StageParamIdx(s, kStageActive)) == 1)
      {
        for (const char* suffix : {"", "Monoclip", "Dualclip", "Dualcliptone"})
          Enable(g, StageGroup(s, suffix));
        if (!linkCeiling)
          Enable(g, StageGroup(s, "Dualclipceil"));
        if (!linkTone)
          Enable(g, StageGroup(s, "Dualcliptonen"));
      }
    }
  }

  // The multiband row with the edited band's frame.
  for (const char* group : {"MultiBand", "MultiBand1", "MultiBand2", "MultiBand3"})
    Hide(g, group);
  if (multiband == 1)
  {
    Show(g, "MultiBand");
    if (band >= 0 && band <= 2)
      Show(g, "MultiBand" + std::to_string(1 + band));
  }
}

void SheercutEditor::UpdateSpectrumSettings(IGraphics& g)
{
  auto* pSpectrum = dynamic_cast<IVSpectrumExtControlMBKS<2, 4096, 0, 0>*>(g.GetControlWithTag(kCtrlTagSpectrum));
  if (!pSpectrum)
    return;
  pSpectrum->SetCurveColors(0, mTheme.mColorInputLine, mTheme.mColorInputFill);
  pSpectrum->SetCurveColors(1, mTheme.mColorOutputLine, mTheme.mColorOutputFill);
  // The accent at half opacity: alpha 127, as the layout gives it.
  pSpectrum->SetBandColor(mTheme.mColorAccent.WithAlpha(127));
  pSpectrum->SetChannelEnabled(0, true);
  pSpectrum->SetChannelEnabled(1, true);
  pSpectrum->SetBallisticsTimes(5.f, 50.f);
  pSpectrum->ShowLevelLabels();
  pSpectrum->ShowLevelGrid();
  pSpectrum->ShowFrequencyLabels();
  pSpectrum->ShowFrequencyGrid();
  pSpectrum->ShowCursorReadout();
}
