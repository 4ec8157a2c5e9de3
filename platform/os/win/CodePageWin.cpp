// Windows: the system's own conversions.
#include "platform/os/CodePage.h"

#include "platform/os/win/WideText.h"

#include <windows.h>

namespace os
{
namespace
{

bool Refused(const void* pSrc, int srcLen, const void* pDst, int dstLen)
{
  // Refuses a null source, a zero length, a length below -1 (only -1 means zero-terminated), a
  // negative buffer size, and a null buffer with a nonzero size. A null buffer with dstLen 0 stays
  // allowed, and that call asks for the needed size.
  return !pSrc || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !pDst);
}

} // namespace

int MultiByteToWideChar(unsigned codePage, const char* pSrc, int srcLen, char16_t* pDst, int dstLen)
{
  if (Refused(pSrc, srcLen, pDst, dstLen))
    return 0;
  // The cast below relies on wchar_t holding 16-bit units, as it does on Windows.
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 on Windows");
  return ::MultiByteToWideChar(codePage, 0, pSrc, srcLen, reinterpret_cast<wchar_t*>(pDst), dstLen);
}

int WideCharToMultiByte(unsigned codePage, const char16_t* pSrc, int srcLen, char* pDst, int dstLen)
{
  if (Refused(pSrc, srcLen, pDst, dstLen))
    return 0;
  // A code page that is not UTF-8 replaces what it cannot hold by its default character.
  return ::WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(pSrc), srcLen, pDst, dstLen, nullptr,
                               nullptr);
}

bool AppendANSIAsUTF8(const std::string& ansi, std::string& utf8)
{
  // An empty input appends nothing and counts as success.
  if (ansi.empty())
    return true;
  // With -1 the count includes the terminator, so the wide buffer holds it too and wide.c_str()
  // ends where the text ends.
  const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (wideLength <= 0)
    return false;
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  if (::MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], wideLength) != wideLength)
    return false;
  std::string converted;
  if (!ToUTF8(wide.c_str(), converted))
    return false;
  // utf8 grows only after the whole conversion succeeded, so a failure leaves it unchanged.
  utf8 += converted;
  return true;
}

} // namespace os
