#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Converts a whole zero-terminated text the way the callers do: measure, then convert.
std::u16string ToUTF16(const char* pText, unsigned codePage = os::kCodePageUTF8)
{
  const int n = os::MultiByteToWideChar(codePage, pText, -1, nullptr, 0);
  if (n <= 0)
    return u"<refused>";
  std::u16string out(static_cast<size_t>(n), u'\0');
  EXPECT_EQ(os::MultiByteToWideChar(codePage, pText, -1, &out[0], n), n);
  EXPECT_EQ(out.back(), u'\0');
  out.pop_back();
  return out;
}

std::string ToUTF8(const char16_t* pText, unsigned codePage = os::kCodePageUTF8)
{
  const int n = os::WideCharToMultiByte(codePage, pText, -1, nullptr, 0);
  if (n <= 0)
    return "<refused>";
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(os::WideCharToMultiByte(codePage, pText, -1, &out[0], n), n);
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}
} // namespace

TEST(CodePage, ValidTextConvertsBothWays)
{
  // The UTF-8 bytes are spelled out; the UTF-16 side is the compiler's own encoding of the literal.
  struct Case { const char* utf8; const char16_t* utf16; };
  const Case cases[] = {
    {"", u""},
    {"Preset 1", u"Preset 1"},
    {"M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x9B", u"Müller – 日本 🎛"},
    {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(ToUTF16(c.utf8), std::u16string(c.utf16)) << c.utf8;
    EXPECT_EQ(ToUTF8(c.utf16), std::string(c.utf8)) << c.utf8;
#if !defined(_WIN32) // Windows' ANSI code page is the system's (win/WindowsFacilitiesTest.cpp)
    // The ANSI code page is UTF-8 on this platform.
    EXPECT_EQ(ToUTF16(c.utf8, os::kCodePageANSI), std::u16string(c.utf16));
    EXPECT_EQ(ToUTF8(c.utf16, os::kCodePageANSI), std::string(c.utf8));
#endif
  }
}

TEST(CodePage, InvalidUTF8IsReplacedPerMaximalSubpart)
{
  struct Case { const char* utf8; const char16_t* utf16; bool countIsSystems = false; };
  const Case cases[] = {
    {"\xC3", u"\uFFFD"},                            // cut off at the end
    {"a\xE6\x97" "b", u"a\uFFFDb"},                 // two of three bytes, then ASCII: one replacement
    {"\xF0\x9F\x8E", u"\uFFFD"},                    // three of four bytes
    {"\xFF\xFE", u"\uFFFD\uFFFD"},                  // bytes that never occur
    {"\xC0\xAF", u"\uFFFD\uFFFD"},                  // overlong '/'
    {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", true},        // overlong three-byte form
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", true},        // an encoded surrogate
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", true}, // above U+10FFFF
    {"\x80x", u"\uFFFDx"},                          // a lone continuation byte
    {"\xC3\xC3\xBC", u"\uFFFD\u00FC"},              // a lead byte interrupted by a new sequence
  };
  for (const Case& c : cases)
  {
#if defined(_WIN32)
    // Windows' own conversion: how many replacements a sequence that can never be valid gets is
    // the system's choice (Wine gives fewer); none of its bytes may pass through.
    if (c.countIsSystems)
    {
      const std::u16string converted = ToUTF16(c.utf8);
      EXPECT_FALSE(converted.empty());
      EXPECT_EQ(converted.find_first_not_of(u'\uFFFD'), std::u16string::npos) << testing::PrintToString(std::string(c.utf8));
      continue;
    }
#endif
    EXPECT_EQ(ToUTF16(c.utf8), std::u16string(c.utf16)) << testing::PrintToString(std::string(c.utf8));
  }
}

TEST(CodePage, UnpairedSurrogatesAreReplaced)
{
  struct Case { std::u16string utf16; const char* utf8; };
  const Case cases[] = {
    {u"a\xD83C" "b", "a\xEF\xBF\xBD" "b"},                     // high surrogate alone
    {u"\xDF9B", "\xEF\xBF\xBD"},                               // low surrogate alone
    {u"\xDF9B\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // pair in the wrong order
    {u"x\xD83C", "x\xEF\xBF\xBD"},                             // high surrogate at the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToUTF8(c.utf16.c_str()), std::string(c.utf8));
}

TEST(CodePage, LengthsFollowTheWindowsRules)
{
  // -1: zero-terminated, the terminator counted; an explicit length: exactly those units.
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "d\xC3\xBC", -1, nullptr, 0), 3);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "d\xC3\xBCXYZ", 3, nullptr, 0), 2);
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"d\u00FC", -1, nullptr, 0), 4);
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"d\u00FCXYZ", 2, nullptr, 0), 3);
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"🎛", -1, nullptr, 0), 5);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "\xF0\x9F\x8E\x9B", -1, nullptr, 0), 3);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "", -1, nullptr, 0), 1);

  // An explicit length converts no terminator and writes nothing past the result.
  char16_t wide[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "ab", 2, wide, 4), 2);
  EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"ab##"));

  // A destination too small: 0.
  char narrow[3];
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"d\u00FC", -1, narrow, 3), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", -1, wide, 3), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", -1, wide, 4), 4);
}

TEST(CodePage, BadCallsAreRefusedWithZero)
{
  char16_t wide[8];
  char narrow[8];
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, nullptr, -1, wide, 8), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", 0, wide, 8), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", -2, wide, 8), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", -1, wide, -1), 0);
  EXPECT_EQ(os::MultiByteToWideChar(os::kCodePageUTF8, "abc", -1, nullptr, 8), 0);
#if !defined(_WIN32) // Windows knows these code pages
  EXPECT_EQ(os::MultiByteToWideChar(1252, "abc", -1, wide, 8), 0);
#endif
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, nullptr, -1, narrow, 8), 0);
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"abc", 0, narrow, 8), 0);
  EXPECT_EQ(os::WideCharToMultiByte(os::kCodePageUTF8, u"abc", -1, nullptr, 8), 0);
#if !defined(_WIN32)
  EXPECT_EQ(os::WideCharToMultiByte(437, u"abc", -1, narrow, 8), 0);
#endif
}
