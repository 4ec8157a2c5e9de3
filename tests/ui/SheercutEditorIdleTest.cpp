// The editor's steps of the idle task: the GUI update asked for from other threads, the About
// box, the update checks on their own thread (with a local HTTP server), the update icon, the
// display packets delivered by tag, and host automation reaching the controls at the next tick.

#include "SheercutEditorFixture.h"

#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "util/Signals.h"
#include "util/ThreadProbeControl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace editortest {
namespace {

using testutil::LocalHttpServer;
using testutil::ThreadProbeControl;
using Clock = std::chrono::steady_clock;

const IMessageBoxControl* MessageBox(const Sheercut& plug)
{
  const IGraphics* pGraphics = plug.GetUI();
  const IMessageBoxControl* pBox = pGraphics ? pGraphics->GetMessageBoxControl() : nullptr;
  return pBox && pBox->IsOpen() ? pBox : nullptr;
}

TEST_F(SheercutEditorTest, AboutShowsTheAboutTextInAMessageBox)
{
  Open();
  mPlug->OnParamChange(kActionAbout, kUI, -1);
  EXPECT_EQ(MessageBox(*mPlug), nullptr);
  mPlug->HostIdle();
  const IMessageBoxControl* pBox = MessageBox(*mPlug);
  ASSERT_NE(pBox, nullptr);
  EXPECT_EQ(pBox->GetTitle(), "About");
  WDL_String text;
  mPlug->MakeAboutText(text);
  EXPECT_EQ(pBox->GetMessage(), text.Get());
  EXPECT_EQ(pBox->GetMessage().rfind("Manufacturer: Kestrune\n", 0), 0u);
  EXPECT_NE(pBox->GetMessage().find("\nhttps://kestrune.example\n"), std::string::npos);
  EXPECT_EQ(pBox->NButtons(), 1);
  EXPECT_FALSE(mPlug->mShowAboutRequest);
}

TEST_F(SheercutEditorTest, AManualCheckFindingANewerVersionSaysSoAndLightsTheUpdateIcon)
{
  LocalHttpServer server({200, "1.0.4", false});
  mPlug->mVersionCheckSite.Set(server.Site().c_str());
  IGraphics& g = Open();
  IControl* pIcon = g.GetControlWithTag(kCtrlTagUpdateIcon);
  g.DrawAll();
  EXPECT_STREQ(pIcon->GetTooltip(), "Click to check for updates");

  // The icon's click asks; the idle task starts the check and, when it is done, says what it found.
  g.OnMouseDown(930, 20, IMouseMod());
  g.OnMouseUp(930, 20, IMouseMod());
  ASSERT_TRUE(TickUntil([&] { return MessageBox(*mPlug) != nullptr; }));
  const IMessageBoxControl* pBox = MessageBox(*mPlug);
  EXPECT_EQ(pBox->GetTitle(), "Check for update");
  EXPECT_EQ(pBox->GetMessage(), "Plugin update is available");
  EXPECT_TRUE(gUpdateAvailable);
  EXPECT_EQ(mPlug->mResultCode, 0); // the transfer itself went well
  ASSERT_EQ(server.RequestLines().size(), 1u);
  EXPECT_EQ(server.RequestLines()[0], "GET /versioncheck?productname=Sheercut HTTP/1.1");

  mPlug->HostIdle();
  EXPECT_EQ(pIcon->GetValue(), 1.0);
  g.DrawAll();
  EXPECT_STREQ(pIcon->GetTooltip(), "Update available");
}

TEST_F(SheercutEditorTest, AManualCheckOfAStallingServiceNeverHoldsTheEditorThread)
{
  LocalHttpServer server({200, "", true});
  mPlug->mVersionCheckSite.Set(server.Site().c_str());
  Open();
  mPlug->OnParamChange(kActionCheckForUpdate, kUI, -1);
  mPlug->HostIdle();
  ASSERT_TRUE(mPlug->IsUpdateCheckBusy());
  ASSERT_TRUE(TickUntil([&] { return !server.RequestLines().empty(); }));

  // Ticks while the service keeps the request waiting: each returns at once.
  Clock::duration longest{};
  const auto end = Clock::now() + std::chrono::milliseconds(400);
  int ticks = 0;
  while (Clock::now() < end)
  {
    const auto start = Clock::now();
    mPlug->HostIdle();
    longest = std::max(longest, Clock::now() - start);
    ++ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(ticks, 10);
  EXPECT_LT(longest, std::chrono::milliseconds(50));
  EXPECT_TRUE(mPlug->IsUpdateCheckBusy());
  EXPECT_EQ(MessageBox(*mPlug), nullptr);

  // The instance closes while the check runs: the check is stopped, not waited for.
  const auto closing = Clock::now();
  mPlug.reset();
  EXPECT_LT(Clock::now() - closing, std::chrono::seconds(5));
}

TEST_F(SheercutEditorTest, TwoInstancesRunOneAutomaticCheckInTotal)
{
  LocalHttpServer server({200, "1.0.3", false});
  gAutoUpdateCheckDone = false;
  std::unique_ptr<Sheercut> second = MakePlug();
  for (Sheercut* pPlug : {mPlug.get(), second.get()})
  {
    Set(*pPlug, kAutoUpdateCheck, 1);
    pPlug->mVersionCheckSite.Set(server.Site().c_str());
    pPlug->OpenWindow(nullptr);
  }
  const std::vector<Sheercut*> both = {mPlug.get(), second.get()};
  ASSERT_TRUE(TickUntil([&] { return !mPlug->IsUpdateCheckBusy() && !second->IsUpdateCheckBusy()
                                     && !server.RequestLines().empty(); },
                        both));
  TickUntil([] { return false; }, both, std::chrono::milliseconds(200));
  EXPECT_EQ(server.RequestLines().size(), 1u);
  EXPECT_TRUE(gAutoUpdateCheckDone);
  // Up to date, and the automatic check shows nothing.
  EXPECT_FALSE(gUpdateAvailable);
  EXPECT_EQ(MessageBox(*mPlug), nullptr);
  EXPECT_EQ(MessageBox(*second), nullptr);
}

TEST_F(SheercutEditorTest, AGuiUpdateAskedForOnAnotherThreadRunsAtTheNextTickOnTheEditorThread)
{
  IGraphics& g = Open();
  mPlug->HostIdle();
  // The GUI update re-applies the tooltip switch: switched off behind its back, it shows whether
  // the update ran.
  g.EnableTooltips(false);
  std::thread([&] { mPlug->UpdateGUI(); }).join();
  EXPECT_FALSE(g.TooltipsEnabled());
  mPlug->HostIdle();
  EXPECT_TRUE(g.TooltipsEnabled());

  // Host automation of a stage's dual mode on the audio thread asks for one too.
  g.EnableTooltips(false);
  std::thread([&] { mPlug->HostSetParameter(kClip0DualMode, 1.0); }).join();
  EXPECT_FALSE(g.TooltipsEnabled());
  mPlug->HostIdle();
  EXPECT_TRUE(g.TooltipsEnabled());

  // Nothing asked, nothing done.
  g.EnableTooltips(false);
  mPlug->HostIdle();
  mPlug->HostIdle();
  EXPECT_FALSE(g.TooltipsEnabled());
}

TEST_F(SheercutEditorTest, HostAutomationReachesTheControlsAtTheNextTickOnTheEditorThread)
{
  IGraphics& g = Open();
  auto* pProbe = static_cast<ThreadProbeControl*>(g.AttachControl(new ThreadProbeControl(kClip0InputVolume_dB)));
  pProbe->mValues.clear();
  pProbe->mThreads.clear();
  const double normalized = mPlug->GetParam(kClip0InputVolume_dB)->ToNormalized(-6.0);
  std::thread([&] { mPlug->HostSetParameter(kClip0InputVolume_dB, normalized); }).join();
  EXPECT_TRUE(pProbe->mValues.empty());
  mPlug->HostIdle();
  ASSERT_EQ(pProbe->mValues.size(), 1u);
  EXPECT_DOUBLE_EQ(pProbe->GetValue(), normalized);
  EXPECT_TRUE(pProbe->AllOn(std::this_thread::get_id()));
  // The hidden control of "Clip0 solo" follows as well.
  std::thread([&] { mPlug->HostSetParameter(kClip0Solo, 1.0); }).join();
  mPlug->HostIdle();
  EXPECT_EQ(g.GetControl(10)->GetParamIdx(), kClip0Solo);
  EXPECT_EQ(g.GetControl(10)->GetValue(), 1.0);
}

TEST_F(SheercutEditorTest, AStateLoadedWhileTheEditorIsOpenReachesItsControlsAtTheNextTick)
{
  std::unique_ptr<Sheercut> other = MakePlug();
  Set(*other, kClip0InputVolume_dB, 7.5);
  iplug::IByteChunk state;
  ASSERT_TRUE(other->SerializeState(state));

  IGraphics& g = Open();
  auto* pProbe = static_cast<ThreadProbeControl*>(g.AttachControl(new ThreadProbeControl(kClip0InputVolume_dB)));
  ASSERT_GT(mPlug->UnserializeState(state, 0), 0);
  mPlug->OnRestoreState();
  EXPECT_NE(pProbe->GetValue(), mPlug->GetParam(kClip0InputVolume_dB)->GetNormalized());
  mPlug->HostIdle();
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kClip0InputVolume_dB)->Value(), 7.5);
  EXPECT_DOUBLE_EQ(pProbe->GetValue(), mPlug->GetParam(kClip0InputVolume_dB)->GetNormalized());
}

