// The editor's X11 window driven like a user would: a private virtual X server, xdotool for the
// mouse and the keyboard, the window's events handled between the steps as a host's UI thread
// would handle them.

#include "DemoPlug.h"

#include "platform/iplug/graphics/x11/IDesktopPrompts.h"
#include "util/ScreenshotPath.h"
#include "util/TempFolder.h"
#include "util/XServer.h"

#include <cairo.h>
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would rename parts of it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "util/XWindowUser.h"
#include "util/XdndSource.h"

#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace x11demo;

namespace {

// The program's virtual X server.
testutil::XServer& Server() { return testutil::SharedXServer(SHEERCUT_XVFB); }

class X11WindowTest : public testing::Test
{
protected:
  static void SetUpTestSuite() { XSetErrorHandler(testutil::FailOnXError); }

  void SetUp() override
  {
    if (!Server().Running())
      GTEST_SKIP() << "the virtual X server did not start";
    mUser = std::make_unique<testutil::XWindowUser>(
      SHEERCUT_XDOTOOL, [this]() { mPlug->OnTimer(); }, [this]() { return mPlug->UI()->GetEventFD(); },
      [this]() { return mPlug->UI()->GetDrawScale(); });
    mDisplay = mUser->GetDisplay();
    ASSERT_NE(mDisplay, nullptr);
  }
  void TearDown() override
  {
    if (mPlug)
      mPlug->CloseWindow();
    mPlug.reset();
    mUser.reset();
  }

  // Opens the demo editor at scale inside parent (0: top-level) and waits until it is shown.
  IGraphicsLinux* Open(float scale, unsigned long parent = 0)
  {
    mPlug = std::make_unique<DemoPlug>(scale);
    void* pWindow = mPlug->OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
    if (!pWindow)
      return nullptr;
    mWindow = reinterpret_cast<uintptr_t>(pWindow);
    mUser->SetWindow(mWindow);
    mUser->Pump(200);
    return mPlug->UI();
  }

  std::unique_ptr<testutil::XWindowUser> mUser;
  Display* mDisplay = nullptr;
  std::unique_ptr<DemoPlug> mPlug;
  unsigned long mWindow = 0;
};

bool SameColor(const IColor& a, const IColor& b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

} // namespace

TEST_F(X11WindowTest, ClickAndDragReachTheParametersInEditorUnits)
{
  IGraphicsLinux* pUI = Open(1.5f);
  ASSERT_NE(pUI, nullptr);
  EXPECT_TRUE(SameColor(mUser->PixelAt(kSwitchRECT.MW(), kSwitchRECT.MH()), kColorSwitchOff));
  EXPECT_TRUE(SameColor(mUser->PixelAt(160.f, 10.f), kColorPanel));

  // The switch sits at (170..250, 60..100) units, (255..375, 90..150) pixels: a click at its
  // centre in pixels must land on it.
  mUser->MoveTo(kSwitchRECT.MW(), kSwitchRECT.MH());
  mUser->Xdo({"click", "1"});
  ASSERT_TRUE(mUser->Pump(500, [&]() { return mPlug->LastChange(kSwitch) >= 0.0; }));
  EXPECT_EQ(mPlug->LastChange(kSwitch), 1.0);
  EXPECT_TRUE(SameColor(mUser->PixelAt(kSwitchRECT.MW(), kSwitchRECT.MH()), kColorSwitchOn)) << "the dirty switch was redrawn";

  // Drag the knob up by 60 pixels in steps: 40 editor units. The pointer hides and stays put.
  mUser->MoveTo(kKnobRECT.MW(), kKnobRECT.MH());
  int pressX = 0, pressY = 0;
  mUser->PointerPosition(pressX, pressY);
  mUser->Xdo({"mousedown", "1"});
  EXPECT_TRUE(pUI->IsMouseCursorHidden());
  for (int i = 0; i < 6; ++i)
    mUser->Xdo({"mousemove_relative", "--sync", "--", "0", "-10"}, 30);
  int x = 0, y = 0;
  mUser->PointerPosition(x, y);
  EXPECT_EQ(x, pressX);
  EXPECT_EQ(y, pressY) << "the pointer is kept where the drag began";
  mUser->Xdo({"mouseup", "1"});
  EXPECT_FALSE(pUI->IsMouseCursorHidden());
  EXPECT_EQ(pUI->GetShownTooltip(), nullptr) << "a drag is no rest: the tooltip waits its full delay";

  // A vertical knob moves by the drag over its height and its gearing: 40 / (140 * 4) of the range.
  const double expected = 5.0 + 10.0 * 40.0 / (kKnobRECT.H() * DEFAULT_GEARING);
  EXPECT_NEAR(mPlug->LastChange(kGain), expected, 0.011); // the parameter's step is 0.01

  const std::string shot = testutil::ScreenshotPath("x11-editor.png");
  ASSERT_TRUE(pUI->SaveWindowAsPNG(shot.c_str()));
  cairo_surface_t* pImage = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(pImage), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(pImage), std::lround(kEditorW * 1.5));
  EXPECT_EQ(cairo_image_surface_get_height(pImage), std::lround(kEditorH * 1.5));
  const uint32_t* pRow = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pImage) +
                                                           cairo_image_surface_get_stride(pImage) * 120);
  EXPECT_EQ(pRow[315] & 0xFFFFFF, 0x00C850u) << "the switch shows on in the saved picture";
  cairo_surface_destroy(pImage);
}

