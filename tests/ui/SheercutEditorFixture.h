#pragma once
// Sheercut on the headless base with its editor half drawing into the back buffer only: the
// fixture opens the editor as a host does and ticks the editor timer.

#include "platform/iplug/graphics/IGraphics.h"
#include "plugin/Sheercut.h"
#include "ui/SheercutEditor.h"
#include "ui/SheercutEditorFactory.h"
#include "util/LocalHttpServer.h"
#include "util/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace editortest {

using namespace iplug;
using namespace iplug::igraphics;

class SheercutEditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The version checks of these tests go to a local server, never through a proxy.
    for (const char* pName : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(pName);
    // No automatic check unless a test asks for one.
    gAutoUpdateCheckDone = true;
    gUpdateAvailable = false;
    mPlug = MakePlug();
  }

  static std::unique_ptr<Sheercut> MakePlug()
  {
    auto plug = std::make_unique<Sheercut>(InstanceInfo{}, MakeHeadlessSheercutEditor);
    // Nothing listens there: a check that runs by mistake fails at once.
    plug->mVersionCheckSite.Set(("http://127.0.0.1:" + std::to_string(testutil::LocalHttpServer::ClosedPort())).c_str());
    return plug;
  }

  // Sets a parameter as the editor would (OnParamChange with kUI).
  static void Set(Sheercut& plug, int paramIdx, double value)
  {
    plug.SetParameterValue(paramIdx, plug.GetParam(paramIdx)->ToNormalized(value));
  }
  void Set(int paramIdx, double value) { Set(*mPlug, paramIdx, value); }

  IGraphics& Open()
  {
    mPlug->OpenWindow(nullptr);
    return *mPlug->GetUI();
  }
  // Opens the editor and takes the layout's controls away again, for a test that attaches its own
  // (a display under its tag, a probe): the fonts, the framework's controls and switches stay, and
  // the GUI update and the idle task work on what the test attaches.
  IGraphics& OpenBare()
  {
    IGraphics& g = Open();
    g.RemoveAllControls();
    return g;
  }
  SheercutEditor& Editor() { return static_cast<SheercutEditor&>(*mPlug->GetEditorHalf()); }

  // Ticks the editor timer every few milliseconds until done() or the time runs out.
  static bool TickUntil(const std::function<bool()>& done, const std::vector<Sheercut*>& plugs,
                        std::chrono::milliseconds limit = std::chrono::seconds(10))
  {
    return testutil::WaitUntil(
      [&]() {
        for (Sheercut* pPlug : plugs)
          pPlug->HostIdle();
        return done();
      },
      limit, std::chrono::milliseconds(5));
  }
  bool TickUntil(const std::function<bool()>& done) { return TickUntil(done, {mPlug.get()}); }

  std::unique_ptr<Sheercut> mPlug;
};

} // namespace editortest
