// Closing the host tool's window as a window manager would. Apart from the tests that use it:
// Xlib's macros (None, Status, ...) must not reach them.

#include "formats/editor/HostToolRun.h"

#include <X11/Xlib.h>

namespace hosttoolrun {

bool CloseHostWindow(const std::string& window)
{
  Display* pDisplay = XOpenDisplay(nullptr);
  if (!pDisplay)
    return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(window));
  event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(pDisplay, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(pDisplay);
  return sent != 0;
}

} // namespace hosttoolrun
