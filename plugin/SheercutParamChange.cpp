// The single handler for parameter changes and for the editor's action codes: settings members,
// engine reconfiguration under the DSP lock, requests for the idle task, and the latency report.

#include "plugin/Sheercut.h"

#include "plugin/HostIdentification.h"
#include "plugin/SheercutClipResponse.h"

#include <cmath>

using namespace iplug;

void Sheercut::SetParamAndInform(int paramIdx, double value)
{
  IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  // Compared as the parameter would take it (range, steps): a value outside the range that lands
  // on the current value is no change, and the host hears nothing.
  const double normalized = pParam->ToNormalized(value);
  if (pParam->FromNormalized(normalized) == pParam->Value())
    return;
  SetParameterValue(paramIdx, normalized);
  SendParameterValueFromDelegate(paramIdx, pParam->Value(), false);
}

void Sheercut::OnStageParamChange(int paramIdx, int stage, int baseOffset, bool& changed)
{
  const int field = paramIdx - baseOffset - kClipStageBase;
  if (field < 0 || field >= kNumStageFields)
    return;

  StageParams& sp = mStageParams[stage];
  const double value = ParamValue(paramIdx);
  const int32_t intValue = static_cast<int32_t>(value);

  // Stores a changed field; true when it changed.
  auto storeInt = [&](RelaxedAtomic<int32_t>& member) {
    if (member == intValue)
      return false;
    member = intValue;
    return true;
  };
  auto storeDouble = [&](RelaxedAtomic<double>& member) {
    if (member == value)
      return false;
    member = value;
    return true;
  };

  switch (field)
  {
    case kStageActive:
      if (storeInt(sp.active))
      {
        changed = true;
        UpdateGUI();
      }
      break;
    case kStageProcessingMode:
      if (storeInt(sp.processingMode))
        mPeakDisplayResetRequest = true;
      break;
    case kStageInputVolume_dB: changed |= storeDouble(sp.inputVolumeDb); break;
    case kStageOutputVolume_dB: changed |= storeDouble(sp.outputVolumeDb); break;
    case kStageMode:
    case kStageDualMode:
    case kStageLinkCeilPN_mode:
    case kStageLinkTonePN_mode:
    {
      RelaxedAtomic<int32_t>* members[] = {&sp.mode, &sp.dualMode, &sp.linkCeilingPN, &sp.linkTonePN};
      if (storeInt(*members[field - kStageMode]))
      {
        changed = true;
        UpdateGUI();
      }
      break;
    }
    case kStageCeiling_dBFS: changed |= storeDouble(sp.ceilingPDbfs); break;
    case kStageTone_pct: changed |= storeDouble(sp.tonePPct); break;
    case kStageTonePower: changed |= storeInt(sp.powerP); break;
    case kStageAdvancedA_pct: changed |= storeDouble(sp.advancedPAPct); break;
    case kStageAdvancedB_pct: changed |= storeDouble(sp.advancedPBPct); break;
    case kStageAdvancedC_pct: changed |= storeDouble(sp.advancedPCPct); break;
    case kStageAdvancedD_pct: changed |= storeDouble(sp.advancedPDPct); break;
    case kStageCeilingN_dBFS: changed |= storeDouble(sp.ceilingNDbfs); break;
    case kStageToneN_pct: changed |= storeDouble(sp.toneNPct); break;
    case kStageToneNPower: changed |= storeInt(sp.powerN); break;
    case kStageAdvancedNA_pct: changed |= storeDouble(sp.advancedNAPct); break;
    case kStageAdvancedNB_pct: changed |= storeDouble(sp.advancedNBPct); break;
    case kStageAdvancedNC_pct: changed |= storeDouble(sp.advancedNCPct); break;
    case kStageAdvancedND_pct: changed |= storeDouble(sp.advancedNDPct); break;
    case kStageSatFeedback_pct: changed |= storeDouble(sp.satFeedbackPct); break;
    case kStageSatDrive_pct: changed |= storeDouble(sp.satDrivePct); break;
    case kStageSatPower: changed |= storeInt(sp.satPower); break;
    case kStageSatType: break; // nothing depends on it here: the stage reads the parameter itself
    case kStageUnityGainMode: storeInt(sp.unityGain); break;
    case kStageMix_pct: storeDouble(sp.mixPct); break;
    case kStageSolo: storeInt(sp.solo); break;
    case kStageMute: storeInt(sp.mute); break;
    default: break;
  }
}

