#pragma once
// The plug-in: one object per instance a host creates. It owns the framework state, the settings
// members that mirror the parameters, the stage caches and (as they are added) the audio engine,
// the display senders, the preset library and the editor theme.

#include "platform/iplug/WDL_String.h"
#include "platform/os/CriticalSection.h"
#include "plugin/COfflineOnlineRenderConfig.h"
#include "plugin/IExtPDCHandler.h"
#include "plugin/IMPlugPaths.h"
#include "plugin/SheercutBase.h"
#include "plugin/SheercutConfig.h"
#include "plugin/StageParams.h"
#include "presets/ClipResponseFileList.h"

#include <cstdint>

// Preset categories in group order 0..5.
extern const char* const kPresetCategoryNames[6];

class Sheercut final : public SheercutFormatBase,
                       public IMPlugPaths,
                       public IExtPDCHandler,
                       public COfflineOnlineRenderConfig
{
public:
  explicit Sheercut(const iplug::InstanceInfo& info);
  ~Sheercut() override;

  // [any-thread] no gain reduction is reported.
  double GetGainReduction() override { return 1.0; }

  const StageParams& GetStageParams(int stage) const { return mStageParams[stage]; }

  // Sets a parameter to a plain value from the plug-in's own actions, telling the host (and, through
  // the parameter handler, the plug-in) and the editor; nothing when the parameter would not
  // change. [main-thread]
  void SetParamAndInform(int paramIdx, double value);

private:
  // Defines all 149 parameters with the defaults held by the settings members.
  void InitParams();
  // Defines the 30 parameters of one clip stage at kClipStageBase + baseOffset.
  void InitStageParams(int stage, int baseOffset);

public:
  // Idle requests and change flags.
  bool mShowAboutRequest = false;
  bool mUpdateCheckRequest = false;

  // Web links shown by the editor.
  WDL_String mChangeLogURL;
  WDL_String mManualURL;
  WDL_String mDataFolderURL;

  // The DSP lock: block processing, reset, activation and every engine reconfiguration.
  os::CriticalSection mCriticalSection;

  bool mGuiScaleChanged = false;
  bool mTooltipsChanged = false;
  double mGuiScale = 1.0;
  int32_t mEditorWidth = kEditorWidth;
  int32_t mEditorHeight = kEditorHeight;

  // Settings members, each the mirror of one parameter.
  int32_t mAutoUpdateCheck = 1;
  int32_t mShowTooltips = 1;
  int32_t mParameterAB = 0;
  int32_t mOSMode = 0;
  int32_t mOSOfflineMode = 0;
  StageParams mStageParams[kNumClipStages];
  int32_t mFinisherMode = 0;
  int32_t mDeltaClipMode = 1;
  int32_t mDeltaMode = 0;
  int32_t mMonitorMode = 0;
  int32_t mDCBlockMode = 0;
  int32_t mBypassMode = 0;
  int32_t mEnableMB = 0;
  int32_t mMBFilterSlope = 0;
  double mMBOutputVolume = 0.0;
  double mMBCrossOverFreq1 = 200.0;
  double mMBCrossOverFreq2 = 3000.0;
  double mMBCeil = 0.0;
  int32_t mPeakDisplayMeterScale = 4;
  int32_t mPeakDisplaySpeed = 2;
  int32_t mPeakDisplayPause = 0;
  int32_t mDAWSyncMode = 1;
  int32_t mSmartSilenceMode = 0;
  int32_t mInfoViewMode = 0;
  int32_t mBigViewMode = 0;
  int32_t mActiveBand = 0;
  int32_t mDisableDisplayAnimations = 0;
  int32_t mDisableMeterAnimations = 0;
  int32_t mDisableResponseAnimations = 0;

  // The clip-response files of the data folder and the one the clip preset menu chose.
  ClipResponseFileList mClipResponseFiles;

  bool mUIOpen = false;
};
