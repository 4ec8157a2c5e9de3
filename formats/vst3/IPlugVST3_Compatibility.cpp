/*
 * Answers the host's compatibility query with a JSON text that maps the VST3 audio module's class
 * ID to the ID derived for the VST2 build. The old ID is built from kUniqueID and kPluginName, so
 * both must match the VST2 build.
 */
#include "formats/vst3/IPlugVST3_Compatibility.h"

#include "formats/vst3/VST3Identity.h"
#include "platform/iplug/wrappers/vst3/VST2CompatibleUID.h"

#include <algorithm>
#include <cstdio>

using namespace Steinberg;

FUnknown* IPlugVST3_Compatibility::createInstance(void* context)
{
  (void) context;
  return static_cast<IPluginCompatibility*>(new IPlugVST3_Compatibility());
}

tresult PLUGIN_API IPlugVST3_Compatibility::getCompatibilityJSON(IBStream* stream)
{
  if (!stream)
    return kInvalidArgument;
  const std::string newUID = iplug::FUIDToText(AudioModuleClassUID());
  const std::string oldUID = iplug::FUIDToText(iplug::MakeVST2CompatibleUID(kUniqueID, kPluginName));
  char json[1024];
  // snprintf returns the length the full text would need, which may exceed the buffer.
  const int length =
    std::snprintf(json, sizeof(json), "[{\"New\": \"%s\", \"Old\" : [\"%s\", ] , }]", newUID.c_str(), oldUID.c_str());
  // A negative result means a formatting error; an empty text has nothing to write.
  if (length <= 0)
    return kResultFalse;
  int32 written = 0;
  // The length is clamped to the buffer minus its terminator, so a cut-short text writes only the
  // bytes actually in json. The returned value is the stream's result, and written is not checked.
  return stream->write(json, std::min(length, static_cast<int>(sizeof(json)) - 1), &written);
}
