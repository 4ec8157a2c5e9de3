/*
 * Exercises the text helpers. ShortenWithEllipsis counts UTF-8 characters and keeps a head and a
 * tail around " ... ". On this platform the ANSI and UTF-8 conversions both treat input as UTF-8
 * and replace bytes that are not valid UTF-8 with U+FFFD. UTF8String2WideBuffer returns a UTF-16
 * buffer that must be released with FreeWideBuffer. The WideText helper copies such a buffer and
 * frees it, so each check releases what it gets.
 */
#include "plugin/TextHelpers.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
// "Müller – 日本 🎛", its UTF-8 bytes spelled out; the UTF-16 side is the compiler's encoding.
const char* const kMixedUTF8 = "M\xC3\xBCller \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x9B";
const char16_t* const kMixedUTF16 = u"Müller – 日本 🎛";

// A null buffer becomes "<null>", so a failed conversion shows up as a mismatch instead of a
// crash; freeing a null pointer is also exercised later in this file.
std::u16string WideText(char16_t* pBuffer)
{
  std::u16string text = pBuffer ? std::u16string(pBuffer) : u"<null>";
  FreeWideBuffer(pBuffer);
  return text;
}
} // namespace

// The cases show the rule. Shortening happens when the length is at least maxLength and maxLength
// is at least 7, and the result is exactly maxLength long. The kept count is maxLength - 5, with
// the head taking the extra character when it is odd. Example: 12 keeps 7, split as 4 + 3.
TEST(ShortenWithEllipsis, KeepsHeadAndTailAroundTheDots)
{
  struct Case { const char* text; int maxLength; const char* expected; };
  const Case cases[] = {
    {"ABCDEFGHIJKLMNOPQRST", 10, "ABC ... ST"},  // h = 5: 3 + 5 + 2
    {"ABCDEFGHIJKLMNOPQRST", 11, "ABC ... RST"}, // h = 5: 3 + 5 + 3
    {"ABCDEFGHIJKLMNOPQRST", 12, "ABCD ... RST"},
    {"ABCDEFGHIJKLMNOPQRST", 20, "ABCDEFGH ... NOPQRST"}, // a length equal to the maximum is shortened
    {"ABCDEFGHIJKLMNOPQRST", 21, "ABCDEFGHIJKLMNOPQRST"},
    {"0123456789", 10, "012 ... 89"},
    {"012345678", 10, "012345678"},
    {"abcdefg", 7, "a ... g"},                   // the smallest maximum that shortens
    {"abcdefghijklmnop", 7, "a ... p"},
    {"abcdefghijklmnop", 6, "abcdefghijklmnop"}, // below 7: never shortened
    {"abcdefghijklmnop", 0, "abcdefghijklmnop"},
    {"abcdefghijklmnop", -10, "abcdefghijklmnop"},
    {"", 7, ""},
    {"", 0, ""},
  };
  for (const Case& c : cases)
  {
    const WDL_String result = ShortenWithEllipsis(WDL_String(c.text), c.maxLength);
    EXPECT_STREQ(result.Get(), c.expected) << c.text << " / " << c.maxLength;
  }
}

// The same arithmetic in characters rather than bytes. The 17-character name at maximum 10 keeps 3
// + 2 characters, and its tail is two whole multi-byte characters. The 13-character text stays
// intact at 20 even though it is 39 bytes long.
TEST(ShortenWithEllipsis, CountsUTF8CharactersAndNeverSplitsOne)
{
  struct Case { const char* text; int maxLength; const char* expected; };
  const Case cases[] = {
    // "Preset Müller 日本🎛": 17 characters, 24 bytes.
    {"Preset M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8E\x9B", 10, "Pre ... \xE6\x9C\xAC\xF0\x9F\x8E\x9B"},
    {"Preset M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8E\x9B", 12, "Pres ... \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8E\x9B"},
    {"Preset M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8E\x9B", 18, "Preset M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8E\x9B"},
    // 13 characters of three bytes each: 39 bytes, yet shorter than 20 characters.
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x97\xE3\x83\xAA\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88"
     "\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xA7\xE3\x81\x99", 20,
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x97\xE3\x83\xAA\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88"
     "\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xA7\xE3\x81\x99"},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x97\xE3\x83\xAA\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88"
     "\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xA7\xE3\x81\x99", 10,
     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ... \xE3\x81\xA7\xE3\x81\x99"}, // "日本語 ... です"
  };
  for (const Case& c : cases)
  {
    const WDL_String result = ShortenWithEllipsis(WDL_String(c.text), c.maxLength);
    EXPECT_STREQ(result.Get(), c.expected) << c.maxLength;
  }
}

