#pragma once
// A fixed array of doubles starting on a 64-byte boundary, so that vector loads of whole cache
// lines never straddle one at its start. Allocated once, zero-initialised, freed by its owner.

#include <cstddef>

namespace r8b {

class CDSPBuffer
{
public:
  static constexpr size_t kAlignment = 64;

  CDSPBuffer() = default;
  // size: number of doubles, >= 0.
  explicit CDSPBuffer(int size) { Alloc(size); }
  ~CDSPBuffer() { Free(); }

  CDSPBuffer(const CDSPBuffer&) = delete;
  CDSPBuffer& operator=(const CDSPBuffer&) = delete;
  CDSPBuffer(CDSPBuffer&& other) noexcept;
  CDSPBuffer& operator=(CDSPBuffer&& other) noexcept;

  // Replaces the contents with size zeros.
  void Alloc(int size);
  void Free();
  void Clear();

  double* Get() { return mData; }
  const double* Get() const { return mData; }
  int GetSize() const { return mSize; }
  // Bytes held, alignment slack included.
  size_t GetMemoryBytes() const { return mAllocation ? mSize * sizeof(double) + kAlignment : 0; }

private:
  void* mAllocation = nullptr;
  double* mData = nullptr;
  int mSize = 0;
};

} // namespace r8b
