/*
 * Checks that an address can go to a launcher as a single argument: not empty, not starting like
 * an option, and free of control bytes.
 */
#include "platform/os/OpenURL.h"

namespace os
{

bool IsAcceptableURL(const char* pURL)
{
  if (!pURL || !pURL[0] || pURL[0] == '-')
    return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pURL); *p; ++p)
    if (*p < 0x20 || *p == 0x7F)
      return false;
  return true;
}

} // namespace os
