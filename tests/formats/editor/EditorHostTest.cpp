// The host tool shows the editor probe of every format in a window on a private virtual X
// server: the probe embeds its editor in the host's window, a click of xdotool's on the switch
// reaches the host as a parameter change inside one gesture (begin, value, end) through the
// format's own calls, and the screenshot the host saves shows the editor with the switch on.

#include "formats/editor/HostToolRun.h"
#include "platform/iplug/x11/DemoPlug.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace iplug::igraphics;
using namespace hosttoolrun;

namespace {

struct ProbeCase
{
  const char* format;
  const char* path;
};

std::vector<ProbeCase> ProbeCases()
{
  std::vector<ProbeCase> cases;
  cases.reserve(3); // one per format; spares GCC 12 a false -Wnonnull on the first push_back
#ifdef EDITOR_PROBE_CLAP_PATH
  cases.push_back({"CLAP", EDITOR_PROBE_CLAP_PATH});
#endif
#ifdef EDITOR_PROBE_VST3_PATH
  cases.push_back({"VST3", EDITOR_PROBE_VST3_PATH});
#endif
#ifdef EDITOR_PROBE_VST2_PATH
  cases.push_back({"VST2", EDITOR_PROBE_VST2_PATH});
#endif
  return cases;
}

class EditorHostTest : public testing::TestWithParam<ProbeCase>
{
};

TEST_P(EditorHostTest, ClickInTheEmbeddedEditorReachesTheHostAndTheScreenshotShowsIt)
{
  if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
    GTEST_SKIP() << "the virtual X server did not start";
  const ProbeCase probe = GetParam();
  testutil::TempFolder folder;
  const std::string outputPath = folder.Path() + "/host.txt";
  const std::string screenshot = testutil::ScreenshotPath(std::string("editor_probe_") + probe.format + ".png");
  unlink(screenshot.c_str());

  const pid_t host = StartHostTool(probe.path, {"--editor", "6", "--screenshot", screenshot, "--list"}, outputPath);
  ASSERT_GT(host, 0);

  const std::string window = FindHostWindow(probe.path);
  if (!window.empty())
  {
    // Give the editor its first paint, then press the switch (at scale 1 the editor's units are
    // the window's pixels).
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const IRECT& sw = x11demo::kSwitchRECT;
    EXPECT_TRUE(Xdo().Run({"mousemove", "--window", window, std::to_string(int(sw.MW())), std::to_string(int(sw.MH())),
                           "click", "1"}));
    // Off the controls again, so that no tooltip lies over the screenshot.
    Xdo().Run({"mousemove", "--window", window, "2", "2"});
  }
  const int exitCode = testutil::Wait(host);
  const std::string output = ReadText(outputPath);
  ASSERT_FALSE(window.empty()) << "the host's editor window did not appear\n" << output;
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_NE(output.find("editor: open 280 x 180"), std::string::npos) << output;
  EXPECT_NE(output.find("editor: Switch = on"), std::string::npos) << output;
  // The press began the switch's gesture, the release ended it: one of each, around its value,
  // and no other parameter was touched.
  const size_t begin = output.find("editor: begin Switch\n");
  const size_t value = output.find("editor: Switch = on");
  const size_t end = output.find("editor: end Switch\n");
  EXPECT_TRUE(begin < value && value < end && end != std::string::npos) << output;
  EXPECT_EQ(CountOf(output, "editor: begin "), 1) << output;
  EXPECT_EQ(CountOf(output, "editor: end "), 1) << output;
  EXPECT_NE(output.find("editor: closed"), std::string::npos) << output;
  // After the editor closed, the plug-in still holds the value the click set.
  std::istringstream lines(output);
  std::string line, listed;
  while (std::getline(lines, line))
  {
    if (line.rfind("editor:", 0) != 0 && line.find("Switch") != std::string::npos)
      listed = line;
  }
  EXPECT_NE(listed.find("\"on"), std::string::npos) << output;

  const Screenshot image(screenshot);
  ASSERT_TRUE(image.Valid()) << screenshot;
  EXPECT_EQ(image.Width(), x11demo::kEditorW);
  EXPECT_EQ(image.Height(), x11demo::kEditorH);
  const IColor on = image.At(x11demo::kSwitchRECT.MW(), x11demo::kSwitchRECT.MH());
  EXPECT_EQ(on.R, x11demo::kColorSwitchOn.R);
  EXPECT_EQ(on.G, x11demo::kColorSwitchOn.G);
  EXPECT_EQ(on.B, x11demo::kColorSwitchOn.B);
  const IColor panel = image.At(5.f, 5.f);
  EXPECT_EQ(panel.G, x11demo::kColorPanel.G);
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorHostTest, testing::ValuesIn(ProbeCases()),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.format); });

} // namespace
