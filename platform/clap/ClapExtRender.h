#pragma once
// Extension "clap.render": real-time or offline rendering.

#include "platform/clap/ClapPlugin.h"

extern "C" {

static const char CLAP_EXT_RENDER[] = "clap.render";

typedef int32_t clap_plugin_render_mode;
enum
{
  CLAP_RENDER_REALTIME = 0,
  CLAP_RENDER_OFFLINE = 1,
};

typedef struct clap_plugin_render
{
  // [main-thread] true when the plug-in cannot render offline.
  bool (*has_hard_realtime_requirement)(const clap_plugin_t* plugin);
  // [main-thread] true when the mode was applied.
  bool (*set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_render_t) == 16, "render extension layout");
#endif
