/*
 * Builds one plug-in instance and defines its parameters. The constructor runs in a fixed order:
 * paths, the preset reset table, the C generator's seed, a snapshot of the host's audio setup, the
 * parameters with the factory presets, the A/B store, the render config, the engine's preparation
 * and initialisation inside one reconfiguration scope, the user's default preset, the GUI scale
 * read back, and last the editor half. InitParams defines the global parameters from the settings
 * members' defaults, then hands each clip stage's block of parameters to InitStageParams, which
 * names each one after its stage.
 */
#include "plugin/Sheercut.h"

#include "plugin/HostIdentification.h"
#include "plugin/SheercutClipResponse.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace iplug;

// Indexed by preset group, 0..5; the six entries match the extern declaration in the header.
const char* const kPresetCategoryNames[6] = {"Top", "General", "Master", "Drums", "Bass", "Guitar"};

namespace {

constexpr int kCannotAutomate = IParam::kFlagCannotAutomate;
constexpr int kShowSign = IParam::kFlagSignDisplay;

// Texts for the values 0 and 1 of a two-valued enumeration.
void SetOffOnTexts(IParam* pParam)
{
  pParam->SetDisplayText(0, "Off");
  pParam->SetDisplayText(1, "On");
}

// A two-valued enumeration reading "Off"/"On"; defaultValue is 0 or 1.
void InitOffOn(IParam* pParam, const char* name, int defaultValue, int flags, const char* group)
{
  pParam->InitEnum(name, defaultValue, 2, "", flags, group);
  SetOffOnTexts(pParam);
}

// An enumeration whose display texts are the given list, in value order.
template <size_t N>
void InitEnumWithTexts(IParam* pParam, const char* name, int defaultValue, int flags, const char* group,
                       const char* const (&texts)[N])
{
  // The value count comes from the list's length: a list of nine texts gives values 0..8, text i
  // shown for value i.
  pParam->InitEnum(name, defaultValue, static_cast<int>(N), "", flags, group);
  for (size_t i = 0; i < N; ++i)
    pParam->SetDisplayText(static_cast<double>(i), texts[i]);
}

// Wraps LookUpHost in a function of this file, handed to MakeSheercutConfig.
int LookUpHostID(const char* hostName)
{
  return LookUpHost(hostName);
}

} // namespace

Sheercut::Sheercut(const InstanceInfo& info, SheercutEditorFactory makeEditor)
: SheercutFormatBase(info, MakeSheercutConfig(kSheercutChannelIO, LookUpHostID))
, COfflineOnlineRenderConfig(0, true)
{
  // The data folder and this format's folder below it.
  IMPlugPaths::mOwner = this;
  // mOwner is assigned on the line before, so InitPaths runs with the owner in place.
  InitPaths();

  // The preset parameters: recalled from the menu, reset before a file load, held by the A/B store.
  mPresetLibrary.mTable = kPresetParamTable;
  // With the flag true, _LoadPresetXML sets these parameters to their defaults before it reads a
  // file.
  SetResetTable(kPresetParamTable, true);

  // Seeds the C library's generator; the saturators draw their drift seeds from it.
  std::srand(static_cast<unsigned>(std::clock()));

  // The host's values at construction; the header notes they stay placeholders until the host's
  // first reset or activation.
  mAudioConfig.sampleRate = GetSampleRate();
  mAudioConfig.blockSize = GetBlockSize();
  mAudioConfig.computedLatency = GetLatency();
  mAudioConfig.activity = 0;
  mAudioConfig.nInputs = MaxNChannels(kInput);
  mAudioConfig.nOutputs = MaxNChannels(kOutput);

  // The defaults come from the settings members, so those members must already hold their initial
  // values here.
  InitParams();

  // Runs after InitParams, once every parameter exists.
  FillValueClipboardOnce(this);

  // Both A/B slots start equal, at the parameters' defaults.
  InitABStore(this, kPresetParamTable);

  // Rebuilt with the OS mode from mOSMode; the initialiser list used 0 because the members were
  // not yet read.
  COfflineOnlineRenderConfig::operator=(COfflineOnlineRenderConfig(mOSMode, true));
  {
    // PrepareDSP builds outside the DSP lock, InitDSP only swaps in what was prepared; the
    // outermost scope's end releases whatever was replaced.
    ReconfigurationScope scope(*this);
    PrepareDSP(mOSModeIndex, mAudioConfig.sampleRate, mAudioConfig.blockSize, mAudioConfig.nInputs);
    InitDSP();
  }

  // A default preset saved by the user replaces the defaults (the editor's scale included).
  LoadDefaultPreset();

  // Read after LoadDefaultPreset, so a saved default preset's scale is the one in force when the
  // editor is made.
  mGuiScale = GetParam(kGUIScale)->Value();

  // Last, so the factory sees a plug-in whose parameters, presets and engine are complete.
  InitEditorFuncs(makeEditor);
}

