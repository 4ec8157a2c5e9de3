// Windows: a top-level window whose client area holds the plug-in's editor. Its messages are
// dispatched by the host's run loop; a screenshot copies the client area from the screen.
#include "tools/host/HostEditorWindow.h"

#include <cairo.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace sheercut_host {

namespace {

// The class is registered once per process; Create reuses an existing registration.
constexpr const wchar_t* kClassName = L"SheercutHostEditorWindow";
// There is no thick frame and no maximize box, so the user cannot resize the window;
// WS_CLIPCHILDREN stops the parent from painting over the editor inside it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

HostEditorWindow* WindowOf(HWND window)
{
  // Null until WM_NCCREATE has stored the pointer, so earlier messages go to DefWindowProcW.
  return reinterpret_cast<HostEditorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace

// The window's messages: the close box ends the session; the rest is Windows' default.
LRESULT CALLBACK HostEditorWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // CreateWindowExW passes this as lpCreateParams, and it arrives here with WM_NCCREATE; storing
  // it lets later messages find the object.
  if (message == WM_NCCREATE)
  {
    auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
  }
  HostEditorWindow* pSelf = WindowOf(window);
  // Returning 0 without DefWindowProcW keeps the window alive; the run loop sees IsCloseRequested,
  // and the destructor destroys the window.
  if (pSelf && message == WM_CLOSE)
  {
    pSelf->mCloseRequested = true;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HostEditorWindow::~HostEditorWindow()
{
  if (mWindow)
    DestroyWindow(reinterpret_cast<HWND>(mWindow));
}

bool HostEditorWindow::Create(const std::string& title, int w, int h, std::string& error)
{
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass = {};
  if (!GetClassInfoW(instance, kClassName, &windowClass))
  {
    windowClass.lpfnWndProc = &HostEditorWindow::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass))
    {
      error = "cannot register the window class";
      return false;
    }
  }
  mWidth = std::max(1, w);
  mHeight = std::max(1, h);
  RECT frame = {0, 0, mWidth, mHeight};
  // Grows the rectangle by the caption and borders so that the client area, not the outer frame,
  // is w x h; left and top become negative, so the size is right minus left.
  AdjustWindowRect(&frame, kStyle, FALSE);
  std::wstring wideTitle(title.begin(), title.end());
  HWND window = CreateWindowExW(0, kClassName, wideTitle.c_str(), kStyle, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, this);
  if (!window)
  {
    error = "cannot create a window";
    return false;
  }
  mWindow = reinterpret_cast<uintptr_t>(window);
  return true;
}

void HostEditorWindow::Show()
{
  if (!mWindow)
    return;
  ShowWindow(reinterpret_cast<HWND>(mWindow), SW_SHOWNORMAL);
  // Paints the window at once rather than waiting for the message loop.
  UpdateWindow(reinterpret_cast<HWND>(mWindow));
}

void HostEditorWindow::Hide()
{
  if (mWindow)
    ShowWindow(reinterpret_cast<HWND>(mWindow), SW_HIDE);
}

bool HostEditorWindow::Resize(int w, int h)
{
  if (!mWindow || w <= 0 || h <= 0)
    return false;
  mWidth = w;
  mHeight = h;
  RECT frame = {0, 0, w, h};
  AdjustWindowRect(&frame, kStyle, FALSE);
  // SetWindowPos returns nonzero on success; the frame is grown as in Create so the client area
  // gets the new size.
  return SetWindowPos(reinterpret_cast<HWND>(mWindow), nullptr, 0, 0, frame.right - frame.left,
                      frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)
         != 0;
}

// No descriptor on Windows: AddFD ignores -1, and the run loop wakes on the thread's messages.
int HostEditorWindow::GetEventFD() const { return -1; }

void HostEditorWindow::ProcessEvents()
{
  // The run loop dispatches the thread's messages.
}

bool HostEditorWindow::SaveAsPNG(const std::string& path)
{
  if (!mWindow)
    return false;
  HWND window = reinterpret_cast<HWND>(mWindow);
  // Forces the window and its child windows to repaint before the read-back, so the capture shows
  // current pixels.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC windowDC = GetDC(window);
  HDC memoryDC = CreateCompatibleDC(windowDC);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = mWidth;
  // A negative height makes row 0 the top row, matching cairo's row order.
  info.bmiHeader.biHeight = -mHeight; // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  bool ok = false;
  if (bitmap && pBits)
  {
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    ok = BitBlt(memoryDC, 0, 0, mWidth, mHeight, windowDC, 0, 0, SRCCOPY) != 0;
    // Makes sure GDI has finished writing into pBits before the CPU reads it.
    GdiFlush();
    if (ok)
    {
      // RGB24 holds 32-bit pixels with an unused top byte, the same byte layout as the 32-bit DIB,
      // so rows are copied unchanged.
      cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, mWidth, mHeight);
      // cairo requires a flush before direct writes to the data and mark_dirty after them.
      cairo_surface_flush(pSurface);
      unsigned char* pData = cairo_image_surface_get_data(pSurface);
      const int stride = cairo_image_surface_get_stride(pSurface);
      // Copied row by row because cairo's stride can be larger than width times 4.
      for (int y = 0; y < mHeight; ++y)
        std::memcpy(pData + y * stride, static_cast<unsigned char*>(pBits) + y * mWidth * 4, static_cast<size_t>(mWidth) * 4);
      cairo_surface_mark_dirty(pSurface);
      ok = cairo_surface_write_to_png(pSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(pSurface);
    }
    // The previous bitmap is put back first, since GDI will not delete a bitmap that is still
    // selected into a DC.
    SelectObject(memoryDC, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memoryDC);
  ReleaseDC(window, windowDC);
  return ok;
}

} // namespace sheercut_host
