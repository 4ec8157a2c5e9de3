#include "platform/iplug/graphics/x11/IGraphicsLinux.h"

#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/graphics/x11/IDesktopPrompts.h"
#include "platform/iplug/graphics/x11/URIList.h"
#include "platform/iplug/graphics/x11/X11Screenshot.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace iplug {
namespace igraphics {

namespace {

// Xlib reports a request's failure through one process-wide handler whose default ends the
// process. Around the calls that may fail (a parent id from the host that names no window) a
// handler that records the failures of the requests made since it was set stands in, and the
// host's own comes back afterwards. Failures of earlier requests, or of another connection (a
// host's, read on its own thread), still go to the host's handler: the trap needs no round trip
// of its own to keep them apart, only the one that collects its requests' replies.
struct XErrorTrapState
{
  Display* pDisplay = nullptr;
  unsigned long firstSerial = 0;
  XErrorHandler previous = nullptr;
  bool seen = false;
};
XErrorTrapState gXErrorTrap;

int RecordXError(Display* pDisplay, XErrorEvent* pError)
{
  // Serials wrap around: compared as a signed distance.
  if (pDisplay == gXErrorTrap.pDisplay && static_cast<long>(pError->serial - gXErrorTrap.firstSerial) >= 0)
  {
    gXErrorTrap.seen = true;
    return 0;
  }
  return gXErrorTrap.previous ? gXErrorTrap.previous(pDisplay, pError) : 0;
}

class XErrorTrap
{
public:
  // A trap set while another is set is that one: it reports the failures of every request since
  // the first was set.
  explicit XErrorTrap(Display* pDisplay) : mDisplay(pDisplay), mNested(gXErrorTrap.pDisplay != nullptr)
  {
    if (mNested)
      return;
    gXErrorTrap.pDisplay = pDisplay;
    gXErrorTrap.firstSerial = NextRequest(pDisplay);
    gXErrorTrap.seen = false;
    gXErrorTrap.previous = XSetErrorHandler(RecordXError);
  }
  ~XErrorTrap()
  {
    if (mNested)
      return;
    XSetErrorHandler(gXErrorTrap.previous);
    gXErrorTrap = {};
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // True when a request since the trap was set failed (one round trip).
  bool Failed()
  {
    XSync(mDisplay, False);
    return gXErrorTrap.seen;
  }

private:
  Display* mDisplay;
  bool mNested;
};

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | EnterWindowMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask;
constexpr unsigned int kButtonMasks = Button1Mask | Button2Mask | Button3Mask;

// A back buffer in memory shared with the server (MIT-SHM): the image that describes it to Xlib,
// the segment, and the display it is attached to; kept with the back buffer's surface and released
// with it.
struct SharedImage
{
  Display* pDisplay = nullptr;
  XImage* pImage = nullptr;
  XShmSegmentInfo segment = {};
};
const cairo_user_data_key_t kSharedImageKey{};

void ReleaseSharedImage(void* p)
{
  auto* pShared = static_cast<SharedImage*>(p);
  // The server detaches after whatever it was still to read from the segment (requests are served
  // in order); the segment itself goes when both sides have detached.
  XShmDetach(pShared->pDisplay, &pShared->segment);
  XFlush(pShared->pDisplay);
  pShared->pImage->data = nullptr; // not Xlib's to free
  XDestroyImage(pShared->pImage);
  shmdt(pShared->segment.shmaddr);
  delete pShared;
}

// The XDND version the window speaks, and the most of a dropped list it reads (in 32-bit units).
constexpr long kXdndVersion = 5;
constexpr long kMaxDropDataLongs = 64 * 1024;

} // namespace

void IGraphicsLinux::Damage::Add(int x, int y, int w, int h)
{
  if (w <= 0 || h <= 0)
    return;
  DamageRect added{x, y, x + w, y + h};
  // The new rectangle swallows those it overlaps (and they each other as it grows).
  for (size_t i = 0; i < mRects.size();)
  {
    const DamageRect& r = mRects[i];
    if (r.Overlaps(added))
    {
      added = {std::min(added.x1, r.x1), std::min(added.y1, r.y1), std::max(added.x2, r.x2), std::max(added.y2, r.y2)};
      mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    }
    else
      ++i;
  }
  mRects.push_back(added);
}

bool IGraphicsLinux::Damage::Overlaps(const DamageRect& r) const
{
  return std::any_of(mRects.begin(), mRects.end(), [&r](const DamageRect& d) { return d.Overlaps(r); });
}

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, float scale) : IGraphics(dlg, w, h, scale) {}

IGraphicsLinux::~IGraphicsLinux() { CloseWindow(); }

void* IGraphicsLinux::OpenWindow(void* pParent)
{
  if (mWindow)
    return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
    return nullptr;
  const int screen = DefaultScreen(mDisplay);
  mTopLevel = pParent == nullptr;
  mParent = mTopLevel ? RootWindow(mDisplay, screen) : static_cast<Window>(reinterpret_cast<uintptr_t>(pParent));
  mWindowW = std::max(1, WindowWidth());
  mWindowH = std::max(1, WindowHeight());

  {
    XErrorTrap trap(mDisplay);
    XSetWindowAttributes attributes = {};
    attributes.event_mask = kEventMask;
    // No background: an exposed part keeps what it showed until the back buffer covers it.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    mWindow = XCreateWindow(mDisplay, mParent, 0, 0, static_cast<unsigned>(mWindowW), static_cast<unsigned>(mWindowH),
                            0, CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap | CWBitGravity,
                            &attributes);
    if (trap.Failed())
    {
      if (mWindow)
        XDestroyWindow(mDisplay, mWindow);
      XSync(mDisplay, False);
      mWindow = 0;
    }
  }
  if (!mWindow)
  {
    XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    return nullptr;
  }

