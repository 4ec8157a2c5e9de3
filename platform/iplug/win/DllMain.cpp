// Windows: every deliverable's DllMain records its module's handle for the framework (the
// editor's window class and the module's fonts and pictures), whatever the reason of the call.
#include "platform/iplug/IPlugModule.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  (void) reason;
  (void) reserved;
  iplug::SetModuleInstance(instance);
  return TRUE;
}
