/*
 * Finds the per-user data folder. An absolute $XDG_DATA_HOME wins. Otherwise the home folder comes
 * from an absolute $HOME or, failing that, from the password database, and "/.local/share" is
 * appended. Relative values of either variable are ignored.
 */
#include "platform/os/LocalAppDataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace os
{
namespace
{

bool IsAbsolute(const char* pPath) { return pPath && pPath[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path)
{
  // The loop stops at one byte, so "/" stays "/", while "/home/u//" becomes "/home/u".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

bool HomeFromPasswordDatabase(std::string& home)
{
  // sysconf gives -1 when there is no fixed bound; 16384 bytes is used then.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0)
    size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* pResult = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &pResult) != 0 || !pResult
      || !IsAbsolute(pResult->pw_dir))
    return false;
  home = pResult->pw_dir;
  return true;
}

} // namespace

bool GetLocalAppDataFolder(std::string& folder)
{
  folder.clear();
  const char* pDataHome = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(pDataHome))
  {
    folder = WithoutTrailingSlashes(pDataHome);
    return true;
  }
  std::string home;
  const char* pHome = std::getenv("HOME");
  if (IsAbsolute(pHome))
    home = pHome;
  else if (!HomeFromPasswordDatabase(home))
    return false;
  home = WithoutTrailingSlashes(home);
  // A home of "/" gives "/.local/share" instead of "//.local/share".
  folder = (home == "/" ? std::string() : home) + "/.local/share";
  return true;
}

} // namespace os
