#pragma once
// A VST2 module loaded by the host tool's VST2 side in process, one instance of it, a host window
// on the private virtual X server for its editor, and the run loop of the host's UI thread.

#include "util/XServer.h"

#include <gtest/gtest.h>

#include "tools/host/HostEditorWindow.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST2HostedPlugin.h"

#include <memory>
#include <string>

class VST2EditorFixture : public ::testing::Test
{
protected:
  // Skips the test when the virtual X server did not start; fails it when the module, its
  // instance or the window cannot be had.
  void Open(const char* modulePath, const char* windowName)
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
    std::string error;
    mModule = sheercut_host::PluginModule::Load(modulePath, error);
    ASSERT_NE(mModule, nullptr) << error;
    mPlugin = std::make_unique<sheercut_host::VST2HostedPlugin>(mModule, error);
    ASSERT_TRUE(mPlugin->IsValid()) << error;
    ASSERT_TRUE(mWindow.Create(windowName, 100, 100, error)) << error;
    mContext.pLoop = &mLoop;
    mContext.resizeWindow = [this](int w, int h) {
      ++mResizes;
      return mWindow.Resize(w, h);
    };
  }

  sheercut_host::HostRunLoop mLoop;
  sheercut_host::HostEditorWindow mWindow;
  sheercut_host::HostEditorContext mContext;
  int mResizes = 0;
  std::shared_ptr<sheercut_host::PluginModule> mModule;
  std::unique_ptr<sheercut_host::VST2HostedPlugin> mPlugin;
};
