#pragma once
// The host's window that a plug-in's editor is embedded in: a top-level X11 window titled with
// the plug-in's name, sized to what the editor asks for. Its events are served from the host's
// run loop; a screenshot reads back the window with the editor inside it.

#include <string>

struct _XDisplay;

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
  // The editor asked for another size (pixels).
  bool Resize(int w, int h);

  unsigned long GetWindowID() const { return mWindow; }
  int GetEventFD() const;
  // Handles waiting events: the close box ends the session.
  void ProcessEvents();
  bool IsCloseRequested() const { return mCloseRequested; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The window's pixels, the editor's included, as a PNG file.
  bool SaveAsPNG(const std::string& path);

private:
  _XDisplay* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mDeleteAtom = 0;
  int mWidth = 0, mHeight = 0;
  bool mCloseRequested = false;
};

} // namespace sheercut_host