void Sheercut::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  (void) sampleOffset;
  switch (source)
  {
    case kReset:
    case kPresetRecall:
    case kUI:
      break;
    case kHost:
      // Automation of a parameter the host must not automate is ignored altogether.
      if (const IParam* pParam = GetParam(paramIdx); pParam && !pParam->GetCanAutomate())
        return;
      break;
    default:
      return;
  }

  bool stageChanged = false;
  for (int s = 0; s < kNumClipStages; ++s)
    OnStageParamChange(paramIdx, s, s * kClipStageStride, stageChanged);

  const IParam* pParam = GetParam(paramIdx);
  const double value = pParam ? pParam->Value() : 0.0;
  const int32_t intValue = static_cast<int32_t>(value);
  // Stores a changed int member; true when it changed.
  auto changedInt = [&](RelaxedAtomic<int32_t>& member) {
    if (member == intValue)
      return false;
    member = intValue;
    return true;
  };
  auto changedDouble = [&](RelaxedAtomic<double>& member) {
    if (member == value)
      return false;
    member = value;
    return true;
  };
  bool ceilingUpdate = false;

  switch (paramIdx)
  {
    case kGUIScale:
      if (changedDouble(mGuiScale))
        mGuiScaleChanged = true;
      break;
    case kToggleTooltips:
      if (changedInt(mShowTooltips))
        mTooltipsChanged = true;
      break;
    case kAutoUpdateCheck: mAutoUpdateCheck = intValue; break;
    case kParameterAB:
      // Whatever changed the slot (a click, a loaded state), the copy button of the slot in use shows.
      if (!changedInt(mParameterAB))
        break;
      UpdateGUI();
      if (source == kUI)
      {
        // The A/B store is the state's: the state lock first, as a restore takes it. The swap may
        // change "OS mode": its resamplers are built before the DSP lock is taken.
        os::CriticalSectionLock stateLock(GetStateLock());
        ReconfigurationScope scope(*this);
        for (int entry = 0; entry < NEntries(); ++entry)
          if (GetEntryParamIdx(entry) == kOSMode)
            PrepareDSP(static_cast<int>(GetStoredValue(entry)), mAudioConfig.sampleRate, mAudioConfig.blockSize,
                       mAudioConfig.nInputs);
        {
          os::CriticalSectionLock lock(mCriticalSection);
          Swap();
        }
      }
      break;
    case kOSMode:
      if (changedInt(mOSMode))
        ApplyOSMode();
      break;
    case kOSOfflineMode:
      if (changedInt(mOSOfflineMode))
      {
        // Offline rendering finds its resamplers and storage ready (once the host has set the
        // engine up): the scope's end prepares the render mode not in force.
        ReconfigurationScope scope(*this);
      }
      break;
    case kSmartSilence_mode: ceilingUpdate = changedInt(mSmartSilenceMode); break;
    case kBypass_mode: changedInt(mBypassMode); break;
    case kFinisher_Mode:
      if (changedInt(mFinisherMode))
      {
        UpdateGUI();
        ceilingUpdate = true;
      }
      break;
    case kDCBlock_mode: ceilingUpdate = changedInt(mDCBlockMode); break;
    case kDeltaClip_mode: changedInt(mDeltaClipMode); break;
    case kDelta_mode:
      if (changedInt(mDeltaMode))
        UpdateGUI();
      break;
    case kMonitor_mode:
      if (changedInt(mMonitorMode))
        UpdateGUI();
      break;
    case kDAWSync_mode: changedInt(mDAWSyncMode); break;
    case kEnableMultiBand:
      if (changedInt(mEnableMB))
      {
        mMeasurementResetRequest = true;
        mPeakDisplayResetRequest = true;
        UpdateGUI();
        ceilingUpdate = true;
      }
      break;
    case kMBOutputVolume_dB: ceilingUpdate = changedDouble(mMBOutputVolume); break;
    case kMB0CrossOverFreq: ceilingUpdate = changedDouble(mMBCrossOverFreq1); break;
    case kMB1CrossOverFreq: ceilingUpdate = changedDouble(mMBCrossOverFreq2); break;
    case kMBCeil_dBFS: ceilingUpdate = changedDouble(mMBCeil); break;
    case kMBFilterSlope_mode: ceilingUpdate = changedInt(mMBFilterSlope); break;
    case kPeakDisplayMeterScale:
      if (changedInt(mPeakDisplayMeterScale))
        UpdateGUI();
      break;
    case kPeakDisplaySpeed:
      if (changedInt(mPeakDisplaySpeed))
      {
        os::CriticalSectionLock lock(mCriticalSection);
        mPeakDisplayCollector.SetSpeed(mAudioConfig.sampleRate * FactorForModeIndex(mOSModeIndex), mPeakDisplaySpeed,
                                       PeakDisplayCollector::kCollectMax, PeakDisplayCollector::kCollectMax);
        mPeakDisplayResetRequest = true;
        UpdateGUI();
      }
      break;
    case kPeakDisplayPause: changedInt(mPeakDisplayPause); break;
    case kDisableDisplayAnimations:
      if (changedInt(mDisableDisplayAnimations))
        UpdateGUI();
      break;
    case kDisableMeterAnimations: changedInt(mDisableMeterAnimations); break;
    case kDisableResponseAnimations: changedInt(mDisableResponseAnimations); break;
    case kInfoView_mode:
      if (changedInt(mInfoViewMode))
        UpdateGUI();
      break;
    case kBigView_mode:
      if (changedInt(mBigViewMode))
        UpdateGUI();
      break;
    case kActiveBand:
      if (changedInt(mActiveBand))
      {
        mPeakDisplayResetRequest = true;
        UpdateGUI();
      }
      break;
    default:
      if (paramIdx >= kActionAbout && paramIdx <= kActionClipResponseLoadListed)
        OnAction(paramIdx);
      break;
  }

  if (ceilingUpdate || stageChanged)
    UpdateCeilingStagesLocked();

  // The latency of the engine as the last set-up left it (the set-up keeps it under the DSP lock).
  const int latency = mAudioConfig.computedLatency;
  mPendingLatency = latency;
  // What a host reads follows the delay at once; the report takes the host's route.
  SetLatencyInForce(latency);
  if (GetHost() != kHostUninit && HostTakesLatencyAtOnce(GetHost(), GetAPI()) && latency != GetLatency())
    SetLatency(latency);
}

