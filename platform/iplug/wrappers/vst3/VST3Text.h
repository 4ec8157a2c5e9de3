/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time, joining and splitting
 * surrogate pairs on the way.
 */
#pragma once
// Texts between the framework (UTF-8) and the VST3 interfaces (UTF-16 String128 fields).

#include <pluginterfaces/base/ftypes.h>

#include <cstddef>
#include <string>

namespace iplug {
namespace vst3text {

// Writes UTF-8 text into a UTF-16 field of capacity units, cut at a whole character and always
// terminated. Malformed bytes become U+FFFD.
inline void Utf8ToUtf16(const char* text, Steinberg::char16* pDest, size_t capacity)
{
  // Without a destination, or without room for even the terminator, nothing is written.
  if (!pDest || capacity == 0)
    return;
  size_t out = 0;
  // A null text is written as an empty one.
  const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p)
  {
    char32_t code = 0xFFFD;
    int length = 1;
    // The && chains stop at the first byte that is not a continuation, so a terminator ends a
    // cut-off sequence without any read past it. An unmatched lead takes one byte and becomes
    // U+FFFD.
    if (*p < 0x80)
      code = *p;
    else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80)
    {
      code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      length = 2;
    }
    else if ((*p & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
    {
      code = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      length = 3;
    }
    else if ((*p & 0xF8) == 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80)
    {
      code = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
      length = 4;
    }
    const size_t units = code >= 0x10000 ? 2 : 1;
    // The +1 keeps room for the terminator, and a pair is never split: with capacity 3, "a"
    // followed by an emoji writes only "a" and the terminator.
    if (out + units + 1 > capacity)
      break;
    if (units == 2)
    {
      code -= 0x10000;
      pDest[out++] = static_cast<Steinberg::char16>(0xD800 + (code >> 10));
      pDest[out++] = static_cast<Steinberg::char16>(0xDC00 + (code & 0x3FF));
    }
    else
    {
      pDest[out++] = static_cast<Steinberg::char16>(code);
    }
    p += length;
  }
  pDest[out] = 0;
}

// Reads a terminated UTF-16 text of at most maxUnits units as UTF-8.
inline std::string Utf16ToUtf8(const Steinberg::char16* text, size_t maxUnits)
{
  std::string result;
  for (size_t i = 0; text && i < maxUnits && text[i]; ++i)
  {
    char32_t code = text[i];
    // A high surrogate pairs only with a low one inside maxUnits: D83D DE00 gives U+1F600, written
    // as F0 9F 98 80. A lone surrogate becomes U+FFFD.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code < 0xE000)
      code = 0xFFFD;
    if (code < 0x80)
      result += static_cast<char>(code);
    else if (code < 0x800)
    {
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
      result += static_cast<char>(0xF0 | (code >> 18));
      result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return result;
}

} // namespace vst3text
} // namespace iplug
