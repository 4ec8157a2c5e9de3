#pragma once

// Writes a whole file so that a failure never leaves a half-written file behind: the bytes go to
// a new file in the same folder, which then replaces the old one in one step (rename). When any
// step fails, the old file (if there was one) is untouched and the new one is removed.
//
// [main-thread] Touches the disk.

#include <cstddef>

namespace os
{

/** True when the file at pPath (UTF-8) now holds exactly the size bytes at pData. */
bool WriteFileReplacing(const char* pPath, const void* pData, size_t size);

} // namespace os
