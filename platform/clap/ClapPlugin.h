#pragma once
// A plug-in's descriptor and the record through which the host drives an instance.

#include "platform/clap/ClapHost.h"
#include "platform/clap/ClapProcess.h"
#include "platform/clap/ClapVersion.h"

extern "C" {

typedef struct clap_plugin_descriptor
{
  clap_version_t clap_version;
  const char* id;          // required, reverse-domain, e.g. "com.vendor.plugin"
  const char* name;        // required
  const char* vendor;      // may be null
  const char* url;         // may be null
  const char* manual_url;  // may be null
  const char* support_url; // may be null
  const char* version;     // may be null
  const char* description; // may be null
  const char* const* features; // null-terminated list of feature texts
} clap_plugin_descriptor_t;

typedef struct clap_plugin
{
  const clap_plugin_descriptor_t* desc;
  void* plugin_data; // the plug-in's

  // [main-thread] completes construction; the host may call nothing else before it.
  bool (*init)(const struct clap_plugin* plugin);
  // [main-thread] frees the instance; the record is invalid afterwards.
  void (*destroy)(const struct clap_plugin* plugin);
  // [main-thread & !active] prepares processing at the rate with blocks of min..max frames.
  bool (*activate)(const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                   uint32_t max_frames_count);
  // [main-thread & active]
  void (*deactivate)(const struct clap_plugin* plugin);
  // [audio-thread & active & !processing]
  bool (*start_processing)(const struct clap_plugin* plugin);
  // [audio-thread & active & processing]
  void (*stop_processing)(const struct clap_plugin* plugin);
  // [audio-thread & active] clears delay lines, envelopes and the like.
  void (*reset)(const struct clap_plugin* plugin);
  // [audio-thread & active & processing]
  clap_process_status (*process)(const struct clap_plugin* plugin, const clap_process_t* process);
  // [thread-safe] one of the plug-in's extensions, or null.
  const void* (*get_extension)(const struct clap_plugin* plugin, const char* id);
  // [main-thread] answers the host's request_callback.
  void (*on_main_thread)(const struct clap_plugin* plugin);
} clap_plugin_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_descriptor_t) == 88, "descriptor layout");
static_assert(sizeof(clap_plugin_t) == 96, "plugin layout");
#endif
