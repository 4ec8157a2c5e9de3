#include "platform/os/FolderListing.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace os
{
namespace
{

bool IsRegularFile(const char* pFolder, const dirent& entry)
{
  if (entry.d_type == DT_REG)
    return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
    return false;
  // The file system did not say, or it is a link: ask for the status of what the name leads to.
  std::string path(pFolder);
  path += '/';
  path += entry.d_name;
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Matches(const char* pName, const char* pPattern, ENameMatch match)
{
  if (!pPattern || !pPattern[0])
    return true;
  if (match == kNameContains)
    return std::strstr(pName, pPattern) != nullptr;
  const size_t nameLength = std::strlen(pName);
  const size_t patternLength = std::strlen(pPattern);
  return nameLength >= patternLength && std::strcmp(pName + nameLength - patternLength, pPattern) == 0;
}

} // namespace

int ScanFolder(const char* pFolder, std::vector<FolderEntry>& entries)
{
  entries.clear();
  if (!pFolder || !pFolder[0])
    return -1;
  dirent** pList = nullptr;
  const int count = scandir(pFolder, &pList, nullptr, alphasort);
  if (count < 0)
    return -1;
  entries.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
  {
    entries.push_back({pList[i]->d_name, IsRegularFile(pFolder, *pList[i])});
    std::free(pList[i]);
  }
  std::free(pList);
  return count;
}

int ListRegularFiles(const char* pFolder, const char* pPattern, ENameMatch match, std::vector<std::string>& names)
{
  names.clear();
  std::vector<FolderEntry> entries;
  if (ScanFolder(pFolder, entries) < 0)
    return -1;
  for (FolderEntry& entry : entries)
    if (entry.isRegularFile && Matches(entry.name.c_str(), pPattern, match))
      names.push_back(std::move(entry.name));
  return static_cast<int>(names.size());
}

} // namespace os
