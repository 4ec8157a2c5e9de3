/*
 * Converts between zero-terminated UTF-8 and UTF-16 texts for Windows calls, each in two passes:
 * the first asks the system for the needed length including the terminator, the second fills a
 * string of that size, and the converted terminator is then dropped.
 */
#include "platform/os/win/WideText.h"

#include <windows.h>

namespace os
{

bool ToWide(const char* pUTF8, std::wstring& wide)
{
  wide.clear();
  if (!pUTF8 || !pUTF8[0])
    return false;
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, pUTF8, -1, nullptr, 0);
  if (length <= 1)
    return false;
  wide.assign(static_cast<size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, 0, pUTF8, -1, &wide[0], length) != length)
    return false;
  wide.pop_back(); // the converted terminator
  return true;
}

bool ToUTF8(const wchar_t* pWide, std::string& utf8)
{
  utf8.clear();
  if (!pWide)
    return false;
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, pWide, -1, nullptr, 0, nullptr, nullptr);
  // Unlike ToWide, an empty text converts: a length of 1 gives an empty string and true.
  if (length <= 0)
    return false;
  utf8.assign(static_cast<size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_UTF8, 0, pWide, -1, &utf8[0], length, nullptr, nullptr) != length)
    return false;
  utf8.pop_back();
  return true;
}

} // namespace os
