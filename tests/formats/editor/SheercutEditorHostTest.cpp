// Sheercut's own editor in the CLAP, VST3 and VST2 builds, shown by the host tool in a window on a
// private virtual X server. A default preset in the data folder stores the GUI scale, as a user's
// would: the editor opens at scale 1 and at scale 2, closes and opens again in the same run, and
// the screenshots show the themed panels. Dragging the corner grip with xdotool reaches the host
// as one "GUI scale" change when the drag ends; a double click on it returns to scale 1.

#include "formats/editor/SheercutHostToolFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace iplug::igraphics;
using namespace hosttoolrun;

namespace {

using SheercutEditorHostTest = SheercutHostToolTest;

// The themed panels in a screenshot of the editor at a scale.
void ExpectThemedPanels(const std::string& path, int scale)
{
  const Screenshot image(path);
  ASSERT_TRUE(image.Valid()) << path;
  ASSERT_EQ(image.Width(), 960 * scale) << path;
  ASSERT_EQ(image.Height(), 720 * scale) << path;
  auto at = [&](float x, float y) { return image.At(x * scale, y * scale); };
  EXPECT_EQ(at(700, 10), IColor(255, 40, 42, 44)) << path;  // the top bar
  EXPECT_EQ(at(700, 30), IColor(255, 34, 36, 38)) << path;  // the header
  EXPECT_EQ(at(480, 10), IColor(255, 22, 24, 26)) << path;  // the preset box on them
  EXPECT_EQ(at(480, 700), IColor(255, 20, 22, 24)) << path; // the body's gradient, ending in the background
  EXPECT_GT(at(480, 45).R, 40) << path;                     // and lighter at its top
  // The update icon draws on the header.
  int inked = 0;
  for (float y = 8; y < 32; y += 1.f)
    for (float x = 920; x < 944; x += 1.f)
      inked += at(x, y).R > 90;
  EXPECT_GT(inked, 20) << path;
}

TEST_P(SheercutEditorHostTest, TheEditorOpensAtTheStoredScaleClosesAndOpensAgain)
{
  for (int scale : {1, 2})
  {
    if (scale == 2)
      StoreDefaultPreset(2.0);
    const std::string first = ScreenshotPath("scale" + std::to_string(scale));
    const std::string again = ScreenshotPath("scale" + std::to_string(scale) + "_reopened");
    unlink(first.c_str());
    unlink(again.c_str());
    EXPECT_EQ(RunHost({"--editor", "1", "--screenshot", first, "--editor", "0.6", "--screenshot", again}), 0)
      << Output();
    const std::string output = Output();
    const std::string size = std::to_string(960 * scale) + " x " + std::to_string(720 * scale);
    EXPECT_EQ(CountOf(output, "editor: open " + size), 2) << output;
    EXPECT_EQ(CountOf(output, "editor: closed"), 2) << output;
    ExpectThemedPanels(first, scale);
    ExpectThemedPanels(again, scale);
  }
}

TEST_P(SheercutEditorHostTest, EveryViewOfAStateAtScale125Opens1200By900)
{
  // A state saved at scale 1.25, loaded where the default is scale 1: each editor opened on it
  // takes the state's scale.
  const std::string state = mDataHome.Home() + "/scale125.state";
  StoreDefaultPreset(1.25);
  ASSERT_EQ(RunHost({"--save-state", state}), 0) << Output();
  StoreDefaultPreset(1.0);
  EXPECT_EQ(RunHost({"--load-state", state, "--editor", "0.5", "--editor", "0.5"}), 0) << Output();
  EXPECT_EQ(CountOf(Output(), "editor: open 1200 x 900"), 2) << Output();
}

// A stored scale that single precision does not hold exactly: the editor opens at it, and the
// host hears no "GUI scale" change, which it would take for an edit of the project.
TEST_P(SheercutEditorHostTest, TheEditorOpensAtAnInexactStoredScaleWithoutTellingTheHostOfAChange)
{
  StoreDefaultPreset(1.37);
  EXPECT_EQ(RunHost({"--editor", "1"}), 0) << Output();
  const std::string output = Output();
  EXPECT_EQ(CountOf(output, "editor: open 1315 x 986"), 1) << output;
  EXPECT_EQ(CountOf(output, "editor: GUI scale"), 0) << output;
}

TEST_P(SheercutEditorHostTest, DraggingTheGripReachesTheHostOnceAndADoubleClickReturnsToScale1)
{
  const std::string screenshot = ScreenshotPath("after_grip");
  std::thread user([&] {
    const std::string window = FindHostWindow(GetParam().path);
    if (window.empty())
      return;
    // The editor is in the window once the host says so.
    WaitForOutput("editor: open");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Press on the grip, drag its corner to (1152, 864): scale 1.2. Then a double click on the
    // grip, which stays in the corner.
    Xdo().Run({"mousemove", "--window", window, "952", "712", "mousedown", "1"});
    for (const char* step : {"1000 750", "1080 810", "1152 864"})
    {
      const std::string xy(step);
      Xdo().Run({"mousemove", "--window", window, xy.substr(0, xy.find(' ')), xy.substr(xy.find(' ') + 1)});
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Xdo().Run({"mouseup", "1"});
    // Each step waits for the host to hear the one before; then the window closes.
    WaitForOutput("editor: GUI scale = 1.2");
    // The host resizes its window after it heard the scale: a double click that lands before the
    // editor grew meets no grip and changes nothing, so it is given again until the host hears it.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
      Xdo().Run({"mousemove", "--window", window, "1144", "856", "click", "--repeat", "2", "--delay", "80", "1"});
      if (WaitForOutput("editor: GUI scale = 1.00", 1, std::chrono::seconds(2)))
        break;
    }
    Xdo().Run({"mousemove", "--window", window, "300", "300"});
    // The window keeps its last picture for the screenshot.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CloseHostWindow(window);
  });
  // The window closes when the steps are done; the time is only a limit.
  const int exitCode = RunHost({"--editor", "60", "--screenshot", screenshot});
  user.join();
  const std::string output = Output();
  EXPECT_EQ(exitCode, 0) << output;
  // One change at the end of the drag, one from the double click.
  EXPECT_EQ(CountOf(output, "editor: GUI scale = "), 2) << output;
  EXPECT_EQ(CountOf(output, "editor: GUI scale = 1.2"), 1) << output;
  EXPECT_EQ(CountOf(output, "editor: GUI scale = 1.00"), 1) << output;
  ExpectThemedPanels(screenshot, 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, SheercutEditorHostTest, testing::ValuesIn(DeliverableCases()), DeliverableCaseName);

} // namespace
