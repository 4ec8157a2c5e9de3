#pragma once
// A growable byte buffer for state and preset data. Appending returns the new size; reading at a
// position returns the position after the value, or -1 when the value does not lie wholly inside
// the buffer. Values are stored in the machine's byte order (little-endian on every target).

#include "platform/iplug/WDL_String.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace iplug {

class IByteChunk
{
public:
  IByteChunk() = default;

  // Appends size bytes; returns the new size, or 0 when the chunk cannot grow that far.
  int PutBytes(const void* pData, int size)
  {
    if (size < 0 || (size > 0 && !pData) || size > std::numeric_limits<int>::max() - Size())
      return 0;
    const auto* bytes = static_cast<const uint8_t*>(pData);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
    return Size();
  }

  // Copies size bytes from startPos into pData; returns the position after them, or -1.
  int GetBytes(void* pData, int size, int startPos) const
  {
    if (startPos < 0 || size < 0 || startPos > Size() || size > Size() - startPos)
      return -1;
    if (size > 0)
      std::memcpy(pData, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  template <class T>
  int Put(const T* pValue)
  {
    static_assert(std::is_trivially_copyable<T>::value, "only plain values go into a chunk");
    return PutBytes(pValue, static_cast<int>(sizeof(T)));
  }

  template <class T>
  int Get(T* pValue, int startPos) const
  {
    static_assert(std::is_trivially_copyable<T>::value, "only plain values come out of a chunk");
    return GetBytes(pValue, static_cast<int>(sizeof(T)), startPos);
  }

  // Overwrites a value already in the chunk (a size field written as a placeholder, say); returns
  // the position after it, or -1 when the value does not lie wholly inside the chunk.
  template <class T>
  int Set(const T* pValue, int startPos)
  {
    static_assert(std::is_trivially_copyable<T>::value, "only plain values go into a chunk");
    const int size = static_cast<int>(sizeof(T));
    if (startPos < 0 || startPos > Size() || size > Size() - startPos)
      return -1;
    std::memcpy(mBytes.data() + startPos, pValue, sizeof(T));
    return startPos + size;
  }

  // A text as a 32-bit length followed by its characters, without a terminating zero.
  int PutStr(const char* str)
  {
    const size_t length = str ? std::strlen(str) : 0;
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      return 0;
    const int32_t size = static_cast<int32_t>(length);
    const int oldSize = Size();
    if (!Put(&size) || (size > 0 && !PutBytes(str, size)))
    {
      Resize(oldSize);
      return 0;
    }
    return Size();
  }

  // Reads a text written by PutStr into str; returns the position after it, or -1 (str is then
  // left empty).
  int GetStr(WDL_String& str, int startPos) const
  {
    str.Set("");
    int32_t size = 0;
    const int pos = Get(&size, startPos);
    if (pos < 0 || size < 0 || size > Size() - pos)
      return -1;
    // A zero length would mean "up to the terminator" to Set; the text has none.
    if (size > 0)
      str.Set(reinterpret_cast<const char*>(mBytes.data() + pos), size);
    return pos + size;
  }

  // Appends the whole of another chunk.
  int PutChunk(const IByteChunk* pChunk) { return pChunk ? PutBytes(pChunk->GetData(), pChunk->Size()) : 0; }

  void Clear() { mBytes.clear(); }
  int Size() const { return static_cast<int>(mBytes.size()); }
  // Grows (with zeros) or shrinks the chunk; returns the new size.
  int Resize(int newSize)
  {
    mBytes.resize(static_cast<size_t>(newSize > 0 ? newSize : 0));
    return Size();
  }
  uint8_t* GetData() { return mBytes.empty() ? nullptr : mBytes.data(); }
  const uint8_t* GetData() const { return mBytes.empty() ? nullptr : mBytes.data(); }

  bool IsEqual(const IByteChunk& other) const { return mBytes == other.mBytes; }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