  if (mTopLevel)
  {
    const IPluginBase* pPlug = dynamic_cast<const IPluginBase*>(GetDelegate());
    XStoreName(mDisplay, mWindow, pPlug && pPlug->GetPluginName() ? pPlug->GetPluginName() : "Editor");
    mDeleteAtom = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {static_cast<Atom>(mDeleteAtom)};
    XSetWMProtocols(mDisplay, mWindow, protocols, 1);
  }

  // A drop target for files.
  const char* dragAtomNames[] = {"XdndAware",     "XdndEnter",    "XdndPosition",   "XdndStatus",
                                 "XdndLeave",     "XdndDrop",     "XdndFinished",   "XdndSelection",
                                 "XdndTypeList",  "XdndActionCopy", "text/uri-list", "SHEERCUT_XDND_DATA"};
  Atom dragAtoms[12];
  XInternAtoms(mDisplay, const_cast<char**>(dragAtomNames), 12, False, dragAtoms);
  mDragAtoms = {dragAtoms[0], dragAtoms[1], dragAtoms[2], dragAtoms[3], dragAtoms[4],  dragAtoms[5],
                dragAtoms[6], dragAtoms[7], dragAtoms[8], dragAtoms[9], dragAtoms[10], dragAtoms[11]};
  const long version = kXdndVersion;
  XChangeProperty(mDisplay, mWindow, mDragAtoms.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  ResetDrag();

  // A cursor made of one transparent pixel hides the pointer.
  char zero = 0;
  Pixmap blank = XCreateBitmapFromData(mDisplay, mWindow, &zero, 1, 1);
  XColor black = {};
  mBlankCursor = XCreatePixmapCursor(mDisplay, blank, blank, &black, &black, 0, 0);
  XFreePixmap(mDisplay, blank);

  mWindowSurface = cairo_xlib_surface_create(mDisplay, mWindow, DefaultVisual(mDisplay, screen), mWindowW, mWindowH);
  // The window's own copies of the back buffer's moves; a part the server cannot copy (covered by
  // another window) comes back as an exposure.
  XGCValues copyValues = {};
  copyValues.graphics_exposures = True;
  mCopyGC = XCreateGC(mDisplay, mWindow, GCGraphicsExposures, &copyValues);
  int shmMajor = 0, shmMinor = 0;
  Bool shmPixmaps = False;
  if (XShmQueryVersion(mDisplay, &shmMajor, &shmMinor, &shmPixmaps))
    SetBackBufferMaker([this](int w, int h) { return MakeSharedBackBuffer(w, h); });
  mFirstPaint = true;
  mCloseRequested = false;
  mButtonsDown = 0;
  mDoubleClick.Reset();
  XMapWindow(mDisplay, mWindow);
  WatchAncestors();
  UpdateShowing();

  if (dynamic_cast<IHeadlessPrompts*>(&GetPlatformPrompts()))
    SetPlatformPrompts(std::make_unique<IDesktopPrompts>([this]() { ServeWhileModal(); }));
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
}

void IGraphicsLinux::CloseWindow()
{
  if (!mDisplay)
    return;
  HideTooltip();
  if (mWindowSurface)
  {
    // cairo (1.16) keeps the shared-memory segments of its large uploads until the server has
    // read them, frees them only when it next makes one, and forgets those still kept when the
    // display closes. After the trap's round trip the server has read them all: one fresh
    // segment, never sent, lets cairo free them. (With the window gone along with the host's,
    // the segment's pixmap fails: harmless, and trapped.)
    {
      XErrorTrap trap(mDisplay);
      cairo_surface_destroy(cairo_surface_create_similar_image(mWindowSurface, CAIRO_FORMAT_RGB24, 64, 64));
      trap.Failed();
    }
    cairo_surface_destroy(mWindowSurface);
  }
  mWindowSurface = nullptr;
  // A back buffer shared with the server goes while the display is open.
  SetBackBufferMaker(nullptr);
  if (mCopyGC)
    XFreeGC(mDisplay, static_cast<GC>(mCopyGC));
  mCopyGC = nullptr;
  mAncestors.clear();
  mShowing = mShowingKnown = false;
  if (mBlankCursor)
    XFreeCursor(mDisplay, mBlankCursor);
  mBlankCursor = 0;
  if (mWindow && !mWindowLost)
  {
    // The host may have destroyed its window, and ours with it, before closing the editor.
    XErrorTrap trap(mDisplay);
    XDestroyWindow(mDisplay, mWindow);
    trap.Failed();
  }
  mWindow = 0;
  mWindowLost = false;
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mCursorIsHidden = mCursorIsLocked = false;
  mPointerInside = false;
  mDamage.Clear();
}

int IGraphicsLinux::GetEventFD() const { return mDisplay ? ConnectionNumber(mDisplay) : -1; }

void IGraphicsLinux::ProcessEvents()
{
  if (!mDisplay)
    return;
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    HandleEvent(event);
    // A dialog opened by this event may have kept back a release.
    DeliverPendingRelease();
  }
  if (!mShowingKnown)
    UpdateShowing();
  RedrawDirty();
}

