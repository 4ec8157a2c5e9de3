#include "platform/os/FolderListing.h"

#include <cstdlib>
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

} // namespace os
