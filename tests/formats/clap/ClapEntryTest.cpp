// Sheercut.clap as a CLAP host finds it: the exported entry, the plug-in factory, the descriptor,
// instance creation and the extensions of an instance.

#include "plugin/Sheercut.h"
#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/HostRunLoop.h"
#include "tools/host/PluginModule.h"
#include "util/RenderModeSwitch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace sheercut_host;

namespace {

// The file opened without the loader, so that the test drives init and deinit itself.
class ClapEntryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mHandle = dlopen(SHEERCUT_CLAP_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mHandle, nullptr) << dlerror();
    mEntry = static_cast<const clap_plugin_entry_t*>(dlsym(mHandle, "clap_entry"));
    ASSERT_NE(mEntry, nullptr);
    ASSERT_TRUE(mEntry->init(SHEERCUT_CLAP_PATH));
    mFactory = static_cast<const clap_plugin_factory_t*>(mEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    ASSERT_NE(mFactory, nullptr);
  }
  void TearDown() override
  {
    if (mEntry)
      mEntry->deinit();
    if (mHandle)
      dlclose(mHandle);
  }

  clap_host_t Host()
  {
    return {clap::kClapVersion, nullptr, "Test Host", nullptr, nullptr, "1.0", [](const clap_host_t*, const char*) -> const void* { return nullptr; },
            [](const clap_host_t*) {}, [](const clap_host_t*) {}, [](const clap_host_t*) {}};
  }

  void* mHandle = nullptr;
  const clap_plugin_entry_t* mEntry = nullptr;
  const clap_plugin_factory_t* mFactory = nullptr;
};

} // namespace

TEST_F(ClapEntryTest, EntryAnnouncesItsInterfaceVersion)
{
  EXPECT_EQ(mEntry->clap_version.major, 1u);
  EXPECT_EQ(mEntry->clap_version.minor, 2u);
  EXPECT_EQ(mEntry->clap_version.revision, 3u);
  // The factory is exported under its own name too.
  EXPECT_EQ(dlsym(mHandle, "clap_factory"), mFactory);
}

TEST_F(ClapEntryTest, OnlyTheExactFactoryIdGivesTheFactory)
{
  for (const char* id : {"clap.plugin-factory.x", "clap.plugin-factor", "clap.plugin", "", "CLAP.PLUGIN-FACTORY",
                         "clap.preset-discovery-factory/2"})
    EXPECT_EQ(mEntry->get_factory(id), nullptr) << id;
  EXPECT_EQ(mEntry->get_factory(nullptr), nullptr);
}

TEST_F(ClapEntryTest, FactoryDescribesOnePlugIn)
{
  ASSERT_EQ(mFactory->get_plugin_count(mFactory), 1u);
  const clap_plugin_descriptor_t* pDescriptor = mFactory->get_plugin_descriptor(mFactory, 0);
  ASSERT_NE(pDescriptor, nullptr);
  EXPECT_EQ(pDescriptor->clap_version.major, 1u);
  EXPECT_EQ(pDescriptor->clap_version.minor, 2u);
  EXPECT_EQ(pDescriptor->clap_version.revision, 3u);
  EXPECT_STREQ(pDescriptor->id, "com.Kestrune.Sheercut");
  EXPECT_STREQ(pDescriptor->name, "Sheercut");
  EXPECT_STREQ(pDescriptor->vendor, "Kestrune");
  EXPECT_STREQ(pDescriptor->version, "1.0.3");
  EXPECT_STREQ(pDescriptor->description, "A Clap audio effect");
  // The maker's one web address, as in the About box.
  EXPECT_STREQ(pDescriptor->url, "https://kestrune.example");
  EXPECT_EQ(std::string(pDescriptor->manual_url), std::string(pDescriptor->url) + "/");
  EXPECT_EQ(std::string(pDescriptor->support_url), std::string(pDescriptor->url) + "/");
  std::vector<std::string> features;
  for (const char* const* p = pDescriptor->features; *p; ++p)
    features.emplace_back(*p);
  EXPECT_EQ(features, std::vector<std::string>({"audio-effect", "equalizer"}));

  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 1), nullptr);
  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 0xFFFFFFFFu), nullptr);
}

TEST_F(ClapEntryTest, CreationNeedsTheExactIdAndAUsableHost)
{
  clap_host_t host = Host();
  for (const char* id : {"com.Kestrune.Sheercu", "com.Kestrune.SheercuT", "com.Kestrune.Sheercut ",
                         "com.kestrune.sheercut", ""})
    EXPECT_EQ(mFactory->create_plugin(mFactory, &host, id), nullptr) << id;
  EXPECT_EQ(mFactory->create_plugin(mFactory, &host, nullptr), nullptr);
  EXPECT_EQ(mFactory->create_plugin(mFactory, nullptr, "com.Kestrune.Sheercut"), nullptr);
  clap_host_t oldHost = host;
  oldHost.clap_version = {0, 19, 0};
  EXPECT_EQ(mFactory->create_plugin(mFactory, &oldHost, "com.Kestrune.Sheercut"), nullptr);

  const clap_plugin_t* pPlugin = mFactory->create_plugin(mFactory, &host, "com.Kestrune.Sheercut");
  ASSERT_NE(pPlugin, nullptr);
  EXPECT_EQ(pPlugin->desc, mFactory->get_plugin_descriptor(mFactory, 0));
  ASSERT_TRUE(pPlugin->init(pPlugin));
  pPlugin->destroy(pPlugin);
}

