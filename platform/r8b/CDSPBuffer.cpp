/*
 * Buffers of at least kMapBytes come from pages the system maps and faults in at once. Smaller
 * buffers, or any whose mapping fails, come from operator new with kAlignment spare bytes so the
 * start can be rounded up. Free undoes whichever path Alloc took, told apart by mMappedBytes, and
 * a process-wide atomic counts the mapped bytes.
 */
#include "platform/r8b/CDSPBuffer.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace r8b {
namespace {

// Zeroed pages of the system's, in place; null when the system has none to give.
void* MapPages(size_t bytes)
{
#if defined(_WIN32)
  void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (p)
  {
    // Committed pages come in at their first touch: touch them all now.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    for (size_t offset = 0; offset < bytes; offset += info.dwPageSize)
      static_cast<volatile char*>(p)[offset] = 0;
  }
  return p;
#else
  // MAP_POPULATE has Linux fault the pages in while mapping, the same effect as the touch loop on
  // Windows.
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
#endif
}

void UnmapPages(void* p, size_t bytes)
{
#if defined(_WIN32)
  (void) bytes;
  // MEM_RELEASE requires size 0 and frees the whole region VirtualAlloc reserved.
  VirtualFree(p, 0, MEM_RELEASE);
#else
  munmap(p, bytes);
#endif
}

} // namespace

std::atomic<size_t> CDSPBuffer::sMappedBytes{0};

CDSPBuffer::CDSPBuffer(CDSPBuffer&& other) noexcept
  : mAllocation(std::exchange(other.mAllocation, nullptr))
  , mMappedBytes(std::exchange(other.mMappedBytes, 0))
  , mData(std::exchange(other.mData, nullptr))
  , mSize(std::exchange(other.mSize, 0))
{
}

CDSPBuffer& CDSPBuffer::operator=(CDSPBuffer&& other) noexcept
{
  if (this != &other)
  {
    // Frees this buffer's own storage before taking the other's; the self check keeps it from
    // freeing what it would then take.
    Free();
    mAllocation = std::exchange(other.mAllocation, nullptr);
    mMappedBytes = std::exchange(other.mMappedBytes, 0);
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
  const size_t bytes = static_cast<size_t>(size) * sizeof(double);
  if (bytes >= kMapBytes)
  {
    // Page aligned, so 64-byte aligned.
    if (void* p = MapPages(bytes))
    {
      mAllocation = p;
      mMappedBytes = bytes;
      sMappedBytes += bytes;
      mData = static_cast<double*>(p);
      mSize = size;
      return;
    }
  }
  mAllocation = ::operator new(bytes + kAlignment);
  const auto address = reinterpret_cast<uintptr_t>(mAllocation);
  // Rounds up to the next multiple of 64: address 1000 gives (1000 + 63) & ~63 = 1024, and the
  // slack of at most 63 bytes fits in the kAlignment extra bytes.
  mData = reinterpret_cast<double*>((address + kAlignment - 1) & ~static_cast<uintptr_t>(kAlignment - 1));
  mSize = size;
}

void CDSPBuffer::Free()
{
  if (mMappedBytes > 0)
  {
    UnmapPages(mAllocation, mMappedBytes);
    sMappedBytes -= mMappedBytes;
  }
  else
  {
    ::operator delete(mAllocation);
  }
  mAllocation = nullptr;
  mMappedBytes = 0;
  mData = nullptr;
  mSize = 0;
}

void CDSPBuffer::Clear()
{
  ClearFirst(mSize);
}

void CDSPBuffer::ClearFirst(int count)
{
  // Clamped to mSize, so a count past the end clears only the doubles that exist.
  if (mData && count > 0)
    std::memset(mData, 0, static_cast<size_t>(count < mSize ? count : mSize) * sizeof(double));
}

} // namespace r8b
