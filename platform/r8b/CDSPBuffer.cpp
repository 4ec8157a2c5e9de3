#include "platform/r8b/CDSPBuffer.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace r8b {

CDSPBuffer::CDSPBuffer(CDSPBuffer&& other) noexcept
  : mAllocation(std::exchange(other.mAllocation, nullptr))
  , mData(std::exchange(other.mData, nullptr))
  , mSize(std::exchange(other.mSize, 0))
{
}

CDSPBuffer& CDSPBuffer::operator=(CDSPBuffer&& other) noexcept
{
  if (this != &other)
  {
    Free();
    mAllocation = std::exchange(other.mAllocation, nullptr);
    mData = std::exchange(other.mData, nullptr);
    mSize = std::exchange(other.mSize, 0);
  }
  return *this;
}

void CDSPBuffer::Alloc(int size)
{
  Free();
  if (size <= 0)
    return;
  mAllocation = ::operator new(static_cast<size_t>(size) * sizeof(double) + kAlignment);
  const auto address = reinterpret_cast<uintptr_t>(mAllocation);
  mData = reinterpret_cast<double*>((address + kAlignment - 1) &
                                    ~static_cast<uintptr_t>(kAlignment - 1));
  mSize = size;
  Clear();
}

void CDSPBuffer::Free()
{
  ::operator delete(mAllocation);
  mAllocation = nullptr;
  mData = nullptr;
  mSize = 0;
}

void CDSPBuffer::Clear()
{
  if (mData)
    std::memset(mData, 0, static_cast<size_t>(mSize) * sizeof(double));
}

} // namespace r8b
