#pragma once
// Windows' own dialogs behind the platform prompts: the common file dialogs (COMDLG32), the
// shell's folder browser, and the shell opening addresses (platform/os). The dialogs are modal
// to the editor's window.

#include "platform/iplug/graphics/IPlatformPrompts.h"

#include <windows.h>

#include <functional>

namespace iplug {
namespace igraphics {

class IWinPrompts : public IPlatformPrompts
{
public:
  // owner gives the window the dialogs belong to (null: none).
  explicit IWinPrompts(std::function<HWND()> owner) : mOwner(std::move(owner)) {}

  bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext) override;
  bool PromptForDirectory(WDL_String& path) override;
  bool OpenURL(const char* url) override;

private:
  std::function<HWND()> mOwner;
};

} // namespace igraphics
} // namespace iplug
