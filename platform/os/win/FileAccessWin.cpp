// Windows: wide-path calls, UTF-8 paths converted first.
#include "platform/os/FileAccess.h"

#include "platform/os/win/WideText.h"

#include <sys/stat.h>
#include <windows.h>
#undef CreateDirectory

namespace os
{
namespace
{

const wchar_t* Wide(const char16_t* pText) { return reinterpret_cast<const wchar_t*>(pText); }

bool StatusOf(const wchar_t* pPath, struct _stat64& status) { return pPath && pPath[0] && _wstat64(pPath, &status) == 0; }

} // namespace

bool PathExists(const char* pPath)
{
  std::wstring path;
  struct _stat64 status;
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
  return pPath && pPath[0] && ::CreateDirectoryW(Wide(pPath), nullptr) != 0;
}

bool CreateDirectoryIfMissing(const char* pPath)
{
  std::wstring path;
  if (!ToWide(pPath, path))
    return false;
  struct _stat64 status;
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

} // namespace os
