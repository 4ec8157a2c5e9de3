#pragma once
// Keeps the latency computed by the parameter handler until it is reported to the host.

#include "plugin/RelaxedAtomic.h"

#include <cstdint>

class IExtPDCHandler
{
public:
  // Samples; written by the parameter handler on any thread, read by the idle task and, for Pro
  // Tools, the audio thread.
  RelaxedAtomic<int32_t> mPendingLatency = 0;
};
