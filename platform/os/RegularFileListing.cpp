// The regular files of a folder whose names match, on top of each system's ScanFolder.
#include "platform/os/FolderListing.h"

#include <cstring>

namespace os
{
namespace
{

bool Matches(const char* pName, const char* pPattern, ENameMatch match)
{
  // A null or empty pattern matches every name, whichever match mode is given.
  if (!pPattern || !pPattern[0])
    return true;
  if (match == kNameContains)
    return std::strstr(pName, pPattern) != nullptr;
  const size_t nameLength = std::strlen(pName);
  const size_t patternLength = std::strlen(pPattern);
  // The length check keeps the pointer inside the name; "a.krs" with ".krs" is compared from
  // offset 5-4 = 1.
  return nameLength >= patternLength && std::strcmp(pName + nameLength - patternLength, pPattern) == 0;
}

} // namespace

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