Sheercut::~Sheercut()
{
  // The controls go before the editor half and the members they may show.
  CloseWindow();
}

// A null factory leaves mEditor null, so GetEditorHalf returns null and no editor half exists.
void Sheercut::InitEditorFuncs(SheercutEditorFactory makeEditor)
{
  if (makeEditor)
    mEditor = makeEditor(*this);
}

void Sheercut::InitParams()
{
  // Range 1 to 3 in steps of 0.01; the default is mGuiScale's initial 1.0.
  GetParam(kGUIScale)->InitDouble("GUI scale", mGuiScale, 1.0, 3.0, 0.01, "", kCannotAutomate, "GUI");
  InitOffOn(GetParam(kToggleTooltips), "Toggle tooltips", mShowTooltips, kCannotAutomate, "GUI");
  InitOffOn(GetParam(kAutoUpdateCheck), "Auto update check", mAutoUpdateCheck, kCannotAutomate, "GUI");
  InitEnumWithTexts(GetParam(kParameterAB), "Parameter AB", mParameterAB, kCannotAutomate, "Processing",
                    {"A", "B"});
  // Nine values 0..8, each a mode index that FactorForModeIndex turns into 1, 2, ..., 256.
  InitEnumWithTexts(GetParam(kOSMode), "OS mode", mOSMode, kCannotAutomate, "Processing",
                    {"Off", "2x", "4x", "8x", "16x", "32x", "64x", "128x", "256x"});
  // Ten values: 0 ("1:1") follows "OS mode"; value v >= 1 is mode index v - 1, so "4x" (value 3)
  // is mode index 2.
  InitEnumWithTexts(GetParam(kOSOfflineMode), "OS offline mode", mOSOfflineMode, kCannotAutomate, "Processing",
                    {"1:1", "Off", "2x", "4x", "8x", "16x", "32x", "64x", "128x", "256x"});
  InitOffOn(GetParam(kSmartSilence_mode), "Smart silence processing mode", mSmartSilenceMode, kCannotAutomate,
            "Processing");
  // Flags 0 leave these automatable; the others carry kCannotAutomate.
  InitOffOn(GetParam(kBypass_mode), "Bypass mode", mBypassMode, 0, "Processing");
  InitOffOn(GetParam(kFinisher_Mode), "Finisher mode", mFinisherMode, 0, "Processing");
  InitOffOn(GetParam(kDCBlock_mode), "DC Block mode", mDCBlockMode, 0, "Processing");
  InitOffOn(GetParam(kDeltaClip_mode), "Delta clip mode", mDeltaClipMode, 0, "Processing");
  InitOffOn(GetParam(kDelta_mode), "Delta mode", mDeltaMode, 0, "Processing");
  InitOffOn(GetParam(kMonitor_mode), "Monitor mode", mMonitorMode, kCannotAutomate, "Processing");
  InitOffOn(GetParam(kDAWSync_mode), "DAW sync mode", mDAWSyncMode, kCannotAutomate, "GUI");
  InitOffOn(GetParam(kEnableMultiBand), "Enable MB", mEnableMB, kCannotAutomate, "Processing");
  GetParam(kMBOutputVolume_dB)->InitDouble("MB output volume", mMBOutputVolume, -24.0, 24.0, 0.01, "dB", kShowSign,
                                           "Processing");
  // 10 Hz to 20 kHz on a power curve of exponent 4, giving more of the control's travel to low
  // frequencies.
  GetParam(kMB0CrossOverFreq)->InitDouble("MB co freq 1", mMBCrossOverFreq1, 10.0, 20000.0, 1.0, "Hz", kShowSign,
                                          "Processing", IParam::ShapePowCurve(4.0));
  GetParam(kMB1CrossOverFreq)->InitDouble("MB co freq 2", mMBCrossOverFreq2, 10.0, 20000.0, 1.0, "Hz", kShowSign,
                                          "Processing", IParam::ShapePowCurve(4.0));
  InitEnumWithTexts(GetParam(kMBFilterSlope_mode), "MB filter slope", mMBFilterSlope, kCannotAutomate, "Processing",
                    {"24 dB/Oct", "48 dB/Oct"});
  GetParam(kMBCeil_dBFS)->InitDouble("MB ceil", mMBCeil, -48.0, 6.0, 0.01, "dBFS", kShowSign, "Processing");

  // Stage s occupies the block of parameters starting at kClipStageBase + s * kClipStageStride.
  for (int stage = 0; stage < kNumClipStages; ++stage)
    InitStageParams(stage, stage * kClipStageStride);

  InitEnumWithTexts(GetParam(kPeakDisplayMeterScale), "Peak display meter scale", mPeakDisplayMeterScale,
                    kCannotAutomate, "Peak display", {"-12dB", "-18dB", "-24dB", "-36dB", "-48dB", "-72dB", "-96dB"});
  InitEnumWithTexts(GetParam(kPeakDisplaySpeed), "Peak display speed", mPeakDisplaySpeed, kCannotAutomate,
                    "Peak display", {"2ms", "5ms", "10ms", "20ms", "50ms", "100ms", "infinite"});
  InitOffOn(GetParam(kPeakDisplayPause), "Peak display pause", mPeakDisplayPause, kCannotAutomate, "Peak display");
  InitOffOn(GetParam(kDisableDisplayAnimations), "Disable display animations", mDisableDisplayAnimations,
            kCannotAutomate, "GUI");
  InitOffOn(GetParam(kDisableMeterAnimations), "Disable meter animations", mDisableMeterAnimations, kCannotAutomate,
            "GUI");
  InitOffOn(GetParam(kDisableResponseAnimations), "Disable response animations", mDisableResponseAnimations,
            kCannotAutomate, "GUI");
  InitEnumWithTexts(GetParam(kInfoView_mode), "Info view mode", mInfoViewMode, kCannotAutomate, "GUI",
                    {"Loudness info", "Sat/Clip info"});
  InitEnumWithTexts(GetParam(kActiveBand), "Active band", mActiveBand, kCannotAutomate, "GUI",
                    {"Band 0", "Band 1", "Band 2"});
  InitEnumWithTexts(GetParam(kBigView_mode), "Big view mode", mBigViewMode, kCannotAutomate, "GUI",
                    {"Peak", "Spectrum", "Clip response"});

  // Needs every parameter defined first: factory presets give only some values, the rest take the
  // parameters' defaults.
  MakeFactoryPresets();
}

