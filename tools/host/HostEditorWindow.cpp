/*
 * The X11 side of the host window, with one display connection per window that is opened in Create
 * and closed in the destructor. Create makes a black, unmapped window that listens only for
 * structure events, and it registers WM_DELETE_WINDOW so that the close box arrives as a
 * ClientMessage. ProcessEvents runs when the connection's descriptor is readable and drains the
 * queue, updating the tracked size and the close flag. SaveAsPNG reads the window back at that
 * tracked size.
 */
#include "tools/host/HostEditorWindow.h"

#include "platform/iplug/graphics/x11/X11Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace sheercut_host {

HostEditorWindow::~HostEditorWindow()
{
  if (mDisplay)
  {
    if (mWindow)
      XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
  }
}

bool HostEditorWindow::Create(const std::string& title, int w, int h, std::string& error)
{
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
  {
    error = "cannot open the X display (is DISPLAY set?)";
    return false;
  }
  // Sizes are clamped to at least one pixel, since X does not take a zero-sized window.
  mWidth = std::max(1, w);
  mHeight = std::max(1, h);
  const int screen = DefaultScreen(mDisplay);
  mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, static_cast<unsigned>(mWidth),
                                static_cast<unsigned>(mHeight), 0, BlackPixel(mDisplay, screen),
                                BlackPixel(mDisplay, screen));
  XStoreName(mDisplay, mWindow, title.c_str());
  // StructureNotifyMask delivers both the MapNotify that Show waits for and the ConfigureNotify
  // that tracks the size.
  XSelectInput(mDisplay, mWindow, StructureNotifyMask);
  Atom deleteAtom = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(mDisplay, mWindow, &deleteAtom, 1);
  mDeleteAtom = deleteAtom;
  XFlush(mDisplay);
  return true;
}

void HostEditorWindow::Show()
{
  if (!mDisplay)
    return;
  XMapRaised(mDisplay, mWindow);
  XEvent event;
  // XWindowEvent blocks and drops other structure events until MapNotify, so the window is on
  // screen before playback and the screenshot.
  do
    XWindowEvent(mDisplay, mWindow, StructureNotifyMask, &event);
  while (event.type != MapNotify);
}

void HostEditorWindow::Hide()
{
  if (!mDisplay)
    return;
  XUnmapWindow(mDisplay, mWindow);
  XFlush(mDisplay);
}

bool HostEditorWindow::Resize(int w, int h)
{
  if (!mDisplay || w <= 0 || h <= 0)
    return false;
  mWidth = w;
  mHeight = h;
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFlush(mDisplay);
  return true;
}

int HostEditorWindow::GetEventFD() const { return mDisplay ? ConnectionNumber(mDisplay) : -1; }

void HostEditorWindow::ProcessEvents()
{
  // One wakeup of the descriptor can leave several events buffered by Xlib, so all of them are
  // drained here.
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == ClientMessage && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
      mCloseRequested = true;
    else if (event.type == ConfigureNotify)
    {
      // Sizes set by the window manager are tracked too, so the screenshot uses the window's real
      // size.
      mWidth = event.xconfigure.width;
      mHeight = event.xconfigure.height;
    }
  }
}

bool HostEditorWindow::SaveAsPNG(const std::string& path)
{
  return mDisplay && iplug::igraphics::SaveX11WindowAsPNG(mDisplay, mWindow, mWidth, mHeight, path.c_str());
}

} // namespace sheercut_host
