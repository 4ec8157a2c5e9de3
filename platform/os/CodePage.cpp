/*
 * Runs each conversion as one decode or encode pass into a Sink that stores units while they fit
 * and counts all of them. The same pass therefore answers both a size query (dstLen 0) and a real
 * conversion, and Finish turns the count into the result. Both accepted code pages are decoded and
 * encoded as UTF-8.
 */
#include "platform/os/CodePage.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace os
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

bool IsKnownCodePage(unsigned codePage)
{
  return codePage == kCodePageANSI || codePage == kCodePageUTF8;
}

// Number of source units: srcLen, or the text and its terminator for -1; -1 when refused.
template <class Unit>
long long SourceUnits(const Unit* pSrc, int srcLen)
{
  // For -1 the terminator is counted: "ab" gives 3 units, so the terminator is converted and
  // included in the result.
  if (!pSrc || srcLen == 0 || srcLen < -1)
    return -1;
  if (srcLen > 0)
    return srcLen;
  long long n = 0;
  while (pSrc[n] != 0)
    ++n;
  return n + 1;
}

// Collects output units: counts them always, stores them while they fit.
template <class Unit>
struct Sink
{
  Unit* pDst;
  long long capacity;
  long long count = 0;

  void Put(Unit unit)
  {
    // Past capacity only count grows; with capacity 0 nothing is written.
    if (count < capacity)
      pDst[count] = unit;
    ++count;
  }
};

void PutUTF16(Sink<char16_t>& sink, char32_t cp)
{
  if (cp < 0x10000)
    sink.Put(static_cast<char16_t>(cp));
  else
  {
    cp -= 0x10000;
    sink.Put(static_cast<char16_t>(0xD800 + (cp >> 10)));
    sink.Put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void PutUTF8(Sink<char>& sink, char32_t cp)
{
  if (cp < 0x80)
    sink.Put(static_cast<char>(cp));
  else if (cp < 0x800)
  {
    sink.Put(static_cast<char>(0xC0 | (cp >> 6)));
    sink.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  else if (cp < 0x10000)
  {
    sink.Put(static_cast<char>(0xE0 | (cp >> 12)));
    sink.Put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    sink.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  else
  {
    sink.Put(static_cast<char>(0xF0 | (cp >> 18)));
    sink.Put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    sink.Put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    sink.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void DecodeUTF8(const unsigned char* pSrc, long long n, Sink<char16_t>& sink)
{
  long long i = 0;
  while (i < n)
  {
    const unsigned char lead = pSrc[i];
    if (lead < 0x80)
    {
      sink.Put(lead);
      ++i;
      continue;
    }
    int trail;
    char32_t cp;
    // Only the first trail byte has a narrowed range; the loop widens it back to 80..BF after that
    // byte.
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the next byte
    if (lead >= 0xC2 && lead <= 0xDF)
    {
      trail = 1;
      cp = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
      trail = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0)
        lo = 0xA0; // no overlong forms
      if (lead == 0xED)
        hi = 0x9F; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
      trail = 3;
      cp = lead & 0x07;
      if (lead == 0xF0)
        lo = 0x90; // no overlong forms
      if (lead == 0xF4)
        hi = 0x8F; // nothing above U+10FFFF
    }
    else
    {
      // Leads C0, C1, F5 and above, and stray trail bytes, are replaced one byte at a time.
      sink.Put(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    long long j = i + 1;
    int taken = 0;
    while (taken < trail && j < n && pSrc[j] >= lo && pSrc[j] <= hi)
    {
      cp = (cp << 6) | (pSrc[j] & 0x3F);
      lo = 0x80;
      hi = 0xBF;
      ++taken;
      ++j;
    }
    // A sequence cut short is replaced as a whole (its maximal valid prefix).
    PutUTF16(sink, taken == trail ? cp : kReplacement);
    // Resumes at the first byte not taken. For E2 82 41 the two valid bytes give one U+FFFD and 41
    // is then read as 'A'. For E0 80 the 80 is outside A0..BF, so E0 and 80 each give one U+FFFD.
    i = j;
  }
}

void EncodeUTF8(const char16_t* pSrc, long long n, Sink<char>& sink)
{
  for (long long i = 0; i < n; ++i)
  {
    const char16_t unit = pSrc[i];
    char32_t cp = unit;
    if (unit >= 0xD800 && unit <= 0xDFFF)
    {
      // Only a high surrogate followed by a low one inside the source is combined, consuming both
      // units; any other surrogate becomes U+FFFD.
      if (unit <= 0xDBFF && i + 1 < n && pSrc[i + 1] >= 0xDC00 && pSrc[i + 1] <= 0xDFFF)
      {
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (pSrc[i + 1] - 0xDC00);
        ++i;
      }
      else
        cp = kReplacement;
    }
    PutUTF8(sink, cp);
  }
}

template <class Unit>
int Finish(const Sink<Unit>& sink, int dstLen)
{
  // A count above INT_MAX, or above a nonzero dstLen, gives 0; with dstLen 0 the count itself is
  // the needed size.
  if (sink.count > INT_MAX)
    return 0;
  if (dstLen > 0 && sink.count > dstLen)
    return 0;
  return static_cast<int>(sink.count);
}

} // namespace

int MultiByteToWideChar(unsigned codePage, const char* pSrc, int srcLen, char16_t* pDst, int dstLen)
{
  const long long n = SourceUnits(pSrc, srcLen);
  // Refused calls return before anything is written.
  if (n < 0 || !IsKnownCodePage(codePage) || dstLen < 0 || (dstLen > 0 && !pDst))
    return 0;
  Sink<char16_t> sink{pDst, dstLen};
  DecodeUTF8(reinterpret_cast<const unsigned char*>(pSrc), n, sink);
  return Finish(sink, dstLen);
}

int WideCharToMultiByte(unsigned codePage, const char16_t* pSrc, int srcLen, char* pDst, int dstLen)
{
  const long long n = SourceUnits(pSrc, srcLen);
  if (n < 0 || !IsKnownCodePage(codePage) || dstLen < 0 || (dstLen > 0 && !pDst))
    return 0;
  Sink<char> sink{pDst, dstLen};
  EncodeUTF8(pSrc, n, sink);
  return Finish(sink, dstLen);
}

bool AppendANSIAsUTF8(const std::string& ansi, std::string& utf8)
{
  // The bytes are appended unconverted and the call reports success.
  utf8 += ansi;
  return true;
}

} // namespace os
