#pragma once
// The factory presets after "Init": name, category and the settings that make each one what it
// is. Everything a definition does not set stands at the parameter's default, apart from the
// settings every factory preset shares (delta clip on, MB slope 24 dB/Oct, offline oversampling
// 1:1, all four stages active).

#include "presets/PresetLibrary.h"

#include <vector>

struct FactoryPresetDefinition
{
  const char* mName;
  int mCategory; // 0 "Top" .. 5 "Guitar"
  std::vector<PresetValuePair> mSettings;
};

// The 25 definitions in list order (within each category in the order the menu shows them).
const std::vector<FactoryPresetDefinition>& GetFactoryPresetDefinitions();

// The settings every factory preset shares, applied before its own.
const std::vector<PresetValuePair>& GetFactoryPresetCommonSettings();