TEST_F(X11WindowTest, DoubleClickIsTwoQuickPresses)
{
  struct Case
  {
    int delayMs;
    bool resets;
  };
  for (const Case c : {Case{60, true}, Case{550, false}})
  {
    IGraphicsLinux* pUI = Open(1.f);
    ASSERT_NE(pUI, nullptr);
    mPlug->GetParam(kGain)->Set(8.0);
    mPlug->SendParameterValueFromDelegate(kGain, 8.0, false);
    mUser->MoveTo(kKnobRECT.MW(), kKnobRECT.MH());
    mUser->Xdo({"click", "--repeat", "2", "--delay", std::to_string(c.delayMs), "1"}, 100);
    if (c.resets)
      EXPECT_EQ(mPlug->LastChange(kGain), 5.0) << "a double click resets the knob";
    else
      EXPECT_TRUE(mPlug->mChanges.empty()) << "two slow clicks change nothing";
    mPlug->CloseWindow();
  }
}

TEST_F(X11WindowTest, WheelStepsTheKnobUpAndDown)
{
  ASSERT_NE(Open(1.f), nullptr);
  mUser->MoveTo(kKnobRECT.MW(), kKnobRECT.MH());
  mUser->Xdo({"click", "4"});
  EXPECT_NEAR(mPlug->LastChange(kGain), 5.1, 1e-9);
  mUser->Xdo({"click", "--repeat", "2", "5"});
  EXPECT_NEAR(mPlug->LastChange(kGain), 4.9, 1e-9);
}

TEST_F(X11WindowTest, TypingReachesTheTextEntry)
{
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  mUser->MoveTo(kKnobRECT.MW(), kKnobRECT.MH());
  pUI->PromptUserInput(*pUI->GetControl(1), kKnobRECT.GetFromBottom(20.f));
  ASSERT_TRUE(pUI->IsTextEntryOpen());
  mUser->Xdo({"type", "--delay", "20", "7.5"});
  mUser->Xdo({"key", "Return"});
  EXPECT_FALSE(pUI->IsTextEntryOpen());
  EXPECT_EQ(mPlug->LastChange(kGain), 7.5);
}

