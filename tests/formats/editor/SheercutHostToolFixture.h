#pragma once
// Sheercut's own deliverables (CLAP, VST3, VST2) run by the host tool with their editor on the
// test program's private virtual X server, each test in a data folder of its own.

#include "formats/editor/HostToolRun.h"
#include "plugin/Sheercut.h"
#include "util/ScopedDataHome.h"
#include "util/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would rename parts of the headers above.
#include "util/XWindowUser.h"

namespace hosttoolrun {

struct DeliverableCase
{
  const char* format; // also the name of the deliverable's folder in the data folder
  const char* path;
};

inline void PrintTo(const DeliverableCase& deliverable, std::ostream* pOut)
{
  *pOut << deliverable.format;
}

inline std::vector<DeliverableCase> DeliverableCases()
{
  return {{"CLAP", SHEERCUT_CLAP_PATH}, {"VST3", SHEERCUT_VST3_PATH}, {"VST2", SHEERCUT_VST2_PATH}};
}

inline std::string DeliverableCaseName(const testing::TestParamInfo<DeliverableCase>& info)
{
  return info.param.format;
}

class SheercutHostToolTest : public testing::TestWithParam<DeliverableCase>
{
protected:
  void SetUp() override
  {
    if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
      GTEST_SKIP() << "the virtual X server did not start";
  }

  // Stores a default preset with this GUI scale and no automatic update check for the
  // deliverable, as a user would by "Save as default" in a session at that scale: no test asks
  // the maker's site.
  void StoreDefaultPreset(double guiScale = 1.0)
  {
    Sheercut plug(iplug::InstanceInfo{});
    for (const auto& setting : {std::make_pair(kGUIScale, guiScale), std::make_pair(kAutoUpdateCheck, 0.0)})
      plug.SetParameterValue(setting.first, plug.GetParam(setting.first)->ToNormalized(setting.second));
    ASSERT_TRUE(plug.SaveDefaultPresetFile());
    const std::string folder = mDataHome.DataFolder() + "/" + GetParam().format;
    ASSERT_EQ(system(("mkdir -p '" + folder + "' && cp '" + plug.GetFormatPath().Get() + "/default.krs' '" + folder
                      + "/'")
                       .c_str()),
              0);
  }

  // Starts the host tool on the deliverable with args; its output goes to OutputPath().
  pid_t StartHost(const std::vector<std::string>& args) const
  {
    return StartHostTool(GetParam().path, args, OutputPath());
  }
  // Runs the host tool to its end: its exit code.
  int RunHost(const std::vector<std::string>& args) const
  {
    const pid_t host = StartHost(args);
    return host > 0 ? testutil::Wait(host) : -1;
  }
  std::string OutputPath() const { return mDataHome.Home() + "/host.txt"; }
  std::string Output() const { return ReadText(OutputPath()); }
  // Waits until the host's output holds text at least count times.
  bool WaitForOutput(const std::string& text, int count = 1,
                     std::chrono::milliseconds limit = std::chrono::seconds(15)) const
  {
    return testutil::WaitUntil([&]() { return CountOf(Output(), text) >= count; }, limit);
  }

  std::string ScreenshotPath(const std::string& what) const
  {
    return testutil::ScreenshotPath(std::string("sheercut_") + GetParam().format + "_" + what + ".png");
  }

  // A user in front of the host's editor window (an id as FindHostWindow gives it) at scale 1: the
  // host tool serves its window itself, so the user's steps only wait a moment.
  static std::unique_ptr<testutil::XWindowUser> UserAt(const std::string& window)
  {
    auto user = std::make_unique<testutil::XWindowUser>(
      SHEERCUT_XDOTOOL, [] {}, [] { return -1; }, [] { return 1.f; });
    user->SetWindow(std::stoul(window));
    return user;
  }

  testutil::ScopedDataHome mDataHome;
};

} // namespace hosttoolrun