TEST_F(SheercutEditorTest, DisplayPacketsReachTheControlsOfTheirTagsAndAreDroppedWithoutThem)
{
  mPlug->HostReset(48000.0, 512);
  IGraphics& g = OpenBare();
  auto render = [&](int blocks) {
    const std::vector<double> sine = testutil::Sine(512, 1000.0, 48000.0, 0.5);
    std::vector<double> l = sine, r = sine, outL(512), outR(512);
    double* in[2] = {l.data(), r.data()};
    double* out[2] = {outL.data(), outR.data()};
    for (int i = 0; i < blocks; ++i)
      mPlug->HostProcess(in, out, 512);
  };

  // Without the displays the packets are taken and dropped.
  render(20);
  ASSERT_GT(mPlug->mPeakDisplaySender.ElementsAvailable(), 0u);
  ASSERT_GT(mPlug->mSpectrumSender.ElementsAvailable(), 0u);
  mPlug->HostIdle();
  EXPECT_EQ(mPlug->mPeakDisplaySender.ElementsAvailable(), 0u);
  EXPECT_EQ(mPlug->mSpectrumSender.ElementsAvailable(), 0u);

  auto* pPeak = static_cast<ThreadProbeControl*>(g.AttachControl(new ThreadProbeControl(), kCtrlTagPeakDisplay));
  auto* pSpectrum = static_cast<ThreadProbeControl*>(g.AttachControl(new ThreadProbeControl(), kCtrlTagSpectrum));
  render(20);
  const size_t peakPackets = mPlug->mPeakDisplaySender.ElementsAvailable();
  const size_t spectrumPackets = mPlug->mSpectrumSender.ElementsAvailable();
  mPlug->HostIdle();
  ASSERT_EQ(pPeak->mMessages.size(), peakPackets);
  ASSERT_EQ(pSpectrum->mMessages.size(), spectrumPackets);
  EXPECT_EQ(pPeak->mMessages[0].dataSize, static_cast<int>(sizeof(Sheercut::PeakDisplaySender::Data)));
  EXPECT_EQ(pSpectrum->mMessages[0].dataSize, static_cast<int>(sizeof(Sheercut::SpectrumSender::Data)));
  EXPECT_TRUE(pPeak->AllOn(std::this_thread::get_id()));
}

} // namespace
} // namespace editortest
