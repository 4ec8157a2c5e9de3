#pragma once
// Counts heap allocations made by the current thread while a scope is open. Link
// util/AllocationCounter.cpp into the test program: it replaces the global operator new.

#include <cstddef>

namespace testutil {

// Allocations counted on this thread since the counting began.
size_t AllocationsCounted();
void BeginCountingAllocations();
void EndCountingAllocations();

class CountAllocations
{
public:
  CountAllocations() { BeginCountingAllocations(); }
  ~CountAllocations() { EndCountingAllocations(); }
  size_t Count() const { return AllocationsCounted(); }
};

} // namespace testutil
