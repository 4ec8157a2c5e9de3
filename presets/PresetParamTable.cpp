/*
 * Defines the sound-preset parameter table as an array that ends with a -1 row. Macros generate
 * the rows, so each row's identifier string always matches its index constant, and a lookup helper
 * scans the table by index.
 */
#include "presets/PresetParamTable.h"

#include "plugin/SheercutParams.h"

namespace {

constexpr int32_t kEnum = 3;
constexpr int32_t kReal = 4;

// #id stringizes the name after the stage number has been pasted in, so the Mix row of stage 1
// becomes {"kClip1Mix_pct", kClip1Mix_pct, 4, "%.03lf"}.
#define SC_ENUM_ROW(id) {#id, id, kEnum, "%d"}
#define SC_REAL_ROW(id) {#id, id, kReal, "%.03lf"}

// The thirty rows of one stage. The advanced points D come before C, and the processing mode
// follows the unity-gain switch.
#define SC_STAGE_ROWS(s)                                                                                             \
  SC_ENUM_ROW(kClip##s##Active), SC_REAL_ROW(kClip##s##InputVolume_dB), SC_REAL_ROW(kClip##s##OutputVolume_dB),    \
    SC_ENUM_ROW(kClip##s##Mode), SC_ENUM_ROW(kClip##s##DualMode), SC_ENUM_ROW(kClip##s##LinkCeilPN_mode),          \
    SC_ENUM_ROW(kClip##s##LinkTonePN_mode), SC_REAL_ROW(kClip##s##Ceiling_dBFS), SC_REAL_ROW(kClip##s##Tone_pct),  \
    SC_ENUM_ROW(kClip##s##TonePower), SC_REAL_ROW(kClip##s##AdvancedA_pct), SC_REAL_ROW(kClip##s##AdvancedB_pct),  \
    SC_REAL_ROW(kClip##s##AdvancedD_pct), SC_REAL_ROW(kClip##s##AdvancedC_pct),                                    \
    SC_REAL_ROW(kClip##s##CeilingN_dBFS), SC_REAL_ROW(kClip##s##ToneN_pct), SC_ENUM_ROW(kClip##s##ToneNPower),     \
    SC_REAL_ROW(kClip##s##AdvancedNA_pct), SC_REAL_ROW(kClip##s##AdvancedNB_pct),                                  \
    SC_REAL_ROW(kClip##s##AdvancedND_pct), SC_REAL_ROW(kClip##s##AdvancedNC_pct),                                  \
    SC_REAL_ROW(kClip##s##SatFeedback_pct), SC_REAL_ROW(kClip##s##SatDrive_pct), SC_ENUM_ROW(kClip##s##SatPower),  \
    SC_ENUM_ROW(kClip##s##SatType), SC_ENUM_ROW(kClip##s##UnityGainMode), SC_ENUM_ROW(kClip##s##ProcessingMode),   \
    SC_REAL_ROW(kClip##s##Mix_pct), SC_ENUM_ROW(kClip##s##Solo), SC_ENUM_ROW(kClip##s##Mute)

} // namespace

// 2 oversampling rows, 4 stages of 30 rows and 9 global rows give 131, matching kNumPresetParams.
// An extra row without raising that constant exceeds the array bound and does not compile.
const PresetParamEntry kPresetParamTable[kNumPresetParams + 1] = {
  SC_ENUM_ROW(kOSMode),
  SC_ENUM_ROW(kOSOfflineMode),
  SC_STAGE_ROWS(0),
  SC_STAGE_ROWS(1),
  SC_STAGE_ROWS(2),
  SC_STAGE_ROWS(3),
  SC_ENUM_ROW(kFinisher_Mode),
  SC_ENUM_ROW(kDCBlock_mode),
  SC_ENUM_ROW(kDeltaClip_mode),
  SC_ENUM_ROW(kEnableMultiBand),
  SC_REAL_ROW(kMB0CrossOverFreq),
  SC_REAL_ROW(kMB1CrossOverFreq),
  SC_REAL_ROW(kMBOutputVolume_dB),
  SC_REAL_ROW(kMBCeil_dBFS),
  SC_ENUM_ROW(kMBFilterSlope_mode),
  {nullptr, -1, 0, nullptr},
};

#undef SC_STAGE_ROWS
#undef SC_REAL_ROW
#undef SC_ENUM_ROW

bool IsInPresetParamTable(const PresetParamEntry* pTable, int paramIdx)
{
  // A null table lists nothing, so a partial load without a table applies no parameter.
  if (!pTable)
    return false;
  // Stops at the first -1 row, so any table passed in must end with one; kPresetParamTable needs
  // at most 131 comparisons.
  for (const PresetParamEntry* pRow = pTable; pRow->mParamIdx != -1; ++pRow)
    if (pRow->mParamIdx == paramIdx)
      return true;
  return false;
}
