// Where the preset files live: the data folder (user presets) and, inside it, the format folder
// of this deliverable (its default preset). Read-only here: the folders are created once per
// instance by the data-folder set-up.

#include "plugin/Sheercut.h"
#include "platform/os/LocalAppDataFolder.h"

#include <string>

WDL_String Sheercut::GetPresetDataFolder() const
{
  std::string base;
  if (!os::GetLocalAppDataFolder(base))
    return WDL_String();
  WDL_String folder(base.c_str());
  folder.Append("/");
  folder.Append(GetPluginName());
  return folder;
}

WDL_String Sheercut::GetPresetFormatFolder() const
{
  WDL_String folder = GetPresetDataFolder();
  if (folder.GetLength() == 0)
    return folder;
  folder.Append("/");
  folder.Append(GetAPIStr());
  return folder;
}
