#pragma once

// WDL_String: a growable, zero-terminated byte string holding UTF-8 text.
//
// - Get() never returns null: a string that holds nothing gives "".
// - Lengths and positions are in bytes, as int. Texts longer than kMaxLength bytes are refused.
// - A `maxlen` argument of 0 or less means "the whole source"; a positive one copies at most that
//   many bytes (which may cut a multi-byte UTF-8 character, as with any byte-counted copy).
// - Every function that may allocate returns false (and leaves the string as it was) when memory
//   cannot be had. Nothing throws.
// - The length is the position of the first zero byte, so text written through the mutable Get()
//   (after SetLen) is measured correctly.
//
// Not thread safe; allocates, so never used on the audio thread.

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

class WDL_String
{
public:
  static constexpr int kMaxLength = INT_MAX - 1;

  WDL_String() = default;

  explicit WDL_String(const char* pText, int maxlen = 0) { Set(pText, maxlen); }

  WDL_String(const WDL_String& other) { Set(other.Get()); }

  WDL_String(WDL_String&& other) noexcept
    : mBuf(other.mBuf), mCapacity(other.mCapacity)
  {
    other.mBuf = nullptr;
    other.mCapacity = 0;
  }

  WDL_String& operator=(const WDL_String& other)
  {
    if (this != &other)
      Set(other.Get());
    return *this;
  }

  WDL_String& operator=(WDL_String&& other) noexcept
  {
    if (this != &other)
    {
      std::free(mBuf);
      mBuf = other.mBuf;
      mCapacity = other.mCapacity;
      other.mBuf = nullptr;
      other.mCapacity = 0;
    }
    return *this;
  }

  ~WDL_String() { std::free(mBuf); }

  /** The text; never null. */
  const char* Get() const { return mBuf ? mBuf : ""; }

  /** The text for writing in place, up to GetLength() bytes (SetLen sizes it); never null. */
  char* Get()
  {
    if (mBuf)
      return mBuf;
    mEmpty = 0;
    return &mEmpty;
  }

  int GetLength() const { return mBuf ? static_cast<int>(std::strlen(mBuf)) : 0; }

  /** Replaces the text with at most maxlen bytes of pText (all of it when maxlen <= 0).
   * A null pText empties the string. */
  bool Set(const char* pText, int maxlen = 0)
  {
    const int n = SourceLength(pText, maxlen);
    if (n < 0 || !Reserve(n))
      return false;
    if (n > 0)
      std::memmove(mBuf, pText, static_cast<size_t>(n));
    if (mBuf)
      mBuf[n] = 0;
    return true;
  }

  /** Appends at most maxlen bytes of pText (all of it when maxlen <= 0). */
  bool Append(const char* pText, int maxlen = 0) { return Insert(pText, GetLength(), maxlen); }

  /** Inserts at most maxlen bytes of pText at byte position (clamped to 0..GetLength()). */
  bool Insert(const char* pText, int position, int maxlen = 0)
  {
    const int n = SourceLength(pText, maxlen);
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    const int length = GetLength();
    if (n > kMaxLength - length)
      return false;
    if (position < 0)
      position = 0;
    if (position > length)
      position = length;
    // pText may point into our own buffer: remember where, the buffer may move.
    const std::less<const char*> before;
    const bool inside = mBuf && !before(pText, mBuf) && before(pText, mBuf + mCapacity);
    const size_t offset = inside ? static_cast<size_t>(pText - mBuf) : 0;
    if (!Reserve(length + n))
      return false;
    if (inside)
    {
      // Copy the source out first; it may overlap the part that moves.
      char* pCopy = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
      if (!pCopy)
        return false;
      std::memcpy(pCopy, mBuf + offset, static_cast<size_t>(n));
      std::memmove(mBuf + position + n, mBuf + position, static_cast<size_t>(length - position) + 1);
      std::memcpy(mBuf + position, pCopy, static_cast<size_t>(n));
      std::free(pCopy);
    }
    else
    {
      std::memmove(mBuf + position + n, mBuf + position, static_cast<size_t>(length - position) + 1);
      std::memcpy(mBuf + position, pText, static_cast<size_t>(n));
    }
    return true;
  }

  /** Removes up to len bytes from byte position; out-of-range parts are ignored. */
  void DeleteSub(int position, int len)
  {
    const int length = GetLength();
    if (position < 0 || position >= length || len <= 0)
      return;
    if (len > length - position)
      len = length - position;
    std::memmove(mBuf + position, mBuf + position + len, static_cast<size_t>(length - position - len) + 1);
  }

