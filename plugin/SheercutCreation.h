#pragma once
// Instance creation for the format entries: every deliverable constructs Sheercut the same way,
// one instance at a time under its process-wide creation lock. Compiled into each deliverable with
// that deliverable's format base, so each has its own lock.

#include "platform/os/CriticalSection.h"
#include "plugin/Sheercut.h"

// Serialises instance construction; created on first use, deleted at unload.
inline os::CriticalSection& InstanceMutex()
{
  static os::CriticalSection gInstanceMutex;
  return gInstanceMutex;
}

// [main-thread] A new instance with the editor half the factory makes (the deliverables hand in
// MakeSheercutEditor), or null when its construction failed (the host then gets no instance rather
// than an exception through its C interface).
inline Sheercut* CreateSheercut(const iplug::InstanceInfo& info, SheercutEditorFactory makeEditor)
{
  os::CriticalSectionLock lock(InstanceMutex());
  try
  {
    return new Sheercut(info, makeEditor);
  }
  catch (...)
  {
    return nullptr;
  }
}
