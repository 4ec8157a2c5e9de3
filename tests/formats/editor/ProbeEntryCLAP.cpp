// The CLAP entry of the editor probe: the exported entry record and a factory with the probe's one
// descriptor.

#include "formats/editor/EditorProbe.h"
#include "platform/clap/Clap.h"

#include <cstring>

// Exposes the editor probe to CLAP hosts. The exported clap_entry hands out one factory, and only
// for the plug-in factory id. That factory lists one descriptor and builds an instance only for
// that descriptor's id, on a host whose CLAP version is compatible. MakePlug builds the instance
// from the shared probe configuration plus the maker name, and returns null rather than let a
// construction exception out.
#define EDITOR_PROBE_EXPORT __attribute__((visibility("default")))

namespace {

constexpr const char* kProbeId = "com.Kestrune.EditorProbe";
const char* const kFeatures[] = {"audio-effect", nullptr};

const clap_plugin_descriptor_t kDescriptor = {
  clap::kClapVersion, kProbeId, editorprobe::kProbeName, "Kestrune", nullptr, nullptr, nullptr, "1.0.0",
  "The editor probe", kFeatures};

// [main-thread]
bool EntryInit(const char* pluginPath)
{
  (void) pluginPath;
  return true;
}

// [main-thread]
void EntryDeinit() {}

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
  return index == 0 ? &kDescriptor : nullptr;
}

// [main-thread]
const clap_plugin_t* FactoryCreatePlugin(const clap_plugin_factory_t* pFactory, const clap_host_t* pHost,
                                         const char* pluginId)
{
  (void) pFactory;
  // Each check returns null before any instance is built: a missing or different id, a null host,
  // or an incompatible host version.
  if (!pluginId || std::strcmp(pluginId, kProbeId) != 0 || !pHost || !clap::IsVersionCompatible(pHost->clap_version))
    return nullptr;
  iplug::IPlugCLAP* pPlug = iplug::MakePlug({&kDescriptor, pHost});
  // When construction failed, MakePlug gave null, so the host receives null as well.
  return pPlug ? pPlug->GetClapPlugin() : nullptr;
}

const clap_plugin_factory_t kFactory = {FactoryGetPluginCount, FactoryGetPluginDescriptor, FactoryCreatePlugin};

// [thread-safe]
const void* EntryGetFactory(const char* factoryId)
{
  // A null or any other factory id gets null.
  return factoryId && !std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) ? &kFactory : nullptr;
}

} // namespace

namespace iplug {

IPlugCLAP* MakePlug(const CLAPInstanceInfo& info)
{
  // No exception leaves the factory.
  try
  {
    iplug::Config config = editorprobe::ProbeConfig();
    config.mfrName = "Kestrune";
    return new editorprobe::EditorProbe(info, config);
  }
  catch (...)
  {
    return nullptr;
  }
}

} // namespace iplug

extern "C" {

// The extern declaration carries default visibility, so the entry record stays exported under its
// C name.
EDITOR_PROBE_EXPORT extern const clap_plugin_entry_t clap_entry;
const clap_plugin_entry_t clap_entry = {clap::kClapVersion, EntryInit, EntryDeinit, EntryGetFactory};

} // extern "C"
