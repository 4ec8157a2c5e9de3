// The CLAP entry of Sheercut.clap: the exported entry record, the plug-in factory with its one
// descriptor, and instance creation under the process-wide instance lock.

#include "platform/clap/Clap.h"
#include "plugin/SheercutCreation.h"
#include "ui/SheercutEditorFactory.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "formats/EntryExport.h"

namespace {

constexpr const char* kPluginId = "com.Kestrune.Sheercut";
constexpr const char* kDescription = "A Clap audio effect";
// The manual and support addresses: the maker's web address as a folder.
const std::string kMakerURLWithSlash = std::string(kMfrWebAddress) + "/";
const char* const kFeatures[] = {"audio-effect", "equalizer", nullptr};

// The plug-in file's path, as given to init.
std::string gPluginPath;
// The one descriptor; it exists between init and deinit only.
std::unique_ptr<clap_plugin_descriptor_t> gPluginDescriptor;


std::unique_ptr<clap_plugin_descriptor_t> MakeDescriptor()
{
  auto pDescriptor = std::make_unique<clap_plugin_descriptor_t>();
  pDescriptor->clap_version = clap::kClapVersion;
  pDescriptor->id = kPluginId;
  pDescriptor->name = kPluginName;
  pDescriptor->vendor = kMfrName;
  pDescriptor->url = kMfrWebAddress;
  pDescriptor->manual_url = kMakerURLWithSlash.c_str();
  pDescriptor->support_url = kMakerURLWithSlash.c_str();
  pDescriptor->version = kPluginVersionStr;
  pDescriptor->description = kDescription;
  pDescriptor->features = kFeatures;
  return pDescriptor;
}

// [main-thread]
bool EntryInit(const char* pluginPath)
{
  try
  {
    gPluginPath = pluginPath ? pluginPath : "";
    gPluginDescriptor = MakeDescriptor(); // a repeated init replaces the descriptor
  }
  catch (...)
  {
    return false;
  }
  return true;
}

// [main-thread]
void EntryDeinit()
{
  gPluginPath.clear();
  gPluginDescriptor.reset();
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
  return index == 0 ? gPluginDescriptor.get() : nullptr;
}

// [main-thread]
const clap_plugin_t* FactoryCreatePlugin(const clap_plugin_factory_t* pFactory, const clap_host_t* pHost,
                                         const char* pluginId)
{
  (void) pFactory;
  if (!gPluginDescriptor || !pluginId || std::strcmp(pluginId, gPluginDescriptor->id) != 0)
    return nullptr;
  if (!pHost || !clap::IsVersionCompatible(pHost->clap_version))
    return nullptr;
  iplug::IPlugCLAP* pPlug = iplug::MakePlug({gPluginDescriptor.get(), pHost});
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
