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

/** Why OpenRegularFileForReading gave no file. */
enum class EFileOpenResult
{
  kOpened,
  kCannotOpen, // missing, no permission, or a path that names nothing a file can be opened from
  kNotRegular, // a folder, a FIFO, a device or a socket
  kTooLarge    // more than the bound the caller gave
};

/** Opens an existing regular file for reading ("rb") without ever waiting on what the path names:
 * the open does not block (a FIFO without a writer would hold a plain open forever), and the
 * type and size are checked on the opened file before anything is read. Null, with the reason in
 * pResult, for anything but a regular file of at most maxBytes bytes. */
FILE* OpenRegularFileForReading(const char* pPath, long long maxBytes, EFileOpenResult* pResult = nullptr);
FILE* OpenRegularFileForReading(const char16_t* pPath, long long maxBytes, EFileOpenResult* pResult = nullptr);

} // namespace os
