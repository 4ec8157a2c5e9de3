#pragma once
// One process call: the block's audio buffers of each port, its transport and its events.

#include "platform/clap/ClapEvents.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// The channels of one audio port; exactly one of data32 and data64 is set.
typedef struct clap_audio_buffer
{
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;       // latency from or to the audio interface, in samples
  uint64_t constant_mask; // bit n set: channel n holds one value for the whole block
} clap_audio_buffer_t;

typedef struct clap_process
{
  int64_t steady_time;   // a sample counter that never goes back, or -1
  uint32_t frames_count; // frames in this block
  const clap_event_transport_t* transport; // null while the host has no transport (free running)
  const clap_audio_buffer_t* audio_inputs;
  clap_audio_buffer_t* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events_t* in_events;
  const clap_output_events_t* out_events;
} clap_process_t;

typedef int32_t clap_process_status;
enum
{
  CLAP_PROCESS_ERROR = 0,                 // the output is not valid
  CLAP_PROCESS_CONTINUE = 1,              // keep calling
  CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2, // the host may stop calling while the input is quiet
  CLAP_PROCESS_TAIL = 3,                  // decide by the tail length
  CLAP_PROCESS_SLEEP = 4,                 // nothing more until new input or events
};

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_audio_buffer_t) == 32, "audio buffer layout");
static_assert(sizeof(clap_process_t) == 64, "process layout");
static_assert(offsetof(clap_process_t, transport) == 16, "process layout");
static_assert(offsetof(clap_process_t, audio_inputs_count) == 40, "process layout");
#endif
