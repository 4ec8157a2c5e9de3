// Windows: FindFirstFile/FindNextFile; names in the ANSI code page, sorted as alphasort sorts them.
#include "platform/os/FolderListing.h"

#include "platform/os/win/WideText.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace os
{
namespace
{

// A file, or a link that leads to one (a dangling link is not).
bool IsRegularFile(const std::wstring& folder, const WIN32_FIND_DATAW& data)
{
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
    return false;
  if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return true;
  const DWORD target = GetFileAttributesW((folder + L"\\" + data.cFileName).c_str());
  if (target == INVALID_FILE_ATTRIBUTES)
    return false;
  HANDLE file = CreateFileW((folder + L"\\" + data.cFileName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return !(target & FILE_ATTRIBUTE_DIRECTORY);
}

// A name in the ANSI code page, as a narrow directory scan gives it; false when it has no form there.
bool ToANSI(const wchar_t* pName, std::string& name)
{
  // UTF-8 as the ANSI code page holds every name (and refuses the lossy flag).
  BOOL lossy = FALSE;
  BOOL* pLossy = GetACP() == CP_UTF8 ? nullptr : &lossy;
  const int length = ::WideCharToMultiByte(CP_ACP, 0, pName, -1, nullptr, 0, nullptr, pLossy);
  if (length <= 0 || lossy)
    return false;
  name.assign(static_cast<size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_ACP, 0, pName, -1, &name[0], length, nullptr, nullptr) != length)
    return false;
  name.pop_back();
  return true;
}

} // namespace

int ScanFolder(const char* pFolder, std::vector<FolderEntry>& entries)
{
  entries.clear();
  std::wstring folder;
  if (!ToWide(pFolder, folder))
    return -1;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE)
    return -1;
  do
  {
    FolderEntry entry;
    if (ToANSI(data.cFileName, entry.name))
    {
      entry.isRegularFile = IsRegularFile(folder, data);
      entries.push_back(std::move(entry));
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
  return static_cast<int>(entries.size());
}

} // namespace os
