#pragma once

// A user in front of an editor's X11 window, for window tests: xdotool moves the pointer, clicks
// and types; between the steps the window's events are served as a host's UI thread would serve
// them (the serve function: one timer tick of the plug-in). Positions are editor units, turned
// into the window's pixels with the editor's draw scale. A step that xdotool could not take fails
// the test.

#include "platform/iplug/graphics/IColor.h"
#include "util/Xdotool.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool, Status) would rename parts of it. Include this
// header after every header that Xlib's macros would harm.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace testutil
{

// An X error the window did not catch itself fails the test instead of ending the process (and
// leaving the server behind). A window test installs it with XSetErrorHandler.
inline int FailOnXError(Display*, XErrorEvent* pError)
{
  ADD_FAILURE() << "X error " << static_cast<int>(pError->error_code) << " in request "
                << static_cast<int>(pError->request_code);
  return 0;
}

class XWindowUser
{
public:
  // serve: one tick of the UI thread; eventFd: the window's connection (-1: none); scale: the
  // editor's draw scale now.
  XWindowUser(const char* xdotool, std::function<void()> serve, std::function<int()> eventFd,
              std::function<float()> scale)
  : mXdotool(xdotool), mServe(std::move(serve)), mEventFd(std::move(eventFd)), mScale(std::move(scale))
  {
    mDisplay = XOpenDisplay(nullptr);
  }
  ~XWindowUser()
  {
    if (mDisplay)
      XCloseDisplay(mDisplay);
  }
  XWindowUser(const XWindowUser&) = delete;
  XWindowUser& operator=(const XWindowUser&) = delete;

  // The user's own connection to the server (null when it could not be opened).
  Display* GetDisplay() const { return mDisplay; }
  void SetWindow(unsigned long window) { mWindow = window; }

  // Serves the window for ms, or until done() holds (then true).
  bool Pump(int ms, const std::function<bool()>& done = nullptr)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;)
    {
      mServe();
      if (done && done())
        return true;
      if (std::chrono::steady_clock::now() >= end)
        return !done;
      pollfd pfd = {mEventFd(), POLLIN, 0};
      poll(&pfd, 1, 5);
    }
  }

  // Runs xdotool with args, then serves the window for a moment; false (and a failure) when
  // xdotool failed. A round trip to the server first makes it handle every request before it
  // (xdotool's too: it has exited) and send the window its events, which the serving then takes.
  bool Xdo(const std::vector<std::string>& args, int settleMs = 60)
  {
    if (!mXdotool.Run(args))
    {
      std::string command;
      for (const std::string& a : args)
        command += " " + a;
      ADD_FAILURE() << "xdotool" << command << " failed";
      return false;
    }
    XSync(mDisplay, False);
    Pump(settleMs);
    return true;
  }

  // Moves the pointer to editor units (x, y) of the window.
  bool MoveTo(float x, float y)
  {
    const float s = mScale();
    const long px = std::lround(x * s), py = std::lround(y * s);
    int nowX = 0, nowY = 0;
    PointerPosition(nowX, nowY);
    // A synchronous move waits for the pointer to move: never ask for one to where it is.
    if (nowX == px && nowY == py)
      return true;
    return Xdo({"mousemove", "--sync", "--window", std::to_string(mWindow), std::to_string(px), std::to_string(py)});
  }
  bool ClickAt(float x, float y, int button = 1) { return MoveTo(x, y) && Xdo({"click", std::to_string(button)}); }
  // Presses at editor units (x, y), moves by (dx, dy) window pixels steps times, each move served
  // for settleMs, and releases. Without sync a move does not wait for the pointer: a window served
  // in another process may put the pointer back (a drag that holds it in place) before xdotool
  // sees it move.
  bool DragBy(float x, float y, int dx, int dy, int steps, int settleMs = 30, bool sync = true)
  {
    if (!MoveTo(x, y) || !Xdo({"mousedown", "1"}))
      return false;
    for (int i = 0; i < steps; ++i)
    {
      std::vector<std::string> move = {"mousemove_relative"};
      if (sync)
        move.push_back("--sync");
      for (const std::string& arg : {std::string("--"), std::to_string(dx), std::to_string(dy)})
        move.push_back(arg);
      if (!Xdo(move, settleMs))
        break;
    }
    return Xdo({"mouseup", "1"});
  }
  // Waits until intervalMs have passed since the last press this waited for, so that the next
  // press is taken on its own and not as the second of a double click.
  void WaitToPressAlone(int intervalMs)
  {
    std::this_thread::sleep_until(mLastPress + std::chrono::milliseconds(intervalMs + 50));
    mLastPress = std::chrono::steady_clock::now();
  }

  // The window's pixel at editor units (x, y), read back from the server.
  iplug::igraphics::IColor PixelAt(float x, float y)
  {
    const float s = mScale();
    XSync(mDisplay, False);
    XImage* pImage =
      XGetImage(mDisplay, mWindow, static_cast<int>(x * s), static_cast<int>(y * s), 1, 1, AllPlanes, ZPixmap);
    if (!pImage)
      return iplug::igraphics::IColor(0, 0, 0, 0);
    const unsigned long p = XGetPixel(pImage, 0, 0);
    XDestroyImage(pImage);
    return iplug::igraphics::IColor(255, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                    static_cast<int>(p & 0xFF));
  }

  // The pointer in the window's pixels.
  void PointerPosition(int& x, int& y)
  {
    Window root, child;
    int rootX, rootY;
    unsigned int mask;
    XQueryPointer(mDisplay, mWindow, &root, &child, &rootX, &rootY, &x, &y, &mask);
  }

  // Editor units (x, y) of the window in the screen's (root window's) pixels.
  void ToScreen(float x, float y, int& rootX, int& rootY)
  {
    const float s = mScale();
    Window child = 0;
    XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), static_cast<int>(x * s),
                          static_cast<int>(y * s), &rootX, &rootY, &child);
  }

private:
  Xdotool mXdotool;
  std::function<void()> mServe;
  std::function<int()> mEventFd;
  std::function<float()> mScale;
  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  std::chrono::steady_clock::time_point mLastPress;
};

} // namespace testutil
