/*
 * Builds the factory presets as a table of named, categorised lists of parameter/value pairs, and
 * supplies the settings that every preset shares. MakeDefinitions assembles the table, and
 * GetFactoryPresetDefinitions keeps it in a function-local static, so the first call builds it and
 * later calls return the same vector. Single-band presets set stage 0 through S. Multiband presets
 * switch on kEnableMultiBand, set both crossovers and the multiband output, and then fill stages 1
 * to 3.
 */
#include "presets/FactoryPresets.h"

#include "plugin/SheercutParams.h"

namespace {

// Category of each preset, counting from 0 in this order; no definition here uses kTop.
enum ECategory
{
  kTop = 0,
  kGeneral,
  kMaster,
  kDrums,
  kBass,
  kGuitar
};

// "OS mode" entries.
constexpr double kOSOff = 0, kOS4x = 2, kOS8x = 3;
// Clip curves.
constexpr double kTanh = 0, kSin = 1, kExp = 2, kClipPro = 3, kClipAdv = 4;
// Saturation types.
constexpr double kTubeClean = 0, kTubeWarm = 1, kTapeClean = 3, kTapeWarm = 4;
// Used only by the MB Mix preset, for band 1.
constexpr double kMid = 3; // processing mode
// Values for the on/off parameters, such as kStageSatPower, kDCBlock_mode and kEnableMultiBand.
constexpr double kOn = 1, kOff = 0;

// Turns a per-stage field into the full parameter index for that stage through StageParamIdx, so
// one field list serves stage 0 and bands 1 to 3 alike.
PresetValuePair S(int stage, int field, double value)
{
  return {StageParamIdx(stage, field), value};
}

// A multiband preset's band b runs in stage Clip(b).
void AddBand(std::vector<PresetValuePair>& settings, std::initializer_list<PresetValuePair> band)
{
  // Appends the band's pairs after those already in the list, keeping their order.
  settings.insert(settings.end(), band);
}

std::vector<FactoryPresetDefinition> MakeDefinitions()
{
  // Definitions are pushed in the order of the category blocks below: General, Master, Drums,
  // Bass, Guitar.
  std::vector<FactoryPresetDefinition> defs;

  // General
  {
    // Sets the global part of the preset: 4x oversampling, multiband on, crossovers at 200 and
    // 4154.18115, and the multiband output at -6 dB. The loop below then adds seven pairs per
    // band.
    FactoryPresetDefinition d{"MB Tape", kGeneral,
                              {{kOSMode, kOS4x}, {kEnableMultiBand, kOn}, {kMB0CrossOverFreq, 200.0},
                               {kMB1CrossOverFreq, 4154.18115}, {kMBOutputVolume_dB, -6.0}}};
    const double satType[3] = {kTubeClean, kTubeClean, kTapeClean};
    const double out[3] = {-5.36, -7.31, 2.22};
    const double mix[3] = {50.9, 50.77, 51.65};
    // Band b reads index b - 1 of the arrays: band 1 gets tube clean, -5.36 dB out and 50.9 % mix,
    // while band 3 gets tape clean, 2.22 dB and 51.65 %.
    for (int b = 1; b <= 3; ++b)
      AddBand(d.mSettings, {S(b, kStageMode, kTanh), S(b, kStageTonePower, kOff), S(b, kStageSatPower, kOn),
                            S(b, kStageSatDrive_pct, 20.0), S(b, kStageSatType, satType[b - 1]),
                            S(b, kStageOutputVolume_dB, out[b - 1]), S(b, kStageMix_pct, mix[b - 1])});
    // d is pushed only after all three bands have been appended to its settings.
    defs.push_back(d);
  }
  {
    FactoryPresetDefinition d{"MB Tube Drive", kGeneral,
                              {{kOSMode, kOS4x}, {kEnableMultiBand, kOn}, {kMB0CrossOverFreq, 576.2},
                               {kMB1CrossOverFreq, 9643.07422}, {kMBOutputVolume_dB, -2.92}}};
    const double drive[3] = {60.19, 45.14, 34.39};
    const double out[3] = {1.44, 3.27, -2.61};
    // Six pairs per band, all with warm tube saturation; only drive and output differ, for example
    // band 1 at 60.19 % and 1.44 dB.
    for (int b = 1; b <= 3; ++b)
      AddBand(d.mSettings, {S(b, kStageMode, kTanh), S(b, kStageTonePower, kOff), S(b, kStageSatPower, kOn),
                            S(b, kStageSatType, kTubeWarm), S(b, kStageSatDrive_pct, drive[b - 1]),
                            S(b, kStageOutputVolume_dB, out[b - 1])});
    defs.push_back(d);
  }
  // Dual mode with a linked ceiling, and both tone values set, 19.26 and 28.2.
  defs.push_back({"Overdrive", kGeneral,
                  {{kOSMode, kOSOff}, S(0, kStageInputVolume_dB, 2.88), S(0, kStageOutputVolume_dB, 2.0),
                   S(0, kStageMode, kClipPro), S(0, kStageDualMode, kOn), S(0, kStageLinkCeilPN_mode, kOn),
                   S(0, kStageCeiling_dBFS, -3.0), S(0, kStageTone_pct, 19.26), S(0, kStageToneN_pct, 28.2)}});
  defs.push_back({"Tape Saturation", kGeneral,
                  {{kOSMode, kOS4x}, S(0, kStageMode, kTanh), S(0, kStageTonePower, kOff), S(0, kStageSatPower, kOn),
                   S(0, kStageSatType, kTapeWarm), S(0, kStageSatDrive_pct, 25.0)}});
  // Identical to Tape Saturation except for the saturation type, kTubeWarm instead of kTapeWarm.
  defs.push_back({"Tube Saturation", kGeneral,
                  {{kOSMode, kOS4x}, S(0, kStageMode, kTanh), S(0, kStageTonePower, kOff), S(0, kStageSatPower, kOn),
                   S(0, kStageSatType, kTubeWarm), S(0, kStageSatDrive_pct, 25.0)}});

  // Master
  defs.push_back({"Distortion", kMaster,
                  {{kOSMode, kOS8x}, {kDCBlock_mode, kOn}, S(0, kStageMode, kExp), S(0, kStageDualMode, kOn),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -12.0), S(0, kStageTone_pct, 25.0),
                   S(0, kStageAdvancedA_pct, 0.0), S(0, kStageAdvancedB_pct, 100.0), S(0, kStageAdvancedC_pct, 0.0),
                   S(0, kStageAdvancedD_pct, 0.0), S(0, kStageToneN_pct, 75.0)}});
  // Sets no ceiling and no dual mode; only gain, curve and tone change.
  defs.push_back({"Final Maximizer", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageInputVolume_dB, -0.5), S(0, kStageOutputVolume_dB, -0.2),
                   S(0, kStageMode, kExp), S(0, kStageTone_pct, 12.7)}});
  // The lowest ceiling among the Master presets, -18 dBFS.
  defs.push_back({"Harcore", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageMode, kClipPro), S(0, kStageCeiling_dBFS, -18.0),
                   S(0, kStageTone_pct, 84.0)}});
  defs.push_back({"Hard Clip +3dB", kMaster,
                  {{kOSMode, kOS4x}, S(0, kStageInputVolume_dB, 3.0), S(0, kStageOutputVolume_dB, -0.1),
                   S(0, kStageMode, kTanh), S(0, kStageTone_pct, 0.1)}});
  // Same -12 dBFS ceiling as the Master Distortion, but on the tanh curve with no advanced points.
  defs.push_back({"Hard Drive", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageMode, kTanh), S(0, kStageCeiling_dBFS, -12.0),
                   S(0, kStageTone_pct, 60.0)}});
  // Same advanced points as the Master Distortion (A 0, B 100, C 0, D 0), but without dual mode,
  // DC block or oversampling.
  defs.push_back({"Maximizer", kMaster,
                  {{kOSMode, kOSOff}, S(0, kStageMode, kExp), S(0, kStageTone_pct, 25.0), S(0, kStageAdvancedA_pct, 0.0),
                   S(0, kStageAdvancedB_pct, 100.0), S(0, kStageAdvancedC_pct, 0.0), S(0, kStageAdvancedD_pct, 0.0)}});
  // The only preset here with a positive ceiling, +3 dBFS.
  defs.push_back({"More Loudness", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageMode, kSin), S(0, kStageCeiling_dBFS, 3.0), S(0, kStageTone_pct, 50.0),
                   S(0, kStageAdvancedA_pct, 0.0), S(0, kStageAdvancedB_pct, 100.0), S(0, kStageAdvancedC_pct, 0.0),
                   S(0, kStageAdvancedD_pct, 0.0)}});
  // The ceiling is linked although dual mode is not switched on.
  defs.push_back({"Slight Touch", kMaster,
                  {{kOSMode, kOS4x}, S(0, kStageOutputVolume_dB, 2.0), S(0, kStageMode, kClipPro),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -3.0), S(0, kStageTone_pct, 10.0)}});
  // Same advanced points as More Loudness, with the sine curve at full tone.
  defs.push_back({"Soft Clip +3dB", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageInputVolume_dB, 3.0), S(0, kStageMode, kSin),
                   S(0, kStageTone_pct, 100.0), S(0, kStageAdvancedA_pct, 0.0), S(0, kStageAdvancedB_pct, 100.0),
                   S(0, kStageAdvancedC_pct, 0.0), S(0, kStageAdvancedD_pct, 0.0)}});
  defs.push_back({"Soft", kMaster,
                  {{kOSMode, kOS8x}, S(0, kStageOutputVolume_dB, -0.1), S(0, kStageMode, kSin),
                   S(0, kStageTone_pct, 68.11)}});

  // Drums
  defs.push_back({"Distortion", kDrums,
                  {{kOSMode, kOS8x}, {kDCBlock_mode, kOn}, S(0, kStageMode, kClipAdv), S(0, kStageDualMode, kOn),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -6.0), S(0, kStageTone_pct, 100.0),
                   S(0, kStageAdvancedA_pct, 12.2), S(0, kStageAdvancedB_pct, 70.72), S(0, kStageAdvancedC_pct, 60.98),
                   S(0, kStageAdvancedD_pct, 32.07), S(0, kStageToneN_pct, 100.0), S(0, kStageAdvancedNA_pct, 61.61),
                   S(0, kStageAdvancedNB_pct, 44.23), S(0, kStageAdvancedNC_pct, 23.71),
                   S(0, kStageAdvancedND_pct, 47.02)}});
  // Dual mode without a linked ceiling; only the two tone values and the input gain shape it.
  defs.push_back({"Enhance", kDrums,
                  {{kOSMode, kOS4x}, S(0, kStageInputVolume_dB, 4.24), S(0, kStageMode, kExp), S(0, kStageDualMode, kOn),
                   S(0, kStageTone_pct, 24.42), S(0, kStageToneN_pct, 28.02)}});
  // Pushes the input by 5.16 dB into a linked ceiling at -1 dBFS.
  defs.push_back({"Front", kDrums,
                  {{kOSMode, kOS4x}, S(0, kStageInputVolume_dB, 5.16), S(0, kStageMode, kClipPro),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -1.0), S(0, kStageTone_pct, 25.0)}});
  // The only preset that sets kFinisher_Mode.
  defs.push_back({"Hard Hit", kDrums,
                  {{kOSMode, kOS4x}, {kFinisher_Mode, kOn}, S(0, kStageInputVolume_dB, 10.52), S(0, kStageMode, kExp),
                   S(0, kStageDualMode, kOn), S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -1.0),
                   S(0, kStageTone_pct, 61.8), S(0, kStageToneN_pct, 80.43)}});
  // Multiband with crossovers at 200 and 3000 and no kStageMode pair for any band. Bands 1 and 2
  // set ceiling, tone and clean tube saturation, and band 1 also adds mid processing and feedback.
  // Band 3 only changes its output and switches tone power off.
  defs.push_back({"MB Mix", kDrums,
                  {{kOSMode, kOSOff}, {kEnableMultiBand, kOn}, {kMB0CrossOverFreq, 200.0}, {kMB1CrossOverFreq, 3000.0},
                   {kMBOutputVolume_dB, 3.0}, S(1, kStageProcessingMode, kMid), S(1, kStageOutputVolume_dB, 4.57),
                   S(1, kStageCeiling_dBFS, -13.99), S(1, kStageTone_pct, 44.0), S(1, kStageSatPower, kOn),
                   S(1, kStageSatType, kTubeClean), S(1, kStageSatDrive_pct, 28.66), S(1, kStageSatFeedback_pct, 40.84),
                   S(2, kStageOutputVolume_dB, -9.14), S(2, kStageCeiling_dBFS, -14.43), S(2, kStageTone_pct, 68.44),
                   S(2, kStageSatPower, kOn), S(2, kStageSatType, kTubeClean), S(2, kStageSatDrive_pct, 45.14),
                   S(3, kStageOutputVolume_dB, -6.53), S(3, kStageTonePower, kOff)}});
  // The output gain of 9.81 dB is the exact negative of the -9.81 dBFS ceiling.
  defs.push_back({"Slam", kDrums,
                  {{kOSMode, kOSOff}, S(0, kStageOutputVolume_dB, 9.81), S(0, kStageMode, kClipPro),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -9.81), S(0, kStageTone_pct, 50.25),
                   S(0, kStageSatPower, kOn), S(0, kStageSatType, kTubeWarm), S(0, kStageSatDrive_pct, 17.2),
                   S(0, kStageSatFeedback_pct, 20.78)}});

  // Bass
  defs.push_back({"Push", kBass,
                  {{kOSMode, kOS4x}, {kDCBlock_mode, kOn}, S(0, kStageOutputVolume_dB, 3.0), S(0, kStageMode, kExp),
                   S(0, kStageCeiling_dBFS, -3.0), S(0, kStageTone_pct, 25.0), S(0, kStageSatPower, kOn),
                   S(0, kStageSatType, kTubeWarm), S(0, kStageSatDrive_pct, 15.0), S(0, kStageSatFeedback_pct, 20.0)}});

  // Guitar
  defs.push_back({"Kaputt", kGuitar,
                  {{kOSMode, kOS8x}, {kDCBlock_mode, kOn}, S(0, kStageMode, kClipAdv), S(0, kStageDualMode, kOn),
                   S(0, kStageLinkCeilPN_mode, kOn), S(0, kStageCeiling_dBFS, -8.01), S(0, kStageTone_pct, 100.0),
                   S(0, kStageAdvancedA_pct, 12.2), S(0, kStageAdvancedB_pct, 70.72), S(0, kStageAdvancedC_pct, 54.83),
                   S(0, kStageAdvancedD_pct, 39.1), S(0, kStageToneN_pct, 100.0), S(0, kStageAdvancedNA_pct, 68.21),
                   S(0, kStageAdvancedNB_pct, 42.83), S(0, kStageAdvancedNC_pct, 0.0),
                   S(0, kStageAdvancedND_pct, 100.0)}});
  // Same crossovers as MB Mix; only band 2 changes its curve, to sine, and adds clean tube
  // saturation.
  defs.push_back({"MB Details", kGuitar,
                  {{kOSMode, kOSOff}, {kEnableMultiBand, kOn}, {kMB0CrossOverFreq, 200.0}, {kMB1CrossOverFreq, 3000.0},
                   {kMBOutputVolume_dB, 3.36}, S(1, kStageOutputVolume_dB, -6.0), S(1, kStageCeiling_dBFS, -15.67),
                   S(1, kStageTone_pct, 1.0), S(2, kStageOutputVolume_dB, -1.0), S(2, kStageMode, kSin),
                   S(2, kStageCeiling_dBFS, -8.83), S(2, kStageTone_pct, 69.77), S(2, kStageSatPower, kOn),
                   S(2, kStageSatType, kTubeClean), S(2, kStageSatDrive_pct, 25.0), S(2, kStageSatFeedback_pct, 21.0),
                   S(3, kStageOutputVolume_dB, -3.0), S(3, kStageCeiling_dBFS, -11.53), S(3, kStageTone_pct, 1.0)}});
  // Lowers the input by 3 dB and raises the output by 3 dB around the ClipPro curve, adding warm
  // tube saturation with 1 % feedback.
  defs.push_back({"More Volume", kGuitar,
                  {{kOSMode, kOS4x}, S(0, kStageInputVolume_dB, -3.0), S(0, kStageOutputVolume_dB, 3.0),
                   S(0, kStageMode, kClipPro), S(0, kStageCeiling_dBFS, -3.0), S(0, kStageTone_pct, 20.0),
                   S(0, kStageSatPower, kOn), S(0, kStageSatType, kTubeWarm), S(0, kStageSatDrive_pct, 15.0),
                   S(0, kStageSatFeedback_pct, 1.0)}});
  // Returned by value and called only from GetFactoryPresetDefinitions, which stores the result in
  // its static.
  return defs;
}

} // namespace

const std::vector<FactoryPresetDefinition>& GetFactoryPresetDefinitions()
{
  // C++ initialises a function-local static once, even when first calls arrive at the same time,
  // and the returned reference stays valid for the rest of the program.
  static const std::vector<FactoryPresetDefinition> kDefinitions = MakeDefinitions();
  return kDefinitions;
}

const std::vector<PresetValuePair>& GetFactoryPresetCommonSettings()
{
  // Built once in the same way: delta clip set to kOn, entry 0 chosen for the filter slope and the
  // offline oversampling mode, and all four stages marked active.
  static const std::vector<PresetValuePair> kCommon = {
    {kDeltaClip_mode, kOn},         {kMBFilterSlope_mode, 0},        {kOSOfflineMode, 0},
    {StageParamIdx(0, kStageActive), kOn}, {StageParamIdx(1, kStageActive), kOn},
    {StageParamIdx(2, kStageActive), kOn}, {StageParamIdx(3, kStageActive), kOn}};
  return kCommon;
}
