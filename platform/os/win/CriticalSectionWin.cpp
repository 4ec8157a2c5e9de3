/*
 * Wraps a Windows CRITICAL_SECTION kept in the class's own storage bytes, and each method casts
 * that storage to the system type. The static checks stop the build if CRITICAL_SECTION differs in
 * size from the storage or needs more than pointer alignment.
 */
#include "platform/os/CriticalSection.h"

#include <windows.h>

namespace os
{
namespace
{

static_assert(sizeof(CRITICAL_SECTION) == CriticalSection::kStorageSize, "storage fits CRITICAL_SECTION");
static_assert(alignof(CRITICAL_SECTION) <= alignof(void*), "storage is aligned for CRITICAL_SECTION");

} // namespace

CriticalSection::CriticalSection() { InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(mStorage)); }

CriticalSection::~CriticalSection() { DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(mStorage)); }

void CriticalSection::Enter() { EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(mStorage)); }

// A nonzero result means the section is now held, and Leave must follow.
bool CriticalSection::TryEnter() { return TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(mStorage)) != 0; }

void CriticalSection::Leave() { LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(mStorage)); }

} // namespace os
