// Windows: the fonts and pictures are resources of the module (Resources.rc, made by
// resources/CMakeLists.txt); the table takes their bytes from the module that holds this code,
// the plug-in's DLL, whichever program loaded it.
#include "resources/EmbeddedResources.h"

#include <windows.h>

namespace {

EmbeddedResource gTable[] = {
#include "ResourceNames.h"
};

HMODULE ThisModule()
{
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&gTable), &module);
  return module;
}

// Resource bytes are constant data of the module, mapped while it is loaded.
bool FillTable()
{
  const HMODULE module = ThisModule();
  for (EmbeddedResource& entry : gTable)
  {
    HRSRC found = FindResourceA(module, entry.name, entry.type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    entry.data = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    entry.size = entry.data ? SizeofResource(module, found) : 0;
  }
  return true;
}

} // namespace

const EmbeddedResource* EmbeddedResources::Table(size_t& count)
{
  static const bool filled = FillTable();
  (void) filled;
  count = sizeof(gTable) / sizeof(gTable[0]);
  return gTable;
}
