// libFuzzer target for the clip-response decoder: any text must be refused or decoded without a
// fault, and an accepted text must encode back to a text that decodes to the very same values.

#include "presets/ClipResponseFile.h"
#include "util/FuzzCheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  double values[kNumClipResponseParams];
  if (DecodeClipResponse(reinterpret_cast<const char*>(pData), size, values) != kClipResponseFileOK)
    return 0;

  char text[kClipResponseFileChars + 1];
  EncodeClipResponse(values, text);
  double again[kNumClipResponseParams];
  testutil::FuzzRequire(DecodeClipResponse(text, kClipResponseFileChars, again) == kClipResponseFileOK,
                        "the text encoded from accepted values is refused");
  testutil::FuzzRequire(std::memcmp(values, again, sizeof(values)) == 0,
                        "the text encoded from accepted values decodes to other values");
  return 0;
}