void Sheercut::InitStageParams(int stage, int baseOffset)
{
  // Each name is both the prefix of its stage's parameter names and their group.
  static const char* const kStageNames[kNumClipStages] = {"Clip0", "Clip1", "Clip2", "Clip3"};
  const char* stageName = stage >= 0 && stage < kNumClipStages ? kStageNames[stage] : "";
  // Stage numbers outside 0..3 take the first stage's defaults; only 0..3 are ever asked for.
  const StageParams& defaults = mStageParams[stage >= 0 && stage < kNumClipStages ? stage : 0];
  // The first parameter index of this stage's block; each field is an offset from it.
  const int base = kClipStageBase + baseOffset;

  // Shared by the lambdas: param writes the full name here and the Init call that follows reads
  // it, so each name must be used before the next param call overwrites it; snprintf cuts names at
  // 63 characters.
  char name[64];
  // Forms "<stage> <field>", e.g. "Clip2 tone P", and returns the parameter at base + field.
  auto param = [&](int field, const char* fieldName) {
    std::snprintf(name, sizeof(name), "%s %s", stageName, fieldName);
    return GetParam(base + field);
  };
  // A percentage from 0 to 100 in steps of 0.1, automatable.
  auto percent = [&](int field, const char* fieldName, double defaultValue) {
    param(field, fieldName)->InitDouble(name, defaultValue, 0.0, 100.0, 0.1, "%", 0, stageName);
  };
  auto offOn = [&](int field, const char* fieldName, int defaultValue) {
    InitOffOn(param(field, fieldName), name, defaultValue, 0, stageName);
  };

  offOn(kStageActive, "active", defaults.active);
  InitEnumWithTexts(param(kStageProcessingMode, "processing mode"), name, defaults.processingMode, 0, stageName,
                    {"Stereo", "Left", "Right", "Mid", "Side"});
  param(kStageInputVolume_dB, "input volume")
    ->InitDouble(name, defaults.inputVolumeDb, -24.0, 24.0, 0.01, "dB", kShowSign, stageName);
  param(kStageOutputVolume_dB, "output volume")
    ->InitDouble(name, defaults.outputVolumeDb, -24.0, 24.0, 0.01, "dB", kShowSign, stageName);
  InitEnumWithTexts(param(kStageMode, "mode"), name, defaults.mode, 0, stageName,
                    {"Tanh", "Sin", "Exp", "Clip Pro", "Clip Adv"});
  offOn(kStageDualMode, "dual mode", defaults.dualMode);
  offOn(kStageLinkCeilPN_mode, "link ceilPN mode", defaults.linkCeilingPN);
  offOn(kStageLinkTonePN_mode, "link tonePN mode", defaults.linkTonePN);
  param(kStageCeiling_dBFS, "ceiling P")
    ->InitDouble(name, defaults.ceilingPDbfs, -48.0, 6.0, 0.01, "dBFS", kShowSign, stageName);
  percent(kStageTone_pct, "tone P", defaults.tonePPct);
  offOn(kStageTonePower, "power P", defaults.powerP);
  percent(kStageAdvancedA_pct, "adv PA", defaults.advancedPAPct);
  percent(kStageAdvancedB_pct, "adv PB", defaults.advancedPBPct);
  percent(kStageAdvancedC_pct, "adv PC", defaults.advancedPCPct);
  percent(kStageAdvancedD_pct, "adv PD", defaults.advancedPDPct);
  param(kStageCeilingN_dBFS, "ceiling N")
    ->InitDouble(name, defaults.ceilingNDbfs, -48.0, 6.0, 0.01, "dBFS", kShowSign, stageName);
  percent(kStageToneN_pct, "tone N", defaults.toneNPct);
  offOn(kStageToneNPower, "power N", defaults.powerN);
  percent(kStageAdvancedNA_pct, "adv NA", defaults.advancedNAPct);
  percent(kStageAdvancedNB_pct, "adv NB", defaults.advancedNBPct);
  percent(kStageAdvancedNC_pct, "adv NC", defaults.advancedNCPct);
  percent(kStageAdvancedND_pct, "adv ND", defaults.advancedNDPct);
  percent(kStageSatFeedback_pct, "sat feedback", defaults.satFeedbackPct);
  percent(kStageSatDrive_pct, "sat drive", defaults.satDrivePct);
  offOn(kStageSatPower, "sat power", defaults.satPower);
  InitEnumWithTexts(param(kStageSatType, "sat type"), name, defaults.satType, 0, stageName,
                    {"Tube clean", "Tube warm", "Tube dirty", "Tape clean", "Tape warm", "Tape dirty"});
  offOn(kStageUnityGainMode, "unity gain", defaults.unityGain);
  percent(kStageMix_pct, "mix", defaults.mixPct);
  // Set after the percentage is defined: the ends of the mix show "Dry" and "Wet" instead of 0 and
  // 100.
  GetParam(base + kStageMix_pct)->SetDisplayText(0.0, "Dry");
  GetParam(base + kStageMix_pct)->SetDisplayText(100.0, "Wet");
  offOn(kStageSolo, "solo", defaults.solo);
  offOn(kStageMute, "mute", defaults.mute);
}
