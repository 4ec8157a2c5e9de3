#pragma once
// The VST3 class identifier under which VST3 hosts know a VST2 plug-in: "VST" as six hex digits,
// the VST2 unique ID as eight, then the first nine bytes of the lower-cased plug-in name (zeros
// past its end) as two each; 32 digits in all, read back as a FUID.

#include <pluginterfaces/base/funknown.h>

#include <string>

namespace iplug {

// The 32-digit text of the identifier.
std::string MakeVST2CompatibleUIDText(int uniqueID, const char* pluginName);
// The identifier; all zero when the text is not exactly 32 characters long.
Steinberg::FUID MakeVST2CompatibleUID(int uniqueID, const char* pluginName);
// A FUID as 32 upper-case hex digits: its four words, 8 digits each.
std::string FUIDToText(const Steinberg::FUID& uid);

} // namespace iplug
