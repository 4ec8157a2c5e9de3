/*
 * Tests the pointer list on tracked items whose constructor and destructor adjust a shared live
 * count. Each test reads that count to check exactly which items a call freed and which it only
 * removed. The tests also cover out-of-range access, clamped insertion and search by pointer. They
 * compare the plain list, which leaves items alive when it is destroyed, with the
 * delete-on-destroy variant, which frees them.
 */
#include "platform/iplug/WDL_PtrList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Counts how many are alive, so a test sees exactly which items a call freed.
struct Tracked
{
  explicit Tracked(int v) : value(v) { ++alive; }
  ~Tracked() { --alive; }
  int value;
  // Shared across all tests; each test that allocates frees everything, so the count returns to
  // zero.
  static int alive;
};
int Tracked::alive = 0;

std::vector<int> Values(const WDL_PtrList<Tracked>& list)
{
  std::vector<int> values;
  for (int i = 0; i < list.GetSize(); ++i)
    values.push_back(list.Get(i)->value);
  return values;
}
} // namespace

TEST(WDL_PtrList, GetOutOfRangeIsNull)
{
  WDL_PtrList<Tracked> list;
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.GetLast(), nullptr);
  Tracked a(1);
  EXPECT_EQ(list.Add(&a), &a);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.GetLast(), &a);
}

TEST(WDL_PtrList, AddInsertKeepOrderThroughGrowth)
{
  WDL_PtrList<Tracked> list;
  for (int i = 0; i < 100; ++i)
    list.Add(new Tracked(i));
  list.Insert(0, new Tracked(-1));
  // Index 50 counts the -1 already at the front, so 1000 lands before item 49, not item 50.
  list.Insert(50, new Tracked(1000));
  list.Insert(-7, new Tracked(-2));    // clamped to the front
  list.Insert(9999, new Tracked(2000)); // clamped to the end
  std::vector<int> expected = {-2, -1};
  for (int i = 0; i < 100; ++i)
  {
    if (i == 49)
      expected.push_back(1000);
    expected.push_back(i);
  }
  expected.push_back(2000);
  EXPECT_EQ(Values(list), expected);
  list.Empty(true);
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(WDL_PtrList, DeleteFreesOnlyWhenAsked)
{
  WDL_PtrList<Tracked> list;
  Tracked* pKept = list.Add(new Tracked(0));
  list.Add(new Tracked(1));
  list.Add(new Tracked(2));
  ASSERT_EQ(Tracked::alive, 3);

  // Passing true frees the removed item, as the live count falling from 3 to 2 shows.
  EXPECT_TRUE(list.Delete(1, true));
  EXPECT_EQ(Tracked::alive, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 2}));

  EXPECT_TRUE(list.Delete(0));
  EXPECT_EQ(Tracked::alive, 2); // removed but not freed: still ours
  EXPECT_EQ(Values(list), (std::vector<int>{2}));
  delete pKept;

  // Indices past the end or below zero return false and leave the list unchanged.
  EXPECT_FALSE(list.Delete(5, true));
  EXPECT_FALSE(list.Delete(-1, true));
  EXPECT_EQ(list.GetSize(), 1);
  list.Empty(true);
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(WDL_PtrList, FindAndDeletePtr)
{
  WDL_PtrList<Tracked> list;
  Tracked a(1), b(2), c(3);
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.Find(&a), 0);
  EXPECT_EQ(list.Find(&b), 1);
  EXPECT_EQ(list.Find(&c), -1);
  // Only the first of the two entries for a is removed, so the remaining one now sits at index 1.
  EXPECT_TRUE(list.DeletePtr(&a));
  EXPECT_EQ(list.Find(&a), 1);
  EXPECT_FALSE(list.DeletePtr(&c));
  EXPECT_EQ(list.GetSize(), 2);
}

TEST(WDL_PtrList, DestructorLeavesItemsUnlessDeleteOnDestroy)
{
  Tracked* pItem = new Tracked(7);
  {
    WDL_PtrList<Tracked> borrowing;
    borrowing.Add(pItem);
  }
  // The plain list borrows its pointers, so the item is still alive after the list goes out of
  // scope.
  EXPECT_EQ(Tracked::alive, 1);
  {
    WDL_PtrList_DeleteOnDestroy<Tracked> owning;
    owning.Add(pItem);
    owning.Add(new Tracked(8));
  }
  // The owning list freed both items, including the one that had outlived the borrowing list.
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(WDL_PtrList, EmptyKeepsListUsable)
{
  WDL_PtrList_DeleteOnDestroy<Tracked> list;
  list.Add(new Tracked(1));
  list.Empty(true);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(Tracked::alive, 0);
  // After Empty the list accepts new items and starts again at index 0.
  list.Add(new Tracked(2));
  EXPECT_EQ(list.Get(0)->value, 2);
}
