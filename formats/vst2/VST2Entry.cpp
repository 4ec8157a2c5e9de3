// The VST2 entry of Sheercut.so: VSTPluginMain (and its older name main) create an instance
// under the process-wide instance lock and hand the host its AEffect record.

#include "plugin/SheercutCreation.h"
#include "ui/SheercutEditorFactory.h"

#include "formats/EntryExport.h"

namespace iplug {

IPlugVST2* MakePlug(const VST2InstanceInfo& info)
{
  return CreateSheercut(info, MakeSheercutEditor);
}

} // namespace iplug

extern "C" {

// [any-thread] a new instance for the host, or null.
SHEERCUT_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
  iplug::IPlugVST2* pPlug = iplug::MakePlug(iplug::VST2InstanceInfo{hostCallback});
  if (!pPlug)
    return nullptr;
  pPlug->FillEmptyProgramSlots();
  return pPlug->GetAEffect();
}

// The entry's older name. It takes the callback as a pointer-sized value: a 32-bit value would
// cut a 64-bit host's callback address.
SHEERCUT_EXPORT AEffect* VSTPluginMainLegacy(VstIntPtr hostCallback) __asm__("main");
AEffect* VSTPluginMainLegacy(VstIntPtr hostCallback)
{
  return VSTPluginMain(reinterpret_cast<audioMasterCallback>(hostCallback));
}

} // extern "C"
