// Windows: wide-path calls, UTF-8 paths converted first.
#include "platform/os/FileAccess.h"

#include "platform/os/win/WideText.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#undef CreateDirectory

namespace os
{
namespace
{

// char16_t and wchar_t are both UTF-16 units on Windows, so the text is reinterpreted, not
// converted.
const wchar_t* Wide(const char16_t* pText) { return reinterpret_cast<const wchar_t*>(pText); }

// A null or empty path fails without a system call; _wstat64 reports sizes beyond 32 bits.
bool StatusOf(const wchar_t* pPath, struct _stat64& status) { return pPath && pPath[0] && _wstat64(pPath, &status) == 0; }

} // namespace

bool PathExists(const char* pPath)
{
  std::wstring path;
  struct _stat64 status;
  // A failed conversion to UTF-16 counts as a missing path.
  return ToWide(pPath, path) && StatusOf(path.c_str(), status);
}

bool PathExists(const char16_t* pPath)
{
  struct _stat64 status;
  return StatusOf(Wide(pPath), status);
}

bool CreateDirectory(const char* pPath)
{
  std::wstring path;
  return ToWide(pPath, path) && ::CreateDirectoryW(path.c_str(), nullptr) != 0;
}

bool CreateDirectory(const char16_t* pPath)
{
  // CreateDirectoryW fails on a path that already exists, so an existing folder gives false.
  return pPath && pPath[0] && ::CreateDirectoryW(Wide(pPath), nullptr) != 0;
}

bool CreateDirectoryIfMissing(const char* pPath)
{
  std::wstring path;
  if (!ToWide(pPath, path))
    return false;
  struct _stat64 status;
  // Any status failure triggers a creation attempt; only the second status call decides, so a
  // folder made elsewhere in between still counts.
  if (!StatusOf(path.c_str(), status))
    ::CreateDirectoryW(path.c_str(), nullptr);
  return StatusOf(path.c_str(), status) && (status.st_mode & _S_IFDIR) != 0;
}

FILE* OpenFile(const char* pPath, const char* pMode)
{
  std::wstring path, mode;
  if (!ToWide(pPath, path) || !ToWide(pMode, mode))
    return nullptr;
  return _wfopen(path.c_str(), mode.c_str());
}

FILE* OpenFile(const char16_t* pPath, const char16_t* pMode)
{
  if (!pPath || !pPath[0] || !pMode || !pMode[0])
    return nullptr;
  return _wfopen(Wide(pPath), Wide(pMode));
}

FILE* OpenRegularFileForReading(const char16_t* pPath, long long maxBytes, EFileOpenResult* pResult)
{
  EFileOpenResult unused;
  EFileOpenResult& result = pResult ? *pResult : unused;
  result = EFileOpenResult::kCannotOpen;
  if (!pPath || !pPath[0])
    return nullptr;
  // A folder or a device is refused from its attributes before any handle is opened. A path whose
  // attributes cannot be read goes on to CreateFileW, which then reports the failure.
  const DWORD attributes = GetFileAttributesW(Wide(pPath));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
  {
    result = EFileOpenResult::kNotRegular;
    return nullptr;
  }
  // Opening a pipe or a device never waits here; what was opened is checked before any read.
  HANDLE file = CreateFileW(Wide(pPath), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed open keeps the kCannotOpen set at the start.
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  LARGE_INTEGER size{};
  FILE* pFile = nullptr;
  // FILE_TYPE_DISK rules out pipes and character devices that the attribute check let through.
  if (GetFileType(file) != FILE_TYPE_DISK)
    result = EFileOpenResult::kNotRegular;
  else if (!GetFileSizeEx(file, &size))
    result = EFileOpenResult::kCannotOpen;
  else if (size.QuadPart > maxBytes)
    result = EFileOpenResult::kTooLarge;
  else
  {
    // _open_osfhandle hands the handle to a CRT descriptor; from then on it is closed only through
    // the descriptor or the stream.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd >= 0)
    {
      file = INVALID_HANDLE_VALUE; // the descriptor owns it now
      pFile = _fdopen(fd, "rb");
      if (pFile)
        result = EFileOpenResult::kOpened;
      else
        _close(fd);
    }
  }
  // A live handle remains here only when a check failed or _open_osfhandle did; every other path
  // has handed it on.
  if (file != INVALID_HANDLE_VALUE)
    CloseHandle(file);
  return pFile;
}

FILE* OpenRegularFileForReading(const char* pPath, long long maxBytes, EFileOpenResult* pResult)
{
  std::wstring path;
  if (!ToWide(pPath, path))
  {
    if (pResult)
      *pResult = EFileOpenResult::kCannotOpen;
    return nullptr;
  }
  // std::wstring holds 16-bit units on Windows, so its buffer passes as UTF-16.
  return OpenRegularFileForReading(reinterpret_cast<const char16_t*>(path.c_str()), maxBytes, pResult);
}

} // namespace os
