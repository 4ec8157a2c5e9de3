// The editor's displays as the plug-in feeds them: the level meters, the peak display and the
// clip-response displays, on every idle tick (levels, ceilings) and at every GUI update (look,
// scale, drawing switches); and the clip-response displays' curve function.

#include "ui/SheercutEditor.h"

#include "dsp/PeakDisplayCollector.h"
#include "dsp/PeakEnvelope.h"
#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/displays/IVMeterControlKS.h"
#include "ui/displays/IVPeakLevelControlKS.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace iplug;
using namespace iplug::igraphics;

namespace {

using MeterControl = IVMeterControlKS<2>;
using PeakControl = IVPeakLevelControlKS<5, 1>;

// The clip-response displays' tags, stage 0 to 3.
constexpr int kClipDisplayTags[kNumClipStages] = {kCtrlTagClipDisplay0, kCtrlTagClipDisplay1, kCtrlTagClipDisplay2,
                                                  kCtrlTagClipDisplay3};
// What the meters show while their animations are off.
constexpr float kDarkDb = static_cast<float>(PeakEnvelope::kSilenceDb);
// The meters' and the peak display's scale reaches up to +6 dB.
constexpr float kScaleTopDb = 6.f;
// The editor's own stage for the curve: no part of the curve depends on the rate.
constexpr double kCurveStageRate = 48000.0;

// The cast truncates toward zero, so a stored 1.9 reads as 1; every switch and comparison below
// works on these whole numbers.
int ParamInt(const Sheercut& plug, int paramIdx) { return static_cast<int>(plug.GetParam(paramIdx)->Value()); }
double ParamValue(const Sheercut& plug, int paramIdx) { return plug.GetParam(paramIdx)->Value(); }

// The stage whose ceilings the meter and the peak display show: stage 0 in single-band mode, in
// multiband mode the active band's (band 0 for any band outside 1 and 2); -1 while "Enable MB"
// holds neither value.
int CeilingStage(const Sheercut& plug)
{
  // Only a value of exactly 0 or 1 picks a stage.
  switch (ParamInt(plug, kEnableMultiBand))
  {
    case 0: return 0;
    case 1:
    {
      const int band = ParamInt(plug, kActiveBand);
      // The stage is 1 + band for bands 1 and 2 (band 1 gives stage 2, band 2 gives stage 3); band
      // 0 and any other value give stage 1.
      return band == 1 ? 2 : band == 2 ? 3 : 1;
    }
    default: return -1;
  }
}

template <class Control>
Control* FindControl(IGraphics& g, int tag)
{
  // The cast yields null when the tag names a control of another class, so every caller checks the
  // pointer before use.
  return dynamic_cast<Control*>(g.GetControlWithTag(tag));
}

float ToDb(double magnitude) { return static_cast<float>(PeakEnvelope::ToDb(magnitude)); }

void WriteMeterLevels(MeterControl& meter, const MeterLevels::Channel* pChannels, bool dark)
{
  // Both channels are written, so pChannels must hold at least two entries; while dark every
  // reading is pinned to the silence level.
  for (int c = 0; c < 2; ++c)
  {
    meter.mPeakDb[c] = dark ? kDarkDb : ToDb(pChannels[c].peak);
    meter.mHoldDb[c] = dark ? kDarkDb : ToDb(pChannels[c].hold);
    meter.mMaxPeakDb[c] = dark ? kDarkDb : ToDb(pChannels[c].maxPeak);
  }
}

} // namespace

ClipCurveFunc MakeClipResponseFunc(Sheercut& plug)
{
  // The shared pointer lets every copy of the returned function use this one stage, which lives as
  // long as any copy; plug is captured by reference and must outlive them.
  auto pStage = std::make_shared<ClipStage>();
  pStage->Init(kCurveStageRate, false);
  return [&plug, pStage](float input, int callKind) {
    (void) callKind; // every call is one evaluation
    // callKind is ignored: each call evaluates the curve once at the given input.
    return plug.ClipResponseCurve(*pStage, input);
  };
}

// Idle ----------------------------------------------------------------------------------------------

