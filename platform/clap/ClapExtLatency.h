#pragma once
// Extension "clap.latency": the plug-in's processing latency.

#include "platform/clap/ClapPlugin.h"

extern "C" {

static const char CLAP_EXT_LATENCY[] = "clap.latency";

typedef struct clap_plugin_latency
{
  // [main-thread & (being-activated | active)] in samples.
  uint32_t (*get)(const clap_plugin_t* plugin);
} clap_plugin_latency_t;

typedef struct clap_host_latency
{
  // [main-thread & being-activated] the latency changed; only allowed inside activate. An active
  // plug-in asks for a restart first.
  void (*changed)(const clap_host_t* host);
} clap_host_latency_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_latency_t) == 8 && sizeof(clap_host_latency_t) == 8, "latency extension layout");
#endif
