#pragma once

// CriticalSection: a recursive lock with the Windows critical section's behaviour: the thread
// that holds it may enter it again, and must leave it as often as it entered.
// CriticalSectionLock holds one for the lifetime of a scope.
//
// [any-thread] Enter blocks without allocating, so the audio thread may wait on it (the DSP lock
// is the one lock the audio thread takes). Not copyable or movable: it has an identity.
//
// On Windows it is Windows' own CRITICAL_SECTION (kept here as opaque storage, so that this
// header does not bring <windows.h> and its macros into every file); elsewhere a recursive mutex.

#if defined(_WIN32)
#include <cstddef>
#else
#include <mutex>
#endif

namespace os
{

#if defined(_WIN32)

class CriticalSection
{
public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter();

  /** Enters when no other thread holds the section; true when entered. */
  bool TryEnter();

  void Leave();

  /** The size of Windows' CRITICAL_SECTION on this target (checked where it is used). */
  static constexpr std::size_t kStorageSize = sizeof(void*) == 8 ? 40 : 24;

private:
  alignas(void*) unsigned char mStorage[kStorageSize];
};

#else

class CriticalSection
{
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { mMutex.lock(); }

  /** Enters when no other thread holds the section; true when entered. */
  bool TryEnter() { return mMutex.try_lock(); }

  void Leave() { mMutex.unlock(); }

private:
  std::recursive_mutex mMutex;
};

#endif

class CriticalSectionLock
{
public:
  explicit CriticalSectionLock(CriticalSection& section) : mSection(section) { mSection.Enter(); }
  ~CriticalSectionLock() { mSection.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
  CriticalSection& mSection;
};

} // namespace os
