#pragma once
// The presets the editor's preset menu offers: the factory presets (built at construction), the
// user presets (rebuilt from the preset files of the data folder by every rescan) and the "Init"
// template. Each preset keeps its settings as a preset chunk: a state container holding the
// parameter sub-chunk only.
//
// [main-thread] The lists have no lock: they are built during construction and changed only by
// the editor thread's preset menu and rescan.

#include "platform/iplug/IPreset.h"
#include "platform/iplug/WDL_PtrList.h"
#include "presets/PresetParamTable.h"

#include <cstdint>

constexpr int kNumPresetCategories = 6; // group 0..5: "Top" .. "Guitar"

struct PresetLibrary
{
  PresetLibrary() = default;
  PresetLibrary(const PresetLibrary&) = delete;
  PresetLibrary& operator=(const PresetLibrary&) = delete;

  WDL_PtrList_DeleteOnDestroy<iplug::IPreset> mFactoryPresets;
  WDL_PtrList_DeleteOnDestroy<iplug::IPreset> mUserPresets;
  iplug::IPreset mScratchPreset; // the "Init" template
  // Set by the preset menu only while it recalls a listed preset: the state reader then applies
  // only the parameters of mTable.
  bool mPartialLoad = false;
  const PresetParamEntry* mTable = nullptr;
};

// One value of a preset definition: a parameter index and its value (a whole number for
// enumeration parameters).
struct PresetValuePair
{
  int32_t mParamIdx;
  double mValue;
};

// The value-array entry that no pair has set yet; replaced by the parameter's default.
constexpr double kPresetValueNotGiven = 9.999e-8;

namespace PresetList {

// Appends a fresh preset (not initialised, "empty", group -1, empty chunk) and returns it; null
// when the list cannot grow.
iplug::IPreset* AddEmpty(WDL_PtrList<iplug::IPreset>& list);

// Copies chunk, group and name (at most 255 characters) and marks the destination initialised.
void CopyPreset(const iplug::IPreset& source, iplug::IPreset& destination);

// A stable reordering by category: group 0, then 1, ... 5, then the presets without a group (-1).
// A preset of any other group is dropped and a fresh preset takes its place at the end.
void Regroup(WDL_PtrList<iplug::IPreset>& list);

} // namespace PresetList