void SheercutEditor::FeedMeters(IGraphics& g)
{
  // Only a setting of exactly 1 darkens the meters; any other value animates them.
  const bool dark = mPlug.mDisableMeterAnimations == 1;
  const MeterLevels& levels = mPlug.mMeterLevels;
  if (MeterControl* pIn = FindControl<MeterControl>(g, kCtrlTagMeterIn))
  {
    WriteMeterLevels(*pIn, levels.input, dark);
    // With no valid ceiling stage (s < 0), the meter keeps the ceiling it was given last.
    if (dark)
      pIn->mCeilingDb = kDarkDb;
    else if (const int s = CeilingStage(mPlug); s >= 0)
    {
      double ceiling = ParamValue(mPlug, StageParamIdx(s, kStageCeiling_dBFS));
      // In dual mode the meter shows the lower of the two ceilings: -0.3 and -1.0 dBFS give -1.0.
      if (ParamInt(mPlug, StageParamIdx(s, kStageDualMode)) == 1)
        ceiling = std::min(ceiling, ParamValue(mPlug, StageParamIdx(s, kStageCeilingN_dBFS)));
      pIn->mCeilingDb = static_cast<float>(ceiling);
    }
    pIn->SetDirtyWhereChanged();
  }
  if (MeterControl* pOut = FindControl<MeterControl>(g, kCtrlTagMeterOut))
  {
    WriteMeterLevels(*pOut, levels.output, dark);
    pOut->SetDirtyWhereChanged();
  }
}

void SheercutEditor::FeedPeakDisplay(IGraphics& g)
{
  PeakControl* pPeak = FindControl<PeakControl>(g, kCtrlTagPeakDisplay);
  if (!pPeak)
    return;
  // While display animations are off the history is cleared on every tick and the ceiling levels
  // stay as they were.
  if (mPlug.mDisableDisplayAnimations == 1)
  {
    pPeak->ResetHistory();
    return;
  }
  const int s = CeilingStage(mPlug);
  if (s < 0)
    return;
  const int dual = ParamInt(mPlug, StageParamIdx(s, kStageDualMode));
  // A dual-mode value other than 0 or 1 leaves both ceiling levels unchanged.
  if (dual != 0 && dual != 1)
    return;
  // The ceiling is converted from dB to a linear level: -6 dBFS gives 10^(-0.3), about 0.501.
  const float levelP = static_cast<float>(std::pow(10.0, ParamValue(mPlug, StageParamIdx(s, kStageCeiling_dBFS)) / 20.0));
  pPeak->mCeilingLevelP = levelP;
  pPeak->mCeilingLevelN =
    dual == 1 ? static_cast<float>(std::pow(10.0, ParamValue(mPlug, StageParamIdx(s, kStageCeilingN_dBFS)) / 20.0))
              : levelP;
  pPeak->SetDirtyWhereChanged();
}

void SheercutEditor::FeedClipDisplays(IGraphics& g)
{
  // The same level goes to all four displays; while response animations are off it is 0.
  const float level = mPlug.mDisableResponseAnimations == 1 ? 0.f : static_cast<float>(mPlug.mMeterLevels.stageInput);
  for (int tag : kClipDisplayTags)
  {
    if (IVClipDisplayControlKS* pDisplay = FindControl<IVClipDisplayControlKS>(g, tag))
    {
      pDisplay->mInputLevel = level;
      pDisplay->SetDirtyWhereChanged();
    }
  }
}

// GUI update ----------------------------------------------------------------------------------------

