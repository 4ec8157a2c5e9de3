// The editor's Win32 window, as a Windows host shows it: a child of the host's window, drawn from
// the back buffer, clicked on, ticked by the framework's own timer and sized by the host. Runs
// under Wine on a virtual X display; the screenshot is saved beside the test program.
#include "platform/iplug/IPlugHeadless.h"
#include "platform/iplug/graphics/IControlBases.h"
#include "platform/iplug/graphics/IPanelControl.h"
#include "platform/iplug/graphics/win32/IGraphicsWin.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace windowseditortest {

using namespace iplug;
using namespace iplug::igraphics;

// The editor's size in editor units; at draw scale 1 it is also the host window's client size in
// pixels, which Capture reads.
constexpr int kEditorW = 240, kEditorH = 160;
// The switch spans x 140 to 220 and y 50 to 110, so (180, 80) is its centre; at scale 2 that
// centre lands on pixel (360, 160).
const IRECT kSwitchRECT(140.f, 50.f, 220.f, 110.f);
// Near compares within 2 steps per channel, and these three colours differ by far more, so panel,
// on and off are never mistaken for one another.
const IColor kPanel(255, 40, 44, 48);
const IColor kOn(255, 0, 200, 80);
const IColor kOff(255, 90, 90, 90);

// Fills its whole rectangle with one colour chosen by its value, so one sampled pixel tells the
// switch's state.
class Switch : public ISwitchControlBase
{
public:
  Switch(const IRECT& bounds, int paramIdx) : ISwitchControlBase(bounds, paramIdx) {}
  void Draw(IGraphics& g) override { g.FillRect(GetValue() > 0.5 ? kOn : kOff, mRECT); }
};

// One parameter, index 0, which the switch drives; the headless plug-in is built from this config.
Config MakeConfig()
{
  Config config;
  config.nParams = 1;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "WindowsEditor";
  return config;
}

class Plug : public IPlugHeadless
{
public:
  // scale is passed to IGraphicsWin as its draw scale when the graphics are made, together with
  // the editor's size.
  explicit Plug(float scale) : IPlugHeadless(InstanceInfo{}, MakeConfig())
  {
    GetParam(0)->InitBool("Switch", false);
    mMakeGraphicsFunc = [this, scale]() { return new IGraphicsWin(*this, kEditorW, kEditorH, scale); };
    mLayoutFunc = [](IGraphics* g) {
      // Attaches controls only while the graphics hold none, so a second layout call adds no
      // duplicate panel or switch.
      if (g->NControls() > 0)
        return;
      g->AttachPanelBackground(IPattern(kPanel));
      g->AttachControl(new Switch(kSwitchRECT, 0));
    };
  }
  void OnParamChange(int paramIdx, EParamSource source, int) override
  {
    // Only changes from the UI are kept, so mChanges shows what a click did and nothing else.
    if (source == kUI)
      mChanges.push_back({paramIdx, GetParam(paramIdx)->Value()});
  }
  // Nothing in this file calls OnIdle, so the ticks counted here come from the framework's own
  // timer.
  void OnIdle() override { ++mIdleTicks; }
  // The cast holds because mMakeGraphicsFunc only ever makes IGraphicsWin.
  IGraphicsWin* UI() const { return static_cast<IGraphicsWin*>(GetUI()); }

  std::vector<std::pair<int, double>> mChanges;
  int mIdleTicks = 0;
};

// The host's side: a top-level window for the editor, and the thread's message loop.
class HostWindow
{
public:
  HostWindow(int w, int h)
  {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"WindowsEditorTestHost";
    // A second registration of the same class fails but leaves the first in place, which
    // CreateWindowExW still finds.
    RegisterClassW(&windowClass);
    RECT frame = {0, 0, w, h};
    // Grows the rectangle by the frame and title bar, so the client area is exactly w by h, the
    // size the editor and Capture expect.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    mWindow = CreateWindowExW(0, L"WindowsEditorTestHost", L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ShowWindow(mWindow, SW_SHOWNORMAL);
  }
  ~HostWindow() { DestroyWindow(mWindow); }
  HWND Get() const { return mWindow; }

private:
  HWND mWindow = nullptr;
};

// Lets the messages through for the time given (the framework's timer among them).
void Pump(int milliseconds)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end)
  {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps until a message arrives or 5 ms pass, so the loop neither spins nor sleeps through
    // the timer's messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// The window's pixels (B, G, R, x per pixel) as the screen shows them.
std::vector<unsigned char> Capture(HWND window, int w, int h)
{
  HDC windowDC = GetDC(window);
  HDC memoryDC = CreateCompatibleDC(windowDC);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  // A negative height makes the DIB top-down: row 0 is the top, so pixel (x, y) starts at byte 4 *
  // (y * w + x).
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memoryDC, bitmap);
  BitBlt(memoryDC, 0, 0, w, h, windowDC, 0, 0, SRCCOPY);
  // Makes sure the BitBlt has written the bits before they are read.
  GdiFlush();
  // Copied out before DeleteObject, which frees the memory pBits points to.
  std::vector<unsigned char> pixels(static_cast<unsigned char*>(pBits), static_cast<unsigned char*>(pBits) + 4 * w * h);
  SelectObject(memoryDC, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDC);
  ReleaseDC(window, windowDC);
  return pixels;
}

