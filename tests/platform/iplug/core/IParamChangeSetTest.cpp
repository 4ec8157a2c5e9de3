/*
 * Tests a set of changed parameter indices. Mark records an index, and Take calls back once for
 * each marked index in ascending order, then leaves the set empty. It also checks that marks from
 * several threads survive while another thread drains the set.
 */
#include "platform/iplug/IParamChangeSet.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace iplug;

namespace {

std::vector<int> TakeAll(IParamChangeSet& set)
{
  std::vector<int> taken;
  set.Take([&](int paramIdx) { taken.push_back(paramIdx); });
  return taken;
}

} // namespace

TEST(IParamChangeSet, TakesEachMarkedParameterOnceInIndexOrder)
{
  IParamChangeSet set(149);
  // Index 3 is marked twice but comes back once, and -1, 149 and 1000 lie outside the 149
  // parameters, so they are dropped.
  for (int paramIdx : {148, 3, 64, 3, 63, -1, 149, 1000})
    set.Mark(paramIdx);
  EXPECT_EQ(TakeAll(set), (std::vector<int>{3, 63, 64, 148}));
  EXPECT_TRUE(TakeAll(set).empty());
  set.Mark(0);
  EXPECT_EQ(TakeAll(set), std::vector<int>{0});
}

TEST(IParamChangeSet, MarkAllMarksExactlyTheParameters)
{
  // The sizes include 63, 64, 65 and 128, so the checks run on both sides of 64 and at 128.
  for (int n : {1, 63, 64, 65, 128, 149})
  {
    IParamChangeSet set(n);
    set.MarkAll();
    const std::vector<int> taken = TakeAll(set);
    ASSERT_EQ(static_cast<int>(taken.size()), n) << n;
    EXPECT_EQ(taken.front(), 0);
    EXPECT_EQ(taken.back(), n - 1);
  }
  // With no parameters, neither MarkAll nor Mark(0) leaves anything to take.
  IParamChangeSet none(0);
  none.MarkAll();
  none.Mark(0);
  EXPECT_TRUE(TakeAll(none).empty());
}

TEST(IParamChangeSet, ManyThreadsMarkingWhileOneTakesLoseNothing)
{
  constexpr int kParams = 149;
  constexpr int kThreads = 4;
  IParamChangeSet set(kParams);
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&set, t] {
      for (int i = 0; i < 20000; ++i)
        set.Mark((i * 7 + t * 31) % kParams);
    });
  std::set<int> taken;
  // Takes run while the producers still mark. The last Take after the joins collects whatever was
  // marked late, so the union must hold all 149 indices.
  for (int round = 0; round < 200; ++round)
    set.Take([&](int paramIdx) { taken.insert(paramIdx); });
  for (std::thread& producer : producers)
    producer.join();
  set.Take([&](int paramIdx) { taken.insert(paramIdx); });
  EXPECT_EQ(static_cast<int>(taken.size()), kParams);
  EXPECT_TRUE(TakeAll(set).empty());
}
