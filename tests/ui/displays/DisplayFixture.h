#pragma once
// The analysis displays on Sheercut's headless editor: a test layout of the plug-in's editor with
// an opaque black background, the displays attached under their tags with the theme's styles, and
// the host's side (audio blocks, editor ticks, what the host heard).

#include "../SheercutEditorFixture.h"

#include "platform/iplug/graphics/IPanelControl.h"
#include "plugin/PluginHarness.h"
#include "ui/displays/IVClipDisplayControlKS.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"
#include "util/Signals.h"

#include <vector>

namespace editortest {

using MeterControl = IVMeterControlKS<2>;
using PeakControl = IVPeakLevelControlKS<5, 1>;

class DisplayTest : public SheercutEditorTest
{
protected:
  static constexpr int kBlock = 256;
  static constexpr double kRate = 48000.0;

  void SetUp() override
  {
    SheercutEditorTest::SetUp();
    mPlug->HostReset(kRate, kBlock);
  }

  // Opens the editor without the layout's controls over an opaque black panel: what the displays
  // the test attaches draw shows on black.
  IGraphics& OpenOnBlack()
  {
    IGraphics& g = OpenBare();
    g.AttachControl(new IPanelControl(g.GetBounds(), IPattern(COLOR_BLACK)));
    return g;
  }

  const EditorTheme& Theme() { return Editor().GetTheme(); }

  // Sets a parameter to a plain value as the editor's own controls do: the host hears of it, the
  // plug-in takes it, and every control bound to it follows.
  void Set(int paramIdx, double value) { mPlug->SetParamAndInform(paramIdx, value); }
  // Points of the positive and the negative handles apart from each other (by default handles 0
  // and 1, and 2 and 3, lie on one spot).
  void SeparateHandles(int stage)
  {
    const double points[4] = {50.0, 80.0, 20.0, 40.0};
    for (int i = 0; i < 4; ++i)
    {
      Set(StageParamIdx(stage, kStageAdvancedA_pct + i), points[i]);
      Set(StageParamIdx(stage, kStageAdvancedNA_pct + i), points[i]);
    }
  }

  MeterControl& AttachMeter(int tag, const IRECT& bounds)
  {
    auto* pMeter = new MeterControl(bounds, kPeakDisplayMeterScale, kActionResetMeasurement, "  ", Theme().mStyleMeter,
                                    false, false, 16.f);
    mPlug->GetUI()->AttachControl(pMeter, tag);
    return *pMeter;
  }
  PeakControl& AttachPeak(const IRECT& bounds)
  {
    auto* pPeak = new PeakControl(bounds, "Scope", Theme().mStylePeakDisplay.WithFrameThickness(1.f), false, false);
    mPlug->GetUI()->AttachControl(pPeak, kCtrlTagPeakDisplay);
    return *pPeak;
  }
  // The display of a stage with the plug-in's curve, or with the curve given.
  IVClipDisplayControlKS& AttachClipDisplay(int stage, const IRECT& bounds, ClipCurveFunc curve = nullptr)
  {
    if (!curve)
      curve = MakeClipResponseFunc(*mPlug);
    auto* pDisplay =
      new IVClipDisplayControlKS(bounds, IVClipDisplayControlKS::ConsecutiveParams(StageParamIdx(stage, kStageMode)),
                                 " ", Theme().mStyleClipDisplay, 3.f, std::move(curve));
    mPlug->GetUI()->AttachControl(pDisplay, kCtrlTagClipDisplay0 + stage);
    return *pDisplay;
  }

  // Blocks of a stereo signal through the plug-in (the same samples on both channels unless right
  // is given).
  void Render(const std::vector<double>& left, const std::vector<double>& right = {})
  {
    testutil::Render(*mPlug, testutil::StereoOf(left, right.empty() ? left : right), kBlock);
  }

  // The parameters the host heard changed since the last call, in order.
  std::vector<int> TakeInformedParams()
  {
    std::vector<int> params;
    for (const auto& report : mPlug->mInformedParamChanges)
      params.push_back(report.paramIdx);
    mPlug->mInformedParamChanges.clear();
    return params;
  }
};

} // namespace editortest