TEST_F(X11WindowTest, ChildOfTheHostsWindow)
{
  // The "host": a window of another connection, as a host's editor frame.
  const Window host = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 600, 400, 0, 0, 0);
  XMapWindow(mDisplay, host);
  XSync(mDisplay, False);
  IGraphicsLinux* pUI = Open(1.f, host);
  ASSERT_NE(pUI, nullptr);
  Window root, parent, *pChildren = nullptr;
  unsigned int nChildren = 0;
  ASSERT_TRUE(XQueryTree(mDisplay, mWindow, &root, &parent, &pChildren, &nChildren));
  if (pChildren)
    XFree(pChildren);
  EXPECT_EQ(parent, host);
  mUser->MoveTo(kSwitchRECT.MW(), kSwitchRECT.MH());
  mUser->Xdo({"click", "1"});
  EXPECT_EQ(mPlug->LastChange(kSwitch), 1.0);

  // The host destroys its window (and ours) before closing the editor: closing must survive.
  XDestroyWindow(mDisplay, host);
  XSync(mDisplay, False);
  mUser->Pump(50);
  mPlug->CloseWindow();
  EXPECT_FALSE(mPlug->HasUI());
}

TEST_F(X11WindowTest, ParentThatIsNoWindowIsRefused)
{
  const Window bogus = 0x3FFFFFF;
  mPlug = std::make_unique<DemoPlug>(1.f);
  EXPECT_EQ(mPlug->OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(bogus))), nullptr);
  ASSERT_NE(mPlug->UI(), nullptr);
  EXPECT_FALSE(mPlug->UI()->IsWindowOpen());
  EXPECT_EQ(mPlug->UI()->GetEventFD(), -1);
  mPlug->UI()->ProcessEvents();
  mPlug->UI()->OnTimerTick();
  mPlug->CloseWindow();
}

TEST_F(X11WindowTest, HostSizeAndCornerGripScaleTheWindow)
{
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  pUI->SetSizeFromHost(2 * kEditorW, 2 * kEditorH + 50); // the tighter side sets the scale
  mUser->Pump(50);
  EXPECT_FLOAT_EQ(pUI->GetDrawScale(), 2.f);
  XWindowAttributes attributes;
  XGetWindowAttributes(mDisplay, mWindow, &attributes);
  EXPECT_EQ(attributes.width, 2 * kEditorW);
  EXPECT_EQ(attributes.height, 2 * kEditorH);
  EXPECT_TRUE(mPlug->mResizeRequests.empty()) << "the host's own size is not asked back";
  mUser->MoveTo(kSwitchRECT.MW(), kSwitchRECT.MH());
  mUser->Xdo({"click", "1"});
  EXPECT_EQ(mPlug->LastChange(kSwitch), 1.0);

  // Drag the grip (at scale 2 its corner is at 560 x 360 pixels) 56 pixels right: scale 2.2.
  mUser->Xdo({"mousemove", "--sync", "--window", std::to_string(mWindow), "555", "355"});
  mUser->Xdo({"mousedown", "1"});
  mUser->Xdo({"mousemove", "--sync", "--window", std::to_string(mWindow), "616", "360"});
  mUser->Xdo({"mouseup", "1"});
  EXPECT_NEAR(pUI->GetDrawScale(), 616.f / kEditorW, 0.01f);
  ASSERT_FALSE(mPlug->mResizeRequests.empty()) << "the wrapper hears the editor's new size";
  EXPECT_EQ(mPlug->mResizeRequests.back().first, pUI->WindowWidth());
  XGetWindowAttributes(mDisplay, mWindow, &attributes);
  EXPECT_EQ(attributes.width, pUI->WindowWidth());
  EXPECT_EQ(attributes.height, pUI->WindowHeight());
}

