// The VST3 entry of the editor probe: a factory with the probe's one audio module class (its own
// class id, so that it never passes for Sheercut), and the module entry points.

#include "formats/editor/EditorProbe.h"
#include "platform/iplug/wrappers/vst3/CPluginFactory.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <mutex>
#include <new>

#define PROBE_EXPORT __attribute__((visibility("default")))

using namespace Steinberg;

namespace {

constexpr int kProbeMfrID = 0x53686374;    // 'Shct'
constexpr int kProbeUniqueID = 0x45507633; // 'EPv3'

FUID ProbeClassUID()
{
  return FUID(0x6B1D3C52, 0x9A4E4F70, static_cast<uint32>(kProbeMfrID), static_cast<uint32>(kProbeUniqueID));
}

iplug::CPluginFactory* gFactory = nullptr;
std::mutex gFactoryMutex;
int gModuleInitCount = 0;

// [any-thread] the audio module's create function.
FUnknown* CreateProbe(void* context)
{
  (void) context;
  iplug::IPlugVST3* pPlug = iplug::MakePlug(iplug::VST3InstanceInfo{});
  return pPlug ? pPlug->GetAudioProcessor() : nullptr;
}

PClassInfo2 ProbeClassInfo()
{
  PClassInfo2 info; // zero-filled
  ProbeClassUID().toTUID(info.cid);
  info.cardinality = PClassInfo::kManyInstances;
  iplug::CopyToFixedField(info.category, PClassInfo::kCategorySize, kVstAudioEffectClass);
  iplug::CopyToFixedField(info.name, PClassInfo::kNameSize, editorprobe::kProbeName);
  info.classFlags = Vst::kSimpleModeSupported;
  iplug::CopyToFixedField(info.subCategories, PClassInfo2::kSubCategoriesSize, "Fx");
  iplug::CopyToFixedField(info.version, PClassInfo2::kVersionSize, "1.0.0");
  iplug::CopyToFixedField(info.sdkVersion, PClassInfo2::kVersionSize, kVstVersionString);
  return info;
}

PFactoryInfo ProbeFactoryInfo()
{
  PFactoryInfo info; // zero-filled
  iplug::CopyToFixedField(info.vendor, PFactoryInfo::kNameSize, "Sheercut tests");
  info.flags = PFactoryInfo::kUnicode;
  return info;
}

bool ChangeModuleCount(int delta)
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (gModuleInitCount + delta < 0)
    return false;
  gModuleInitCount += delta;
  return true;
}

} // namespace

namespace iplug {

IPlugVST3* MakePlug(const VST3InstanceInfo& info)
{
  iplug::Config config = editorprobe::ProbeConfig();
  config.uniqueID = kProbeUniqueID;
  config.mfrID = kProbeMfrID;
  return new (std::nothrow) editorprobe::EditorProbe(info, config);
}

} // namespace iplug

extern "C" {

// [main-thread] the process-wide factory, with one more reference for the caller.
PROBE_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (gFactory)
  {
    gFactory->addRef();
    return gFactory;
  }
  auto* pFactory = new (std::nothrow) iplug::CPluginFactory(ProbeFactoryInfo(), &gFactory, &gFactoryMutex);
  if (!pFactory)
    return nullptr;
  pFactory->registerClass(ProbeClassInfo(), CreateProbe);
  gFactory = pFactory;
  return pFactory;
}

// [main-thread] module entry points; the probe keeps nothing per module but the count.
PROBE_EXPORT bool InitDll()
{
  return ChangeModuleCount(1);
}

PROBE_EXPORT bool ExitDll()
{
  return ChangeModuleCount(-1);
}

PROBE_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
  (void) sharedLibraryHandle;
  return ChangeModuleCount(1);
}

PROBE_EXPORT bool ModuleExit()
{
  return ChangeModuleCount(-1);
}

} // extern "C"
