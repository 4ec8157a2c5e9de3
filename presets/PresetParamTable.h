#pragma once
// The parameters that make up a sound preset: the oversampling modes, the thirty parameters of each
// clip stage and the global processing parameters. The display, view, editor and housekeeping
// parameters are not in it. The row order is the order of the A/B store and of the factory
// presets' value lists.

#include <cstdint>

struct PresetParamEntry
{
  const char* mIdentifier; // the parameter's identifier, e.g. "kClip0Active"; null in the end row
  int32_t mParamIdx;       // index into the parameter list; -1 in the end row
  int32_t mValueType;      // 3 for enumerations (switches included), 4 for real values
  const char* mValueFormat; // "%d" for type 3, "%.03lf" for type 4
};

constexpr int kNumPresetParams = 131;

// 131 rows followed by the end row {null, -1, 0, null}.
extern const PresetParamEntry kPresetParamTable[kNumPresetParams + 1];

// True when some row before the end row of pTable carries paramIdx (false for a null table).
bool IsInPresetParamTable(const PresetParamEntry* pTable, int paramIdx);