TEST_F(X11WindowTest, TooltipShowsAfterTheMouseRests)
{
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  mUser->MoveTo(kKnobRECT.MW(), kKnobRECT.MH());
  EXPECT_EQ(pUI->GetShownTooltip(), nullptr) << "not at once";
  ASSERT_TRUE(mUser->Pump(IGraphicsLinux::kTooltipDelayMs + 500, [&]() { return pUI->GetShownTooltip() != nullptr; }));
  EXPECT_STREQ(pUI->GetShownTooltip(), "Output gain");
  mUser->Pump(100);
  XSync(mDisplay, False);
  XImage* pImage = XGetImage(mDisplay, pUI->GetTooltipWindowID(), 1, 1, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(XGetPixel(pImage, 0, 0) & 0xFFFFFF, 0xFFFFE1u) << "the tooltip is painted";
  XDestroyImage(pImage);
  // A picture of the screen around the editor with its tooltip, for a look by eye.
  const std::string shot = testutil::ScreenshotPath("x11-tooltip.png");
  XImage* pScreen = XGetImage(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 400, 260, AllPlanes, ZPixmap);
  ASSERT_NE(pScreen, nullptr);
  cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 260);
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 400; ++x)
      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pOut) + y * cairo_image_surface_get_stride(pOut))[x] =
        static_cast<uint32_t>(XGetPixel(pScreen, x, y) & 0xFFFFFF);
  cairo_surface_mark_dirty(pOut);
  EXPECT_EQ(cairo_surface_write_to_png(pOut, shot.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pOut);
  XDestroyImage(pScreen);
  mUser->MoveTo(kSwitchRECT.MW(), kSwitchRECT.MH());
  EXPECT_EQ(pUI->GetShownTooltip(), nullptr) << "a move hides it";
  ASSERT_TRUE(mUser->Pump(IGraphicsLinux::kTooltipDelayMs + 500, [&]() { return pUI->GetShownTooltip() != nullptr; }));
  EXPECT_STREQ(pUI->GetShownTooltip(), "Switch");
}

TEST_F(X11WindowTest, AfterAClickTheTooltipIsPaintedBeforeItsWindowsEventsAreServed)
{
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  // A click on the knob hides the tooltip; resting there after it shows it again, in the tick
  // that maps its window.
  mUser->ClickAt(kKnobRECT.MW(), kKnobRECT.MH());
  ASSERT_TRUE(mUser->Pump(IGraphicsLinux::kTooltipDelayMs + 500, [&]() { return pUI->GetShownTooltip() != nullptr; }));
  // A host that serves the window's events only a while later: nothing is served now, and the
  // server has taken the editor's requests.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XSync(mDisplay, False);
  XImage* pImage = XGetImage(mDisplay, pUI->GetTooltipWindowID(), 1, 1, 1, 1, AllPlanes, ZPixmap);
  ASSERT_NE(pImage, nullptr);
  EXPECT_EQ(XGetPixel(pImage, 0, 0) & 0xFFFFFF, 0xFFFFE1u) << "the tooltip is painted at once";
  XDestroyImage(pImage);
}

namespace {
// Stripes of three colours that slide a unit to the left at each Advance: the control asks for
// its pixels to move and the window repeats the move, drawing only the strip it uncovers.
class SlidingStripes : public IControl
{
public:
  explicit SlidingStripes(const IRECT& bounds) : IControl(bounds) { mIgnoreMouse = true; }
  void Draw(IGraphics& g) override
  {
    static const IColor colors[3] = {IColor(255, 220, 40, 40), IColor(255, 40, 200, 60),
                                     IColor(255, 50, 60, 230)};
    for (int k = -1; k <= static_cast<int>(mRECT.W() / kStripe) + 1; ++k)
    {
      const float left = mRECT.L + static_cast<float>(k) * kStripe - static_cast<float>(mOffset % kStripes);
      const int color = ((k + mOffset / kStripes) % 3 + 3) % 3;
      g.FillRect(colors[color], IRECT(left, mRECT.T, left + kStripe, mRECT.B).Intersect(mRECT));
    }
  }
  void Advance()
  {
    ++mOffset;
    ScrollPixels(mRECT, -1.f);
  }

private:
  static constexpr float kStripe = 7.f;
  static constexpr int kStripes = 7; // units per stripe
  int mOffset = 0;
};
} // namespace

