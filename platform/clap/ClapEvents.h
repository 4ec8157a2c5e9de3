#pragma once
// Timed events between host and plug-in: the common header, the parameter events, the transport
// and the input and output event lists of one process call.

#include "platform/clap/ClapVersion.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// Every event starts with this header; size is the whole event's size in bytes.
typedef struct clap_event_header
{
  uint32_t size;
  uint32_t time;     // sample offset within the block
  uint16_t space_id; // CLAP_CORE_EVENT_SPACE_ID for the events below
  uint16_t type;     // one of the event types below
  uint32_t flags;    // clap_event_flags
} clap_event_header_t;

static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

enum clap_event_flags
{
  CLAP_EVENT_IS_LIVE = 1 << 0,      // comes from a live source (a hand on a controller)
  CLAP_EVENT_DONT_RECORD = 1 << 1,  // the host should not record it
};

// Event types of the core space, with their ABI numbers.
enum
{
  CLAP_EVENT_NOTE_ON = 0,
  CLAP_EVENT_NOTE_OFF = 1,
  CLAP_EVENT_NOTE_CHOKE = 2,
  CLAP_EVENT_NOTE_END = 3,
  CLAP_EVENT_NOTE_EXPRESSION = 4,
  CLAP_EVENT_PARAM_VALUE = 5,
  CLAP_EVENT_PARAM_MOD = 6,
  CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
  CLAP_EVENT_PARAM_GESTURE_END = 8,
  CLAP_EVENT_TRANSPORT = 9,
  CLAP_EVENT_MIDI = 10,
  CLAP_EVENT_MIDI_SYSEX = 11,
  CLAP_EVENT_MIDI2 = 12,
};

// A parameter's new plain value (in the range its info gives).
typedef struct clap_event_param_value
{
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;    // the cookie of the parameter's info, or null
  int32_t note_id; // -1 for "all notes"; the fields up to value address voices
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
} clap_event_param_value_t;

// A parameter's modulation offset (not used by effects without modulation).
typedef struct clap_event_param_mod
{
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double amount;
} clap_event_param_mod_t;

// The start or end of a user's gesture on a parameter.
typedef struct clap_event_param_gesture
{
  clap_event_header_t header;
  clap_id param_id;
} clap_event_param_gesture_t;

// Fixed-point musical time (beats) and seconds: value * 2^31.
typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
static const int64_t CLAP_BEATTIME_FACTOR = 1LL << 31;
static const int64_t CLAP_SECTIME_FACTOR = 1LL << 31;

enum clap_transport_flags
{
  CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
  CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
  CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
  CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
  CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
  CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
  CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
  CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

typedef struct clap_event_transport
{
  clap_event_header_t header;
  uint32_t flags; // clap_transport_flags
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;     // beats per minute
  double tempo_inc; // tempo change per sample
  clap_beattime loop_start_beats;
  clap_beattime loop_end_beats;
  clap_sectime loop_start_seconds;
  clap_sectime loop_end_seconds;
  clap_beattime bar_start; // start of the current bar
  int32_t bar_number;      // the current bar, counted from 0
  uint16_t tsig_num;
  uint16_t tsig_denom;
} clap_event_transport_t;

// The events of one block, sorted by time, owned by the host.
typedef struct clap_input_events
{
  void* ctx;
  uint32_t (*size)(const struct clap_input_events* list);
  // The event at index; never null for an index below size.
  const clap_event_header_t* (*get)(const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

// Where the plug-in sends events to the host, in time order.
typedef struct clap_output_events
{
  void* ctx;
  // Copies the event; false when the host could not take it.
  bool (*try_push)(const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_event_header_t) == 16, "event header layout");
static_assert(sizeof(clap_event_param_value_t) == 56, "param value event layout");
static_assert(offsetof(clap_event_param_value_t, cookie) == 24, "param value event layout");
static_assert(offsetof(clap_event_param_value_t, value) == 48, "param value event layout");
static_assert(sizeof(clap_event_param_mod_t) == 56, "param mod event layout");
static_assert(sizeof(clap_event_param_gesture_t) == 20, "param gesture event layout");
static_assert(sizeof(clap_event_transport_t) == 104, "transport event layout");
static_assert(offsetof(clap_event_transport_t, song_pos_beats) == 24, "transport event layout");
static_assert(offsetof(clap_event_transport_t, bar_number) == 96, "transport event layout");
static_assert(sizeof(clap_input_events_t) == 24 && sizeof(clap_output_events_t) == 16, "event list layout");
#endif
