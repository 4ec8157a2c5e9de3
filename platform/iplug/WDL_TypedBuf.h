#pragma once

// WDL_TypedBuf<T>: a growable array of plain values (T must be trivially copyable).
//
// - Storage grows in whole granules of `granularity` items (given to the constructor), so a
//   sequence of small Resize/Add calls reallocates rarely.
// - Items added by growing are zero-filled.
// - Resize returns the items, or null when memory for the new size cannot be had or the size is
//   refused (negative, or more than kMaxBytes of storage); the buffer is then left as it was.
//   A successful Resize never returns null, even for size 0.
// - Get() is null only while nothing was ever allocated.
// Allocates on growth, so sized in set-up and never grown on the audio thread.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class WDL_TypedBuf
{
  static_assert(std::is_trivially_copyable<T>::value, "WDL_TypedBuf holds plain values only");

public:
  static constexpr size_t kMaxBytes = static_cast<size_t>(INT_MAX);
  static constexpr int kDefaultGranularity = 4096 / sizeof(T) > 0 ? static_cast<int>(4096 / sizeof(T)) : 1;

  explicit WDL_TypedBuf(int granularity = kDefaultGranularity)
    : mGranularity(granularity > 0 ? granularity : 1)
  {
  }

  WDL_TypedBuf(const WDL_TypedBuf&) = delete;
  WDL_TypedBuf& operator=(const WDL_TypedBuf&) = delete;

  WDL_TypedBuf(WDL_TypedBuf&& other) noexcept
    : mItems(other.mItems), mSize(other.mSize), mCapacity(other.mCapacity), mGranularity(other.mGranularity)
  {
    other.mItems = nullptr;
    other.mSize = other.mCapacity = 0;
  }

  ~WDL_TypedBuf() { std::free(mItems); }

  T* Get() const { return mItems; }
  int GetSize() const { return mSize; }

  /** Sets the number of items; with resizeDown the storage also shrinks to fit. */
  T* Resize(int size, bool resizeDown = false)
  {
    if (size < 0 || static_cast<size_t>(size) > kMaxBytes / sizeof(T))
      return nullptr;
    // Whole granules, at least one, so that a successful call always has storage to point to.
    const size_t granule = static_cast<size_t>(mGranularity);
    size_t capacity = (static_cast<size_t>(size) + granule - 1) / granule * granule;
    if (capacity == 0)
      capacity = granule;
    if (capacity > kMaxBytes / sizeof(T))
      capacity = static_cast<size_t>(size) > 0 ? static_cast<size_t>(size) : 1;
    const size_t current = static_cast<size_t>(mCapacity);
    if (capacity > current && !resizeDown)
    {
      // Grow by half again at least, so that a run of Add calls reallocates O(log n) times.
      const size_t grown = (current + current / 2 + granule - 1) / granule * granule;
      if (grown > capacity && grown <= kMaxBytes / sizeof(T))
        capacity = grown;
    }
    if (capacity > current || (resizeDown && capacity < current))
    {
      T* pNew = static_cast<T*>(std::realloc(static_cast<void*>(mItems), capacity * sizeof(T)));
      if (!pNew)
        return nullptr;
      mItems = pNew;
      mCapacity = static_cast<int>(capacity);
    }
    if (size > mSize)
      std::memset(static_cast<void*>(mItems + mSize), 0, sizeof(T) * static_cast<size_t>(size - mSize));
    mSize = size;
    return mItems;
  }

  /** Appends one value; returns a pointer to it, or null when the buffer cannot grow. */
  T* Add(const T& value)
  {
    const T copy = value; // value may live in the buffer that Resize moves
    if (mSize == INT_MAX || !Resize(mSize + 1))
      return nullptr;
    mItems[mSize - 1] = copy;
    return mItems + mSize - 1;
  }

  /** Removes every item (storage is kept). */
  void Empty() { mSize = 0; }

private:
  T* mItems = nullptr;
  int mSize = 0;
  int mCapacity = 0;
  int mGranularity;
};
