#include "plugin/TextHelpers.h"

#include "platform/os/CodePage.h"

#include <cstdlib>
#include <utility>

namespace
{

// A UTF-16 buffer of 2n + 1 units for a text of n bytes; null when it cannot be had.
char16_t* AllocateWideBuffer(int byteLength)
{
  const size_t units = 2 * static_cast<size_t>(byteLength) + 1;
  char16_t* pBuffer = static_cast<char16_t*>(std::malloc(units * sizeof(char16_t)));
  if (pBuffer)
    pBuffer[0] = 0;
  return pBuffer;
}

// Converts src from one byte code page to another through UTF-16.
bool ConvertCodePage(WDL_String& dest, const WDL_String& src, unsigned fromCodePage, unsigned toCodePage)
{
  const int n = src.GetLength();
  char16_t* pWide = AllocateWideBuffer(n);
  if (!pWide)
  {
    dest.Set("");
    return false;
  }
  // The intermediate text stays empty when its measured length (terminator included) does not fit.
  const int wideLength = os::MultiByteToWideChar(fromCodePage, src.Get(), -1, nullptr, 0);
  if (wideLength > 0 && wideLength <= 2 * n)
    os::MultiByteToWideChar(fromCodePage, src.Get(), -1, pWide, wideLength);

  // From here on src is no longer read, so dest may be the same string.
  bool ok = false;
  const int length = os::WideCharToMultiByte(toCodePage, pWide, -1, nullptr, 0);
  if (length > 0 && dest.SetLen(length))
  {
    ok = os::WideCharToMultiByte(toCodePage, pWide, -1, dest.Get(), length) == length;
    dest.Get()[ok ? length - 1 : 0] = 0;
  }
  if (!ok)
    dest.Set("");
  std::free(pWide);
  return ok;
}

// Byte offsets of the characters of a UTF-8 text: a character starts at every byte that is not a
// continuation byte (and at byte 0, whatever it is).
bool IsCharacterStart(const char* pText, int position)
{
  return position == 0 || (static_cast<unsigned char>(pText[position]) & 0xC0) != 0x80;
}

int CountCharacters(const char* pText, int byteLength)
{
  int count = 0;
  for (int i = 0; i < byteLength; ++i)
    count += IsCharacterStart(pText, i) ? 1 : 0;
  return count;
}

// Byte offset where character number `index` starts (byteLength when index is the count).
int CharacterOffset(const char* pText, int byteLength, int index)
{
  int count = 0;
  for (int i = 0; i < byteLength; ++i)
    if (IsCharacterStart(pText, i) && count++ == index)
      return i;
  return byteLength;
}

} // namespace

bool WDLStringANSI2UTF8(WDL_String& dest, const WDL_String& src)
{
  return ConvertCodePage(dest, src, os::kCodePageANSI, os::kCodePageUTF8);
}

bool WDLStringUTF82ANSI(WDL_String& dest, const WDL_String& src)
{
  return ConvertCodePage(dest, src, os::kCodePageUTF8, os::kCodePageANSI);
}

char16_t* UTF8String2WideBuffer(const WDL_String& text)
{
  const int n = text.GetLength();
  char16_t* pWide = AllocateWideBuffer(n);
  if (!pWide)
    return nullptr;
  const int wideLength = os::MultiByteToWideChar(os::kCodePageUTF8, text.Get(), -1, nullptr, 0);
  if (wideLength > 0 && wideLength <= 2 * n + 1)
    os::MultiByteToWideChar(os::kCodePageUTF8, text.Get(), -1, pWide, wideLength);
  return pWide;
}

char16_t* UTF8String2WideBuffer(WDL_String&& text)
{
  const WDL_String taken(std::move(text));
  return UTF8String2WideBuffer(taken);
}

void FreeWideBuffer(char16_t* pBuffer)
{
  std::free(pBuffer);
}

WDL_String ShortenWithEllipsis(const WDL_String& src, int maxLength)
{
  const char* pText = src.Get();
  const int bytes = src.GetLength();
  const int length = CountCharacters(pText, bytes);
  if (maxLength < 7 || length == 0 || length < maxLength)
    return src;

  const int head = maxLength / 2 - 2;            // characters kept before " ... "
  const int tail = maxLength - maxLength / 2 - 3; // characters kept after it
  WDL_String shortened;
  shortened.Set(pText, CharacterOffset(pText, bytes, head));
  shortened.Append(" ... ");
  shortened.Append(pText + CharacterOffset(pText, bytes, length - tail));
  return shortened;
}
