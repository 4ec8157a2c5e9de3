#pragma once
// A parameter value event for the whole parameter: no particular note, port, channel or key.

#include "platform/clap/ClapEvents.h"

inline clap_event_param_value_t ClapParamValueEvent(clap_id paramId, double value, uint32_t time = 0)
{
  clap_event_param_value_t event{};
  event.header = {sizeof(event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = paramId;
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.value = value;
  return event;
}
