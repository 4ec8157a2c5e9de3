#pragma once
// Extension "clap.audio-ports": the plug-in's audio ports.

#include "platform/clap/ClapPlugin.h"

#include <cstddef>

extern "C" {

static const char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
static const char CLAP_PORT_MONO[] = "mono";
static const char CLAP_PORT_STEREO[] = "stereo";

enum
{
  CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
  CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
  CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
  CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

typedef struct clap_audio_port_info
{
  clap_id id; // stable across sessions
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  const char* port_type;  // CLAP_PORT_MONO, CLAP_PORT_STEREO, another type or null
  clap_id in_place_pair;  // the port that may share this one's buffer, or CLAP_INVALID_ID
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports
{
  // [main-thread]
  uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
  // [main-thread]
  bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_audio_port_info_t) == 288, "audio port info layout");
static_assert(offsetof(clap_audio_port_info_t, flags) == 260, "audio port info layout");
static_assert(offsetof(clap_audio_port_info_t, port_type) == 272, "audio port info layout");
static_assert(sizeof(clap_plugin_audio_ports_t) == 16, "audio ports extension layout");
#endif
