#pragma once

// File-system calls the plug-in makes with Windows' wide-path functions, in a UTF-8 form (the
// native one here) and a UTF-16 form (converted to UTF-8 before the call).
//
// [main-thread] Touch the disk; never called on the audio thread.

#include <cstdio>

namespace os
{

/** True when the file-status query of the path succeeds (file, folder or anything else). */
bool PathExists(const char* pPath);
bool PathExists(const char16_t* pPath);

/** Creates one folder (its parent must exist); true when it was created. */
bool CreateDirectory(const char* pPath);
bool CreateDirectory(const char16_t* pPath);

/** Creates the folder when the path does not exist yet; true when it is a folder afterwards. */
bool CreateDirectoryIfMissing(const char* pPath);

/** fopen; the UTF-16 form is Windows' _wfopen. Null for a null or empty path or mode. */
FILE* OpenFile(const char* pPath, const char* pMode);
FILE* OpenFile(const char16_t* pPath, const char16_t* pMode);

} // namespace os
