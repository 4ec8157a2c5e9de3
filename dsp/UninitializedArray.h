#pragma once
// A fixed array of a trivial type whose elements start unset: allocating one touches none of its
// memory, so a large ring that is written before it is read costs nothing until it is used (the
// pages are mapped as it fills, a few at a time). Its owner must write each element before reading
// it. A copy copies the bytes, set or not.

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

template <class T>
class UninitializedArray
{
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>,
                "elements are left unset and copied as bytes");

public:
  UninitializedArray() = default;
  explicit UninitializedArray(size_t size)
    : mData(size > 0 ? new T[size] : nullptr)
    , mSize(size)
  {
  }
  UninitializedArray(const UninitializedArray& other)
    : UninitializedArray(other.mSize)
  {
    if (mSize > 0)
      std::memcpy(mData.get(), other.mData.get(), mSize * sizeof(T));
  }
  UninitializedArray& operator=(const UninitializedArray& other)
  {
    if (this != &other)
    {
      UninitializedArray copy(other);
      swap(copy);
    }
    return *this;
  }
  UninitializedArray(UninitializedArray&&) noexcept = default;
  UninitializedArray& operator=(UninitializedArray&&) noexcept = default;

  T& operator[](size_t i) { return mData[i]; }
  const T& operator[](size_t i) const { return mData[i]; }
  T* data() { return mData.get(); }
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  void swap(UninitializedArray& other) noexcept
  {
    mData.swap(other.mData);
    std::swap(mSize, other.mSize);
  }
  // Frees the elements; the array is empty.
  void reset()
  {
    mData.reset();
    mSize = 0;
  }

private:
  std::unique_ptr<T[]> mData;
  size_t mSize = 0;
};
