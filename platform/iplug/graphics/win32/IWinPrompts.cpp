/*
 * Carries out the platform prompts with Windows' own dialogs: files through the common open and
 * save dialogs, folders through the shell's browser, and addresses through the shared OS helper.
 * Two local helpers convert between the framework's UTF-8 strings and Windows' wide strings. Each
 * dialog belongs to the window the constructor's callback returns, when one was given.
 */
#include "platform/iplug/graphics/win32/IWinPrompts.h"

#include "platform/os/OpenURL.h"
#include "platform/os/win/WideText.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace iplug {
namespace igraphics {

namespace {

// Null and empty texts give an empty one.
std::wstring Wide(const char* pText)
{
  std::wstring wide;
  os::ToWide(pText, wide);
  return wide;
}

void SetUTF8(WDL_String& dest, const wchar_t* pWide)
{
  std::string utf8;
  os::ToUTF8(pWide, utf8);
  dest.Set(utf8.c_str());
}

} // namespace

bool IWinPrompts::PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext)
{
  // The buffer holds the proposed name going in and the chosen full path coming out; the copy
  // below leaves at least one terminating zero.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring proposed = Wide(fileName.Get());
  proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
  // "ext" names one extension (without a dot), or several separated by blanks.
  std::wstring filter, pattern;
  // Each extension gets "*." in front and a ';' between it and the next, so "wav aif" gives
  // "*.wav;*.aif"; a leading blank adds nothing.
  for (const wchar_t c : Wide(ext))
  {
    if (c == L' ')
    {
      if (!pattern.empty())
        pattern += L';';
      continue;
    }
    if (pattern.empty() || pattern.back() == L';')
      pattern += L"*.";
    pattern += c;
  }
  // The filter is pairs of shown text and pattern, each ending in a zero, and an extra zero ends
  // the list; "*.*" always comes last.
  if (!pattern.empty())
    filter += pattern + L'\0' + pattern + L'\0';
  filter += std::wstring(L"*.*") + L'\0' + L"*.*" + L'\0' + L'\0';
  const std::wstring folder = Wide(path.Get());
  // The first extension of the list is the default, "wav" for "wav aif"; the dialog appends it
  // when the typed name has none.
  const std::wstring defaultExtension = Wide(ext).substr(0, Wide(ext).find(L' '));

  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = mOwner ? mOwner() : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR
                 | (action == kFileSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL chosen = action == kFileSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // On cancel or failure the name is emptied and path keeps its value.
  if (!chosen)
  {
    fileName.Set("");
    return false;
  }
  SetUTF8(fileName, file.data());
  // The folder is everything before the last slash or backslash, "C:\a" for "C:\a\b.wav", and
  // empty when there is none.
  std::wstring chosenFolder(file.data());
  const size_t slash = chosenFolder.find_last_of(L"\\/");
  chosenFolder = slash == std::wstring::npos ? std::wstring() : chosenFolder.substr(0, slash);
  SetUTF8(path, chosenFolder.c_str());
  return true;
}

bool IWinPrompts::PromptForDirectory(WDL_String& path)
{
  BROWSEINFOW browse = {};
  browse.hwndOwner = mOwner ? mOwner() : nullptr;
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE pItem = SHBrowseForFolderW(&browse);
  if (!pItem)
    return false;
  wchar_t folder[MAX_PATH] = {};
  // An item with no file-system path fails here, and path keeps its value.
  const bool ok = SHGetPathFromIDListW(pItem, folder) != 0;
  CoTaskMemFree(pItem);
  if (ok)
    SetUTF8(path, folder);
  return ok;
}

bool IWinPrompts::OpenURL(const char* url) { return url && *url && os::OpenURL(url); }

} // namespace igraphics
} // namespace iplug
