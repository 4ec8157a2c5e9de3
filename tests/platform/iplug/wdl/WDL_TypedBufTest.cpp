/*
 * Tests WDL_TypedBuf through GoogleTest. Resize returns the data pointer, or null when the size is
 * refused, in which case size and contents stay as they were. Grown elements are zero-filled, even
 * when the buffer was larger before a shrink. Add appends single items, including ones read from
 * the buffer's own storage.
 */
#include "platform/iplug/WDL_TypedBuf.h"

#include <gtest/gtest.h>

#include <climits>

TEST(WDL_TypedBuf, ResizeKeepsValuesAndZeroFillsGrowth)
{
  WDL_TypedBuf<double> buf(4);
  EXPECT_EQ(buf.GetSize(), 0);
  double* p = buf.Resize(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(buf.GetSize(), 3);
  for (int i = 0; i < 3; ++i)
  {
    // Grown elements start at zero, checked before each is overwritten.
    EXPECT_EQ(p[i], 0.0);
    p[i] = i + 0.5;
  }
  p = buf.Resize(1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(buf.Get(), p);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(p[i], i + 0.5);
  for (int i = 3; i < 1000; ++i)
    ASSERT_EQ(p[i], 0.0) << i;

  // Shrinking and growing again must not bring old values back.
  p[500] = 9.0;
  ASSERT_NE(buf.Resize(10), nullptr);
  p = buf.Resize(1000);
  // The value written before the shrink is gone after regrowing.
  EXPECT_EQ(p[500], 0.0);
}

TEST(WDL_TypedBuf, ResizeToZeroSucceedsWithStorage)
{
  WDL_TypedBuf<int> buf;
  // A fresh buffer has no storage, yet Resize(0) still returns a non-null pointer.
  EXPECT_EQ(buf.Get(), nullptr);
  EXPECT_NE(buf.Resize(0), nullptr);
  EXPECT_EQ(buf.GetSize(), 0);
  buf.Resize(100);
  EXPECT_NE(buf.Resize(0, true), nullptr);
  EXPECT_EQ(buf.GetSize(), 0);
}

TEST(WDL_TypedBuf, RefusedSizesLeaveTheBufferAlone)
{
  WDL_TypedBuf<double> buf(16);
  ASSERT_NE(buf.Resize(5), nullptr);
  buf.Get()[4] = 3.0;
  // Negative counts, and counts whose byte size passes INT_MAX, e.g. INT_MAX / 4 doubles at eight
  // bytes each.
  const int refused[] = {-1, INT_MIN, INT_MAX, INT_MAX / 4};
  for (int n : refused)
  {
    EXPECT_EQ(buf.Resize(n), nullptr) << n;
    EXPECT_EQ(buf.GetSize(), 5);
    EXPECT_EQ(buf.Get()[4], 3.0);
  }
}

TEST(WDL_TypedBuf, AddAppendsEvenFromItsOwnItems)
{
  WDL_TypedBuf<int> buf(1);
  for (int i = 0; i < 50; ++i)
    ASSERT_NE(buf.Add(i), nullptr);
  for (int i = 0; i < 50; ++i)
    ASSERT_NE(buf.Add(buf.Get()[i]), nullptr); // the source moves when the buffer grows
  ASSERT_EQ(buf.GetSize(), 100);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(buf.Get()[i], i % 50) << i;
  buf.Empty();
  EXPECT_EQ(buf.GetSize(), 0);
}

TEST(WDL_TypedBuf, BadGranularityFallsBackToOne)
{
  // A negative constructor argument still gives a working buffer.
  WDL_TypedBuf<char> buf(-3);
  ASSERT_NE(buf.Resize(7), nullptr);
  EXPECT_EQ(buf.GetSize(), 7);
}
