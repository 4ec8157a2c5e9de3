#pragma once
// The editor's window on an X11 desktop. It lives inside the host's window (the X window id that
// CLAP's gui extension, VST3's IPlugView with kPlatformTypeX11EmbedWindowID and VST2's
// effEditOpen hand over), or on its own as a top-level window when no parent is given.
//
// The window has no thread of its own; the wrapper drives it from the host's UI thread through
// the plug-in's editor calls (IGEditorDelegate), which reach these:
//
//   delegate.OpenEditor(parentWindowId)  // makes this, opens the window, lays out
//   GetEventFD()                         // watched by the host: VST3 IRunLoop, CLAP posix-fd
//   ProcessEvents()                      // whenever the descriptor is readable
//   OnTimerTick()                        // every 20 ms, after the plug-in's idle
//   SetSizeFromHost(w, h)                // the host resized the editor (pixels)
//   delegate.CloseEditor()               // the window goes, then the graphics
//
// When the editor changes its own size (corner grip, GUI scale) the delegate hears
// EditorResizeFromUI with the new size in pixels: the wrapper asks the host to resize its parent.
//
// Events arrive in pixels and reach the controls in editor units (pixels / draw scale).
//
// Files dragged from a file manager (the XDND protocol, version 5, type "text/uri-list") reach
// IGraphics::OnDrop with the first local file's path, at the position of the drop. The window
// announces itself as a drop target (XdndAware); a drag over it is accepted where a control lies,
// never while a dialog holds the UI thread.

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/graphics/x11/X11Input.h"

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace iplug {
namespace igraphics {

class IGraphicsLinux : public IGraphics
{
public:
  // How long the mouse rests on a control before its tooltip shows.
  static constexpr int kTooltipDelayMs = 600;

  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, float scale = 1.f);
  ~IGraphicsLinux() override;

  // Opens a window on the display named by $DISPLAY: a child of the X window whose id pParent
  // carries (cast from an integer), or a top-level window when pParent is null. Returns the
  // window id as a pointer, null when the display cannot be opened or the parent does not exist.
  // Installs the desktop's file choosers unless other prompts were set. [main-thread]
  void* OpenWindow(void* pParent) override;
  // Destroys the window and closes the display connection; safe when none is open. [main-thread]
  void CloseWindow() override;

  // True from a successful OpenWindow until CloseWindow, unless the host destroyed the window.
  bool IsWindowOpen() const { return mWindow != 0 && !mWindowLost; }
  // True while the window is viewable: it and every window it lies in are mapped. A host that
  // hides its window, or a desktop that minimises it, unmaps one of them; the editor then draws
  // nothing until it shows again, and then draws everything once.
  bool IsWindowShowing() const override { return IsWindowOpen() && mShowing; }
  unsigned long GetWindowID() const { return mWindow; }
  // The X connection's file descriptor (-1 while closed): readable when events wait.
  int GetEventFD() const override;
  // Handles every event that waits, then shows what became dirty. [main-thread]
  void ProcessEvents() override;
  // One 20 ms tick: the tooltip, then the redraw of dirty controls. [main-thread]
  void OnTimerTick() override;
  // Redraws the dirty controls and the exposed parts of the window. [main-thread]
  void RedrawDirty();
  // As IGraphics does, then the window shows the new size at once. [main-thread]
  void SetSizeFromHost(int w, int h) override;
  // A top-level window's close box was pressed (a child window never hears this).
  bool IsCloseRequested() const { return mCloseRequested; }
  // The tooltip showing now (null when none).
  const char* GetShownTooltip() const { return mTooltipWindow ? mTooltipText.c_str() : nullptr; }
  unsigned long GetTooltipWindowID() const { return mTooltipWindow; }
  // While a dialog blocks the UI thread: repaints what is exposed, drops clicks, moves and keys
  // meant for the editor, and keeps button releases to deliver after the dialog. [main-thread]
  void ServeWhileModal();
  // Serves waiting exposures, then reads the window's pixels back from the server and writes
  // them as a PNG file.
  bool SaveWindowAsPNG(const char* path);

private:
  struct DamageRect
  {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Empty() const { return x2 <= x1 || y2 <= y1; }
    bool Overlaps(const DamageRect& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  };
  // The parts of the window to show from the back buffer: rectangles that overlap are joined.
  class Damage
  {
  public:
    void Add(int x, int y, int w, int h);
    bool Overlaps(const DamageRect& r) const;
    bool Empty() const { return mRects.empty(); }
    const std::vector<DamageRect>& Rects() const { return mRects; }
    void Clear() { mRects.clear(); }

  private:
    std::vector<DamageRect> mRects;
  };

  void HandleEvent(_XEvent& event);
  // XDND: the source's client messages, and the dropped data when it arrives.
  void HandleDragMessage(_XEvent& event);
  void HandleDropData(_XEvent& event);
  // A client message to the drag's source: the window, then the data words 1, 2 and 4.
  void SendDragMessage(unsigned long type, long data1, long data2, long data4);
  void SendDragStatus(bool accept);
  void FinishDrop(bool accepted);
  void ResetDrag();
  void HandleButtonPress(_XEvent& event);
  void HandleMotion(_XEvent& event);
  void HandleButtonRelease(_XEvent& event, bool deliver);
  void DeliverPendingRelease();
  void SyncCursor();
  void SyncWindowSize();
  // Listens for the mapping of every window the editor's lies in (they change as the host
  // reparents or hides them); the showing state is checked anew after such an event.
  void WatchAncestors();
  void UpdateShowing();
  // The back buffer's pixel moves, made in the window too (where its pixels are up to date).
  void MoveWindowPixels(const std::vector<PixelMove>& moves);
  // With the MIT-SHM extension on a local display, the back buffer lies in memory the server
  // shares: a part of it is shown with one request and no copy. Null where that cannot be.
  _cairo_surface* MakeSharedBackBuffer(int w, int h);
  // Shows the damaged parts of the back buffer in the window.
  void Upload();
  void UpdateTooltip();
  void ShowTooltip(const char* text);
  void HideTooltip();
  void DrawTooltip();
  float ToUnits(int px) const { return static_cast<float>(px) / GetDrawScale(); }

  _XDisplay* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mParent = 0;
  unsigned long mBlankCursor = 0;
  unsigned long mDeleteAtom = 0;
  _cairo_surface* mWindowSurface = nullptr;
  int mWindowW = 0, mWindowH = 0;
  bool mTopLevel = false;
  bool mFirstPaint = true;
  bool mCloseRequested = false;
  bool mWindowLost = false;
  bool mShowing = false;
  bool mShowingKnown = false;
  std::vector<unsigned long> mAncestors;
  void* mCopyGC = nullptr;
  Damage mDamage;
  std::vector<IRECT> mRegions;
  std::vector<PixelMove> mMoves;

  // Mouse.
  IDoubleClickDetector mDoubleClick;
  unsigned int mButtonsDown = 0;
  int mLastPx = 0, mLastPy = 0;
  bool mPointerInside = false;
  // A button release that arrived while a dialog was open, delivered afterwards.
  bool mPendingRelease = false;
  float mPendingX = 0.f, mPendingY = 0.f;
  IMouseMod mPendingMod;
  bool mCursorIsHidden = false;
  bool mCursorIsLocked = false;
  int mLockPx = 0, mLockPy = 0;

  // Drag and drop: the protocol's atoms, and the drag that runs over the window.
  struct DragAtoms
  {
    unsigned long aware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0, selection = 0,
                  typeList = 0, actionCopy = 0, uriList = 0, data = 0;
  };
  DragAtoms mDragAtoms;
  unsigned long mDragSource = 0;
  bool mDragOffersURIs = false;
  bool mDragAccepted = false;
  bool mDropPending = false; // the data was asked for
  float mDragX = 0.f, mDragY = 0.f;
  // A dialog holds the UI thread (ServeWhileModal): drags are refused.
  bool mServingModal = false;

  // Tooltip.
  std::chrono::steady_clock::time_point mLastMove;
  unsigned long mTooltipWindow = 0;
  unsigned long mTooltipPaper = 0; // the tooltip's background pixel, allocated while it shows
  bool mTooltipPaperAllocated = false;
  _cairo_surface* mTooltipSurface = nullptr;
  std::string mTooltipText;
  int mTooltipW = 0, mTooltipH = 0;
};

} // namespace igraphics
} // namespace iplug
