/*
 * Cancels every dialog without asking: the file prompt empties fileName and returns false. OpenURL
 * refuses a null or empty address and hands any other to the system opener.
 */
#include "platform/iplug/graphics/IPlatformPrompts.h"

#include "platform/os/OpenURL.h"

namespace iplug {
namespace igraphics {

bool IHeadlessPrompts::PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext)
{
  (void) path;
  (void) action;
  (void) ext;
  fileName.Set("");
  return false;
}

bool IHeadlessPrompts::PromptForDirectory(WDL_String& path)
{
  (void) path;
  return false;
}

bool IHeadlessPrompts::OpenURL(const char* url)
{
  return url && *url && os::OpenURL(url);
}

} // namespace igraphics
} // namespace iplug
