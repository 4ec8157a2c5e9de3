#pragma once
// What a CLAP file exports: the entry record `clap_entry`, and the plug-in factory it hands out.

#include "platform/clap/ClapPlugin.h"

extern "C" {

typedef struct clap_plugin_entry
{
  clap_version_t clap_version;
  // [main-thread] called once after loading with the file's path; false refuses the file.
  bool (*init)(const char* plugin_path);
  // [main-thread] called once before unloading.
  void (*deinit)(void);
  // [thread-safe] the factory with this id, or null.
  const void* (*get_factory)(const char* factory_id);
} clap_plugin_entry_t;

// The id under which get_factory hands out the plug-in factory.
static const char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

typedef struct clap_plugin_factory
{
  // [thread-safe]
  uint32_t (*get_plugin_count)(const struct clap_plugin_factory* factory);
  // [thread-safe] null for an index out of range.
  const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const struct clap_plugin_factory* factory, uint32_t index);
  // [main-thread] a new instance, or null; the host calls its init next.
  const clap_plugin_t* (*create_plugin)(const struct clap_plugin_factory* factory, const clap_host_t* host,
                                        const char* plugin_id);
} clap_plugin_factory_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_entry_t) == 40, "entry layout");
static_assert(sizeof(clap_plugin_factory_t) == 24, "factory layout");
#endif
