/*
 * Exercises WDL_String through GoogleTest, mostly with table-driven cases that each build a fresh
 * string. It checks that Get never yields null and that Set, Append and Insert respect maxlen,
 * with zero or negative meaning the whole text. It also covers calls whose source lies inside the
 * string's own buffer, DeleteSub clipping, and SetLen growth, truncation and refusal of sizes with
 * no room for a terminator. The remaining tests cover bounded printf-style formatting, copy, move
 * and compare, and splitting paths at forward slashes.
 */
#include "platform/iplug/WDL_String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

TEST(WDL_String, EmptyStringGivesEmptyTextNeverNull)
{
  WDL_String s;
  // ASSERT stops the test here so the string checks below never read through a null pointer.
  ASSERT_NE(s.Get(), nullptr);
  EXPECT_STREQ(s.Get(), "");
  EXPECT_EQ(s.GetLength(), 0);
  // The const overload of Get is a separate path and must also yield an empty, non-null text.
  const WDL_String& cs = s;
  ASSERT_NE(cs.Get(), nullptr);
  EXPECT_STREQ(cs.Get(), "");
  // Set from null succeeds and leaves the text empty rather than failing.
  EXPECT_TRUE(s.Set(nullptr));
  EXPECT_STREQ(s.Get(), "");
}

TEST(WDL_String, SetHonoursMaxlenAndZeroMeansWhole)
{
  struct Case { const char* text; int maxlen; const char* expected; };
  // Zero and negative maxlen both copy the whole text; a maxlen past the end stops at the
  // terminator, so 100 still gives "preset", while 3 cuts it to "pre".
  const Case cases[] = {
    {"preset", 0, "preset"},
    {"preset", -5, "preset"},
    {"preset", 3, "pre"},
    {"preset", 6, "preset"},
    {"preset", 100, "preset"},
    {"", 4, ""},
  };
  for (const Case& c : cases)
  {
    // Each case starts from other text so the result shows that Set replaces rather than appends.
    WDL_String s("old text");
    EXPECT_TRUE(s.Set(c.text, c.maxlen));
    EXPECT_STREQ(s.Get(), c.expected) << c.text << " maxlen " << c.maxlen;
    // The stored length follows the copied text, e.g. 3 for "pre", not maxlen.
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(c.expected).size()));
  }
}

TEST(WDL_String, SetWithMaxlenReadsNoFurtherThanMaxlen)
{
  // No terminator inside the array: a bounded copy must not look past it (ASan would catch it).
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  WDL_String s;
  // maxlen equals the array size, so the copy must stop on the count and supply its own
  // terminator.
  EXPECT_TRUE(s.Set(unterminated, 4));
  EXPECT_STREQ(s.Get(), "abcd");
}

TEST(WDL_String, AppendGrowsAcrossManyReallocations)
{
  WDL_String s;
  std::string reference;
  for (int i = 0; i < 1000; ++i)
  {
    const std::string piece = std::to_string(i) + ",";
    ASSERT_TRUE(s.Append(piece.c_str()));
    reference += piece;
  }
  EXPECT_EQ(std::string(s.Get()), reference);
  EXPECT_EQ(s.GetLength(), static_cast<int>(reference.size()));
  // A maxlen of 2 takes only "xy" from "xyz".
  EXPECT_TRUE(s.Append("xyz", 2));
  EXPECT_EQ(std::string(s.Get()), reference + "xy");
}

TEST(WDL_String, AppendAndSetFromOwnText)
{
  WDL_String s("abc");
  for (int i = 0; i < 6; ++i) // 3 * 2^6 bytes: forces reallocation while the source is our own buffer
    ASSERT_TRUE(s.Append(s.Get()));
  // Six doublings of three bytes: 3, 6, 12, 24, 48, 96, 192.
  EXPECT_EQ(s.GetLength(), 3 * 64);
  EXPECT_EQ(std::string(s.Get()), [] { std::string r; for (int i = 0; i < 64; ++i) r += "abc"; return r; }());
  // Source and destination overlap: the second "abc" at offset 3 is copied over the start, and the
  // result is cut to three bytes.
  ASSERT_TRUE(s.Set(s.Get() + 3, 3));
  EXPECT_STREQ(s.Get(), "abc");
}

