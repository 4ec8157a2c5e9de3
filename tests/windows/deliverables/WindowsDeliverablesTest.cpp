// The 64-bit Windows deliverables, loaded under Wine by the host tool's loader, held to the Linux
// build: the same parameter list, the same render of the same input and settings (within 1e-6),
// a state that comes back whole, a reported latency that is the delay an impulse takes, and an
// editor that looks as the Linux build's does.
#include "tools/host/EditorSession.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "tools/host/WavRenderer.h"
#include "util/PngPixels.h"
#include "util/StateText.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace sheercut_host;

namespace windowsdeliverablestest {

struct Deliverable
{
  const char* label; // the reference files' name
  const char* path;
};

void PrintTo(const Deliverable& deliverable, std::ostream* pOut) { *pOut << deliverable.label; }

const Deliverable kDeliverables[] = {{"clap", SHEERCUT_CLAP_PATH}, {"vst3", SHEERCUT_VST3_PATH}, {"vst2", SHEERCUT_VST2_PATH}};

// The settings of the reference renders (make-references.sh gets the same from CMake).
const std::pair<const char*, const char*> kSettings[] = {SHEERCUT_REFERENCE_SETTINGS};

std::string ReferenceDir()
{
  const char* pDir = std::getenv("SHEERCUT_REFERENCE_DIR");
  return pDir ? pDir : "";
}

std::vector<std::string> ReadLines(const std::string& path)
{
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Interleaved samples and the channel count; empty when unreadable.
std::vector<float> ReadWav(const std::string& path, int& channels)
{
  SF_INFO info{};
  SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!pFile)
    return {};
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(pFile, samples.data(), info.frames);
  sf_close(pFile);
  channels = info.channels;
  return samples;
}

class WindowsDeliverableTest : public ::testing::TestWithParam<Deliverable>
{
protected:
  void SetUp() override
  {
    ASSERT_FALSE(ReferenceDir().empty()) << "SHEERCUT_REFERENCE_DIR names the Linux build's references";
    std::string error;
    mModule = PluginModule::Load(GetParam().path, error);
    ASSERT_NE(mModule, nullptr) << error;
    mPlugin = CreateHostedPlugin(mModule, error);
    ASSERT_NE(mPlugin, nullptr) << error;
  }

  // The settings as the Linux references have them: the host's, then "OS mode" through a state.
  void ApplySettings(HostedPlugin& plugin)
  {
    for (const auto& setting : kSettings)
    {
      const int paramIdx = plugin.FindParam(setting.first);
      ASSERT_GE(paramIdx, 0) << setting.first;
      ASSERT_TRUE(plugin.SetParamText(paramIdx, setting.second)) << setting.first;
    }
    std::vector<unsigned char> state;
    ASSERT_TRUE(plugin.SaveState(state));
    state = testutil::WithParamValue(state, "OS mode", SHEERCUT_REFERENCE_OS_MODE, true);
    ASSERT_FALSE(state.empty());
    ASSERT_TRUE(plugin.LoadState(state));
    ASSERT_EQ(plugin.GetParamText(plugin.FindParam("OS mode")), "4x");
  }