void SavePNG(const std::vector<unsigned char>& pixels, int w, int h, const char* path)
{
  // RGB24 keeps 4 bytes per pixel, blue first in memory on little-endian machines, so rows copy
  // unchanged; each row goes to the surface's stride, which may exceed 4 * w.
  cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Cairo requires a flush before its data is written directly and mark_dirty after.
  cairo_surface_flush(pSurface);
  for (int y = 0; y < h; ++y)
    std::memcpy(cairo_image_surface_get_data(pSurface) + y * cairo_image_surface_get_stride(pSurface),
                pixels.data() + 4 * w * y, 4 * static_cast<size_t>(w));
  cairo_surface_mark_dirty(pSurface);
  cairo_surface_write_to_png(pSurface, path);
  cairo_surface_destroy(pSurface);
}

bool Near(const unsigned char* pBGR, const IColor& c)
{
  return std::abs(pBGR[0] - c.B) <= 2 && std::abs(pBGR[1] - c.G) <= 2 && std::abs(pBGR[2] - c.R) <= 2;
}

TEST(WindowsEditor, ShowsTheEditorInTheHostsWindowAndTakesAClick)
{
  HostWindow host(kEditorW, kEditorH);
  Plug plug(1.f);
  void* pWindow = plug.OpenWindowInHost(host.Get());
  ASSERT_NE(pWindow, nullptr);
  EXPECT_EQ(GetParent(static_cast<HWND>(pWindow)), host.Get());
  Pump(300);
  auto pixels = Capture(host.Get(), kEditorW, kEditorH);
  SavePNG(pixels, kEditorW, kEditorH, SHEERCUT_SCREENSHOT_PATH);
  auto at = [&](int x, int y) { return &pixels[4 * (y * kEditorW + x)]; };
  EXPECT_TRUE(Near(at(20, 20), kPanel)) << "the panel";
  EXPECT_TRUE(Near(at(180, 80), kOff)) << "the switch, off";

  // A click on the switch: the parameter changes through the framework, the window redraws.
  const LPARAM point = MAKELPARAM(180, 80);
  // SendMessageW calls the editor's window procedure directly, with the point in the editor
  // window's client pixels.
  SendMessageW(static_cast<HWND>(pWindow), WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(static_cast<HWND>(pWindow), WM_LBUTTONUP, 0, point);
  Pump(200);
  ASSERT_FALSE(plug.mChanges.empty());
  EXPECT_EQ(plug.mChanges.back().first, 0);
  // The switch went from off (0) to on, so the last UI change must be parameter 0 at 1.0.
  EXPECT_EQ(plug.mChanges.back().second, 1.0);
  pixels = Capture(host.Get(), kEditorW, kEditorH);
  // at captured pixels by reference, so it reads the new capture.
  EXPECT_TRUE(Near(at(180, 80), kOn)) << "the switch, on";

  // The framework's own timer ticked the idle task meanwhile (hosts drive no timer on Windows).
  EXPECT_GE(plug.mIdleTicks, 5);
  plug.CloseWindow();
  EXPECT_FALSE(IsWindow(static_cast<HWND>(pWindow)));
}

TEST(WindowsEditor, HostSizeScalesTheWindow)
{
  HostWindow host(2 * kEditorW, 2 * kEditorH);
  Plug plug(1.f);
  void* pWindow = plug.OpenWindowInHost(host.Get());
  ASSERT_NE(pWindow, nullptr);
  // The host asks for twice the editor's size; 480 / 240 gives the expected draw scale of 2.
  plug.SetEditorSizeFromHost(2 * kEditorW, 2 * kEditorH);
  Pump(100);
  RECT client{};
  GetClientRect(static_cast<HWND>(pWindow), &client);
  EXPECT_EQ(client.right, 2 * kEditorW);
  EXPECT_EQ(client.bottom, 2 * kEditorH);
  EXPECT_FLOAT_EQ(plug.UI()->GetDrawScale(), 2.f);
  const auto pixels = Capture(host.Get(), 2 * kEditorW, 2 * kEditorH);
  // Row 160, column 360 of a 480-pixel-wide capture: the switch's centre (180, 80) doubled.
  EXPECT_TRUE(Near(&pixels[4 * (160 * 2 * kEditorW + 360)], kOff)) << "the switch at twice the size";
  plug.CloseWindow();
}

TEST(WindowsEditor, ParentThatIsNoWindowOpensNothing)
{
  Plug plug(1.f);
  // 0x1234 is a handle that names no window, so opening fails and no editor counts as open.
  EXPECT_EQ(plug.OpenWindowInHost(reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234))), nullptr);
  EXPECT_FALSE(plug.IsEditorOpen());
}

} // namespace windowseditortest