// Pixels a control moves are moved in the window too, and only the strip the move uncovers is
// drawn: after many moves, with other parts of the window redrawn between them, the window shows
// exactly what a full redraw of the editor gives.
TEST_F(X11WindowTest, MovedPixelsInTheWindowAddUpToAFullRedraw)
{
  for (float scale : {1.f, 2.f})
  {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    IGraphicsLinux* pUI = Open(scale);
    ASSERT_NE(pUI, nullptr);
    const IRECT stripesRECT(150.f, 110.f, 250.f, 160.f);
    auto* pStripes = new SlidingStripes(stripesRECT);
    pUI->AttachControl(pStripes);
    mUser->Pump(60);
    for (int tick = 0; tick < 30; ++tick)
    {
      pStripes->Advance();
      if (tick % 4 == 0)
        mPlug->SendParameterValueFromDelegate(kSwitch, tick % 8 == 0 ? 1.0 : 0.0, true);
      mPlug->OnTimer();
    }
    mUser->Pump(60);
    pUI->DrawAll();
    const int x = static_cast<int>(stripesRECT.L * scale), y = static_cast<int>(kSwitchRECT.T * scale);
    const int w = static_cast<int>(stripesRECT.W() * scale);
    const int h = static_cast<int>((stripesRECT.B - kSwitchRECT.T) * scale);
    XSync(mDisplay, False);
    XImage* pImage =
      XGetImage(mDisplay, mWindow, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    ASSERT_NE(pImage, nullptr);
    int differing = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
      {
        const unsigned long p = XGetPixel(pImage, i, j);
        const IColor shown(255, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF));
        differing += SameColor(shown, pUI->GetPixel(x + i, y + j)) ? 0 : 1;
      }
    XDestroyImage(pImage);
    EXPECT_EQ(differing, 0);
    mPlug->CloseWindow();
  }
}

// While its host hides it (unmaps its own window, as Ardour hides a VST2 editor, or the editor's),
// the window draws nothing however its values change; once it shows again it draws them all.
TEST_F(X11WindowTest, AHiddenWindowDrawsNothingUntilItShowsAgain)
{
  for (bool hideHostsWindow : {true, false})
  {
    SCOPED_TRACE(hideHostsWindow ? "the host's window unmapped" : "the editor's window unmapped");
    const Window host = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 600, 400, 0, 0, 0);
    XMapWindow(mDisplay, host);
    XSync(mDisplay, False);
    IGraphicsLinux* pUI = Open(1.f, host);
    ASSERT_NE(pUI, nullptr);
    EXPECT_TRUE(pUI->IsWindowShowing());
    const Window hidden = hideHostsWindow ? host : static_cast<Window>(mWindow);

    XUnmapWindow(mDisplay, hidden);
    XSync(mDisplay, False);
    ASSERT_TRUE(mUser->Pump(500, [&]() { return !pUI->IsWindowShowing(); }));
    mPlug->SendParameterValueFromDelegate(kSwitch, 1.0, true);
    mUser->Pump(100); // five ticks of the editor timer
    const int x = static_cast<int>(kSwitchRECT.MW()), y = static_cast<int>(kSwitchRECT.MH());
    EXPECT_TRUE(SameColor(pUI->GetPixel(x, y), kColorSwitchOff)) << "drawn while hidden";

    XMapWindow(mDisplay, hidden);
    XSync(mDisplay, False);
    ASSERT_TRUE(mUser->Pump(500, [&]() { return pUI->IsWindowShowing(); }));
    mUser->Pump(60);
    EXPECT_TRUE(SameColor(mUser->PixelAt(kSwitchRECT.MW(), kSwitchRECT.MH()), kColorSwitchOn));

    mPlug->CloseWindow();
    XDestroyWindow(mDisplay, host);
    XSync(mDisplay, False);
  }
}

TEST_F(X11WindowTest, TimerTickRunsTheIdleTaskAndShowsTheDelegatesValues)
{
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  const int before = mPlug->mIdleTicks;
  mPlug->OnTimer();
  EXPECT_EQ(mPlug->mIdleTicks, before + 1);
  mPlug->SendParameterValueFromDelegate(kSwitch, 1.0, true);
  mPlug->OnTimer();
  EXPECT_TRUE(SameColor(mUser->PixelAt(kSwitchRECT.MW(), kSwitchRECT.MH()), kColorSwitchOn));
}

