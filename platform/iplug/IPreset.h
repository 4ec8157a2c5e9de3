#pragma once
// One preset slot: a name, the category it belongs to and the plug-in state it holds.

#include "platform/iplug/IByteChunk.h"

#include <cstdio>

namespace iplug {

constexpr int kMaxPresetNameLen = 256;

struct IPreset
{
  IPreset() { std::snprintf(mName, sizeof(mName), "%s", "empty"); }

  bool mInitialized = false;
  char mName[kMaxPresetNameLen];
  int mGroup = -1; // preset category, -1 for none
  IByteChunk mChunk;
};

} // namespace iplug
