#pragma once
// The VST3 identity of Sheercut: class identifiers and the texts of the factory's class records.

#include "plugin/SheercutConfig.h"

#include <pluginterfaces/base/funknown.h>

// Class identifiers; the last two words are the manufacturer code and the unique ID.
inline Steinberg::FUID AudioModuleClassUID()
{
  return Steinberg::FUID(0xF2AEE70D, 0x00DE4F4E, static_cast<Steinberg::uint32>(kMfrID),
                         static_cast<Steinberg::uint32>(kUniqueID));
}

inline Steinberg::FUID CompatibilityClassUID()
{
  return Steinberg::FUID(0xF2AEE70F, 0x00DE4F4F, static_cast<Steinberg::uint32>(kMfrID),
                         static_cast<Steinberg::uint32>(kUniqueID));
}

constexpr const char* kSubCategories = "Fx|Dynamics";
constexpr const char* kSdkVersionText = "VST 3.7.11";