TEST(WDL_String, InsertClampsPosition)
{
  struct Case { int position; const char* expected; };
  // Positions below zero clamp to the start and positions past the length clamp to the end, so -3
  // acts as 0 and 99 as 3.
  const Case cases[] = {{-3, "XYabc"}, {0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {99, "abcXY"}};
  for (const Case& c : cases)
  {
    WDL_String s("abc");
    EXPECT_TRUE(s.Insert("XY", c.position));
    EXPECT_STREQ(s.Get(), c.expected) << "position " << c.position;
  }
  WDL_String s("abc");
  // The third argument limits the inserted text, so only "X" of "XYZ" goes in at position 1.
  EXPECT_TRUE(s.Insert("XYZ", 1, 1));
  EXPECT_STREQ(s.Get(), "aXbc");
}

TEST(WDL_String, InsertOwnTextIntoItself)
{
  WDL_String s("abcdef");
  EXPECT_TRUE(s.Insert(s.Get() + 1, 2, 3)); // "bcd" inserted before "cdef"
  // Trace: the first two bytes "ab", then the three bytes read from the old buffer, then the
  // remaining "cdef".
  EXPECT_STREQ(s.Get(), "abbcdcdef");
}

TEST(WDL_String, DeleteSubClipsToTheText)
{
  struct Case { int position; int len; const char* expected; };
  // A length running past the end is cut at the end ({4, 10} drops "ef"); a negative position, a
  // position at the length, or a zero or negative length changes nothing.
  const Case cases[] = {
    {0, 2, "cdef"}, {2, 2, "abef"}, {4, 10, "abcd"}, {6, 1, "abcdef"},
    {-1, 3, "abcdef"}, {1, 0, "abcdef"}, {1, -4, "abcdef"}, {0, 6, ""},
  };
  for (const Case& c : cases)
  {
    WDL_String s("abcdef");
    s.DeleteSub(c.position, c.len);
    EXPECT_STREQ(s.Get(), c.expected) << c.position << "," << c.len;
  }
  WDL_String empty;
  // Deleting from an empty string is a no-op, not an out-of-range error.
  empty.DeleteSub(0, 5);
  EXPECT_STREQ(empty.Get(), "");
}

TEST(WDL_String, SetLenCutsOrFillsAndAllowsWritingInPlace)
{
  WDL_String s("abcdef");
  EXPECT_TRUE(s.SetLen(3));
  EXPECT_STREQ(s.Get(), "abc");
  EXPECT_TRUE(s.SetLen(5));
  // Growing pads with spaces by default; the optional second argument picks the fill character.
  EXPECT_STREQ(s.Get(), "abc  ");
  EXPECT_TRUE(s.SetLen(7, '-'));
  EXPECT_STREQ(s.Get(), "abc  --");

  WDL_String buffer;
  ASSERT_TRUE(buffer.SetLen(4));
  char* p = buffer.Get();
  p[0] = 'w'; p[1] = 'x'; p[2] = 0; // a writer that produced less than it was given
  // The length is found from the terminator the writer left, 2 here, not the 4 asked of SetLen.
  EXPECT_EQ(buffer.GetLength(), 2);
  EXPECT_STREQ(buffer.Get(), "wx");

  // A negative length is refused and the text stays as it was.
  EXPECT_FALSE(s.SetLen(-1));
  EXPECT_STREQ(s.Get(), "abc  --");
  WDL_String fresh;
  EXPECT_TRUE(fresh.SetLen(0));
  EXPECT_STREQ(fresh.Get(), "");
}

TEST(WDL_String, HugeSizesAreRefusedNotOverflowed)
{
  WDL_String s("keep");
  EXPECT_FALSE(s.SetLen(INT_MAX)); // no room for the terminator in an int length
  EXPECT_STREQ(s.Get(), "keep");
  WDL_String big;
  // The refusal also holds for a string with no text yet, which stays empty.
  EXPECT_FALSE(big.SetLen(INT_MAX));
  EXPECT_STREQ(big.Get(), "");
}

TEST(WDL_String, FormattedOutputIsBoundedByMaxlen)
{
  WDL_String s("old");
  // %.1f rounds 10.6667 to 10.7; the result fits well inside maxlen 64.
  EXPECT_TRUE(s.SetFormatted(64, "%d smp (%.1f ms)", 512, 10.6667));
  EXPECT_STREQ(s.Get(), "512 smp (10.7 ms)");
  // maxlen counts characters, so 5 keeps "trunc" from "truncated".
  EXPECT_TRUE(s.SetFormatted(5, "%s", "truncated"));
  EXPECT_STREQ(s.Get(), "trunc");
  // Unlike Set, a zero maxlen here yields empty text, still reported as success.
  EXPECT_TRUE(s.SetFormatted(0, "%s", "nothing"));
  EXPECT_STREQ(s.Get(), "");

  WDL_String a("Host: ");
  EXPECT_TRUE(a.AppendFormatted(32, "%s", "Reaper"));
  // Appending 123456 with maxlen 3 adds only "123".
  EXPECT_TRUE(a.AppendFormatted(3, "%d", 123456));
  EXPECT_STREQ(a.Get(), "Host: Reaper123");
}

TEST(WDL_String, CopyMoveAndCompare)
{
  // Multi-byte text must survive copying and comparison unchanged.
  WDL_String a("Müller – 日本");
  WDL_String b(a);
  EXPECT_TRUE(a == b);
  // The copy owns a separate buffer, so appending to b below leaves a unchanged.
  EXPECT_NE(a.Get(), b.Get());
  b.Append("!");
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == "Müller – 日本");
  EXPECT_TRUE(a != "Muller");
  // A null text compares equal to an empty string.
  EXPECT_TRUE(WDL_String() == nullptr);
  EXPECT_TRUE(WDL_String() == "");

  WDL_String c(std::move(b));
  EXPECT_STREQ(c.Get(), "Müller – 日本!");
  EXPECT_STREQ(b.Get(), ""); // a moved-from string is empty and usable
  b.Set("again");
  EXPECT_STREQ(b.Get(), "again");

  c = a;
  EXPECT_TRUE(c == a);
  c = c; // self-assignment keeps the text
  EXPECT_TRUE(c == a);
  WDL_String d;
  d = std::move(c);
  EXPECT_TRUE(d == a);
}

