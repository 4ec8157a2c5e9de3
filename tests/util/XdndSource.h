#pragma once

// The dragging side of the XDND protocol (version 5), as a file manager speaks it, for window
// tests: a connection and a window of its own own the XDND selection and offer a URI list. Start
// picks the target as toolkits do (the deepest window under the point that announces XdndAware),
// sends XdndEnter and XdndPosition; Serve answers what comes back until the drag is over: a status
// that accepts gets XdndDrop (one that refuses, XdndLeave), the target's request for the data gets
// the list, XdndFinished ends the drag. The caller serves the target between the calls to Serve.
//
// Include after GoogleTest: Xlib's macros (None, Bool, Status) would rename parts of it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace testutil
{

class XdndSource
{
public:
  // types: what the drag offers (the first three travel in XdndEnter, the rest in XdndTypeList).
  XdndSource(std::string data, std::vector<std::string> types = {"text/uri-list"})
  : mData(std::move(data))
  {
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay)
      return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    for (const std::string& type : types)
      mTypes.push_back(XInternAtom(mDisplay, type.c_str(), False));
    auto atom = [this](const char* name) { return XInternAtom(mDisplay, name, False); };
    mAware = atom("XdndAware");
    mEnter = atom("XdndEnter");
    mPosition = atom("XdndPosition");
    mStatus = atom("XdndStatus");
    mLeave = atom("XdndLeave");
    mDrop = atom("XdndDrop");
    mFinished = atom("XdndFinished");
    mSelection = atom("XdndSelection");
    mTypeList = atom("XdndTypeList");
    mActionCopy = atom("XdndActionCopy");
  }
  ~XdndSource()
  {
    if (mDisplay)
    {
      XDestroyWindow(mDisplay, mWindow);
      XCloseDisplay(mDisplay);
    }
  }
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  // Drags to (rootX, rootY) of the screen: false when no window there takes drops.
  bool Start(int rootX, int rootY)
  {
    if (!mDisplay)
      return false;
    mTarget = FindTarget(rootX, rootY);
    if (!mTarget)
      return false;
    XSetSelectionOwner(mDisplay, mSelection, mWindow, CurrentTime);
    if (mTypes.size() > 3)
      XChangeProperty(mDisplay, mWindow, mTypeList, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(mTypes.data()), static_cast<int>(mTypes.size()));
    long enter[5] = {static_cast<long>(mWindow), (5L << 24) | (mTypes.size() > 3 ? 1 : 0), 0, 0, 0};
    for (size_t i = 0; i < mTypes.size() && i < 3; ++i)
      enter[2 + i] = static_cast<long>(mTypes[i]);
    Send(mEnter, enter);
    const long position[5] = {static_cast<long>(mWindow), 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
                              static_cast<long>(mActionCopy)};
    Send(mPosition, position);
    mRunning = true;
    return true;
  }

  // Handles what waits on the source's connection. True while the drag runs.
  bool Serve()
  {
    while (mDisplay && XPending(mDisplay) > 0)
    {
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type == ClientMessage && event.xclient.message_type == mStatus && mRunning && !mDropSent)
      {
        mStatusSeen = true;
        mAccepted = (event.xclient.data.l[1] & 1) != 0;
        const long message[5] = {static_cast<long>(mWindow), 0, mAccepted ? CurrentTime : 0, 0, 0};
        if (mAccepted)
        {
          Send(mDrop, message);
          mDropSent = true;
        }
        else
        {
          Send(mLeave, message);
          mRunning = false;
        }
      }
      else if (event.type == ClientMessage && event.xclient.message_type == mFinished)
      {
        mFinishedSeen = true;
        mDropSucceeded = (event.xclient.data.l[1] & 1) != 0;
        mRunning = false;
      }
      else if (event.type == SelectionRequest)
        AnswerRequest(event.xselectionrequest);
    }
    return mRunning;
  }

  Window Target() const { return mTarget; }
  bool StatusSeen() const { return mStatusSeen; }
  bool Accepted() const { return mAccepted; }
  bool DataRequested() const { return mDataRequested; }
  bool FinishedSeen() const { return mFinishedSeen; }
  bool DropSucceeded() const { return mDropSucceeded; }

private:
  Window FindTarget(int rootX, int rootY)
  {
    Window found = 0;
    Window window = DefaultRootWindow(mDisplay);
    int x = rootX, y = rootY;
    for (int depth = 0; depth < 32; ++depth)
    {
      // The child of window under the point, then the point in the child's coordinates.
      Window child = 0, ignored = 0;
      int unused = 0;
      if (!XTranslateCoordinates(mDisplay, window, window, x, y, &unused, &unused, &child) || !child)
        break;
      XTranslateCoordinates(mDisplay, window, child, x, y, &x, &y, &ignored);
      window = child;
      if (IsAware(window))
        found = window;
    }
    return found;
  }

  bool IsAware(Window window)
  {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* pData = nullptr;
    const bool aware = XGetWindowProperty(mDisplay, window, mAware, 0, 1, False, XA_ATOM, &type, &format, &count,
                                          &after, &pData) == Success
                       && pData && type == XA_ATOM && count == 1;
    if (pData)
      XFree(pData);
    return aware;
  }

  void Send(Atom type, const long (&data)[5])
  {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = mDisplay;
    event.xclient.window = mTarget;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
      event.xclient.data.l[i] = data[i];
    XSendEvent(mDisplay, mTarget, False, NoEventMask, &event);
    XFlush(mDisplay);
  }

  void AnswerRequest(const XSelectionRequestEvent& request)
  {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = 0;
    bool offered = false;
    for (Atom type : mTypes)
      offered = offered || type == request.target;
    if (request.selection == mSelection && offered && request.property)
    {
      mDataRequested = true;
      XChangeProperty(mDisplay, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(mData.data()), static_cast<int>(mData.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(mDisplay, request.requestor, False, NoEventMask, &reply);
    XFlush(mDisplay);
  }

  std::string mData;
  std::vector<Atom> mTypes;
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  Window mTarget = 0;
  Atom mAware = 0, mEnter = 0, mPosition = 0, mStatus = 0, mLeave = 0, mDrop = 0, mFinished = 0, mSelection = 0,
       mTypeList = 0, mActionCopy = 0;
  bool mRunning = false;
  bool mStatusSeen = false;
  bool mAccepted = false;
  bool mDropSent = false;
  bool mDataRequested = false;
  bool mFinishedSeen = false;
  bool mDropSucceeded = false;
};

} // namespace testutil