void IGraphicsLinux::OnTimerTick()
{
  if (!mDisplay)
    return;
  // Hidden, the tick only looks for the events that may show the window again (a host that
  // does not watch the descriptor hands them over here).
  if (!mShowing && XEventsQueued(mDisplay, QueuedAfterReading) == 0)
    return;
  ProcessEvents();
  UpdateTooltip();
  RedrawDirty();
}

void IGraphicsLinux::SetSizeFromHost(int w, int h)
{
  IGraphics::SetSizeFromHost(w, h);
  RedrawDirty();
}

// Events -----------------------------------------------------------------------------------------

void IGraphicsLinux::HandleEvent(XEvent& event)
{
  if (mTooltipWindow && event.xany.window == mTooltipWindow)
  {
    if (event.type == Expose && event.xexpose.count == 0)
      DrawTooltip();
    return;
  }
  if (event.type == MapNotify || event.type == UnmapNotify || event.type == ReparentNotify)
  {
    // The window or one it lies in was mapped, unmapped or moved into another.
    if (event.xany.window == mWindow
        || std::find(mAncestors.begin(), mAncestors.end(), event.xany.window) != mAncestors.end())
    {
      mShowingKnown = false;
      if (event.type == ReparentNotify)
        WatchAncestors();
    }
    return;
  }
  if (event.xany.window != mWindow || mWindowLost)
    return;

  switch (event.type)
  {
    case Expose:
      mDamage.Add(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      break;
    case GraphicsExpose:
      mDamage.Add(event.xgraphicsexpose.x, event.xgraphicsexpose.y, event.xgraphicsexpose.width,
                  event.xgraphicsexpose.height);
      break;
    case ConfigureNotify:
      break;
    case DestroyNotify:
      mWindowLost = true; // destroyed with the host's window
      break;
    case ButtonPress:
      HandleButtonPress(event);
      break;
    case ButtonRelease:
      HandleButtonRelease(event, true);
      break;
    case MotionNotify:
      HandleMotion(event);
      break;
    case EnterNotify:
      mPointerInside = true;
      mLastMove = std::chrono::steady_clock::now();
      break;
    case LeaveNotify:
      mPointerInside = false;
      HideTooltip();
      if (mButtonsDown == 0)
        OnMouseOut();
      break;
    case KeyPress:
    {
      char text[16];
      KeySym keySym = NoSymbol;
      XLookupString(&event.xkey, text, sizeof(text), &keySym, nullptr);
      const IKeyPress key = KeyPressFromKeySym(keySym, event.xkey.state);
      if (key.VK != kVK_NONE || key.utf8[0])
        OnKeyDown(ToUnits(event.xkey.x), ToUnits(event.xkey.y), key);
      break;
    }
    case ClientMessage:
      if (event.xclient.message_type == static_cast<Atom>(mDragAtoms.enter)
          || event.xclient.message_type == static_cast<Atom>(mDragAtoms.position)
          || event.xclient.message_type == static_cast<Atom>(mDragAtoms.leave)
          || event.xclient.message_type == static_cast<Atom>(mDragAtoms.drop))
        HandleDragMessage(event);
      else if (mTopLevel && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
        mCloseRequested = true;
      break;
    case SelectionNotify:
      HandleDropData(event);
      break;
    default:
      break;
  }
  SyncCursor();
}

void IGraphicsLinux::HandleButtonPress(XEvent& event)
{
  HideTooltip();
  mLastMove = std::chrono::steady_clock::now();
  const unsigned int button = event.xbutton.button;
  const int px = event.xbutton.x, py = event.xbutton.y;
  const IMouseMod mod = MouseModFromState(event.xbutton.state, button);
  if (button == Button4 || button == Button5)
  {
    if (mButtonsDown == 0)
      OnMouseWheel(ToUnits(px), ToUnits(py), mod, button == Button4 ? 1.f : -1.f);
    return;
  }
  if (button < Button1 || button > Button3)
    return; // horizontal wheel and extra buttons
  const bool first = mButtonsDown == 0;
  mButtonsDown |= 1u << button;
  if (!first)
    return; // a second button while dragging belongs to the drag
  mLastPx = px;
  mLastPy = py;
  const bool wasEntering = IsTextEntryOpen();
  if (mDoubleClick.OnPress(button, static_cast<uint32_t>(event.xbutton.time), px, py))
    OnMouseDblClick(ToUnits(px), ToUnits(py), mod);
  else
    OnMouseDown(ToUnits(px), ToUnits(py), mod);
  // Typing goes to the window while a text entry is open.
  if (IsTextEntryOpen() && !wasEntering)
  {
    XErrorTrap trap(mDisplay);
    XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
    trap.Failed();
  }
}

void IGraphicsLinux::HandleButtonRelease(XEvent& event, bool deliver)
{
  const unsigned int button = event.xbutton.button;
  if (button < Button1 || button > Button3 || !(mButtonsDown & (1u << button)))
    return;
  mButtonsDown &= ~(1u << button);
  mLastMove = std::chrono::steady_clock::now(); // the rest before a tooltip starts again
  const int px = mCursorIsLocked ? mLockPx : event.xbutton.x;
  const int py = mCursorIsLocked ? mLockPy : event.xbutton.y;
  mLastPx = px;
  mLastPy = py;
  if (mButtonsDown != 0)
    return;
  mPendingRelease = true;
  mPendingX = ToUnits(px);
  mPendingY = ToUnits(py);
  mPendingMod = MouseModFromState(event.xbutton.state, button);
  if (deliver)
    DeliverPendingRelease();
}

void IGraphicsLinux::DeliverPendingRelease()
{
  if (!mPendingRelease)
    return;
  mPendingRelease = false;
  OnMouseUp(mPendingX, mPendingY, mPendingMod);
}

void IGraphicsLinux::HandleMotion(XEvent& event)
{
  const int px = event.xmotion.x, py = event.xmotion.y;
  const IMouseMod mod = MouseModFromState(event.xmotion.state);
  if (mButtonsDown != 0 && GetCapturedControl())
  {
    if (mCursorIsLocked)
    {
      // The pointer stays where the drag began: each move is measured from there and undone.
      const int dx = px - mLockPx, dy = py - mLockPy;
      if (dx != 0 || dy != 0)
      {
        OnMouseDrag(ToUnits(mLockPx), ToUnits(mLockPy), ToUnits(dx), ToUnits(dy), mod);
        XWarpPointer(mDisplay, None, mWindow, 0, 0, 0, 0, mLockPx, mLockPy);
      }
    }
    else
    {
      OnMouseDrag(ToUnits(px), ToUnits(py), ToUnits(px - mLastPx), ToUnits(py - mLastPy), mod);
      mLastPx = px;
      mLastPy = py;
    }
    return;
  }
  if (mButtonsDown != 0)
    return;
  mLastPx = px;
  mLastPy = py;
  mPointerInside = true;
  mLastMove = std::chrono::steady_clock::now();
  HideTooltip();
  OnMouseOver(ToUnits(px), ToUnits(py), mod);
}

void IGraphicsLinux::SyncCursor()
{
  if (!mWindow || mWindowLost)
    return;
  const bool hide = IsMouseCursorHidden();
  if (hide != mCursorIsHidden)
  {
    if (hide)
      XDefineCursor(mDisplay, mWindow, mBlankCursor);
    else
      XUndefineCursor(mDisplay, mWindow);
    mCursorIsHidden = hide;
  }
  const bool lock = hide && IsMouseCursorLocked();
  if (lock && !mCursorIsLocked)
  {
    mLockPx = mLastPx;
    mLockPy = mLastPy;
  }
  mCursorIsLocked = lock;
}

// Drag and drop ----------------------------------------------------------------------------------

void IGraphicsLinux::ResetDrag()
{
  mDragSource = 0;
  mDragOffersURIs = mDragAccepted = mDropPending = false;
}

void IGraphicsLinux::HandleDragMessage(XEvent& event)
{
  const XClientMessageEvent& message = event.xclient;
  const Atom type = message.message_type;
  const Window source = static_cast<Window>(message.data.l[0]);
  if (type == static_cast<Atom>(mDragAtoms.enter))
  {
    ResetDrag();
    mDragSource = source;
    // The first three types travel in the message; more are listed on the source's window.
    std::vector<Atom> types;
    if (message.data.l[1] & 1)
    {
      XErrorTrap trap(mDisplay);
      Atom actualType = 0;
      int actualFormat = 0;
      unsigned long count = 0, after = 0;
      unsigned char* pData = nullptr;
      if (XGetWindowProperty(mDisplay, source, mDragAtoms.typeList, 0, 1024, False, XA_ATOM, &actualType,
                             &actualFormat, &count, &after, &pData) == Success
          && pData && actualType == XA_ATOM && actualFormat == 32)
        types.assign(reinterpret_cast<Atom*>(pData), reinterpret_cast<Atom*>(pData) + count);
      if (pData)
        XFree(pData);
      trap.Failed();
    }
    else
      for (int i = 2; i <= 4; ++i)
        types.push_back(static_cast<Atom>(message.data.l[i]));
    mDragOffersURIs = std::find(types.begin(), types.end(), static_cast<Atom>(mDragAtoms.uriList)) != types.end();
    return;
  }
  if (source != mDragSource || mDragSource == 0)
    return;
  if (type == static_cast<Atom>(mDragAtoms.position))
  {
    // The pointer in the root window's coordinates, high and low 16 bits.
    const int rootX = static_cast<int>((message.data.l[2] >> 16) & 0xFFFF);
    const int rootY = static_cast<int>(message.data.l[2] & 0xFFFF);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(mDisplay, DefaultRootWindow(mDisplay), mWindow, rootX, rootY, &x, &y, &child);
    mDragX = ToUnits(x);
    mDragY = ToUnits(y);
    mDragAccepted = mDragOffersURIs && !mServingModal && !mDropPending && GetMouseControl(mDragX, mDragY) != nullptr;
    SendDragStatus(mDragAccepted);
  }
  else if (type == static_cast<Atom>(mDragAtoms.leave))
    ResetDrag();
  else if (type == static_cast<Atom>(mDragAtoms.drop))
  {
    if (!mDragAccepted || mServingModal || mDropPending)
    {
      FinishDrop(false);
      return;
    }
    // The source hands the list over as the XDND selection's conversion to text/uri-list.
    mDropPending = true;
    XConvertSelection(mDisplay, mDragAtoms.selection, mDragAtoms.uriList, mDragAtoms.data, mWindow,
                      static_cast<Time>(message.data.l[2]));
    XFlush(mDisplay);
  }
}

void IGraphicsLinux::SendDragMessage(unsigned long type, long data1, long data2, long data4)
{
  XEvent message = {};
  message.xclient.type = ClientMessage;
  message.xclient.display = mDisplay;
  message.xclient.window = mDragSource;
  message.xclient.message_type = type;
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(mWindow);
  message.xclient.data.l[1] = data1;
  message.xclient.data.l[2] = data2;
  message.xclient.data.l[4] = data4;
  // The source may be gone already.
  XErrorTrap trap(mDisplay);
  XSendEvent(mDisplay, mDragSource, False, NoEventMask, &message);
  trap.Failed();
}

void IGraphicsLinux::SendDragStatus(bool accept)
{
  // Accepted or not; positions wanted inside the window too; the action taken.
  SendDragMessage(mDragAtoms.status, (accept ? 1 : 0) | 2, 0, accept ? static_cast<long>(mDragAtoms.actionCopy) : 0);
}

void IGraphicsLinux::FinishDrop(bool accepted)
{
  if (mDragSource)
    SendDragMessage(mDragAtoms.finished, accepted ? 1 : 0, accepted ? static_cast<long>(mDragAtoms.actionCopy) : 0, 0);
  ResetDrag();
}

void IGraphicsLinux::HandleDropData(XEvent& event)
{
  const XSelectionEvent& notice = event.xselection;
  if (!mDropPending || notice.selection != static_cast<Atom>(mDragAtoms.selection))
    return;
  std::string path;
  if (notice.property == static_cast<Atom>(mDragAtoms.data))
  {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* pData = nullptr;
    if (XGetWindowProperty(mDisplay, mWindow, mDragAtoms.data, 0, kMaxDropDataLongs, True, AnyPropertyType,
                           &actualType, &actualFormat, &count, &after, &pData) == Success
        && pData && actualFormat == 8)
    {
      char host[256] = {};
      gethostname(host, sizeof(host) - 1);
      FirstFilePathOfURIList(reinterpret_cast<const char*>(pData), count, host, path);
    }
    if (pData)
      XFree(pData);
  }
  // The source learns the outcome first: what the editor does with the file is no concern of its.
  const float x = mDragX, y = mDragY;
  FinishDrop(!path.empty());
  if (!path.empty())
    OnDrop(path.c_str(), x, y);
}

// Drawing ----------------------------------------------------------------------------------------

void IGraphicsLinux::SyncWindowSize()
{
  const int w = std::max(1, WindowWidth()), h = std::max(1, WindowHeight());
  if (w == mWindowW && h == mWindowH)
    return;
  mWindowW = w;
  mWindowH = h;
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
  cairo_xlib_surface_set_size(mWindowSurface, w, h);
  if (mTopLevel)
  {
    XSizeHints* pHints = XAllocSizeHints();
    if (pHints)
    {
      pHints->flags = PMinSize | PMaxSize;
      pHints->min_width = pHints->max_width = w;
      pHints->min_height = pHints->max_height = h;
      XSetWMNormalHints(mDisplay, mWindow, pHints);
      XFree(pHints);
    }
  }
  mFirstPaint = true;
}

void IGraphicsLinux::WatchAncestors()
{
  // Each window up to the root's child, the editor's own first: StructureNotifyMask brings their
  // maps, unmaps and reparentings (the editor's own window has it already).
  mAncestors.clear();
  XErrorTrap trap(mDisplay);
  Window window = mWindow;
  for (;;)
  {
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (!XQueryTree(mDisplay, window, &root, &parent, &pChildren, &nChildren))
      break;
    if (pChildren)
      XFree(pChildren);
    if (parent == 0 || parent == root)
      break;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(mDisplay, parent, &attributes))
      XSelectInput(mDisplay, parent, attributes.your_event_mask | StructureNotifyMask);
    mAncestors.push_back(parent);
    window = parent;
  }
  trap.Failed();
  mShowingKnown = false;
}

void IGraphicsLinux::UpdateShowing()
{
  XWindowAttributes attributes;
  bool showing = false;
  {
    XErrorTrap trap(mDisplay);
    showing = XGetWindowAttributes(mDisplay, mWindow, &attributes) && attributes.map_state == IsViewable;
    if (trap.Failed())
      showing = false;
  }
  mShowingKnown = true;
  // Nothing was drawn while hidden: the first drawing after it draws everything.
  if (showing && !mShowing)
    mFirstPaint = true;
  mShowing = showing;
}

void IGraphicsLinux::MoveWindowPixels(const std::vector<PixelMove>& moves)
{
  for (const PixelMove& move : moves)
  {
    // Where the window waits for pixels of the back buffer in the area, the moved ones would be
    // stale: the whole area is shown from the back buffer instead.
    if (mDamage.Overlaps({move.x, move.y, move.x + move.w, move.y + move.h}))
    {
      mDamage.Add(move.x, move.y, move.w, move.h);
      continue;
    }
    const int width = move.w - std::abs(move.dx);
    const int from = move.dx < 0 ? move.x - move.dx : move.x;
    const int to = move.dx < 0 ? move.x : move.x + move.dx;
    XCopyArea(mDisplay, mWindow, mWindow, static_cast<GC>(mCopyGC), from, move.y, static_cast<unsigned>(width),
              static_cast<unsigned>(move.h), to, move.y);
  }
}

void IGraphicsLinux::RedrawDirty()
{
  if (!mWindow || !mWindowSurface || mWindowLost || !mShowing)
    return;
  // The window's pixel moves and the upload fail alike when the host has destroyed its window,
  // and ours with it: one trap, and one round trip, for the whole drawing.
  XErrorTrap trap(mDisplay);
  SyncWindowSize();
  if (mFirstPaint)
  {
    DrawAll();
    mFirstPaint = false;
    mDamage.Clear();
    mDamage.Add(0, 0, mWindowW, mWindowH);
  }
  else
  {
    MovePixels(mMoves);
    MoveWindowPixels(mMoves);
    if (DirtyRegions(mRegions))
    {
      const float s = GetDrawScale();
      for (const IRECT& area : mRegions)
      {
        Draw(area);
        const int x1 = static_cast<int>(std::floor(area.L * s)) - 1, y1 = static_cast<int>(std::floor(area.T * s)) - 1;
        const int x2 = static_cast<int>(std::ceil(area.R * s)) + 1, y2 = static_cast<int>(std::ceil(area.B * s)) + 1;
        mDamage.Add(x1, y1, x2 - x1, y2 - y1);
      }
    }
  }
  if (mDamage.Empty())
  {
    if (!mMoves.empty() && trap.Failed())
      mWindowLost = true;
    return;
  }
  Upload();
}

_cairo_surface* IGraphicsLinux::MakeSharedBackBuffer(int w, int h)
{
  // Only for the usual visual: 24 bits of depth in 32-bit pixels of cairo's ARGB32 byte order.
  XWindowAttributes attributes;
  if (!mWindow || !XGetWindowAttributes(mDisplay, mWindow, &attributes) || attributes.depth != 24
      || attributes.visual->red_mask != 0xff0000 || attributes.visual->green_mask != 0xff00
      || attributes.visual->blue_mask != 0xff || ImageByteOrder(mDisplay) != LSBFirst)
    return nullptr;
  auto* pShared = new SharedImage();
  pShared->pDisplay = mDisplay;
  pShared->pImage = XShmCreateImage(mDisplay, attributes.visual, 24, ZPixmap, nullptr, &pShared->segment,
                                    static_cast<unsigned>(w), static_cast<unsigned>(h));
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  if (!pShared->pImage || pShared->pImage->bits_per_pixel != 32 || pShared->pImage->bytes_per_line != stride)
  {
    if (pShared->pImage)
      XDestroyImage(pShared->pImage);
    delete pShared;
    return nullptr;
  }
  XShmSegmentInfo& segment = pShared->segment;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(stride) * static_cast<size_t>(h), IPC_CREAT | 0600);
  segment.shmaddr = segment.shmid >= 0 ? static_cast<char*>(shmat(segment.shmid, nullptr, 0)) : reinterpret_cast<char*>(-1);
  bool attached = segment.shmaddr != reinterpret_cast<char*>(-1);
  if (attached)
  {
    // A server elsewhere cannot attach the segment.
    segment.readOnly = False;
    XErrorTrap trap(mDisplay);
    attached = XShmAttach(mDisplay, &segment) && !trap.Failed();
  }
  if (segment.shmid >= 0)
    shmctl(segment.shmid, IPC_RMID, nullptr); // gone once both sides have detached
  if (!attached)
  {
    if (segment.shmaddr != reinterpret_cast<char*>(-1))
      shmdt(segment.shmaddr);
    XDestroyImage(pShared->pImage);
    delete pShared;
    return nullptr;
  }
  pShared->pImage->data = segment.shmaddr;
  cairo_surface_t* pSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(segment.shmaddr),
                                                                  CAIRO_FORMAT_ARGB32, w, h, stride);
  cairo_surface_set_user_data(pSurface, &kSharedImageKey, pShared, ReleaseSharedImage);
  return pSurface;
}

