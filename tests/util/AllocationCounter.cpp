/*
 * Replaces every global operator new and delete form, so each allocation passes through a counter.
 * The counter only ticks while the calling thread has counting switched on. The flag and the count
 * are thread_local, so allocations on other threads never reach this thread's count. Plain blocks
 * and aligned blocks each go back to their matching free function.
 */
#include "util/AllocationCounter.h"

#include <cstdlib>
#include <new>
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace {

thread_local bool tCounting = false;
thread_local size_t tCount = 0;

void* Allocate(size_t size)
{
  if (tCounting)
    ++tCount;
  // A zero-size request asks for 1 byte, so a non-null pointer comes back.
  if (void* p = std::malloc(size ? size : 1))
    return p;
  // Failure throws bad_alloc; no new handler is consulted.
  throw std::bad_alloc();
}

} // namespace

namespace testutil {

size_t AllocationsCounted() { return tCount; }

void BeginCountingAllocations()
{
  // Beginning resets the count, so counts never add up across scopes. Ending leaves the count
  // readable.
  tCount = 0;
  tCounting = true;
}

void EndCountingAllocations() { tCounting = false; }

} // namespace testutil

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// Counted like the throwing form, but returns whatever malloc gives, null included.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
  if (tCounting)
    ++tCount;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

void* AllocateAligned(size_t size, std::align_val_t alignment)
{
  if (tCounting)
    ++tCount;
  const size_t align = static_cast<size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become 32, and a size of
  // zero becomes one alignment unit.
  const size_t rounded = (size + align - 1) / align * align;
#if defined(_WIN32)
  // Windows' C library has no aligned_alloc; its aligned blocks go back through _aligned_free.
  if (void* p = _aligned_malloc(rounded ? rounded : align, align))
#else
  if (void* p = std::aligned_alloc(align, rounded ? rounded : align))
#endif
    return p;
  throw std::bad_alloc();
}

// This must only receive blocks from AllocateAligned, because on Windows those blocks go back
// through _aligned_free, not free.
void FreeAligned(void* p)
{
#if defined(_WIN32)
  _aligned_free(p);
#else
  std::free(p);
#endif
}

} // namespace

void* operator new(size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
