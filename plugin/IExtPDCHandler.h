#pragma once
// Keeps the latency computed by the parameter handler until it is reported to the host.

#include <cstdint>

class IExtPDCHandler
{
public:
  int32_t mPendingLatency = 0; // samples
};