namespace {
// A control that asks for a file when pressed, as the preset menu's "Load" does.
class PromptOnPress : public IControl
{
public:
  explicit PromptOnPress(const IRECT& bounds) : IControl(bounds) {}
  void OnMouseDown(float, float, const IMouseMod&) override
  {
    WDL_String fileName, path;
    mChosen = GetUI()->PromptForFile(fileName, path, kFileOpen, "xml");
    mFile = fileName.Get();
  }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_BLUE, mRECT); }
  bool mChosen = false;
  std::string mFile;
};
} // namespace

TEST_F(X11WindowTest, ClickThatOpensAChooserLeavesTheMouseFree)
{
  // The chooser takes a moment; the click's release arrives while it is open.
  testutil::TempFolder temp;
  ASSERT_TRUE(temp.WriteFile("chooser", "#!/bin/sh\nsleep 0.3\necho /presets/warm.xml\n"));
  ASSERT_EQ(chmod((temp / "chooser").c_str(), 0755), 0);
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  pUI->SetPlatformPrompts(std::make_unique<IDesktopPrompts>(IDesktopPrompts::EChooser::Zenity,
                                                           (temp / "chooser").c_str(),
                                                           [pUI]() { pUI->ServeWhileModal(); }));
  auto* pPrompt = static_cast<PromptOnPress*>(pUI->AttachControl(new PromptOnPress(IRECT(170.f, 120.f, 250.f, 160.f))));
  mUser->MoveTo(210.f, 140.f);
  mUser->Xdo({"click", "1"});
  EXPECT_TRUE(pPrompt->mChosen);
  EXPECT_EQ(pPrompt->mFile, "/presets/warm.xml");
  EXPECT_EQ(pUI->GetCapturedControl(), nullptr) << "the release reached the editor after the dialog";

  mUser->MoveTo(kSwitchRECT.MW(), kSwitchRECT.MH());
  mUser->Xdo({"click", "1"});
  EXPECT_EQ(mPlug->LastChange(kSwitch), 1.0) << "the next click works";
}

namespace {
// A control that keeps what is dropped on it.
class DropTarget : public IControl
{
public:
  explicit DropTarget(const IRECT& bounds) : IControl(bounds) {}
  void OnDrop(const char* str) override { mDrops.push_back(str); }
  void Draw(IGraphics& g) override { g.FillRect(COLOR_BLUE, mRECT); }
  std::vector<std::string> mDrops;
};
} // namespace

