#pragma once
// A value that one thread writes while another reads it, where the reader needs the latest value
// whole (never torn) but no order against other memory: the settings members that mirror the
// parameters, the stage caches and the request flags the audio thread serves. Reads and writes
// look like those of the plain value, so the code that uses it reads as before.
//
// [any-thread] Lock-free (checked at compile time): the audio thread reads these.

#include <atomic>

template <class T>
class RelaxedAtomic
{
  static_assert(std::atomic<T>::is_always_lock_free, "the audio thread must never wait on it");

public:
  constexpr RelaxedAtomic(T value = T()) noexcept : mValue(value) {}
  RelaxedAtomic(const RelaxedAtomic& other) noexcept : mValue(other.Load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept
  {
    Store(other.Load());
    return *this;
  }
  RelaxedAtomic& operator=(T value) noexcept
  {
    Store(value);
    return *this;
  }

  operator T() const noexcept { return Load(); }
  T Load() const noexcept { return mValue.load(std::memory_order_relaxed); }
  void Store(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }
  // The value before, replaced by value in one step: a request taken and cleared together.
  T Exchange(T value) noexcept { return mValue.exchange(value, std::memory_order_relaxed); }

private:
  std::atomic<T> mValue;
};