void IGraphicsLinux::Upload()
{
  cairo_surface_t* pBack = GetBackBuffer();
  if (pBack)
  {
    // The host may destroy its window, and ours with it, before it closes the editor: a failed
    // copy marks the window gone instead of ending the process. The trap's round trip also means
    // the server has read every part of a shared back buffer before it changes again.
    XErrorTrap trap(mDisplay);
    cairo_surface_flush(pBack);
    auto* pShared = static_cast<SharedImage*>(cairo_surface_get_user_data(pBack, &kSharedImageKey));
    if (pShared)
    {
      // Only what lies inside both the back buffer and the window.
      const int w = std::min(mWindowW, pShared->pImage->width), h = std::min(mWindowH, pShared->pImage->height);
      for (const DamageRect& d : mDamage.Rects())
      {
        const DamageRect r{std::max(d.x1, 0), std::max(d.y1, 0), std::min(d.x2, w), std::min(d.y2, h)};
        if (!r.Empty())
          XShmPutImage(mDisplay, mWindow, static_cast<GC>(mCopyGC), pShared->pImage, r.x1, r.y1, r.x1, r.y1,
                       static_cast<unsigned>(r.x2 - r.x1), static_cast<unsigned>(r.y2 - r.y1), False);
      }
    }
    else
    {
      cairo_t* cr = cairo_create(mWindowSurface);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, pBack, 0, 0);
      // Each part on its own: one fill of several would show their whole extent.
      for (const DamageRect& r : mDamage.Rects())
      {
        cairo_rectangle(cr, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        cairo_fill(cr);
      }
      cairo_destroy(cr);
      cairo_surface_flush(mWindowSurface);
    }
    if (trap.Failed())
      mWindowLost = true;
  }
  mDamage.Clear();
  XFlush(mDisplay);
}