// Each conversion must report success and give the same result. Valid UTF-8 passes unchanged, and
// each invalid byte becomes the three-byte replacement sequence.
TEST(CodePageStrings, ANSIAndUTF8AreTheSameCodePageHere)
{
  struct Case { const char* source; const char* expected; };
  const Case cases[] = {
    {"", ""},
    {"Init", "Init"},
    {kMixedUTF8, kMixedUTF8},
    // Bytes that are not UTF-8 (Latin-1 "été") are replaced by U+FFFD.
    {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},
  };
  for (const Case& c : cases)
  {
    // Pre-filled destinations show the old contents are replaced, not appended to.
    WDL_String utf8("stale"), ansi("stale");
    EXPECT_TRUE(WDLStringANSI2UTF8(utf8, WDL_String(c.source)));
    EXPECT_STREQ(utf8.Get(), c.expected);
    EXPECT_TRUE(WDLStringUTF82ANSI(ansi, WDL_String(c.source)));
    EXPECT_STREQ(ansi.Get(), c.expected);
  }
}

// Passing the same object as source and destination must work, with the invalid byte becoming
// three bytes: 1 + 3 + 1 = 5.
TEST(CodePageStrings, DestinationMayBeTheSource)
{
  WDL_String text(kMixedUTF8);
  EXPECT_TRUE(WDLStringANSI2UTF8(text, text));
  EXPECT_STREQ(text.Get(), kMixedUTF8);
  WDL_String broken("a\xFF" "b");
  EXPECT_TRUE(WDLStringUTF82ANSI(broken, broken));
  EXPECT_STREQ(broken.Get(), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(broken.GetLength(), 5);
}

// Each text converts to UTF-16 and back through the operating system's routine without change. The
// 256-byte buffer is large enough for every text here.
TEST(WideBuffer, HoldsTheUTF16FormAndRoundTrips)
{
  const char* const texts[] = {kMixedUTF8, "/home/u/.local/share/Sheercut/Warm.krs", "x"};
  for (const char* pText : texts)
  {
    char16_t* pWide = UTF8String2WideBuffer(WDL_String(pText));
    ASSERT_NE(pWide, nullptr);
    // Back to UTF-8 through the operating system's conversion.
    char back[256];
    ASSERT_GT(os::WideCharToMultiByte(os::kCodePageUTF8, pWide, -1, back, sizeof back), 0);
    EXPECT_STREQ(back, pText);
    FreeWideBuffer(pWide);
  }
  EXPECT_EQ(WideText(UTF8String2WideBuffer(WDL_String(kMixedUTF8))), std::u16string(kMixedUTF16));
}

// An empty string still gives a non-null buffer holding only the terminator. A truncated lead byte
// becomes U+FFFD, and freeing null must be accepted.
TEST(WideBuffer, EmptyAndInvalidTexts)
{
  char16_t* pEmpty = UTF8String2WideBuffer(WDL_String());
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty[0], u'\0');
  FreeWideBuffer(pEmpty);
  EXPECT_EQ(WideText(UTF8String2WideBuffer(WDL_String("a\xC3"))), std::u16string(u"a\uFFFD"));
  FreeWideBuffer(nullptr);
}

// The lvalue overload leaves its argument intact; the rvalue overload empties the string it was
// given.
TEST(WideBuffer, TakingFormConsumesItsArgument)
{
  WDL_String path(kMixedUTF8);
  const WDL_String original(path);
  EXPECT_EQ(WideText(UTF8String2WideBuffer(original)), std::u16string(kMixedUTF16));
  EXPECT_STREQ(original.Get(), kMixedUTF8) << "the reading form leaves its argument alone";
  EXPECT_EQ(WideText(UTF8String2WideBuffer(std::move(path))), std::u16string(kMixedUTF16));
  EXPECT_STREQ(path.Get(), "") << "the taking form leaves its argument empty";
}
