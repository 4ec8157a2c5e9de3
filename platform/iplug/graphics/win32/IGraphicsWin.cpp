/*
 * Hosts the editor in a Win32 window, either a child of the host's window or a captioned top-level
 * one, and turns window messages into IGraphics events. WindowProc finds this object through the
 * pointer stored in the window's user data and passes every message to HandleMessage. There mouse,
 * wheel, key and character messages are converted to units, sent to the IGraphics handlers, and
 * followed by RedrawDirty. RedrawDirty draws changed regions into the cairo back buffer and
 * invalidates their pixels, and WM_PAINT copies those pixels to the screen. The mouse handlers,
 * the tooltip logic and the cursor lock all share mButtonsDown, mLastPx/mLastPy and mLastMove.
 */
#include "platform/iplug/graphics/win32/IGraphicsWin.h"

#include "platform/iplug/IPlugModule.h"
#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/graphics/win32/IWinPrompts.h"
#include "platform/os/win/WideText.h"

#include <cairo-win32.h>
#include <cairo.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace iplug {
namespace igraphics {

namespace {

// Declared ahead because OpenWindow registers WindowProc and ShowTooltip registers TooltipProc
// before their definitions below.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND Hwnd(void* window) { return static_cast<HWND>(window); }
HINSTANCE Instance(void* module) { return static_cast<HINSTANCE>(module); }

// Null before WM_NCCREATE has stored the pointer, and after CloseWindow or WM_NCDESTROY has
// cleared it.
IGraphicsWin* FromWindow(HWND window)
{
  return reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Anything that is not a left-button message counts as right, so callers pass only left or right
// button messages.
unsigned int ButtonBit(UINT message)
{
  switch (message)
  {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return MK_LBUTTON;
    default:
      return MK_RBUTTON;
  }
}

// The editor's own keys (their Windows virtual-key codes are the editor's).
bool IsEditorKey(WPARAM vk)
{
  // Other keys fall through WM_KEYDOWN to DefWindowProc, and their text arrives later as WM_CHAR.
  switch (vk)
  {
    case kVK_BACK:
    case kVK_TAB:
    case kVK_RETURN:
    case kVK_ESCAPE:
    case kVK_END:
    case kVK_HOME:
    case kVK_LEFT:
    case kVK_UP:
    case kVK_RIGHT:
    case kVK_DOWN:
    case kVK_DELETE:
      return true;
    default:
      return false;
  }
}

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// One UTF-16 character (a surrogate pair joined) as UTF-8.
void ToUTF8(char32_t cp, char (&utf8)[5])
{
  // For example, cp 0xE9 is below 0x800, giving 0xC0|(0xE9>>6)=0xC3 and then 0x80|0x29=0xA9. At
  // most four bytes are written plus the terminator, which fits the five-byte buffer.
  int n = 0;
  if (cp < 0x80)
    utf8[n++] = static_cast<char>(cp);
  else if (cp < 0x800)
  {
    utf8[n++] = static_cast<char>(0xC0 | (cp >> 6));
    utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  else if (cp < 0x10000)
  {
    utf8[n++] = static_cast<char>(0xE0 | (cp >> 12));
    utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  else
  {
    utf8[n++] = static_cast<char>(0xF0 | (cp >> 18));
    utf8[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    utf8[n++] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  utf8[n] = 0;
}

} // namespace

IGraphicsWin::IGraphicsWin(IGEditorDelegate& dlg, int w, int h, float scale) : IGraphics(dlg, w, h, scale) {}

// CloseWindow clears the window's user data, so no message reaches this object once it is gone.
IGraphicsWin::~IGraphicsWin() { CloseWindow(); }

// Built on the first call and then cached. ShowTooltip derives its class name from mClassName,
// which OpenWindow fills before any tooltip can appear.
const wchar_t* IGraphicsWin::WindowClassName()
{
  // One class per module: several plug-in DLLs in one host each register their own.
  if (mClassName.empty())
  {
    wchar_t name[64];
    std::swprintf(name, 64, L"SheercutEditor%p", mModule);
    mClassName = name;
  }
  return mClassName.c_str();
}

// If a window is already open, that window is returned. Null results when the parent is not a
// window, the class cannot be registered, or creation fails.
void* IGraphicsWin::OpenWindow(void* pParent)
{
  if (mWindow)
    return mWindow;
  if (!mModule)
    mModule = GetModuleInstance();
  // Otherwise the module is found from the address of WindowProc, without adding a reference to
  // it.
  if (!mModule)
  {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&WindowProc), &module);
    mModule = module;
  }
  HWND parent = static_cast<HWND>(pParent);
  if (parent && !IsWindow(parent))
    return nullptr;
  // With no parent, the editor gets its own captioned window; otherwise it is a visible child of
  // the parent.
  mTopLevel = parent == nullptr;

  WNDCLASSW windowClass = {};
  if (!GetClassInfoW(Instance(mModule), WindowClassName(), &windowClass))
  {
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = Instance(mModule);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = WindowClassName();
    if (!RegisterClassW(&windowClass))
      return nullptr;
  }

  // Clamped to at least one pixel. mWindowW and mWindowH hold the client size that SyncWindowSize
  // compares against.
  mWindowW = std::max(1, WindowWidth());
  mWindowH = std::max(1, WindowHeight());
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  int frameW = mWindowW, frameH = mWindowH;
  std::wstring title = L"Editor";
  if (mTopLevel)
  {
    style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // Grows the client rectangle by the caption and borders, so that the client area, not the
    // whole frame, matches the editor's size.
    RECT frame = {0, 0, mWindowW, mWindowH};
    AdjustWindowRect(&frame, style, FALSE);
    frameW = frame.right - frame.left;
    frameH = frame.bottom - frame.top;
    const IPluginBase* pPlug = dynamic_cast<const IPluginBase*>(GetDelegate());
    if (pPlug && pPlug->GetPluginName())
    {
      const char* pName = pPlug->GetPluginName();
      title.assign(pName, pName + std::char_traits<char>::length(pName));
    }
  }
  // Passing this as the creation parameter lets WindowProc store it at WM_NCCREATE, so messages
  // sent during creation already reach this object.
  mWindow = CreateWindowExW(0, WindowClassName(), title.c_str(), style, 0, 0, frameW, frameH, parent, nullptr,
                            Instance(mModule), this);
  if (!mWindow)
    return nullptr;
  if (mTopLevel)
    ShowWindow(Hwnd(mWindow), SW_SHOWNORMAL);
  // Per-window state starts fresh: the first redraw draws everything and no buttons count as held.
  mFirstPaint = true;
  mCloseRequested = false;
  mButtonsDown = 0;
  // Headless prompts are replaced with native ones. The lambda reads mWindow on each call, so the
  // prompts always use the current window.
  if (dynamic_cast<IHeadlessPrompts*>(&GetPlatformPrompts()))
    SetPlatformPrompts(std::make_unique<IWinPrompts>([this]() { return Hwnd(mWindow); }));
  RedrawDirty();
  return mWindow;
}

void IGraphicsWin::CloseWindow()
{
  HideTooltip();
  if (mCursorIsHidden)
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  mCursorIsHidden = mCursorIsLocked = false;
  // mWindow and the user data are cleared before DestroyWindow, so the messages sent during
  // destruction go to DefWindowProc and not to this object.
  if (mWindow)
  {
    HWND window = Hwnd(mWindow);
    mWindow = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (GetCapture() == window)
      ReleaseCapture();
    DestroyWindow(window);
  }
}

bool IGraphicsWin::IsWindowShowing() const
{
  HWND window = Hwnd(mWindow);
  // A window counts as showing only when it is visible and its root window is not minimised.
  return window && IsWindowVisible(window) && !IsIconic(GetAncestor(window, GA_ROOT));
}

void IGraphicsWin::OnTimerTick()
{
  // Nothing happens while the window is closed or hidden; tooltips and redraws resume when it
  // shows again.
  if (!mWindow || !IsWindowShowing())
    return;
  UpdateTooltip();
  RedrawDirty();
}

void IGraphicsWin::SetSizeFromHost(int w, int h)
{
  IGraphics::SetSizeFromHost(w, h);
  RedrawDirty();
}

// Drawing ----------------------------------------------------------------------------------------

void IGraphicsWin::SyncWindowSize()
{
  // When the editor's size is unchanged this returns at once. Otherwise the OS window is resized,
  // a top-level one grown by the frame its current style needs, and a full redraw is forced.
  const int w = std::max(1, WindowWidth()), h = std::max(1, WindowHeight());
  if (w == mWindowW && h == mWindowH)
    return;
  mWindowW = w;
  mWindowH = h;
  int frameW = w, frameH = h;
  if (mTopLevel)
  {
    RECT frame = {0, 0, w, h};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongPtrW(Hwnd(mWindow), GWL_STYLE)), FALSE);
    frameW = frame.right - frame.left;
    frameH = frame.bottom - frame.top;
  }
  SetWindowPos(Hwnd(mWindow), nullptr, 0, 0, frameW, frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  mFirstPaint = true;
}

void IGraphicsWin::RedrawDirty()
{
  if (!mWindow)
    return;
  // Nothing is drawn while hidden; the first redraw that sees the window again draws everything.
  const bool showing = IsWindowShowing();
  // A hidden-to-shown transition sets mFirstPaint, because nothing was drawn while hidden.
  if (showing && !mShowing)
    mFirstPaint = true;
  mShowing = showing;
  if (!showing)
    return;
  SyncWindowSize();
  if (mFirstPaint)
  {
    DrawAll();
    mFirstPaint = false;
    InvalidateRect(Hwnd(mWindow), nullptr, FALSE);
  }
  else
  {
    // The moved areas are shown whole from the back buffer; the dirty regions one by one.
    std::vector<PixelMove> moves;
    MovePixels(moves);
    for (const PixelMove& move : moves)
    {
      RECT pixels = {move.x, move.y, move.x + move.w, move.y + move.h};
      InvalidateRect(Hwnd(mWindow), &pixels, FALSE);
    }
    std::vector<IRECT> regions;
    DirtyRegions(regions);
    const float s = GetDrawScale();
    for (const IRECT& area : regions)
    {
      Draw(area);
      // Units are scaled to pixels and rounded outwards, then widened by one more pixel on each
      // side. For example, L=10.3 at scale 1.5 gives floor(15.45)-1=14.
      RECT pixels = {static_cast<LONG>(std::floor(area.L * s)) - 1, static_cast<LONG>(std::floor(area.T * s)) - 1,
                     static_cast<LONG>(std::ceil(area.R * s)) + 1, static_cast<LONG>(std::ceil(area.B * s)) + 1};
      InvalidateRect(Hwnd(mWindow), &pixels, FALSE);
    }
  }
  // Sends WM_PAINT now instead of waiting for the message queue.
  UpdateWindow(Hwnd(mWindow));
}

// Only the invalidated rectangle is copied. The back buffer is flushed first so pending drawing is
// in its pixels, and SOURCE replaces the window's pixels instead of blending over them.
void IGraphicsWin::Paint()
{
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Hwnd(mWindow), &paint);
  cairo_surface_t* pBack = GetBackBuffer();
  if (dc && pBack)
  {
    cairo_surface_flush(pBack);
    cairo_surface_t* pTarget = cairo_win32_surface_create(dc);
    cairo_t* cr = cairo_create(pTarget);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pBack, 0, 0);
    cairo_rectangle(cr, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                    paint.rcPaint.bottom - paint.rcPaint.top);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pTarget);
    cairo_surface_destroy(pTarget);
  }
  EndPaint(Hwnd(mWindow), &paint);
}