  // The host's idle calls for a while, as a host's UI thread makes them.
  void IdleFor(std::chrono::milliseconds duration)
  {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
      mPlugin->Idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::shared_ptr<PluginModule> mModule;
  std::unique_ptr<HostedPlugin> mPlugin;
  testutil::TempFolder mTemp;
};

TEST_P(WindowsDeliverableTest, ListsTheParametersAsTheLinuxBuildDoes)
{
  const std::vector<std::string> reference = ReadLines(ReferenceDir() + "/" + GetParam().label + ".list");
  ASSERT_GE(reference.size(), 149u); // VST3 adds the host's bypass parameter
  ASSERT_EQ(mPlugin->NParams(), static_cast<int>(reference.size()));
  for (int i = 0; i < mPlugin->NParams(); ++i)
    EXPECT_EQ(DescribeParam(*mPlugin, i), reference[static_cast<size_t>(i)]);
}

TEST_P(WindowsDeliverableTest, RendersWhatTheLinuxBuildRenders)
{
  ApplySettings(*mPlugin);
  const std::string out = mTemp / "out.wav";
  std::string error;
  ASSERT_TRUE(RenderFile(*mPlugin, ReferenceDir() + "/in.wav", out, RenderOptions{}, error)) << error;
  int channels = 0, referenceChannels = 0;
  const std::vector<float> rendered = ReadWav(out, channels);
  const std::vector<float> reference = ReadWav(ReferenceDir() + "/" + GetParam().label + ".wav", referenceChannels);
  ASSERT_EQ(channels, referenceChannels);
  ASSERT_EQ(rendered.size(), reference.size());
  ASSERT_GT(rendered.size(), 48000u);
  double largest = 0.0, peak = 0.0;
  for (size_t i = 0; i < rendered.size(); ++i)
  {
    largest = std::max(largest, std::fabs(double(rendered[i]) - double(reference[i])));
    peak = std::max(peak, std::fabs(double(reference[i])));
  }
  EXPECT_LE(largest, 1e-6);
  EXPECT_GT(peak, 0.1) << "the render holds the signal";
}

TEST_P(WindowsDeliverableTest, StateComesBackWhole)
{
  ApplySettings(*mPlugin);
  std::vector<unsigned char> saved;
  ASSERT_TRUE(mPlugin->SaveState(saved));
  std::string error;
  auto pOther = CreateHostedPlugin(mModule, error);
  ASSERT_NE(pOther, nullptr) << error;
  ASSERT_TRUE(pOther->LoadState(saved));
  for (const auto& setting : kSettings)
  {
    const int paramIdx = pOther->FindParam(setting.first);
    EXPECT_EQ(pOther->GetParamText(paramIdx), mPlugin->GetParamText(paramIdx)) << setting.first;
  }
  std::vector<unsigned char> again;
  ASSERT_TRUE(pOther->SaveState(again));
  EXPECT_EQ(again, saved);
}

TEST_P(WindowsDeliverableTest, ReportedLatencyIsTheImpulseDelay)
{
  ApplySettings(*mPlugin); // 4x oversampling: the resamplers delay the signal
  // The impulse comes after a few blocks: the plug-in's levels fade in from its activation.
  constexpr int kBlock = 512, kBlocks = 16, kImpulseBlock = 4, kAt = kImpulseBlock * kBlock + 100;
  // The plug-in settles its latency while active and reports it from its idle task (the timer of
  // its own on Windows); a CLAP host restarts it when asked, and the new latency counts then.
  ASSERT_TRUE(mPlugin->Activate(48000.0, kBlock));
  IdleFor(std::chrono::milliseconds(100));
  mPlugin->Deactivate();
  ASSERT_TRUE(mPlugin->Activate(48000.0, kBlock));
  IdleFor(std::chrono::milliseconds(100));
  const int channels = mPlugin->NOutputChannels();
  std::vector<std::vector<float>> in(2, std::vector<float>(kBlock)), out(2, std::vector<float>(kBlock));
  float* pIn[2] = {in[0].data(), in[1].data()};
  float* pOut[2] = {out[0].data(), out[1].data()};
  int peakAt = -1;
  float peak = 0.f;
  for (int b = 0; b < kBlocks; ++b)
  {
    for (auto& channel : in)
      std::fill(channel.begin(), channel.end(), 0.f);
    if (b == kImpulseBlock)
      in[0][kAt % kBlock] = in[1][kAt % kBlock] = 1e-3f; // far below the ceiling, where the curve is nearly linear
    ASSERT_TRUE(mPlugin->Process(pIn, pOut, kBlock));
    for (int i = 0; i < kBlock; ++i)
      if (std::fabs(out[0][i]) > peak)
      {
        peak = std::fabs(out[0][i]);
        peakAt = b * kBlock + i;
      }
  }
  const int latency = mPlugin->GetLatency();
  mPlugin->Deactivate();
  // (This host is none that Sheercut's host table reports latency to, so both may be 0; the delay
  // the audio takes must still be the one reported.)
  EXPECT_GE(channels, 1);
  EXPECT_GT(peak, 1e-3f); // the impulse, raised by the input volume
  EXPECT_EQ(peakAt - kAt, latency);
}

// The editor in a window of the host's, on the display Wine draws to: the same picture as the Linux
// build's editor shows (the screenshot is kept beside the test program for a look).
TEST_P(WindowsDeliverableTest, ShowsTheEditorAsTheLinuxBuildDoes)
{
  const std::string screenshot = std::string(SHEERCUT_SCREENSHOT_DIR "/editor-") + GetParam().label + ".png";
  std::remove(screenshot.c_str());
  std::string error;
  EditorSession session;
  session.title = std::string("Sheercut ") + GetParam().label;
  session.seconds = 0.5;
  session.screenshotPath = screenshot;
  ASSERT_TRUE(ShowEditor(*mPlugin, session, error)) << error;
  const testutil::PngPixels shown(screenshot);
  const testutil::PngPixels reference(ReferenceDir() + "/" + GetParam().label + ".png");
  ASSERT_TRUE(shown.Valid());
  ASSERT_TRUE(reference.Valid());
  ASSERT_EQ(shown.Width(), reference.Width());
  ASSERT_EQ(shown.Height(), reference.Height());
  // Edges of text and pictures may round apart by a step or two; a missing, shifted or
  // differently scaled part of the editor changes far more.
  int differing = 0;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
    {
      const auto a = shown.At(float(x), float(y)), b = reference.At(float(x), float(y));
      if (std::abs(a.R - b.R) > 8 || std::abs(a.G - b.G) > 8 || std::abs(a.B - b.B) > 8)
        ++differing;
    }
  EXPECT_LE(differing, shown.Width() * shown.Height() / 200) << "pixels unlike the Linux build's editor";
}

INSTANTIATE_TEST_SUITE_P(Deliverables, WindowsDeliverableTest, ::testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace windowsdeliverablestest