void IGraphicsLinux::ServeWhileModal()
{
  if (!mDisplay)
    return;
  mServingModal = true;
  // Clicks and keys are not acted on behind the dialog. The release of the press that opened it
  // is kept: without it the editor would think the button held for good.
  while (XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == ButtonRelease && event.xany.window == mWindow && !mWindowLost)
      HandleButtonRelease(event, false);
    else if (event.type != ButtonPress && event.type != MotionNotify && event.type != KeyPress && event.type != KeyRelease)
      HandleEvent(event);
  }
  mServingModal = false;
  RedrawDirty();
}

bool IGraphicsLinux::SaveWindowAsPNG(const char* path)
{
  if (!mWindow || mWindowLost || !path)
    return false;
  // Serve the exposures that wait, so the picture shows the editor and not what lay over it.
  XSync(mDisplay, False);
  XEvent event;
  while (XCheckTypedWindowEvent(mDisplay, mWindow, Expose, &event))
    HandleEvent(event);
  RedrawDirty();
  return SaveX11WindowAsPNG(mDisplay, mWindow, mWindowW, mWindowH, path);
}

// Tooltips ---------------------------------------------------------------------------------------

void IGraphicsLinux::UpdateTooltip()
{
  const char* text = mButtonsDown == 0 && mPointerInside && IsWindowOpen() ? GetTooltipToShow() : nullptr;
  if (!text)
  {
    HideTooltip();
    return;
  }
  if (mTooltipWindow && mTooltipText == text)
    return;
  const auto rest = std::chrono::steady_clock::now() - mLastMove;
  if (rest >= std::chrono::milliseconds(kTooltipDelayMs))
    ShowTooltip(text);
}