void Sheercut::OnParamReset(EParamSource source)
{
  SheercutFormatBase::OnParamReset(source);
  // A state load, a preset recall or a reset is reported when it is complete, also to the hosts
  // that would hear of it at the next idle tick: a host may drive no idle task (Ardour's headless
  // sessions do not), and it must not go on compensating the delay of the previous state.
  ReportPendingLatency();
}

void Sheercut::OnAction(int action)
{
  const bool hasEditor = GetUI() != nullptr;
  switch (action)
  {
    case kActionAbout:
      if (hasEditor && !mShowAboutRequest)
        mShowAboutRequest = true;
      break;
    case kActionCheckForUpdate:
      if (hasEditor && !mUpdateCheckRequest)
        mUpdateCheckRequest = true;
      break;
    case kActionGuiScaleToggle:
      mGuiScale = std::fabs(1.0 - mGuiScale) < 0.01 ? 1.25 : 1.0;
      SetParamAndInform(kGUIScale, mGuiScale);
      mGuiScaleChanged = true;
      break;
    case kActionGuiScaleReset:
      SetGuiScaleAndResize(GetParam(kGUIScale)->GetMin());
      break;
    case kActionABCopy:
    {
      os::CriticalSectionLock stateLock(GetStateLock());
      CopyLiveValues();
      break;
    }
    case kActionResetMeasurement:
      mMeasurementResetRequest = true;
      mPeakDisplayResetRequest = true;
      break;
    case kActionClip0CeilingToOutput:
    case kActionClip1CeilingToOutput:
    case kActionClip2CeilingToOutput:
    case kActionClip3CeilingToOutput:
    {
      const int stage = action - kActionClip0CeilingToOutput;
      if (ParamInt(StageParamIdx(stage, kStageDualMode)) == 0)
        SetParamAndInform(StageParamIdx(stage, kStageOutputVolume_dB), -ParamValue(StageParamIdx(stage, kStageCeiling_dBFS)));
      break;
    }
    case kActionClipResponseCopy:
    case kActionClipResponsePaste:
    case kActionClipResponseReset:
    case kActionClipResponseRescan:
      if (DoClipResponseAction(this, action))
        UpdateGUI();
      break;
    default:
      // The preset-file, GUI-scale and clip-response actions that work through the editor's
      // scale, menus and dialogs belong to the editor half; they do nothing while no editor exists.
      if (hasEditor && mEditor)
        mEditor->OnAction(action);
      break;
  }
}

void Sheercut::SetGuiScaleAndResize(double scale)
{
  mGuiScale = scale;
  IParam* pParam = GetParam(kGUIScale);
  if (pParam->Value() != scale)
  {
    SetParameterValue(kGUIScale, pParam->ToNormalized(scale));
    SendParameterValueFromDelegate(kGUIScale, scale, false);
  }
  mGuiScaleChanged = true;
}
