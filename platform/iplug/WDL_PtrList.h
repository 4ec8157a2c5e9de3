#pragma once

// WDL_PtrList<T>: an ordered list of pointers to T.
//
// Ownership is the caller's choice per call: Delete, DeletePtr and Empty free the items they
// remove (with delete) only when asked by wantDelete. The destructor of WDL_PtrList frees no item;
// a list that owns its items either empties itself with Empty(true) or is declared as
// WDL_PtrList_DeleteOnDestroy<T>, whose destructor deletes every item still in it.
//
// Indices are int; Get() of an index out of range gives null. Null items may be stored.
// Adding fails (returns null) when memory cannot be had or the list would exceed kMaxSize.
// Allocates, so never used on the audio thread.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

template <class T>
class WDL_PtrList
{
public:
  static constexpr int kMaxSize = INT_MAX / 2;

  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  WDL_PtrList(WDL_PtrList&& other) noexcept
    : mItems(other.mItems), mSize(other.mSize), mCapacity(other.mCapacity)
  {
    other.mItems = nullptr;
    other.mSize = other.mCapacity = 0;
  }

  /** Frees the list's storage but not the items (see WDL_PtrList_DeleteOnDestroy). */
  ~WDL_PtrList() { std::free(mItems); }

  int GetSize() const { return mSize; }

  /** The item at index, or null when index is out of range. */
  T* Get(int index) const { return index >= 0 && index < mSize ? mItems[index] : nullptr; }

  /** The last item, or null for an empty list. */
  T* GetLast() const { return Get(mSize - 1); }

  /** The items as an array of GetSize() pointers (null when the list never held one). */
  T* const* GetList() const { return mItems; }

  /** Appends pItem; returns pItem, or null when it could not be added. */
  T* Add(T* pItem) { return Insert(mSize, pItem); }

  /** Inserts pItem before index (clamped to 0..GetSize()); returns pItem, or null on failure. */
  T* Insert(int index, T* pItem)
  {
    if (!Grow())
      return nullptr;
    if (index < 0)
      index = 0;
    if (index > mSize)
      index = mSize;
    std::memmove(mItems + index + 1, mItems + index, sizeof(T*) * static_cast<size_t>(mSize - index));
    mItems[index] = pItem;
    ++mSize;
    return pItem;
  }

  /** Index of the first occurrence of pItem, or -1. */
  int Find(const T* pItem) const
  {
    for (int i = 0; i < mSize; ++i)
      if (mItems[i] == pItem)
        return i;
    return -1;
  }

  /** Removes the item at index, deleting it when wantDelete; false when index is out of range. */
  bool Delete(int index, bool wantDelete = false)
  {
    if (index < 0 || index >= mSize)
      return false;
    T* pItem = mItems[index];
    std::memmove(mItems + index, mItems + index + 1, sizeof(T*) * static_cast<size_t>(mSize - index - 1));
    --mSize;
    if (wantDelete)
      delete pItem;
    return true;
  }

  /** Removes the first occurrence of pItem, deleting it when wantDelete; false when not found. */
  bool DeletePtr(const T* pItem, bool wantDelete = false) { return Delete(Find(pItem), wantDelete); }

  /** Removes every item, deleting each when wantDelete; keeps the storage for reuse. */
  void Empty(bool wantDelete = false)
  {
    // Take items off the end one by one, so an item's destructor never sees a freed slot.
    while (mSize > 0)
    {
      T* pItem = mItems[--mSize];
      if (wantDelete)
        delete pItem;
    }
  }

private:
  bool Grow()
  {
    if (mSize < mCapacity)
      return true;
    if (mSize >= kMaxSize)
      return false;
    int capacity = mCapacity < 8 ? 8 : mCapacity * 2;
    if (capacity > kMaxSize)
      capacity = kMaxSize;
    if (static_cast<size_t>(capacity) > SIZE_MAX / sizeof(T*)) // 32-bit builds
      capacity = static_cast<int>(SIZE_MAX / sizeof(T*));
    if (capacity <= mSize)
      return false;
    T** pNew = static_cast<T**>(std::realloc(mItems, sizeof(T*) * static_cast<size_t>(capacity)));
    if (!pNew)
      return false;
    mItems = pNew;
    mCapacity = capacity;
    return true;
  }

  T** mItems = nullptr;
  int mSize = 0;
  int mCapacity = 0;
};

/** A WDL_PtrList that owns its items: its destructor deletes every item still in the list. */
template <class T>
class WDL_PtrList_DeleteOnDestroy : public WDL_PtrList<T>
{
public:
  WDL_PtrList_DeleteOnDestroy() = default;
  WDL_PtrList_DeleteOnDestroy(WDL_PtrList_DeleteOnDestroy&&) noexcept = default;
  ~WDL_PtrList_DeleteOnDestroy() { this->Empty(true); }
};
