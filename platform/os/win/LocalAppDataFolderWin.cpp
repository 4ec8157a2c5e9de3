// Windows: the shell's known folder for local application data.
#include "platform/os/LocalAppDataFolder.h"

#include "platform/os/win/WideText.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace os
{

// Fails on a failed shell call and also on a null or empty path; the path buffer is freed on every
// outcome.
bool GetLocalAppDataFolder(std::string& folder)
{
  folder.clear();
  PWSTR pPath = nullptr;
  const bool ok = SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &pPath)) && pPath && pPath[0]
                  && ToUTF8(pPath, folder);
  CoTaskMemFree(pPath);
  while (ok && folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
    folder.pop_back();
  if (!ok)
    folder.clear();
  return ok;
}

} // namespace os
