// The VST3 entry of Sheercut.vst3: the exported factory with the audio module class and the
// compatibility class, instance creation under the process-wide instance lock, and the module
// entry points.

#include "formats/vst3/IPlugVST3_Compatibility.h"
#include "formats/vst3/VST3Identity.h"
#include "platform/iplug/wrappers/vst3/CPluginFactory.h"
#include "plugin/SheercutCreation.h"
#include "ui/SheercutEditorFactory.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>
#include <new>
#if defined(_WIN32)
#include "platform/iplug/IPlugModule.h"
#else
#include <dlfcn.h>
#endif
#include <mutex>

#include "formats/EntryExport.h"

using namespace Steinberg;

namespace {


// The factory, from the first GetPluginFactory call until the host releases its last reference.
iplug::CPluginFactory* gPluginFactory = nullptr;
std::mutex gFactoryMutex;

// Module initialisations counted by InitDll/ModuleEntry and ExitDll/ModuleExit, and the module's
// handle as the first one gave it.
int gModuleInitCount = 0;
void* gModuleHandle = nullptr;

PClassInfo2 MakeClassInfo(const FUID& cid, const char* category)
{
  PClassInfo2 info; // zero-filled
  cid.toTUID(info.cid);
  info.cardinality = PClassInfo::kManyInstances;
  iplug::CopyToFixedField(info.category, PClassInfo::kCategorySize, category);
  iplug::CopyToFixedField(info.name, PClassInfo::kNameSize, kPluginName);
  info.classFlags = Vst::kSimpleModeSupported;
  iplug::CopyToFixedField(info.subCategories, PClassInfo2::kSubCategoriesSize, kSubCategories);
  iplug::CopyToFixedField(info.vendor, PClassInfo2::kVendorSize, "");
  iplug::CopyToFixedField(info.version, PClassInfo2::kVersionSize, kPluginVersionStr);
  iplug::CopyToFixedField(info.sdkVersion, PClassInfo2::kVersionSize, kSdkVersionText);
  return info;
}

const PClassInfo2& AudioModuleClassInfo()
{
  static const PClassInfo2 info = MakeClassInfo(AudioModuleClassUID(), kVstAudioEffectClass);
  return info;
}

const PClassInfo2& CompatibilityClassInfo()
{
  static const PClassInfo2 info = MakeClassInfo(CompatibilityClassUID(), kPluginCompatibilityClass);
  return info;
}

// [any-thread] the audio module's create function; context is ignored.
FUnknown* CreateAudioModule(void* context)
{
  (void) context;
  iplug::IPlugVST3* pPlug = iplug::MakePlug(iplug::VST3InstanceInfo{});
  return pPlug ? pPlug->GetAudioProcessor() : nullptr;
}

PFactoryInfo MakeFactoryInfo()
{
  PFactoryInfo info; // zero-filled
  iplug::CopyToFixedField(info.vendor, PFactoryInfo::kNameSize, kMfrName);
  iplug::CopyToFixedField(info.url, PFactoryInfo::kURLSize, kMfrWebAddress);
  iplug::CopyToFixedField(info.email, PFactoryInfo::kEmailSize, kMfrEmail);
  info.flags = PFactoryInfo::kUnicode;
  return info;
}

bool EnterModule(void* handle)
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (++gModuleInitCount == 1)
    gModuleHandle = handle;
  return true;
}

bool LeaveModule()
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (--gModuleInitCount < 0)
  {
    gModuleInitCount = 0;
    return false;
  }
  if (gModuleInitCount == 0)
    gModuleHandle = nullptr;
  return true;
}

} // namespace

namespace iplug {

IPlugVST3* MakePlug(const VST3InstanceInfo& info)
{
  return CreateSheercut(info, MakeSheercutEditor);
}

} // namespace iplug

extern "C" {

// [main-thread] the process-wide factory, with one more reference for the caller.
SHEERCUT_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
  std::lock_guard<std::mutex> lock(gFactoryMutex);
  if (gPluginFactory)
  {
    gPluginFactory->addRef();
    return gPluginFactory;
  }
  auto* pFactory = new (std::nothrow) iplug::CPluginFactory(MakeFactoryInfo(), &gPluginFactory, &gFactoryMutex);
  if (!pFactory)
    return nullptr;
  pFactory->registerClass(AudioModuleClassInfo(), CreateAudioModule);
  pFactory->registerClass(CompatibilityClassInfo(), IPlugVST3_Compatibility::createInstance);
  gPluginFactory = pFactory;
  return pFactory;
}

// [main-thread] the module is loaded (the module's own handle is found from this function).
SHEERCUT_EXPORT bool InitDll()
{
#if defined(_WIN32)
  // DllMain recorded it.
  return EnterModule(iplug::GetModuleInstance());
#else
  Dl_info info{};
  return EnterModule(dladdr(reinterpret_cast<void*>(&InitDll), &info) ? info.dli_fbase : nullptr);
#endif
}

// [main-thread] false when the module was left more often than entered.
SHEERCUT_EXPORT bool ExitDll()
{
  return LeaveModule();
}

// [main-thread] Linux hosts: the module is loaded, with the handle dlopen gave.
SHEERCUT_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
  return EnterModule(sharedLibraryHandle);
}

// [main-thread] Linux hosts: the module is about to be unloaded.
SHEERCUT_EXPORT bool ModuleExit()
{
  return LeaveModule();
}

} // extern "C"
