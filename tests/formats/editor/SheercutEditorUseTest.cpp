// Sheercut's whole editor used in the CLAP, VST3 and VST2 builds, shown by the host tool on a
// private virtual X server and driven with xdotool: a switch click, a knob drag, a value typed into
// a value box and a plug-in menu choice each reach the host as a parameter change; with audio
// playing through the host while the editor shows, the meters, readouts and displays move.

#include "formats/editor/SheercutHostToolFixture.h"
#include "platform/iplug/graphics/IRECT.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace iplug::igraphics;
using namespace hosttoolrun;

namespace editorusetest {

class SheercutEditorUseTest : public SheercutHostToolTest
{
protected:
  void SetUp() override
  {
    SheercutHostToolTest::SetUp();
    if (IsSkipped())
      return;
    StoreDefaultPreset();
  }

  // Two seconds of a stereo 220 Hz sine at -2 dBFS.
  std::string WriteSine()
  {
    const std::string path = mDataHome.Home() + "/sine.wav";
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> frames(2 * 96000);
    for (size_t i = 0; i < 96000; ++i)
      frames[2 * i] = frames[2 * i + 1] = static_cast<float>(0.8 * std::sin(2.0 * M_PI * 220.0 * i / 48000.0));
    sf_writef_float(pFile, frames.data(), 96000);
    sf_close(pFile);
    return path;
  }
};

TEST_P(SheercutEditorUseTest, ClicksDragsTypingAndMenuChoicesReachTheHost)
{
  // The test closes the window when it is done; the time is only a limit.
  const pid_t host = StartHost({"--editor", "120"});
  ASSERT_GT(host, 0);
  const std::string window = FindHostWindow(GetParam().path);
  ASSERT_FALSE(window.empty()) << Output();
  ASSERT_TRUE(WaitForOutput("editor: open 960 x 720")) << Output();

  const std::unique_ptr<testutil::XWindowUser> user = UserAt(window);
  // A click on the DC block switch of the switch row.
  user->ClickAt(821, 508);
  EXPECT_TRUE(WaitForOutput("editor: DC Block mode = On")) << Output();

  // A drag up on stage 0's input VOLUME knob.
  user->DragBy(93, 640, 0, -10, 5, 100, false);
  EXPECT_TRUE(WaitForOutput("editor: Clip0 input volume = ")) << Output();

  // The multiband switch in the header; then a value typed into crossover 1's box.
  user->ClickAt(328, 20);
  EXPECT_TRUE(WaitForOutput("editor: Enable MB = On")) << Output();
  user->MoveTo(258, 508);
  user->Xdo({"click", "--repeat", "2", "--delay", "60", "1"}, 200);
  user->Xdo({"type", "--delay", "30", "500"});
  user->Xdo({"key", "Return"});
  EXPECT_TRUE(WaitForOutput("editor: MB co freq 1 = ")) << Output();
  EXPECT_NE(Output().find("editor: MB co freq 1 = +500"), std::string::npos) << Output();

  // The plug-in menu: down to "Tooltips" (past the title, "About ...", the three addresses, the
  // update check, its switch and the data folder) and Return.
  user->MoveTo(20, 20);
  user->Xdo({"click", "1"}, 200);
  std::vector<std::string> keys = {"key", "--delay", "30"};
  for (int i = 0; i < 9; ++i)
    keys.push_back("Down");
  keys.push_back("Return");
  user->Xdo(keys);
  EXPECT_TRUE(WaitForOutput("editor: Toggle tooltips = Off")) << Output();

  user->MoveTo(5, 700);
  EXPECT_TRUE(CloseHostWindow(window));
  const int exitCode = testutil::Wait(host);
  EXPECT_EQ(exitCode, 0) << Output();
}

TEST_P(SheercutEditorUseTest, WithAudioPlayingTheMetersReadoutsAndDisplaysMove)
{
  const std::string sine = WriteSine();
  const std::string quiet = ScreenshotPath("quiet");
  const std::string playing = ScreenshotPath("playing");
  unlink(quiet.c_str());
  unlink(playing.c_str());
  ASSERT_EQ(RunHost({"--editor", "1", "--screenshot", quiet}), 0) << Output();
  ASSERT_EQ(RunHost({"--play", sine, "--editor", "2.5", "--screenshot", playing}), 0) << Output();
  const Screenshot a(quiet), b(playing);
  ASSERT_TRUE(a.Valid() && b.Valid());
  auto count = [](const Screenshot& image, const IRECT& r, const std::function<bool(const IColor&)>& pred) {
    int n = 0;
    for (float y = r.T; y < r.B; y += 1.f)
      for (float x = r.L; x < r.R; x += 1.f)
        n += pred(image.At(x, y)) ? 1 : 0;
    return n;
  };
  auto differing = [&](const IRECT& r) {
    int n = 0;
    for (float y = r.T; y < r.B; y += 1.f)
      for (float x = r.L; x < r.R; x += 1.f)
        n += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return n;
  };
  auto lit = [](const IColor& c) { return c.R > 200 && c.G > 150 && c.B < 110; };
  // Both meters light their segments in the accent colour only while audio plays.
  for (const IRECT& meter : {IRECT(29, 100, 103, 486), IRECT(857, 100, 931, 486)})
  {
    EXPECT_EQ(count(a, meter, lit), 0);
    EXPECT_GT(count(b, meter, lit), 100);
  }
  // The loudness readouts (IN and OUT columns) and the peak display change.
  EXPECT_GT(differing(IRECT(788, 584, 874, 695)), 50);
  EXPECT_GT(differing(IRECT(310, 100, 830, 410)), 500);
}

INSTANTIATE_TEST_SUITE_P(Formats, SheercutEditorUseTest, testing::ValuesIn(DeliverableCases()), DeliverableCaseName);

} // namespace editorusetest
