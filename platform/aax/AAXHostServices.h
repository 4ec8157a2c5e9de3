#pragma once
// The host's assertion service: where a plug-in reports a failed check during description or
// processing instead of stopping.

#include "platform/aax/AAXTypes.h"

class AAX_IHostServices
{
public:
  // [any-thread] a check failed at file:line; note says which.
  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note) = 0;

protected:
  ~AAX_IHostServices() = default;
};
