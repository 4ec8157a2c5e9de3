#pragma once
// Extension "clap.state": saving and loading an instance's state through host streams.

#include "platform/clap/ClapPlugin.h"
#include "platform/clap/ClapStream.h"

extern "C" {

static const char CLAP_EXT_STATE[] = "clap.state";

typedef struct clap_plugin_state
{
  // [main-thread]
  bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
  // [main-thread]
  bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state
{
  // [main-thread] the state changed in a way the host should save.
  void (*mark_dirty)(const clap_host_t* host);
} clap_host_state_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_plugin_state_t) == 16 && sizeof(clap_host_state_t) == 8, "state extension layout");
#endif