TEST_F(X11WindowTest, FilesDraggedFromAFileManagerReachTheControlUnderTheDrop)
{
  const IRECT kDropRECT(170.f, 120.f, 250.f, 160.f);
  struct Case
  {
    const char* what;
    std::string list;
    std::vector<std::string> types;
    float x, y;
    bool accepted;       // at the drop position
    const char* path;    // what the control receives (null: nothing)
  };
  const std::vector<std::string> uris = {"text/uri-list"};
  const Case cases[] = {
    {"escapes decoded", "file:///tmp/My%20Presets/warm%25%23.krs\r\n", uris, 210.f, 140.f, true,
     "/tmp/My Presets/warm%#.krs"},
    {"first local file of the list", "# from the file manager\r\nhttp://example.org/a.krs\r\nfile://localhost/a/b.krs\r\nfile:///c.krs\r\n",
     uris, 172.f, 158.f, true, "/a/b.krs"},
    {"a file on another machine", "file://elsewhere.example/a.krs\r\n", uris, 210.f, 140.f, true, nullptr},
    {"no control under the drop", "file:///a.krs\r\n", uris, 160.f, 170.f, false, nullptr},
    {"no URI list offered", "file:///a.krs\r\n", {"text/plain"}, 210.f, 140.f, false, nullptr},
    {"the list among more than three types", "file:///d/e.krs\n",
     {"text/plain", "UTF8_STRING", "text/x-moz-url", "text/uri-list"}, 210.f, 140.f, true, "/d/e.krs"},
  };
  IGraphicsLinux* pUI = Open(1.5f);
  ASSERT_NE(pUI, nullptr);
  auto* pTarget = static_cast<DropTarget*>(pUI->AttachControl(new DropTarget(kDropRECT)));
  for (const Case& c : cases)
  {
    pTarget->mDrops.clear();
    testutil::XdndSource source(c.list, c.types);
    int rootX = 0, rootY = 0;
    mUser->ToScreen(c.x, c.y, rootX, rootY);
    ASSERT_TRUE(source.Start(rootX, rootY)) << c.what;
    EXPECT_EQ(source.Target(), mWindow) << c.what;
    ASSERT_TRUE(mUser->Pump(3000, [&]() { return !source.Serve(); })) << c.what << ": the drag did not end";
    EXPECT_EQ(source.Accepted(), c.accepted) << c.what;
    EXPECT_EQ(source.DataRequested(), c.accepted) << c.what;
    EXPECT_EQ(source.FinishedSeen(), c.accepted) << c.what;
    EXPECT_EQ(source.DropSucceeded(), c.path != nullptr) << c.what;
    if (c.path)
      EXPECT_EQ(pTarget->mDrops, std::vector<std::string>{c.path}) << c.what;
    else
      EXPECT_TRUE(pTarget->mDrops.empty()) << c.what;
  }
}

// While a file chooser holds the UI thread, a drag over the window is refused: a drop then would
// act behind the dialog (a preset loaded while the user picks another file).
TEST_F(X11WindowTest, ADragWhileAChooserIsOpenIsRefused)
{
  testutil::TempFolder temp;
  ASSERT_TRUE(temp.WriteFile("chooser", "#!/bin/sh\nsleep 0.5\necho /presets/warm.xml\n"));
  ASSERT_EQ(chmod((temp / "chooser").c_str(), 0755), 0);
  IGraphicsLinux* pUI = Open(1.f);
  ASSERT_NE(pUI, nullptr);
  auto* pTarget = static_cast<DropTarget*>(pUI->AttachControl(new DropTarget(IRECT(170.f, 120.f, 250.f, 160.f))));
  auto* pPrompt = static_cast<PromptOnPress*>(pUI->AttachControl(new PromptOnPress(IRECT(20.f, 120.f, 100.f, 160.f))));
  // The drag starts once the chooser is open; the source is served with the window.
  testutil::XdndSource source("file:///a.krs\r\n");
  bool started = false;
  int rootX = 0, rootY = 0;
  mUser->ToScreen(210.f, 140.f, rootX, rootY);
  pUI->SetPlatformPrompts(std::make_unique<IDesktopPrompts>(
    IDesktopPrompts::EChooser::Zenity, (temp / "chooser").c_str(), [&]() {
      if (!started)
        started = source.Start(rootX, rootY);
      pUI->ServeWhileModal();
      source.Serve();
    }));
  mUser->MoveTo(60.f, 140.f);
  mUser->Xdo({"click", "1"});
  ASSERT_TRUE(pPrompt->mChosen);
  ASSERT_TRUE(started);
  EXPECT_TRUE(mUser->Pump(2000, [&]() { return !source.Serve(); })) << "the drag ends";
  EXPECT_TRUE(source.StatusSeen());
  EXPECT_FALSE(source.Accepted());
  EXPECT_FALSE(source.DataRequested());
  EXPECT_TRUE(pTarget->mDrops.empty());

  // Once the chooser is closed the same drag is taken.
  testutil::XdndSource after("file:///a.krs\r\n");
  ASSERT_TRUE(after.Start(rootX, rootY));
  ASSERT_TRUE(mUser->Pump(3000, [&]() { return !after.Serve(); }));
  EXPECT_TRUE(after.DropSucceeded());
  EXPECT_EQ(pTarget->mDrops, std::vector<std::string>{"/a.krs"});
}
