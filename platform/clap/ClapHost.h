#pragma once
// The host as a plug-in sees it: its identity and the calls a plug-in may make on it.

#include "platform/clap/ClapVersion.h"

extern "C" {

typedef struct clap_host
{
  clap_version_t clap_version; // the interface version the host implements
  void* host_data;             // the host's
  const char* name;            // required, e.g. "Bitwig Studio"
  const char* vendor;          // may be null
  const char* url;             // may be null
  const char* version;         // required, e.g. "4.3" or "1.2.0"

  // [thread-safe] one of the host's extensions, or null.
  const void* (*get_extension)(const struct clap_host* host, const char* extension_id);
  // [thread-safe] asks the host to deactivate and reactivate the plug-in.
  void (*request_restart)(const struct clap_host* host);
  // [thread-safe] asks the host to activate the plug-in and start processing.
  void (*request_process)(const struct clap_host* host);
  // [thread-safe] asks the host to call the plug-in's on_main_thread.
  void (*request_callback)(const struct clap_host* host);
} clap_host_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_host_t) == 88, "clap_host layout");
#endif