TEST(WDL_String, PathPartsUseForwardSlash)
{
  struct Case { const char* path; const char* filepart; const char* ext; const char* noExt; const char* folder; };
  // A dot in a folder name is no extension, a bare file name has an empty folder, and only the
  // last dot starts the extension, which includes the dot.
  const Case cases[] = {
    {"/home/u/.local/share/Sheercut/Warm.krs", "Warm.krs", ".krs", "/home/u/.local/share/Sheercut/Warm", "/home/u/.local/share/Sheercut"},
    {"dir.v2/file", "file", "", "dir.v2/file", "dir.v2"},
    {"plain.clp", "plain.clp", ".clp", "plain", ""},
    {"a/b.tar.gz", "b.tar.gz", ".gz", "a/b.tar", "a"},
  };
  for (const Case& c : cases)
  {
    WDL_String s(c.path);
    EXPECT_STREQ(s.get_filepart(), c.filepart) << c.path;
    EXPECT_STREQ(s.get_fileext(), c.ext) << c.path;
    WDL_String noExt(c.path);
    noExt.remove_fileext();
    EXPECT_STREQ(noExt.Get(), c.noExt) << c.path;
    WDL_String folder(c.path);
    folder.remove_filepart();
    // By default remove_filepart also drops the final slash.
    EXPECT_STREQ(folder.Get(), c.folder) << c.path;
  }
  WDL_String keep("a/b/c.krs");
  // Passing true keeps the trailing slash.
  EXPECT_TRUE(keep.remove_filepart(true));
  EXPECT_STREQ(keep.Get(), "a/b/");
}