void SheercutEditor::UpdateDisplaySettings(IGraphics& g)
{
  const EditorTheme& t = mTheme;
  const IColor meterGrey = IColor(255, 204, 206, 208).WithAddedRGB(-25);
  const IColor traceGrey(255, 70, 70, 70);

  for (int tag : {kCtrlTagMeterIn, kCtrlTagMeterOut})
  {
    MeterControl* pMeter = FindControl<MeterControl>(g, tag);
    if (!pMeter)
      continue;
    const bool input = tag == kCtrlTagMeterIn;
    MeterControl& m = *pMeter;
    m.mDrawTicks = true;
    m.mDrawLabels = true;
    m.LayoutRects();
    for (int c = 0; c < 2; ++c)
    {
      m.mBarVisible[c] = true;
      m.mLevelColor[c] = m.mHoldColor[c] = t.mColorAccent;
      m.mLoudnessColor[c] = m.mLoudnessHoldColor[c] = meterGrey;
      // Only the first channel shows its value readout.
      m.mValueVisible[c] = c == 0;
    }
    if (input)
    {
      m.mShowCeiling = true;
      m.mCeilingColor = t.mColorValue.WithAlpha(127);
    }
    m.mSquareLawScale = false;
    m.mScaleTopDb = kScaleTopDb;
    // The meter's own current mode is applied again after the scale fields above changed.
    m.SetScaleMode(m.mScaleMode);
  }

  if (PeakControl* pPeak = FindControl<PeakControl>(g, kCtrlTagPeakDisplay))
  {
    PeakControl& p = *pPeak;
    p.SetScaleMode(ParamInt(mPlug, kPeakDisplayMeterScale));
    // Speed 6 means accumulate; comparing against the old flag before assigning it clears the
    // history only on a switch.
    const bool accumulate = ParamInt(mPlug, kPeakDisplaySpeed) == 6;
    if (p.mAccumulate != accumulate)
      p.ResetHistory();
    p.mAccumulate = accumulate;
    p.mWindowMs = static_cast<float>(PeakDisplayCollector::WindowMs(ParamInt(mPlug, kPeakDisplaySpeed)));
    const IColor accent = t.mColorAccent;
    const IColor lines[5] = {t.mColorOutputLine, t.mColorInputLine, accent, traceGrey, traceGrey};
    const IColor fills[5] = {t.mColorOutputFill, t.mColorInputFill, accent.WithAlpha(127), traceGrey,
                             traceGrey};
    for (int k = 0; k < 5; ++k)
    {
      p.mTraceColor[k] = lines[k];
      p.mTraceFillColor[k] = fills[k];
      // Only traces 0 and 1 are shown and filled; traces 2 to 4 get colours but stay hidden.
      p.mTraceVisible[k] = p.mTraceFilled[k] = k < 2;
    }
    p.mCeilingLineWidth = 2.f;
    p.mCeilingLineColorP = accent.WithAlpha(191);
    p.mShowCeilingLineP = p.mShowCeilingLineN = false;
    if (ParamInt(mPlug, kDisableDisplayAnimations) == 0)
    {
      p.mShowCeilingLineP = true;
      const int band = ParamInt(mPlug, kActiveBand);
      // Here the stage is 1 + band with a range check: band 0 gives stage 1, band 2 gives stage 3,
      // and a band outside the stages shows no negative line.
      const int s = ParamInt(mPlug, kEnableMultiBand) == 0 ? 0 : 1 + band;
      // The negative ceiling line shows only when the stage is in dual mode and its link mode is
      // 0.
      if (s >= 0 && s < kNumClipStages)
        p.mShowCeilingLineN = ParamInt(mPlug, StageParamIdx(s, kStageDualMode)) == 1
                              && ParamInt(mPlug, StageParamIdx(s, kStageLinkCeilPN_mode)) == 0;
    }
    p.mCeilingLineColorN = accent.WithAlpha(127);
    p.mSquareLawScale = false;
    p.mScaleTopDb = kScaleTopDb;
    p.SetScaleMode(p.mScaleMode);
  }

  for (int s = 0; s < kNumClipStages; ++s)
  {
    IVClipDisplayControlKS* pDisplay = FindControl<IVClipDisplayControlKS>(g, kClipDisplayTags[s]);
    if (!pDisplay)
      continue;
    // Every curve mode shows the ceiling lines and the input; "Clip Adv" its handles too.
    const int mode = ParamInt(mPlug, StageParamIdx(s, kStageMode));
    // Mode 4 shows the handles; modes 0 to 4 show the ceiling lines and the input marker; any
    // other mode shows neither.
    pDisplay->mShowHandles = mode == 4;
    pDisplay->mShowCeilingLines = pDisplay->mShowInputMarker = mode >= 0 && mode <= 4;
    // In the framework, false redraws the display without running its action.
    pDisplay->SetDirty(false);
  }
}
