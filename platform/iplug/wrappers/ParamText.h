#pragma once
// Parameter values as the format wrappers show them to a host and read them back from it.

#include "platform/iplug/IParam.h"

#include <cstdlib>

namespace iplug {

// Reads a host's text as a plain value: a display text, or a number (a trailing unit is allowed).
// False, with pValue untouched, when the text is neither.
inline bool ParseParamText(const IParam& param, const char* text, double* pValue)
{
  if (!text)
    return false;
  double value = 0.0;
  if (param.MapDisplayText(text, &value))
  {
    *pValue = value;
    return true;
  }
  char* end = nullptr;
  std::strtod(text, &end);
  if (end == text)
    return false;
  *pValue = param.StringToValue(text);
  return true;
}

// Copies text into a host's fixed buffer of capacity bytes, cut if needed, always terminated.
inline void CopyToHostBuffer(char* pBuffer, size_t capacity, const char* text)
{
  if (!pBuffer || capacity == 0)
    return;
  size_t i = 0;
  for (; text && text[i] && i + 1 < capacity; ++i)
    pBuffer[i] = text[i];
  pBuffer[i] = '\0';
}

} // namespace iplug
