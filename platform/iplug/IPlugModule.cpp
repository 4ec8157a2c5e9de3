/*
 * Keeps the module handle in an atomic, so any thread may write or read it.
 */
#include "platform/iplug/IPlugModule.h"

#include <atomic>

namespace iplug {
namespace {

std::atomic<void*> gModuleInstance{nullptr};

} // namespace

void SetModuleInstance(void* handle) { gModuleInstance.store(handle); }

void* GetModuleInstance() { return gModuleInstance.load(); }

} // namespace iplug
