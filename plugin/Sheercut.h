#pragma once
// The plug-in: one object per instance a host creates. It owns the framework state, the settings
// members that mirror the parameters, the stage caches and (as they are added) the audio engine,
// the display senders, the preset library and the editor theme.

#include "platform/iplug/WDL_String.h"
#include "platform/os/CriticalSection.h"
#include "plugin/COfflineOnlineRenderConfig.h"
#include "plugin/IExtPDCHandler.h"
#include "plugin/IXMLPreset.h"
#include "plugin/SheercutBase.h"
#include "plugin/SheercutConfig.h"
#include "plugin/StageParams.h"
#include "presets/CMABStore.h"
#include "presets/IXMLParameters.h"
#include "presets/PresetLibrary.h"

#include <cstdint>

// Preset categories in group order 0..5.
extern const char* const kPresetCategoryNames[6];

class Sheercut final : public SheercutFormatBase,
                       public IExtPDCHandler,
                       public IXMLPreset,
                       public IXMLParameters,
                       public CMABStore,
                       public COfflineOnlineRenderConfig
{
public:
  explicit Sheercut(const iplug::InstanceInfo& info);
  ~Sheercut() override;

  // [any-thread] no gain reduction is reported.
  double GetGainReduction() override { return 1.0; }

  const StageParams& GetStageParams(int stage) const { return mStageParams[stage]; }

  // State and presets ---------------------------------------------------------------------------
  // [any-thread] The complete state: the state container with every parameter and the A/B store.
  bool SerializeState(iplug::IByteChunk& chunk) const override { return WriteStateContainer(chunk); }
  // [any-thread] Reads a state container at startPos; see ReadStateContainer.
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override
  {
    return ReadStateContainer(chunk, startPos);
  }

  // Appends one complete state container (parameters and A/B store); false when a part of the
  // frame or the parameter text could not be appended.
  bool WriteStateContainer(iplug::IByteChunk& chunk) const;
  // Reads the container at startPos: the parameters (only the preset parameters while the preset
  // library's partial-load flag is set), then the A/B store. Returns the position after the
  // container, startPos when there is none, -1 or the position of the refused field otherwise.
  int ReadStateContainer(const iplug::IByteChunk& chunk, int startPos);

  // Builds the factory presets and makes preset slot 0 "Init"; returns their number (26).
  int MakeFactoryPresets();
  // Appends a factory preset made of the pairs (parameters not given take their defaults).
  void AddFactoryPreset(const char* pName, int category, int nPairs, const PresetValuePair* pPairs);
  // Fills preset from the pairs, appending a preset chunk to whatever it holds; the group stays.
  void MakePresetFromPairs(iplug::IPreset& preset, const char* pName, int nPairs, const PresetValuePair* pPairs);
  // Fills preset from a preset file (entries the file does not give take their defaults).
  void LoadPresetFileIntoSlot(iplug::IPreset& preset, const char* pPath);
  // Copies a preset into preset slot 0, the slot the host sees.
  void CopyToFirstPreset(const iplug::IPreset& source);

  // [main-thread] The preset menu's recall of a listed factory or user preset: only the preset
  // parameters change, the A/B store stays; the host learns of the preset change.
  void RecallListedPreset(const iplug::IPreset& preset);
  // [main-thread] The preset menu's reset: every parameter back to its default.
  void RecallInitPreset();

  // [main-thread] The preset-file actions, each a function of the path the editor chose.
  // Load preset: the file's values, every change handler, the host told of the preset change.
  bool LoadPresetFile(const char* pPath);
  // Save preset: the current values, named after the file.
  bool SavePresetFile(const char* pPath);
  // Save as default: the current values as "default.krs" of the format folder.
  bool SaveDefaultPresetFile();
  // Rescan: the user presets rebuilt from the preset files of a folder, or of the data folder.
  void ScanPresetFolder(const char* pFolder);
  void RescanPresets();
  // Construction: loads the format folder's default preset, when there is one.
  bool LoadDefaultPreset();

  // The data folder (user presets) and the format folder (the default preset) of this deliverable.
  WDL_String GetPresetDataFolder() const;
  WDL_String GetPresetFormatFolder() const;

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

  // Factory, user and template presets offered by the preset menu.
  PresetLibrary mPresetLibrary;

  bool mUIOpen = false;
};
