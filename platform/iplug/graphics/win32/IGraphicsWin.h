#pragma once
// The editor's window on Windows: a child window of the host's window (the HWND that CLAP's gui
// extension, VST3's IPlugView with kPlatformTypeHWND and VST2's effEditOpen hand over), or a
// top-level window when no parent is given. The back buffer reaches the window through cairo's
// Win32 surface.
//
// Windows delivers the window's messages itself, on the host's UI thread; the framework's 20 ms
// timer (IPlugAPIBase) drives OnTimerTick: tooltips, then the redraw of what became dirty. When
// the editor changes its own size (corner grip, GUI scale) the delegate hears EditorResizeFromUI
// with the new size in pixels, as on Linux.
//
// Messages arrive in pixels and reach the controls in editor units (pixels / draw scale).

#include "platform/iplug/graphics/IGraphics.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// (Windows' handles as opaque pointers: <windows.h> and its macros, DrawText among them, stay out
// of every file that includes this one.)

namespace iplug {
namespace igraphics {

class IGraphicsWin : public IGraphics
{
public:
  // How long the mouse rests on a control before its tooltip shows.
  static constexpr int kTooltipDelayMs = 600;

  IGraphicsWin(IGEditorDelegate& dlg, int w, int h, float scale = 1.f);
  ~IGraphicsWin() override;

  // The module whose window class the window uses (the plug-in DLL's instance handle, from
  // DllMain); without one, the module that holds this code. [main-thread]
  void SetWinModuleHandle(void* instance) { mModule = instance; }
  void* GetWinModuleHandle() const { return mModule; }

  // Opens a child window of the HWND pParent, or a top-level window when pParent is null. Returns
  // the HWND, null when the parent is no window. Installs Windows' file dialogs unless other
  // prompts were set. [main-thread]
  void* OpenWindow(void* pParent) override;
  // Destroys the window; safe when none is open. [main-thread]
  void CloseWindow() override;
  bool IsWindowOpen() const { return mWindow != nullptr; }
  // True while the window and every window it lies in are visible and its top-level window is not
  // minimised; the editor draws nothing otherwise, and everything once when it shows again.
  bool IsWindowShowing() const override;
  // The window's HWND (null while closed).
  void* GetWindow() const { return mWindow; }

  // The tooltip, then the redraw of dirty controls. [main-thread]
  void OnTimerTick() override;
  // Draws the dirty controls into the back buffer and lets the window show them. [main-thread]
  void RedrawDirty();
  // As IGraphics does, then the window takes the new size at once. [main-thread]
  void SetSizeFromHost(int w, int h) override;
  // A top-level window's close box was pressed (a child window never hears this).
  bool IsCloseRequested() const { return mCloseRequested; }
  // The tooltip showing now (null when none).
  const char* GetShownTooltip() const { return mTooltipWindow ? mTooltipText.c_str() : nullptr; }

  // One message of the window (the window procedure calls it). [main-thread]
  intptr_t HandleMessage(unsigned int message, uintptr_t wParam, intptr_t lParam);
  // The window went with its parent before the editor closed it.
  void OnWindowDestroyed() { mWindow = nullptr; }
  void OnWindowCreated(void* window) { mWindow = window; }

private:
  void Paint();
  void SyncWindowSize();
  void SyncCursor();
  void UpdateTooltip();
  void ShowTooltip(const char* text);
  void HideTooltip();
  IMouseMod ModFromWParam(uintptr_t wParam) const;
  float ToUnits(int px) const { return static_cast<float>(px) / GetDrawScale(); }
  const wchar_t* WindowClassName();

  void* mModule = nullptr; // HINSTANCE
  void* mWindow = nullptr; // HWND
  bool mTopLevel = false;
  bool mCloseRequested = false;
  bool mFirstPaint = true;
  bool mShowing = false;
  int mWindowW = 0, mWindowH = 0;
  std::wstring mClassName;

  // Mouse.
  unsigned int mButtonsDown = 0; // MK_LBUTTON | MK_RBUTTON of the presses the editor saw
  int mLastPx = 0, mLastPy = 0;
  bool mTrackingLeave = false;
  bool mCursorIsHidden = false;
  bool mCursorIsLocked = false;
  int mLockScreenX = 0, mLockScreenY = 0;

  // Tooltip.
  std::chrono::steady_clock::time_point mLastMove;
  void* mTooltipWindow = nullptr; // HWND
  std::string mTooltipText;
};

} // namespace igraphics
} // namespace iplug
