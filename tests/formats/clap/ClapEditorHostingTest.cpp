// The host tool's CLAP side of an editor, on the CLAP editor probe: the plug-in's timer and
// descriptor served by the host's run loop, a click in the editor reaching the host through
// request_flush and params.flush, and closing the editor taking the plug-in's registrations away.
// The window part runs under a private virtual X server.

#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/PluginModule.h"
#include "util/XServer.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros would rename parts of it.
#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace sheercut_host;

namespace {

// The probe's parameters and its switch's centre in editor pixels (the demo's layout).
constexpr int kSwitchParam = 1;
constexpr int kSwitchX = 210;
constexpr int kSwitchY = 80;

class ClapEditorHostingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    auto pModule = PluginModule::Load(EDITOR_PROBE_CLAP_PATH, error);
    ASSERT_NE(pModule, nullptr) << error;
    mHosted = std::make_unique<ClapHostedPlugin>(pModule, error);
    ASSERT_TRUE(mHosted->IsValid()) << error;
    mContext.pLoop = &mLoop;
    mContext.resizeWindow = [this](int w, int h) {
      mResizes.emplace_back(w, h);
      return true;
    };
    mContext.onParamFromEditor = [this](int paramIdx) {
      mParamsFromEditor.emplace_back(paramIdx, mHosted->GetParamValue(paramIdx));
    };
  }
  void TearDown() override { mHosted.reset(); }

  std::unique_ptr<ClapHostedPlugin> mHosted;
  HostRunLoop mLoop;
  HostEditorContext mContext;
  std::vector<std::pair<int, int>> mResizes;
  std::vector<std::pair<int, double>> mParamsFromEditor;
};

TEST_F(ClapEditorHostingTest, CreatingTheEditorMovesThePlugInsTimerIntoTheRunLoopUntilItCloses)
{
  ASSERT_TRUE(mHosted->HasEditor());
  // Nothing to attach before the editor exists.
  EXPECT_FALSE(mHosted->AttachEditor(0x1234));

  int w = 0, h = 0;
  ASSERT_TRUE(mHosted->CreateEditor(mContext, w, h));
  EXPECT_EQ(w, 280);
  EXPECT_EQ(h, 180);
  EXPECT_EQ(mLoop.NTimers(), 1);
  EXPECT_EQ(mLoop.NFDs(), 0);
  int w2 = 0, h2 = 0;
  EXPECT_FALSE(mHosted->CreateEditor(mContext, w2, h2)); // one editor at a time
  EXPECT_FALSE(mHosted->AttachEditor(0));

  mHosted->CloseEditor();
  EXPECT_EQ(mLoop.NTimers(), 0);
  EXPECT_EQ(mLoop.NFDs(), 0);
  EXPECT_TRUE(mHosted->mTimerRegistered); // the host's idle call drives it again
  mHosted->CloseEditor();                // a second close does nothing

  // A context without a run loop is refused.
  HostEditorContext noLoop;
  EXPECT_FALSE(mHosted->CreateEditor(noLoop, w, h));
}

class ClapEditorWindowTest : public ClapEditorHostingTest
{
protected:
  void SetUp() override
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
    ClapEditorHostingTest::SetUp();
    mDisplay = XOpenDisplay(testutil::SharedXServer(SHEERCUT_XVFB).DisplayName().c_str());
    ASSERT_NE(mDisplay, nullptr);
    mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 280, 180, 0, 0, 0);
    XMapWindow(mDisplay, mParent);
    XSync(mDisplay, False);
  }
  void TearDown() override
  {
    ClapEditorHostingTest::TearDown();
    if (mDisplay)
    {
      XDestroyWindow(mDisplay, mParent);
      XCloseDisplay(mDisplay);
    }
  }
  // The plug-in's window inside the parent, or 0.
  Window EditorWindow()
  {
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(mDisplay, mParent, &root, &parent, &pChildren, &n))
      return 0;
    const Window child = n > 0 ? pChildren[0] : 0;
    if (pChildren)
      XFree(pChildren);
    return child;
  }
  void SendClick(Window window, int x, int y)
  {
    for (int type : {ButtonPress, ButtonRelease})
    {
      XEvent event{};
      event.xbutton.type = type;
      event.xbutton.display = mDisplay;
      event.xbutton.window = window;
      event.xbutton.root = DefaultRootWindow(mDisplay);
      event.xbutton.x = x;
      event.xbutton.y = y;
      event.xbutton.button = Button1;
      event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      event.xbutton.same_screen = True;
      XSendEvent(mDisplay, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XSync(mDisplay, False);
  }

  Display* mDisplay = nullptr;
  Window mParent = 0;
};


TEST_F(ClapEditorWindowTest, AClickInTheEmbeddedEditorReachesTheHostThroughFlush)
{
  int w = 0, h = 0;
  ASSERT_TRUE(mHosted->CreateEditor(mContext, w, h));
  ASSERT_TRUE(mHosted->AttachEditor(mParent));
  EXPECT_FALSE(mHosted->AttachEditor(mParent)); // attached once
  // The editor's connection to the X server is watched by the run loop.
  EXPECT_EQ(mLoop.NFDs(), 1);
  const Window editor = EditorWindow();
  ASSERT_NE(editor, 0u);

  mLoop.Run(std::chrono::milliseconds(200));
  EXPECT_DOUBLE_EQ(mHosted->GetParamValue(kSwitchParam), 0.0);
  const int flushesBefore = mHosted->mFlushRequests;
  SendClick(editor, kSwitchX, kSwitchY);
  mLoop.Run(std::chrono::milliseconds(2000), [this]() { return mParamsFromEditor.empty(); });

  EXPECT_GT(mHosted->mFlushRequests, flushesBefore);
  ASSERT_EQ(mParamsFromEditor.size(), 1u);
  EXPECT_EQ(mParamsFromEditor[0].first, kSwitchParam);
  EXPECT_DOUBLE_EQ(mParamsFromEditor[0].second, 1.0);
  EXPECT_EQ(mHosted->GetParamText(kSwitchParam).rfind("on", 0), 0u);

  mHosted->CloseEditor();
  EXPECT_EQ(mLoop.NFDs(), 0);
  EXPECT_EQ(mLoop.NTimers(), 0);
  EXPECT_EQ(EditorWindow(), 0u);
}

TEST_F(ClapEditorWindowTest, AParentThatIsNoWindowIsRefusedAndTheEditorStillCloses)
{
  int w = 0, h = 0;
  ASSERT_TRUE(mHosted->CreateEditor(mContext, w, h));
  EXPECT_FALSE(mHosted->AttachEditor(0x3fffff0));
  EXPECT_EQ(mLoop.NFDs(), 0);
  mHosted->CloseEditor();
  EXPECT_EQ(mLoop.NTimers() + mLoop.NFDs(), 0);
}

} // namespace

// cairo's Xlib back end keeps one small record per display connection after the connection has
// closed, and cairo's cache of system font faces keeps its fontconfig patterns for the life of the
// process; both are cairo's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcairo.so\nleak:libfontconfig.so\n"; }