void IGraphicsLinux::ShowTooltip(const char* text)
{
  HideTooltip();
  const int screen = DefaultScreen(mDisplay);
  mTooltipText = text;

  // Measure with a scratch surface, in the editor's scale.
  const double fontSize = 12.0 * GetDrawScale();
  cairo_surface_t* pScratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(pScratch);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(pScratch);
  const int pad = static_cast<int>(std::lround(4.0 * GetDrawScale()));
  mTooltipW = static_cast<int>(std::ceil(extents.x_advance)) + 2 * pad;
  mTooltipH = static_cast<int>(std::ceil(fontSize * 1.4)) + 2 * pad;

  // Below and right of the pointer, in screen coordinates, kept on the screen.
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(mDisplay, mWindow, RootWindow(mDisplay, screen), mLastPx, mLastPy, &rootX, &rootY, &child);
  rootX = std::max(0, std::min(rootX + 12, DisplayWidth(mDisplay, screen) - mTooltipW));
  rootY = rootY + 20 + mTooltipH > DisplayHeight(mDisplay, screen) ? rootY - mTooltipH - 4 : rootY + 20;

  // The window's own background is the tooltip's colour, so that no other shows before it is drawn.
  XColor paper = {};
  paper.red = 0xFFFF;
  paper.green = 0xFFFF;
  paper.blue = 0xE1E1;
  mTooltipPaperAllocated = XAllocColor(mDisplay, DefaultColormap(mDisplay, screen), &paper) != 0;
  mTooltipPaper = paper.pixel;

  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;
  attributes.event_mask = ExposureMask;
  attributes.background_pixel = mTooltipPaperAllocated ? mTooltipPaper : WhitePixel(mDisplay, screen);
  attributes.border_pixel = BlackPixel(mDisplay, screen);
  mTooltipWindow = XCreateWindow(mDisplay, RootWindow(mDisplay, screen), rootX, rootY, static_cast<unsigned>(mTooltipW),
                                 static_cast<unsigned>(mTooltipH), 1, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWEventMask | CWBackPixel | CWBorderPixel, &attributes);
  mTooltipSurface = cairo_xlib_surface_create(mDisplay, mTooltipWindow, DefaultVisual(mDisplay, screen), mTooltipW, mTooltipH);
  XMapRaised(mDisplay, mTooltipWindow);
  // Drawn at once, not at its first exposure: a host may serve the window's events only later,
  // and the tooltip would show blank (or black) until then.
  DrawTooltip();
}

