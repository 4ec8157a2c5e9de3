/*
 * Tests the byte chunk's write and read calls. Each append returns the chunk's new size. Each read
 * takes a start position and returns the position just after what it read, or -1 when the read
 * would run outside the buffer, so reads chain by passing each result into the next call.
 */
#include "platform/iplug/IByteChunk.h"

#include <gtest/gtest.h>

using iplug::IByteChunk;

TEST(IByteChunk, AppendsReturnTheNewSizeAndReadsTheNextPosition)
{
  IByteChunk chunk;
  const int32_t tag = 0x4B52434D;
  const double value = -1.5;
  // Appends of 4 bytes, then 8 bytes, then a 4-byte length prefix plus the 3 characters give sizes
  // of 4, 12 and 19.
  EXPECT_EQ(chunk.Put(&tag), 4);
  EXPECT_EQ(chunk.Put(&value), 12);
  EXPECT_EQ(chunk.PutStr("abc"), 19);

  int32_t tagBack = 0;
  double valueBack = 0.0;
  WDL_String str;
  int pos = chunk.Get(&tagBack, 0);
  EXPECT_EQ(pos, 4);
  pos = chunk.Get(&valueBack, pos);
  EXPECT_EQ(pos, 12);
  pos = chunk.GetStr(str, pos);
  EXPECT_EQ(pos, 19);
  EXPECT_EQ(tagBack, tag);
  EXPECT_EQ(valueBack, value);
  EXPECT_STREQ(str.Get(), "abc");
  // The length prefix is little-endian and carries no terminating zero.
  EXPECT_EQ(chunk.GetData()[12], 3);
  // The prefix takes bytes 12 to 15 and "abc" takes 16 to 18, so the last character sits at 18.
  EXPECT_EQ(chunk.GetData()[18], 'c');
}

TEST(IByteChunk, ReadsOutsideTheBufferReturnMinusOne)
{
  IByteChunk chunk;
  const int32_t v = 7;
  chunk.Put(&v);
  int32_t out = 0;
  double d = 0.0;
  // The chunk holds 4 bytes. Start 1 would end at 5, start 4 leaves nothing, start -1 is negative,
  // and a double needs 8 bytes, so each of these fails.
  EXPECT_EQ(chunk.Get(&out, 1), -1);
  EXPECT_EQ(chunk.Get(&out, 4), -1);
  EXPECT_EQ(chunk.Get(&out, -1), -1);
  EXPECT_EQ(chunk.Get(&d, 0), -1);
  EXPECT_EQ(chunk.Get(&out, 0), 4);
}

TEST(IByteChunk, StringWithHugeOrNegativeLengthIsRefused)
{
  // A negative length, a length of 5 with only 4 bytes behind it, and a huge length are all
  // refused, and the target string is emptied rather than kept.
  for (int32_t length : {-1, 5, 0x7FFFFFFF})
  {
    IByteChunk chunk;
    chunk.Put(&length);
    chunk.PutBytes("abcd", 4);
    WDL_String str("keep");
    EXPECT_EQ(chunk.GetStr(str, 0), -1) << length;
    EXPECT_STREQ(str.Get(), "");
  }
  IByteChunk empty;
  // An empty string is stored as its 4-byte prefix alone, so the read ends at 4.
  empty.PutStr("");
  WDL_String str;
  EXPECT_EQ(empty.GetStr(str, 0), 4);
}

TEST(IByteChunk, SetOverwritesInsideOnly)
{
  IByteChunk chunk;
  const int32_t zero = 0, seven = 7;
  chunk.Put(&zero);
  chunk.Put(&zero);
  // Set overwrites bytes 4 to 7 and returns the end position, 8. Start 5 would reach byte 9, so it
  // fails, and the size stays 8 because Set never grows the chunk.
  EXPECT_EQ(chunk.Set(&seven, 4), 8);
  int32_t back = 0;
  chunk.Get(&back, 4);
  EXPECT_EQ(back, 7);
  EXPECT_EQ(chunk.Set(&seven, 5), -1);
  EXPECT_EQ(chunk.Set(&seven, -1), -1);
  EXPECT_EQ(chunk.Size(), 8);
}
