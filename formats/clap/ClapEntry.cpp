// The CLAP entry of Sheercut.clap: the exported entry record, the plug-in factory with its one
// descriptor, and instance creation under the process-wide instance lock.

#include "platform/clap/Clap.h"
#include "plugin/SheercutCreation.h"
#include "ui/SheercutEditorFactory.h"

#include <atomic>
#include <cstring>
#include <string>

#include "formats/EntryExport.h"

namespace {

constexpr const char* kPluginId = "com.Kestrune.Sheercut";
constexpr const char* kDescription = "A Clap audio effect";
// The manual and support addresses: the maker's web address as a folder.
const std::string kMakerURLWithSlash = std::string(kMfrWebAddress) + "/";
const char* const kFeatures[] = {"audio-effect", "equalizer", nullptr};

// The plug-in file's path, as given to the first init.
std::string gPluginPath;
// init calls not yet balanced by a deinit; the descriptor is handed out while it is above 0.
std::atomic<int> gInitCount{0};

// The one descriptor, for the module's life: instances keep a pointer to it, and a host may call
// init again (or deinit once per extra init) while they live, so it is never rebuilt or freed.
const clap_plugin_descriptor_t& Descriptor()
{
  static const clap_plugin_descriptor_t descriptor = {clap::kClapVersion, kPluginId, kPluginName, kMfrName,
                                                      kMfrWebAddress, kMakerURLWithSlash.c_str(),
                                                      kMakerURLWithSlash.c_str(), kPluginVersionStr, kDescription,
                                                      kFeatures};
  return descriptor;
}

const clap_plugin_descriptor_t* DescriptorIfInitialised()
{
  return gInitCount.load() > 0 ? &Descriptor() : nullptr;
}

// [main-thread]
bool EntryInit(const char* pluginPath)
{
  if (gInitCount.load() == 0)
  {
    try
    {
      gPluginPath = pluginPath ? pluginPath : "";
    }
    catch (...)
    {
      return false;
    }
  }
  ++gInitCount;
  return true;
}

// [main-thread] A deinit without an init of its own is ignored.
void EntryDeinit()
{
  if (gInitCount.load() <= 0)
    return;
  if (--gInitCount == 0)
    gPluginPath.clear();
}

// [thread-safe]
uint32_t FactoryGetPluginCount(const clap_plugin_factory_t* pFactory)
{
  (void) pFactory;
  return 1;
}

// [thread-safe]
const clap_plugin_descriptor_t* FactoryGetPluginDescriptor(const clap_plugin_factory_t* pFactory, uint32_t index)
{
  (void) pFactory;
  return index == 0 ? DescriptorIfInitialised() : nullptr;
}

// [main-thread]
const clap_plugin_t* FactoryCreatePlugin(const clap_plugin_factory_t* pFactory, const clap_host_t* pHost,
                                         const char* pluginId)
{
  (void) pFactory;
  const clap_plugin_descriptor_t* pDescriptor = DescriptorIfInitialised();
  if (!pDescriptor || !pluginId || std::strcmp(pluginId, pDescriptor->id) != 0)
    return nullptr;
  if (!pHost || !clap::IsVersionCompatible(pHost->clap_version))
    return nullptr;
  iplug::IPlugCLAP* pPlug = iplug::MakePlug({pDescriptor, pHost});
  return pPlug ? pPlug->GetClapPlugin() : nullptr;
}

// [thread-safe]
const void* EntryGetFactory(const char* factoryId);

} // namespace

namespace iplug {

IPlugCLAP* MakePlug(const CLAPInstanceInfo& info)
{
  return CreateSheercut(info, MakeSheercutEditor);
}

} // namespace iplug

extern "C" {

SHEERCUT_EXPORT extern const clap_plugin_factory_t clap_factory;
const clap_plugin_factory_t clap_factory = {FactoryGetPluginCount, FactoryGetPluginDescriptor, FactoryCreatePlugin};

SHEERCUT_EXPORT extern const clap_plugin_entry_t clap_entry;
const clap_plugin_entry_t clap_entry = {clap::kClapVersion, EntryInit, EntryDeinit, EntryGetFactory};

} // extern "C"

namespace {

const void* EntryGetFactory(const char* factoryId)
{
  if (factoryId && !std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID))
    return &clap_factory;
  return nullptr;
}

} // namespace
