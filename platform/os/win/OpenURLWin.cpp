// Windows: the shell opens the address ("open" verb); another launcher is started as a process
// with the address as its one argument, quoted as Windows programs read their command line.
#include "platform/os/OpenURL.h"

#include "platform/os/win/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace os
{
namespace
{

// One argument as the C runtime splits a command line: in quotes, with backslashes doubled
// before a quote and quotes escaped.
void AppendQuoted(std::wstring& commandLine, const std::wstring& argument)
{
  commandLine += L'"';
  size_t backslashes = 0;
  for (wchar_t c : argument)
  {
    if (c == L'\\')
    {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      commandLine.append(backslashes * 2 + 1, L'\\');
    else
      commandLine.append(backslashes, L'\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(backslashes * 2, L'\\');
  commandLine += L'"';
}

} // namespace

bool OpenURLWith(const char* pLauncher, const char* pURL)
{
  std::wstring launcher, url;
  if (!IsAcceptableURL(pURL) || !ToWide(pLauncher, launcher) || !ToWide(pURL, url))
    return false;
  wchar_t program[MAX_PATH];
  if (SearchPathW(nullptr, launcher.c_str(), L".exe", MAX_PATH, program, nullptr) == 0)
    return false;
  std::wstring commandLine;
  AppendQuoted(commandLine, program);
  commandLine += L' ';
  AppendQuoted(commandLine, url);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool OpenURL(const char* pURL)
{
  std::wstring url;
  if (!IsAcceptableURL(pURL) || !ToWide(pURL, url))
    return false;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace os
