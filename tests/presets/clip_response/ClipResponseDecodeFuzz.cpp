// libFuzzer target for the clip-response decoder: any text must be refused or decoded without a
// fault, and an accepted text must encode back to a text that decodes to the very same values.

#include "presets/ClipResponseFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  double values[kNumClipResponseParams];
  if (DecodeClipResponse(reinterpret_cast<const char*>(pData), size, values) != kClipResponseFileOK)
    return 0;

  char text[kClipResponseFileChars + 1];
  EncodeClipResponse(values, text);
  double again[kNumClipResponseParams];
  if (DecodeClipResponse(text, kClipResponseFileChars, again) != kClipResponseFileOK
      || std::memcmp(values, again, sizeof(values)) != 0)
    std::abort();
  return 0;
}
