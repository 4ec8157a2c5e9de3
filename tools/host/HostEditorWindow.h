#pragma once
// The host's window that a plug-in's editor is embedded in: a top-level X11 window (a Win32 window
// on Windows, HostEditorWindowWin.cpp) titled with the plug-in's name, sized to what the editor
// asks for. Its events are served from the host's run loop; a screenshot reads back the window
// with the editor inside it.

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
struct _XDisplay;
#endif

namespace sheercut_host {

class HostEditorWindow
{
public:
  HostEditorWindow() = default;
  ~HostEditorWindow();
  HostEditorWindow(const HostEditorWindow&) = delete;
  HostEditorWindow& operator=(const HostEditorWindow&) = delete;

  // Opens the display named by $DISPLAY and a w x h window titled title (not shown yet); false
  // with a reason in error when there is no display.
  bool Create(const std::string& title, int w, int h, std::string& error);
  // Shows the window and waits until the server has mapped it.
  void Show();
  // Hides the window (unmaps it) with the editor inside, as a host that keeps a hidden editor does.
  void Hide();
  // The editor asked for another size (pixels).
  bool Resize(int w, int h);

  // The X window id, or the HWND on Windows (whose handles fit in 32 bits).
  unsigned long GetWindowID() const { return static_cast<unsigned long>(mWindow); }
  int GetEventFD() const;
  // Handles waiting events: the close box ends the session.
  void ProcessEvents();
  bool IsCloseRequested() const { return mCloseRequested; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The window's pixels, the editor's included, as a PNG file.
  bool SaveAsPNG(const std::string& path);

private:
#if defined(_WIN32)
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  uintptr_t mWindow = 0;
#else
  _XDisplay* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mDeleteAtom = 0;
#endif
  int mWidth = 0, mHeight = 0;
  bool mCloseRequested = false;
};

} // namespace sheercut_host
