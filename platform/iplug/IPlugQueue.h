#pragma once
// A bounded lock-free queue for exactly one producer thread and one consumer thread. The storage is
// allocated once at construction; Push and Pop never allocate or block. A queue of N slots holds
// at most N - 1 elements.

#include <atomic>
#include <cstddef>
#include <vector>

namespace iplug {

template <class T>
class IPlugQueue
{
public:
  explicit IPlugQueue(size_t slots) : mSlots(slots < 2 ? 2 : slots) {}

  IPlugQueue(const IPlugQueue&) = delete;
  IPlugQueue& operator=(const IPlugQueue&) = delete;

  // [producer-thread]
  bool Push(const T& item)
  {
    const size_t write = mWrite.load(std::memory_order_relaxed);
    const size_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire))
      return false;
    mSlots[write] = item;
    mWrite.store(next, std::memory_order_release);
    return true;
  }

  // [consumer-thread]
  bool Pop(T& item)
  {
    const size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
      return false;
    item = mSlots[read];
    mRead.store(Next(read), std::memory_order_release);
    return true;
  }

  // [any-thread] a snapshot; exact when called from either end while the other is idle.
  size_t ElementsAvailable() const
  {
    const size_t write = mWrite.load(std::memory_order_acquire);
    const size_t read = mRead.load(std::memory_order_acquire);
    return write >= read ? write - read : write + mSlots.size() - read;
  }

  size_t Capacity() const { return mSlots.size() - 1; }

private:
  size_t Next(size_t index) const { return index + 1 == mSlots.size() ? 0 : index + 1; }

  std::vector<T> mSlots;
  alignas(64) std::atomic<size_t> mWrite{0};
  alignas(64) std::atomic<size_t> mRead{0};
};

} // namespace iplug