void IGraphicsLinux::DrawTooltip()
{
  if (!mTooltipSurface)
    return;
  cairo_t* cr = cairo_create(mTooltipSurface);
  cairo_set_source_rgb(cr, 1.0, 1.0, 225.0 / 255.0); // the classic pale yellow
  cairo_paint(cr);
  const double fontSize = 12.0 * GetDrawScale();
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  const double pad = std::lround(4.0 * GetDrawScale());
  cairo_move_to(cr, pad, pad + fontSize);
  cairo_show_text(cr, mTooltipText.c_str());
  cairo_destroy(cr);
  cairo_surface_flush(mTooltipSurface);
  XFlush(mDisplay);
}

void IGraphicsLinux::HideTooltip()
{
  if (mTooltipSurface)
    cairo_surface_destroy(mTooltipSurface);
  mTooltipSurface = nullptr;
  if (mTooltipWindow && mDisplay)
    XDestroyWindow(mDisplay, mTooltipWindow);
  mTooltipWindow = 0;
  if (mTooltipPaperAllocated && mDisplay)
    XFreeColors(mDisplay, DefaultColormap(mDisplay, DefaultScreen(mDisplay)), &mTooltipPaper, 1, 0);
  mTooltipPaperAllocated = false;
  mTooltipText.clear();
}

} // namespace igraphics
} // namespace iplug
