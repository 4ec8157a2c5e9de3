// Windows: a new file beside the old one, moved over it with MoveFileEx.
#include "platform/os/FileReplace.h"

#include "platform/os/win/WideText.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace os
{

bool WriteFileReplacing(const char* pPath, const void* pData, size_t size)
{
  std::wstring path;
  if (!ToWide(pPath, path) || (!pData && size > 0))
    return false;
  static std::atomic<unsigned> counter{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt)
  {
    // Each attempt takes a new counter value. CREATE_NEW fails with ERROR_FILE_EXISTS for a name
    // already taken, and share mode 0 keeps other openers out while writing.
    temporary = path + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      return false;
  }
  if (file == INVALID_HANDLE_VALUE)
    return false;

  bool ok = true;
  const char* pBytes = static_cast<const char*>(pData);
  while (ok && size > 0)
  {
    // WriteFile takes a 32-bit count, so data is written in chunks of at most 0x40000000 bytes (1
    // GiB); 3 GiB takes three calls, or more when a call writes less.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    // A call that reports zero bytes ends the loop as a failure instead of repeating forever.
    ok = WriteFile(file, pBytes, chunk, &written, nullptr) && written > 0;
    pBytes += written;
    size -= written;
  }
  // The handle is closed before the move, which needs the temporary closed; the close is checked
  // even after a failed write.
  ok = CloseHandle(file) && ok;
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
  ok = ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  // A temporary that was never moved is deleted, leaving any old file as it was.
  if (!ok)
    DeleteFileW(temporary.c_str());
  return ok;
}

} // namespace os
