// The VST2 entry of the editor probe: VSTPluginMain (and its older name main) create a probe
// instance on the VST2 wrapper and hand the host its AEffect record, as Sheercut's VST2 entry does.

#include "formats/editor/EditorProbe.h"

#include <mutex>

#define EDITOR_PROBE_EXPORT __attribute__((visibility("default")))

namespace iplug {

// [any-thread] one instance at a time; null when its construction failed.
IPlugVST2* MakePlug(const VST2InstanceInfo& info)
{
  static std::mutex sCreationMutex;
  std::lock_guard<std::mutex> lock(sCreationMutex);
  Config config = editorprobe::ProbeConfig();
  config.productName = editorprobe::kProbeName;
  config.mfrName = "Kestrune";
  config.vendorVersion = 0x10000;
  config.uniqueID = MakeFourCC('K', 'E', 'P', '2');
  config.mfrID = MakeFourCC('K', 'S', 'T', 'R');
  try
  {
    return new editorprobe::EditorProbe(info, config);
  }
  catch (...)
  {
    return nullptr;
  }
}

} // namespace iplug

extern "C" {

// [any-thread] a new instance for the host, or null.
EDITOR_PROBE_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
  iplug::IPlugVST2* pPlug = iplug::MakePlug(iplug::VST2InstanceInfo{hostCallback});
  if (!pPlug)
    return nullptr;
  pPlug->FillEmptyProgramSlots();
  return pPlug->GetAEffect();
}

// The entry's older name, taking the callback as a pointer-sized value.
EDITOR_PROBE_EXPORT AEffect* VSTPluginMainLegacy(VstIntPtr hostCallback) __asm__("main");
AEffect* VSTPluginMainLegacy(VstIntPtr hostCallback)
{
  return VSTPluginMain(reinterpret_cast<audioMasterCallback>(hostCallback));
}

} // extern "C"
