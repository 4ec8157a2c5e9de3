#pragma once
// A fixed array of doubles starting on a 64-byte boundary, so that vector loads of whole cache
// lines never straddle one at its start. Allocated once, freed by its owner.
//
// The contents start unset: the resampler stages write every sample before reading it, apart from
// their zero history, which they clear themselves. Large buffers are mapped with their pages
// already in place (zeroed by the system), so that the audio thread never takes a page fault on
// them: a fault costs far more than the few microseconds of a zero page mapped in bulk.

#include <atomic>
#include <cstddef>

namespace r8b {

class CDSPBuffer
{
public:
  static constexpr size_t kAlignment = 64;
  // Buffers of at least this many bytes are mapped with their pages in place.
  static constexpr size_t kMapBytes = 64 * 1024;

  CDSPBuffer() = default;
  // size: number of doubles, >= 0.
  explicit CDSPBuffer(int size) { Alloc(size); }
  ~CDSPBuffer() { Free(); }

  CDSPBuffer(const CDSPBuffer&) = delete;
  CDSPBuffer& operator=(const CDSPBuffer&) = delete;
  CDSPBuffer(CDSPBuffer&& other) noexcept;
  CDSPBuffer& operator=(CDSPBuffer&& other) noexcept;

  // Replaces the contents with size unset doubles.
  void Alloc(int size);
  void Free();
  void Clear();
  // Zeroes the first count doubles (count <= size).
  void ClearFirst(int count);

  double* Get() { return mData; }
  const double* Get() const { return mData; }
  int GetSize() const { return mSize; }
  // Bytes held, alignment slack included.
  size_t GetMemoryBytes() const { return mAllocation ? mSize * sizeof(double) + kAlignment : 0; }
  // Bytes of all mapped buffers of the process (they are not on the C library's heap).
  static size_t GetMappedBytes() { return sMappedBytes.load(std::memory_order_relaxed); }

private:
  void* mAllocation = nullptr;
  size_t mMappedBytes = 0; // 0: mAllocation came from operator new
  double* mData = nullptr;
  int mSize = 0;

  static std::atomic<size_t> sMappedBytes;
};

} // namespace r8b
