#pragma once
// The module (shared library) the plug-in was loaded from, as its entry point recorded it: on
// Windows the DLL's instance handle from DllMain, which the editor needs for its window class and
// the module's resources. Null until recorded.

namespace iplug {

// [any-thread] Records the module's handle (each entry point of the module may call it).
void SetModuleInstance(void* handle);

// [any-thread]
void* GetModuleInstance();

} // namespace iplug
