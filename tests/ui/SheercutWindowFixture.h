#pragma once
// Sheercut's editor in a real X11 window on the test program's private virtual X server, driven
// by a user with xdotool (util/XWindowUser.h) while the host's UI thread is played by ticking the
// editor timer. A test sets up the plug-in before the window opens in BeforeOpen.
//
// Include after every header that Xlib's macros would harm (util/XWindowUser.h).

#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/SheercutEditorFactory.h"
#include "util/ScreenshotPath.h"
#include "util/XServer.h"

#include <gtest/gtest.h>

#include "util/XWindowUser.h"

#include <cstdint>
#include <memory>
#include <string>

namespace windowtest {

class SheercutWindowTest : public testing::Test
{
protected:
  void SetUp() override
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
    gAutoUpdateCheckDone = true; // no network here
    mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{}, MakeSheercutEditor);
    BeforeOpen();
    void* pWindow = mPlug->OpenWindow(nullptr);
    ASSERT_NE(pWindow, nullptr);
    mWindow = reinterpret_cast<uintptr_t>(pWindow);
    mUser = std::make_unique<testutil::XWindowUser>(
      SHEERCUT_XDOTOOL, [this]() { mPlug->HostIdle(); }, [this]() { return UI().GetEventFD(); },
      [this]() { return UI().GetDrawScale(); });
    ASSERT_NE(mUser->GetDisplay(), nullptr);
    mUser->SetWindow(mWindow);
    mUser->Pump(200);
  }
  void TearDown() override
  {
    if (mPlug)
      mPlug->CloseWindow();
    mPlug.reset();
    mUser.reset();
  }

  // What the test sets on the plug-in before the window opens (its scale, parameters, rate).
  virtual void BeforeOpen() {}

  iplug::igraphics::IGraphicsLinux& UI() const
  {
    return static_cast<iplug::igraphics::IGraphicsLinux&>(*mPlug->GetUI());
  }
  SheercutEditor& Editor() const { return static_cast<SheercutEditor&>(*mPlug->GetEditorHalf()); }
  // Sets a parameter to a plain value as the editor would.
  void SetPlain(int paramIdx, double value)
  {
    mPlug->SetParameterValue(paramIdx, mPlug->GetParam(paramIdx)->ToNormalized(value));
  }
  // Saves the window's picture under fileName in the screenshot folder; its path.
  std::string Screenshot(const std::string& fileName) const
  {
    const std::string path = testutil::ScreenshotPath(fileName);
    EXPECT_TRUE(UI().SaveWindowAsPNG(path.c_str())) << path;
    return path;
  }

  std::unique_ptr<Sheercut> mPlug;
  std::unique_ptr<testutil::XWindowUser> mUser;
  unsigned long mWindow = 0;
};

} // namespace windowtest
