#pragma once
// Extension "clap.timer-support": periodic calls on the main thread, driven by the host.

#include "platform/clap/ClapPlugin.h"

extern "C" {

static const char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

typedef struct clap_plugin_timer_support
{
  // [main-thread]
  void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support
{
  // [main-thread] the host may choose another period; the id comes back through timer_id.
  bool (*register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
  // [main-thread]
  bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_timer_support_t) == 8 && sizeof(clap_host_timer_support_t) == 16,
              "timer support extension layout");
#endif