// A host may call init more than once; each init is balanced by a deinit, and the one descriptor
// stays where it is while instances point to it (under the sanitizers a freed or moved descriptor
// shows as a bad read of the instance's desc).
TEST_F(ClapEntryTest, RepeatedInitKeepsTheDescriptorOfLiveInstancesAndCountsDeinits)
{
  clap_host_t host = Host();
  const clap_plugin_descriptor_t* pFirst = mFactory->get_plugin_descriptor(mFactory, 0);
  const clap_plugin_t* pPlugin = mFactory->create_plugin(mFactory, &host, "com.Kestrune.Sheercut");
  ASSERT_NE(pPlugin, nullptr);
  ASSERT_TRUE(pPlugin->init(pPlugin));

  ASSERT_TRUE(mEntry->init(SHEERCUT_CLAP_PATH));
  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 0), pFirst);
  EXPECT_STREQ(pPlugin->desc->id, "com.Kestrune.Sheercut");
  EXPECT_STREQ(pPlugin->desc->name, "Sheercut");
  pPlugin->destroy(pPlugin);

  // One deinit for two inits: the module is still initialised.
  mEntry->deinit();
  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 0), pFirst);
  pPlugin = mFactory->create_plugin(mFactory, &host, "com.Kestrune.Sheercut");
  ASSERT_NE(pPlugin, nullptr);
  EXPECT_STREQ(pPlugin->desc->id, "com.Kestrune.Sheercut");
  pPlugin->destroy(pPlugin);

  // The last deinit: no descriptor, no creation, until the next init.
  mEntry->deinit();
  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 0), nullptr);
  EXPECT_EQ(mFactory->create_plugin(mFactory, &host, "com.Kestrune.Sheercut"), nullptr);
  mEntry->deinit(); // an extra deinit is ignored: the next init initialises again
  ASSERT_TRUE(mEntry->init(SHEERCUT_CLAP_PATH));
  EXPECT_EQ(mFactory->get_plugin_descriptor(mFactory, 0), pFirst);
  EXPECT_EQ(mFactory->get_plugin_count(mFactory), 1u);
}