  /** Makes the text exactly length bytes long: shorter by cutting, longer by filling with fill.
   * The bytes up to length may then be written through Get(). */
  bool SetLen(int length, char fill = ' ')
  {
    if (length < 0 || !Reserve(length))
      return false;
    if (!mBuf)
      return true; // length 0 and nothing allocated
    const int old = GetLength();
    if (length > old)
      std::memset(mBuf + old, fill, static_cast<size_t>(length - old));
    mBuf[length] = 0;
    return true;
  }

  /** Replaces the text with printf-style output of at most maxlen bytes. */
  bool SetFormatted(int maxlen, const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
  {
    va_list args;
    va_start(args, pFormat);
    WDL_String formatted;
    const bool ok = formatted.FormatV(maxlen, pFormat, args);
    va_end(args);
    if (ok)
      *this = static_cast<WDL_String&&>(formatted);
    return ok;
  }

  /** Appends printf-style output of at most maxlen bytes. */
  bool AppendFormatted(int maxlen, const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
  {
    va_list args;
    va_start(args, pFormat);
    WDL_String formatted;
    const bool ok = formatted.FormatV(maxlen, pFormat, args);
    va_end(args);
    return ok && Append(formatted.Get());
  }

  // Path helpers; the separator is '/'.

  /** The part after the last '/' (the whole text when there is none). */
  const char* get_filepart() const
  {
    const char* p = std::strrchr(Get(), '/');
    return p ? p + 1 : Get();
  }

  /** The extension of the file part including its '.', or "" when it has none. */
  const char* get_fileext() const
  {
    const char* p = std::strrchr(get_filepart(), '.');
    return p ? p : Get() + GetLength();
  }

  /** Removes the extension of the file part (including the '.'); true when there was one. */
  bool remove_fileext()
  {
    const char* pExt = get_fileext();
    if (!*pExt)
      return false;
    const int position = static_cast<int>(pExt - Get());
    SetLen(position);
    return true;
  }

  /** Removes the file part, and with it the last '/' unless keepTrailingSlash; true when a '/' was found. */
  bool remove_filepart(bool keepTrailingSlash = false)
  {
    const char* p = std::strrchr(Get(), '/');
    if (!p)
    {
      SetLen(0);
      return false;
    }
    SetLen(static_cast<int>(p - Get()) + (keepTrailingSlash ? 1 : 0));
    return true;
  }

  bool operator==(const WDL_String& other) const { return std::strcmp(Get(), other.Get()) == 0; }
  bool operator!=(const WDL_String& other) const { return !(*this == other); }
  bool operator==(const char* pText) const { return std::strcmp(Get(), pText ? pText : "") == 0; }
  bool operator!=(const char* pText) const { return !(*this == pText); }

private:
  /** Bytes to take from pText under maxlen, or -1 when more than kMaxLength. */
  static int SourceLength(const char* pText, int maxlen)
  {
    if (!pText)
      return 0;
    size_t n;
    if (maxlen <= 0)
      n = std::strlen(pText);
    else
    {
      // Reads no further than maxlen bytes, so a bounded source needs no terminator at all.
      const void* pEnd = std::memchr(pText, 0, static_cast<size_t>(maxlen));
      n = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - pText) : static_cast<size_t>(maxlen);
    }
    return n > static_cast<size_t>(kMaxLength) ? -1 : static_cast<int>(n);
  }

  /** Makes room for length bytes plus the terminator. */
  bool Reserve(int length)
  {
    if (length < 0 || length > kMaxLength)
      return false;
    const size_t needed = static_cast<size_t>(length) + 1;
    if (needed <= mCapacity)
      return true;
    if (length == 0 && !mBuf)
      return true; // the empty string needs no storage
    size_t capacity = mCapacity < 16 ? 16 : mCapacity;
    while (capacity < needed)
      capacity = capacity > (static_cast<size_t>(kMaxLength) + 1) / 2 ? needed : capacity * 2;
    char* pNew = static_cast<char*>(std::realloc(mBuf, capacity));
    if (!pNew)
      return false;
    if (!mBuf)
      pNew[0] = 0;
    mBuf = pNew;
    mCapacity = capacity;
    return true;
  }

  bool FormatV(int maxlen, const char* pFormat, va_list args)
  {
    if (!pFormat)
      return false;
    if (maxlen <= 0)
      return Set("");
    if (!Reserve(maxlen))
      return false;
    const int written = std::vsnprintf(mBuf, static_cast<size_t>(maxlen) + 1, pFormat, args);
    if (written < 0)
    {
      mBuf[0] = 0;
      return false;
    }
    return true;
  }

  char* mBuf = nullptr;
  size_t mCapacity = 0;
  char mEmpty = 0;
};
