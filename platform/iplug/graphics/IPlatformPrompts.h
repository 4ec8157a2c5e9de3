#pragma once
// The dialogs and services the platform shows outside the editor: file and folder choosers and
// opening web or file addresses. The graphics reaches them only through this interface, so that
// tests can script the answers and record the questions.

#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IGraphicsTypes.h"

namespace iplug {
namespace igraphics {

class IPlatformPrompts
{
public:
  virtual ~IPlatformPrompts() = default;

  // Asks for a file to open or save, starting in the folder path (when not empty) and proposing
  // fileName. On a choice fileName holds the full path and path its folder, and the result is
  // true; on cancelling fileName is empty and the result false. [main-thread]
  virtual bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext) = 0;
  // Asks for a folder, starting in path; false, with path unchanged, on cancelling. [main-thread]
  virtual bool PromptForDirectory(WDL_String& path) = 0;
  // Opens a web address or a local file or folder with the desktop's handler; true when it was
  // handed over. [main-thread]
  virtual bool OpenURL(const char* url) = 0;
};

// Without a desktop: every dialog is cancelled; addresses go to the desktop opener (no shell).
class IHeadlessPrompts : public IPlatformPrompts
{
public:
  bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext) override;
  bool PromptForDirectory(WDL_String& path) override;
  bool OpenURL(const char* url) override;
};

} // namespace igraphics
} // namespace iplug
