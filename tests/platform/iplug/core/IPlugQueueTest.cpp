/*
 * Tests the fixed-slot queue in single-threaded and one-producer, one-consumer use, and the buffer
 * sender that queues packets and drops them when full.
 */
#include "platform/iplug/ISender.h"

#include <gtest/gtest.h>

#include <thread>

using namespace iplug;

TEST(IPlugQueue, HoldsOneLessThanItsSlotsAndKeepsOrder)
{
  IPlugQueue<int> queue(4);
  // Four slots give a capacity of 3, so the fourth push fails. After one pop, the freed slot takes
  // 5 behind 2 and 3, keeping first-in, first-out order across the wrap.
  EXPECT_EQ(queue.Capacity(), 3u);
  EXPECT_TRUE(queue.Push(1));
  EXPECT_TRUE(queue.Push(2));
  EXPECT_TRUE(queue.Push(3));
  EXPECT_FALSE(queue.Push(4));
  EXPECT_EQ(queue.ElementsAvailable(), 3u);
  int v = 0;
  EXPECT_TRUE(queue.Pop(v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(queue.Push(5));
  for (int expected : {2, 3, 5})
  {
    EXPECT_TRUE(queue.Pop(v));
    EXPECT_EQ(v, expected);
  }
  EXPECT_FALSE(queue.Pop(v));
}

TEST(IPlugQueue, OneProducerOneConsumerLoseNothingInOrder)
{
  IPlugQueue<int> queue(8);
  constexpr int kCount = 200000;
  // The producer retries each value until a push succeeds. The consumer must then see all 200000
  // values in strict sequence through only 8 slots.
  std::thread producer([&] {
    for (int i = 0; i < kCount;)
      if (queue.Push(i))
        ++i;
  });
  int expected = 0;
  while (expected < kCount)
  {
    int v = -1;
    if (queue.Pop(v))
    {
      ASSERT_EQ(v, expected);
      ++expected;
    }
  }
  producer.join();
}

TEST(IBufferSender, DropsPacketsWhenItsQueueIsFull)
{
  IBufferSender<5, 32, 1> sender;
  ISenderData<5, 1> packet;
  int accepted = 0;
  // Only 32 of the 40 pushes are accepted, and the first pop returns the first packet, whose tag
  // is 0.
  for (int i = 0; i < 40; ++i)
  {
    packet.ctrlTag = i;
    accepted += sender.PushData(packet) ? 1 : 0;
  }
  EXPECT_EQ(accepted, 32);
  EXPECT_TRUE(sender.PopData());
  EXPECT_EQ(sender.GetTransferData().ctrlTag, 0);
  EXPECT_EQ(sender.GetThresholdDb(), -90.0);
  // Five channels of one float: the packet the peak display receives is 52 bytes.
  EXPECT_EQ(sizeof(ISenderData<5, 1>), 52u);
}