// Messages ---------------------------------------------------------------------------------------

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // WM_NCCREATE is the first message that carries the creation parameter, so the pointer is stored
  // there before any later message looks it up.
  if (message == WM_NCCREATE)
  {
    auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    if (auto* pSelf = static_cast<IGraphicsWin*>(pCreate->lpCreateParams))
      pSelf->OnWindowCreated(window);
  }
  IGraphicsWin* pSelf = FromWindow(window);
  if (!pSelf)
    return DefWindowProcW(window, message, wParam, lParam);
  // WM_NCDESTROY is the window's last message, so the link is cut before the object is told.
  if (message == WM_NCDESTROY)
  {
    // Destroyed with the host's window before the editor was closed.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    pSelf->OnWindowDestroyed();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return pSelf->HandleMessage(message, wParam, lParam);
}

} // namespace

IMouseMod IGraphicsWin::ModFromWParam(uintptr_t wParam) const
{
  // The Alt key is not among the wParam flags, so it is read from the keyboard state.
  return IMouseMod((wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0, (wParam & MK_SHIFT) != 0,
                   (wParam & MK_CONTROL) != 0, KeyDown(VK_MENU));
}

intptr_t IGraphicsWin::HandleMessage(unsigned int message, uintptr_t wParam, intptr_t lParam)
{
  HWND window = Hwnd(mWindow);
  switch (message)
  {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1; // the back buffer covers everything
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS; // keys reach the editor inside a host's dialog too
    // The close button of a top-level window only records the request and the window stays open; a
    // child window takes the default handling.
    case WM_CLOSE:
      if (mTopLevel)
      {
        mCloseRequested = true;
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    {
      HideTooltip();
      mLastMove = std::chrono::steady_clock::now();
      // Only the first button pressed starts a mouse-down and capture; later buttons are only
      // recorded in mButtonsDown.
      const bool first = mButtonsDown == 0;
      mButtonsDown |= ButtonBit(message);
      if (!first)
        return 0; // a second button while dragging belongs to the drag
      // Capture keeps moves and the release arriving even when the pointer leaves the window.
      SetCapture(window);
      mLastPx = GET_X_LPARAM(lParam);
      mLastPy = GET_Y_LPARAM(lParam);
      const bool wasEntering = IsTextEntryOpen();
      const IMouseMod mod = ModFromWParam(wParam);
      if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK)
        OnMouseDblClick(ToUnits(mLastPx), ToUnits(mLastPy), mod);
      else
        OnMouseDown(ToUnits(mLastPx), ToUnits(mLastPy), mod);
      if (IsTextEntryOpen() && !wasEntering && mWindow)
        SetFocus(Hwnd(mWindow)); // typing goes to the window while a text entry is open
      SyncCursor();
      RedrawDirty();
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    {
      const unsigned int bit = ButtonBit(message);
      // A release with no recorded press, such as one pressed outside the window, is ignored.
      if (!(mButtonsDown & bit))
        return 0;
      mButtonsDown &= ~bit;
      mLastMove = std::chrono::steady_clock::now();
      // Releasing one of two held buttons does not end the drag.
      if (mButtonsDown != 0)
        return 0;
      if (GetCapture() == window)
        ReleaseCapture();
      IMouseMod mod = ModFromWParam(wParam);
      // The release message's flags no longer include the released button, so its flag is set back
      // for OnMouseUp.
      if (message == WM_LBUTTONUP)
        mod.L = true;
      else
        mod.R = true;
      // With the cursor locked, the pointer was warped back to where the drag began, so the
      // release is reported there.
      const int px = mCursorIsLocked ? mLastPx : GET_X_LPARAM(lParam);
      const int py = mCursorIsLocked ? mLastPy : GET_Y_LPARAM(lParam);
      OnMouseUp(ToUnits(px), ToUnits(py), mod);
      SyncCursor();
      RedrawDirty();
      return 0;
    }
    case WM_MOUSEMOVE:
    {
      // Leave tracking is requested once per entry so that WM_MOUSELEAVE arrives; that handler
      // clears the flag again.
      if (!mTrackingLeave)
      {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
        mTrackingLeave = TrackMouseEvent(&track) != 0;
      }
      const int px = GET_X_LPARAM(lParam), py = GET_Y_LPARAM(lParam);
      const IMouseMod mod = ModFromWParam(wParam);
      if (mButtonsDown != 0 && GetCapturedControl())
      {
        if (mCursorIsLocked)
        {
          // The pointer stays where the drag began: each move is measured from there and undone.
          const int dx = px - mLastPx, dy = py - mLastPy;
          // SetCursorPos itself causes a move back to the lock point, where dx and dy are zero, so
          // that move is skipped. For example, a start at 100 and a move to 103 give dx=3, and the
          // pointer returns to 100.
          if (dx != 0 || dy != 0)
          {
            OnMouseDrag(ToUnits(mLastPx), ToUnits(mLastPy), ToUnits(dx), ToUnits(dy), mod);
            SetCursorPos(mLockScreenX, mLockScreenY);
          }
        }
        else
        {
          OnMouseDrag(ToUnits(px), ToUnits(py), ToUnits(px - mLastPx), ToUnits(py - mLastPy), mod);
          mLastPx = px;
          mLastPy = py;
        }
        SyncCursor();
        RedrawDirty();
        return 0;
      }
      // Moves while a button is held but no control is captured are dropped.
      if (mButtonsDown != 0)
        return 0;
      if (px == mLastPx && py == mLastPy)
        return 0; // Windows repeats a move when nothing moved
      mLastPx = px;
      mLastPy = py;
      mLastMove = std::chrono::steady_clock::now();
      HideTooltip();
      OnMouseOver(ToUnits(px), ToUnits(py), mod);
      RedrawDirty();
      return 0;
    }
    case WM_MOUSELEAVE:
      mTrackingLeave = false;
      HideTooltip();
      // Leaving during a drag sends no OnMouseOut.
      if (mButtonsDown == 0)
        OnMouseOut();
      RedrawDirty();
      return 0;
    case WM_MOUSEWHEEL:
    {
      if (mButtonsDown != 0)
        return 0;
      // Wheel positions arrive in screen coordinates.
      POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &point);
      // WHEEL_DELTA is one notch (120), so -240 gives d=-2, and finer wheels give fractions.
      const float d = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
      OnMouseWheel(ToUnits(point.x), ToUnits(point.y), ModFromWParam(GET_KEYSTATE_WPARAM(wParam)), d);
      RedrawDirty();
      return 0;
    }
    case WM_KEYDOWN:
      if (IsEditorKey(wParam))
      {
        const IKeyPress key(nullptr, static_cast<int>(wParam), KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), KeyDown(VK_MENU));
        if (OnKeyDown(ToUnits(mLastPx), ToUnits(mLastPy), key))
        {
          RedrawDirty();
          return 0;
        }
      }
      // Editor keys the editor did not handle, and every other key, go on to DefWindowProc.
      break;
    case WM_CHAR:
    {
      // Typed text; the control characters came as keys already.
      static char16_t sHighSurrogate = 0;
      const char16_t unit = static_cast<char16_t>(wParam);
      if (unit >= 0xD800 && unit <= 0xDBFF)
      {
        sHighSurrogate = unit;
        return 0;
      }
      char32_t cp = unit;
      if (unit >= 0xDC00 && unit <= 0xDFFF)
      {
        // A low surrogate with no high half before it is dropped.
        if (!sHighSurrogate)
          return 0;
        // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((static_cast<char32_t>(sHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
      }
      sHighSurrogate = 0;
      if (cp < 0x20 || cp == 0x7F)
        return 0;
      IKeyPress key;
      ToUTF8(cp, key.utf8);
      key.S = KeyDown(VK_SHIFT);
      key.C = KeyDown(VK_CONTROL);
      key.A = KeyDown(VK_MENU);
      OnKeyDown(ToUnits(mLastPx), ToUnits(mLastPy), key);
      RedrawDirty();
      return 0;
    }
    case WM_SETCURSOR:
      // The cursor is hidden only over the client area, so the frame and caption keep their own
      // cursors.
      if (mCursorIsHidden && LOWORD(lParam) == HTCLIENT)
      {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The cursor is hidden and locked as the IGraphics state asks, and a lock holds only while the
// cursor is hidden. The screen position of the lock is recorded when the lock begins, and mouse
// moves warp the pointer back to it.
void IGraphicsWin::SyncCursor()
{
  if (!mWindow)
    return;
  const bool hide = IsMouseCursorHidden();
  if (hide != mCursorIsHidden)
  {
    mCursorIsHidden = hide;
    SetCursor(hide ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  }
  const bool lock = hide && IsMouseCursorLocked();
  if (lock && !mCursorIsLocked)
  {
    POINT at{};
    GetCursorPos(&at);
    mLockScreenX = at.x;
    mLockScreenY = at.y;
  }
  mCursorIsLocked = lock;
}

// Tooltips ---------------------------------------------------------------------------------------

namespace {

// Paints the window's own text, centred on one line in the default GUI font, over a filled
// background.
LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_PAINT)
  {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 225)); // the classic pale yellow
    ::FillRect(dc, &client, brush);
    DeleteObject(brush);
    const int length = GetWindowTextLengthW(window);
    // The buffer has one extra character for the terminator GetWindowTextW writes, and is trimmed
    // to the text's length afterwards.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    ::DrawTextW(dc, text.c_str(), length, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void IGraphicsWin::UpdateTooltip()
{
  const char* text = nullptr;
  // No tooltip shows while a button is held or after the pointer has left, since WM_MOUSELEAVE
  // clears mTrackingLeave.
  if (mButtonsDown == 0 && mTrackingLeave && mWindow)
    text = GetTooltipToShow();
  if (!text)
  {
    HideTooltip();
    return;
  }
  // If the same text is already showing, nothing changes. New text appears only once the pointer
  // has been still for kTooltipDelayMs since mLastMove.
  if (mTooltipWindow && mTooltipText == text)
    return;
  if (std::chrono::steady_clock::now() - mLastMove >= std::chrono::milliseconds(kTooltipDelayMs))
    ShowTooltip(text);
}

void IGraphicsWin::ShowTooltip(const char* text)
{
  HideTooltip();
  // The tooltip class is derived from the editor's per-module class name and registered on first
  // use.
  const std::wstring className = mClassName + L"Tip";
  WNDCLASSW windowClass = {};
  if (!GetClassInfoW(Instance(mModule), className.c_str(), &windowClass))
  {
    windowClass.lpfnWndProc = &TooltipProc;
    windowClass.hInstance = Instance(mModule);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
      return;
  }
  std::wstring wide;
  if (!os::ToWide(text, wide))
    return;

  HDC dc = GetDC(Hwnd(mWindow));
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(Hwnd(mWindow), dc);
  // The text extent plus 10 pixels of width and 6 of height for padding.
  const int w = extent.cx + 10, h = extent.cy + 6;

  // Below and right of the pointer, kept on the screen.
  POINT at = {mLastPx, mLastPy};
  ClientToScreen(Hwnd(mWindow), &at);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const int x = std::max(0, std::min(static_cast<int>(at.x) + 12, screenW - w));
  // The tooltip is clamped horizontally and flipped above the pointer near the bottom. For
  // example, with screenH 1080, at.y 1070 and h 20, 1110 > 1080 gives y = 1046.
  const int y = at.y + 20 + h > screenH ? at.y - h - 4 : at.y + 20;
  // WS_EX_NOACTIVATE and SW_SHOWNOACTIVATE leave keyboard focus with the editor, and the editor's
  // window owns the popup.
  mTooltipWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, className.c_str(), wide.c_str(),
                                   WS_POPUP | WS_BORDER, x, y, w, h, Hwnd(mWindow), nullptr, Instance(mModule), nullptr);
  if (!mTooltipWindow)
    return;
  // The text is stored only after the window exists, so UpdateTooltip's comparison matches only a
  // tooltip actually showing.
  mTooltipText = text;
  ShowWindow(Hwnd(mTooltipWindow), SW_SHOWNOACTIVATE);
  UpdateWindow(Hwnd(mTooltipWindow));
}

void IGraphicsWin::HideTooltip()
{
  // With no tooltip open, this only clears the stored text.
  if (mTooltipWindow)
    DestroyWindow(Hwnd(mTooltipWindow));
  mTooltipWindow = nullptr;
  mTooltipText.clear();
}

} // namespace igraphics
} // namespace iplug