TEST_F(ClapEntryTest, InstanceIsStereoOnlyAndOffersItsExtensionsAndItsEditor)
{
  std::string error;
  auto pModule = PluginModule::Load(SHEERCUT_CLAP_PATH, error);
  ASSERT_NE(pModule, nullptr) << error;
  ClapHostedPlugin hosted(pModule, error);
  ASSERT_TRUE(hosted.IsValid()) << error;
  const clap_plugin_t* pPlugin = hosted.GetClapPlugin();

  for (const char* id : {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY, CLAP_EXT_RENDER,
                         CLAP_EXT_TIMER_SUPPORT, "clap.gui", CLAP_EXT_POSIX_FD_SUPPORT})
    EXPECT_NE(pPlugin->get_extension(pPlugin, id), nullptr) << id;
  // The editor, at the base size times the stored GUI scale (1.0 by default).
  EXPECT_TRUE(hosted.HasEditor());
  HostRunLoop loop;
  HostEditorContext context;
  context.pLoop = &loop;
  int w = 0, h = 0;
  ASSERT_TRUE(hosted.CreateEditor(context, w, h));
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  hosted.CloseEditor();
  EXPECT_EQ(loop.NTimers() + loop.NFDs(), 0);

  const auto* pPorts = static_cast<const clap_plugin_audio_ports_t*>(pPlugin->get_extension(pPlugin, CLAP_EXT_AUDIO_PORTS));
  for (bool isInput : {true, false})
  {
    ASSERT_EQ(pPorts->count(pPlugin, isInput), 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(pPorts->get(pPlugin, 0, isInput, &info));
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
  }

  // The idle task runs on the host's 20 ms timer.
  EXPECT_TRUE(hosted.mTimerRegistered);
  EXPECT_EQ(hosted.mTimerPeriodMs, 20u);
}

// The parameters that take no host change (GUI, tooltips, update check, A/B slot, oversampling,
// smart silence, monitor, DAW sync, multiband on/off and slope, the view settings) are read-only to
// a CLAP host, so its generic form offers no change it would not take; they come and go with the
// state like every other parameter.
TEST_F(ClapEntryTest, ParametersThatTakeNoHostChangeAreReadOnlyAndTravelWithTheState)
{
  std::set<int> readOnly = {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 18};
  for (int i = 140; i <= 148; ++i)
    readOnly.insert(i);
  std::string error;
  auto pModule = PluginModule::Load(SHEERCUT_CLAP_PATH, error);
  ClapHostedPlugin hosted(pModule, error);
  ASSERT_TRUE(hosted.IsValid()) << error;
  const clap_plugin_t* pPlugin = hosted.GetClapPlugin();
  const auto* pParams = static_cast<const clap_plugin_params_t*>(pPlugin->get_extension(pPlugin, CLAP_EXT_PARAMS));
  ASSERT_EQ(pParams->count(pPlugin), static_cast<uint32_t>(kNumParams));
  for (uint32_t i = 0; i < pParams->count(pPlugin); ++i)
  {
    clap_param_info_t info{};
    ASSERT_TRUE(pParams->get_info(pPlugin, i, &info));
    const bool expectReadOnly = readOnly.count(static_cast<int>(i)) > 0;
    EXPECT_EQ((info.flags & CLAP_PARAM_IS_READONLY) != 0, expectReadOnly) << info.name;
    EXPECT_EQ((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0, !expectReadOnly) << info.name;
  }

  const std::pair<int, double> values[] = {{kGUIScale, 2.0}, {kOSMode, 3}, {kEnableMultiBand, 1}, {kActiveBand, 2}};
  Sheercut source(iplug::InstanceInfo{});
  for (const auto& [idx, value] : values)
    source.SetParameterValue(idx, source.GetParam(idx)->ToNormalized(value));
  iplug::IByteChunk chunk;
  ASSERT_TRUE(source.SerializeState(chunk));
  ASSERT_TRUE(hosted.LoadState(std::vector<unsigned char>(chunk.GetData(), chunk.GetData() + chunk.Size())));
  std::vector<unsigned char> saved;
  ASSERT_TRUE(hosted.SaveState(saved));
  ClapHostedPlugin reopened(pModule, error);
  ASSERT_TRUE(reopened.LoadState(saved));
  for (const auto& [idx, value] : values)
    EXPECT_EQ(reopened.GetParamValue(idx), value) << idx;
}

TEST_F(ClapEntryTest, AutomationFromTheHostReachesTheAudioThreadBeforeTheBlock)
{
  std::string error;
  auto pModule = PluginModule::Load(SHEERCUT_CLAP_PATH, error);
  ClapHostedPlugin hosted(pModule, error);
  ASSERT_TRUE(hosted.IsValid()) << error;
  ASSERT_TRUE(hosted.Activate(48000.0, 64));
  const int idx = kClipStageBase + kStageInputVolume_dB;
  ASSERT_TRUE(hosted.SetParamValue(idx, -3.0)); // queued as an event for the next block
  EXPECT_EQ(hosted.GetParamValue(idx), 0.0);
  std::vector<float> l(64), r(64);
  float* io[2] = {l.data(), r.data()};
  ASSERT_TRUE(hosted.Process(io, io, 64));
  EXPECT_EQ(hosted.GetParamValue(idx), -3.0);
}

// The host switches to offline rendering and back while the plug-in is active (none online, 8x
// offline): each switch holds from the next block, and as the latency may only change while the
// host activates the plug-in, it asks for a restart, after which the host reads the delay that
// the plug-in applies.
TEST_F(ClapEntryTest, RenderModeSwitchWhileActiveAsksForARestartThatReportsTheDelayApplied)
{
  std::string error;
  auto pModule = PluginModule::Load(SHEERCUT_CLAP_PATH, error);
  ClapHostedPlugin hosted(pModule, error);
  ASSERT_TRUE(hosted.IsValid()) << error;
  ASSERT_TRUE(hosted.LoadState(testutil::StateWithOversampling(0, 4)));
  ASSERT_TRUE(hosted.Activate(48000.0, 64));
  EXPECT_EQ(testutil::ImpulseDelay(hosted, 64), hosted.GetLatency());
  int lastDelay = hosted.GetLatency();
  for (bool offline : {true, false, true})
  {
    const int restarts = hosted.mRestartRequests;
    const int reports = hosted.mLatencyChangedCalls;
    ASSERT_TRUE(hosted.SetOffline(offline));
    const int delay = testutil::ImpulseDelay(hosted, 64);
    EXPECT_NE(delay, lastDelay) << offline;
    hosted.Idle();
    EXPECT_EQ(hosted.mRestartRequests, restarts + 1) << offline;
    hosted.Deactivate();
    ASSERT_TRUE(hosted.Activate(48000.0, 64));
    EXPECT_EQ(hosted.mLatencyChangedCalls, reports + 1) << offline;
    EXPECT_EQ(hosted.GetLatency(), delay) << offline;
    EXPECT_EQ(testutil::ImpulseDelay(hosted, 64), delay) << offline;
    lastDelay = delay;
  }
}
