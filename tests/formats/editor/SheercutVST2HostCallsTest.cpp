// What the VST2 Sheercut.so tells its host around a project's load, through a recording host
// callback, with its editor on the private virtual X server: hosts take an audioMasterAutomate or
// an audioMasterUpdateDisplay for an edit and mark the project modified, so a load and the idle
// calls after it, with the editor closed or open, send neither for values that did not change.

#include "formats/editor/VST2EditorFixture.h"
#include "plugin/Sheercut.h"
#include "util/ScopedDataHome.h"

#include <chrono>
#include <utility>
#include <vector>

namespace {

class SheercutVST2HostCallsTest : public VST2EditorFixture
{
protected:
  void SetUp() override { Open(SHEERCUT_VST2_PATH, "SheercutVST2HostCallsTest"); }

  // Blocks of silence and the host's idle calls, as a host runs a project it just opened.
  void RunAndIdle()
  {
    std::vector<float> l(256), r(256);
    float* io[2] = {l.data(), r.data()};
    for (int i = 0; i < 8; ++i)
    {
      ASSERT_TRUE(mPlugin->Process(io, io, 256));
      mPlugin->Idle();
    }
    mLoop.Run(std::chrono::milliseconds(300));
  }

  testutil::ScopedDataHome mDataHome; // no default preset
};

// A project's state away from the defaults in every way that reaches the host or the editor: a
// GUI scale that single precision does not hold exactly, oversampling (a latency), multiband, a
// display setting, automatable values; no update check.
std::vector<unsigned char> ProjectState()
{
  Sheercut source{iplug::InstanceInfo{}};
  const std::pair<int, double> values[] = {{kGUIScale, 1.37},
                                           {kAutoUpdateCheck, 0},
                                           {kOSMode, 2},
                                           {kEnableMultiBand, 1},
                                           {kMB0CrossOverFreq, 317},
                                           {kPeakDisplaySpeed, 5},
                                           {kClipStageBase + kClipStageStride + kStageInputVolume_dB, 3.3}};
  for (const auto& [idx, value] : values)
    source.SetParameterValue(idx, source.GetParam(idx)->ToNormalized(value));
  iplug::IByteChunk chunk;
  EXPECT_TRUE(source.SerializeState(chunk));
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

} // namespace

TEST_F(SheercutVST2HostCallsTest, LoadingAProjectAndIdlingWithAndWithoutTheEditorSendsNoEdit)
{
  const std::vector<unsigned char> state = ProjectState();
  ASSERT_TRUE(mPlugin->LoadState(state));
  ASSERT_TRUE(mPlugin->Activate(48000.0, 256));
  RunAndIdle();
  EXPECT_TRUE(mPlugin->mAutomation.empty()) << "first echo: parameter " << mPlugin->mAutomation[0].first;
  EXPECT_EQ(mPlugin->mUpdateDisplayCalls, 0);
  // The latency really changed with the oversampling: the host hears it once at most.
  EXPECT_LE(mPlugin->mIOChangedCalls, 1);
  const int latencyReports = mPlugin->mIOChangedCalls;

  // The editor opens at the state's scale.
  int w = 0;
  int h = 0;
  ASSERT_TRUE(mPlugin->CreateEditor(mContext, w, h));
  EXPECT_GT(w, 960);
  ASSERT_TRUE(mPlugin->AttachEditor(mWindow.GetWindowID()));
  RunAndIdle();
  EXPECT_TRUE(mPlugin->mAutomation.empty()) << "first echo: parameter " << mPlugin->mAutomation[0].first;

  // The same project loaded again while the editor shows: nothing changed, nothing is sent.
  ASSERT_TRUE(mPlugin->LoadState(state));
  RunAndIdle();
  EXPECT_TRUE(mPlugin->mAutomation.empty()) << "first echo: parameter " << mPlugin->mAutomation[0].first;
  EXPECT_EQ(mPlugin->mUpdateDisplayCalls, 0);
  EXPECT_EQ(mPlugin->mIOChangedCalls, latencyReports);
  mPlugin->CloseEditor();
}
