// Latency, parameters, state and sound of the built deliverables as a host sees them through each
// format's own calls: Sheercut.clap, the VST2 Sheercut.so and Sheercut.vst3, loaded by the host
// tool, which drives no idle call and no timer here unless a test says so.

#include "plugin/PluginHarness.h"
#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST2HostedPlugin.h"
#include "tools/host/VST3HostedPlugin.h"
#include "util/ScopedDataHome.h"
#include "util/StateText.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace sheercut_host;

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kImpulseAt = 1000;

struct Format
{
  const char* label;
  const char* path;
};

void PrintTo(const Format& format, std::ostream* pOut)
{
  *pOut << format.label;
}

const Format kFormats[] = {
  {"CLAP", SHEERCUT_CLAP_PATH}, {"VST2", SHEERCUT_VST2_PATH}, {"VST3", SHEERCUT_VST3_PATH}};

// The latency the plug-in computes for an "OS mode", from the engine built in-process.
int EngineLatency(int osMode)
{
  auto plug = testutil::MakePlug(kRate, kBlock);
  testutil::SetParamValue(*plug, kOSMode, osMode);
  return plug->ComputeLatency();
}

class HostViewTest : public ::testing::TestWithParam<Format>
{
protected:
  void SetUp() override
  {
    std::string error;
    mModule = PluginModule::Load(GetParam().path, error);
    ASSERT_NE(mModule, nullptr) << error;
  }

  std::unique_ptr<HostedPlugin> NewInstance()
  {
    std::string error;
    auto pPlugin = CreateHostedPlugin(mModule, error);
    EXPECT_NE(pPlugin, nullptr) << error;
    return pPlugin;
  }

  bool IsClap(const HostedPlugin& plugin) const { return plugin.GetFormat() == EPluginFormat::kCLAP; }

  // A plain value in the format's terms.
  double FormatValue(const HostedPlugin& plugin, int paramIdx, double plain) const
  {
    return IsClap(plugin) ? plain : mParams.GetParam(paramIdx)->ToNormalized(plain);
  }

  // A state of this format that differs from a fresh instance's in "OS mode" only.
  std::vector<unsigned char> StateWithOSMode(int osMode)
  {
    auto pSource = NewInstance();
    std::vector<unsigned char> state;
    EXPECT_TRUE(pSource->SaveState(state));
    auto edited = testutil::WithParamValue(state, "OS mode", osMode);
    EXPECT_FALSE(edited.empty());
    return edited;
  }

  // The times the plug-in asked the host to read its latency again, by the format's own call.
  static int LatencyRequests(HostedPlugin& plugin)
  {
    switch (plugin.GetFormat())
    {
      case EPluginFormat::kCLAP:
      {
        const auto& clap = static_cast<ClapHostedPlugin&>(plugin);
        return clap.mRestartRequests + clap.mLatencyChangedCalls;
      }
      case EPluginFormat::kVST2:
        return static_cast<VST2HostedPlugin&>(plugin).mIOChangedCalls;
      case EPluginFormat::kVST3:
      {
        const auto& restarts = static_cast<VST3HostedPlugin&>(plugin).GetComponentHandler().mRestarts;
        return static_cast<int>(std::count_if(restarts.begin(), restarts.end(), [](Steinberg::int32 flags) {
          return (flags & Steinberg::Vst::kLatencyChanged) != 0;
        }));
      }
    }
    return 0;
  }

  // One block of silence, which delivers the host's parameter changes.
  static void ProcessSilence(HostedPlugin& plugin)
  {
    std::vector<double> left(kBlock, 0.0), right(kBlock, 0.0);
    double* channels[2] = {left.data(), right.data()};
    EXPECT_TRUE(plugin.Process(channels, channels, kBlock));
  }

  // Where a small impulse comes out, counted from where it went in.
  static int ImpulseDelay(HostedPlugin& plugin)
  {
    const int length = 4096;
    std::vector<double> left(length, 0.0), right(length, 0.0), outL(length), outR(length);
    left[kImpulseAt] = 1e-3;
    right[kImpulseAt] = -1e-3;
    for (int start = 0; start < length; start += kBlock)
    {
      double* in[2] = {left.data() + start, right.data() + start};
      double* out[2] = {outL.data() + start, outR.data() + start};
      EXPECT_TRUE(plugin.Process(in, out, kBlock));
    }
    const auto peak = std::max_element(outL.begin(), outL.end(), [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    });
    return static_cast<int>(peak - outL.begin()) - kImpulseAt;
  }

  std::shared_ptr<PluginModule> mModule;
  // The parameter table, from the plug-in built in-process.
  Sheercut mParams{iplug::InstanceInfo{}};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Formats, HostViewTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return info.param.label; });

// A project saved with oversampling on, reopened: the state arrives before or after the first
// activation, and the host reads the latency right away and at every later activation. The host
// tool drives no idle call and no timer, as Ardour's headless sessions do not.
TEST_P(HostViewTest, LatencyReadAfterAStateLoadIsTheImpulseDelay)
{
  const int osMode = 2; // "4x"
  const int expected = EngineLatency(osMode);
  ASSERT_GT(expected, 0);
  const auto state = StateWithOSMode(osMode);

  for (bool loadFirst : {true, false})
  {
    SCOPED_TRACE(loadFirst ? "state, then activation" : "activation, then state");
    auto pPlugin = NewInstance();
    if (loadFirst)
    {
      ASSERT_TRUE(pPlugin->LoadState(state));
      ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
    }
    else
    {
      ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
      const int requestsBefore = LatencyRequests(*pPlugin);
      ASSERT_TRUE(pPlugin->LoadState(state));
      EXPECT_EQ(pPlugin->GetLatency(), expected) << "read right after the load";
      EXPECT_GT(LatencyRequests(*pPlugin), requestsBefore) << "the active plug-in asks the host to read it again";
    }
    EXPECT_EQ(pPlugin->GetLatency(), expected) << "read at activation";
    EXPECT_GT(LatencyRequests(*pPlugin), 0);
    EXPECT_EQ(ImpulseDelay(*pPlugin), expected);

    // The host restarts the plug-in (as asked, or as users do): the latency stays the delay.
    pPlugin->Deactivate();
    ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
    EXPECT_EQ(pPlugin->GetLatency(), expected) << "read at a later activation";
    EXPECT_EQ(ImpulseDelay(*pPlugin), expected);
  }
}

// "OS mode" cannot be automated: a host that sets it anyway (a generic editor, a control surface)
// is ignored, and the value, the saved state and the sound stay what the plug-in does, while the
// host hears that value back through its format.
TEST_P(HostViewTest, HostChangeOfOSModeKeepsTheValueInForceAndTheHostHearsItBack)
{
  const int osMode = 1; // "2x"
  const int expected = EngineLatency(osMode);
  auto pPlugin = NewInstance();
  ASSERT_TRUE(pPlugin->LoadState(StateWithOSMode(osMode)));
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  std::vector<unsigned char> before;
  ASSERT_TRUE(pPlugin->SaveState(before));
  const double inForce = FormatValue(*pPlugin, kOSMode, osMode);
  ASSERT_EQ(pPlugin->GetParamValue(kOSMode), inForce);

  ASSERT_TRUE(pPlugin->SetParamValue(kOSMode, FormatValue(*pPlugin, kOSMode, 3))); // "8x"
  EXPECT_EQ(ImpulseDelay(*pPlugin), expected); // the blocks deliver the host's change first

  EXPECT_EQ(pPlugin->GetParamValue(kOSMode), inForce);
  EXPECT_EQ(pPlugin->GetParamText(kOSMode).substr(0, 2), "2x");
  EXPECT_EQ(pPlugin->GetLatency(), expected);
  std::vector<unsigned char> after;
  ASSERT_TRUE(pPlugin->SaveState(after));
  EXPECT_EQ(after, before);
  const auto heard = pPlugin->ParamValuesFromPlugin();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().first, kOSMode);
  EXPECT_FLOAT_EQ(static_cast<float>(heard.back().second), static_cast<float>(inForce));
}

// Every parameter that cannot be automated keeps its value when a host sets another one; a host
// that sets the value in force hears nothing back (no answer to answer, no loop with the host).
TEST_P(HostViewTest, EveryParameterThatCannotBeAutomatedKeepsItsValue)
{
  auto pPlugin = NewInstance();
  ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
  int cannotAutomate = 0;
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *mParams.GetParam(i);
    if (param.GetCanAutomate())
      continue;
    ++cannotAutomate;
    const double inForce = pPlugin->GetParamValue(i);
    const double other = param.GetDefault() == param.GetMax() ? param.GetMin() : param.GetMax();
    const size_t heardBefore = pPlugin->ParamValuesFromPlugin().size();
    ASSERT_TRUE(pPlugin->SetParamValue(i, inForce));
    ProcessSilence(*pPlugin);
    EXPECT_EQ(pPlugin->ParamValuesFromPlugin().size(), heardBefore) << param.GetName();

    ASSERT_TRUE(pPlugin->SetParamValue(i, FormatValue(*pPlugin, i, other)));
    ProcessSilence(*pPlugin);
    EXPECT_EQ(pPlugin->GetParamValue(i), inForce) << param.GetName();
    const auto heard = pPlugin->ParamValuesFromPlugin();
    ASSERT_GT(heard.size(), heardBefore) << param.GetName();
    EXPECT_EQ(heard.back().first, i);
    EXPECT_FLOAT_EQ(static_cast<float>(heard.back().second), static_cast<float>(inForce)) << param.GetName();
  }
  EXPECT_EQ(cannotAutomate, 20); // parameters 0 to 6, 12 to 14, 18 and 140 to 148
}

// After any activation the first block comes out like every later one: delayed by exactly the
// latency the host reads, with nothing lost. An impulse at sample 1000 of the first 4096-frame
// block at 8x peaks at 1000 + latency, at the first activation, at a re-activation at another rate
// and when the host then renders offline (here at 16x: the engine restarts for another factor).
TEST_P(HostViewTest, FirstBlockAfterAnActivationIsDelayedByTheLatency)
{
  constexpr int kLongBlock = 4096;
  const auto state = testutil::WithParamValue(StateWithOSMode(3), "OS offline mode", 5); // "8x", "16x"
  ASSERT_FALSE(state.empty());
  auto pPlugin = NewInstance();
  ASSERT_TRUE(pPlugin->LoadState(state));
  struct Activation
  {
    const char* what;
    double rate;
    bool offline;
    int osMode;
  };
  for (const Activation& activation : {Activation{"first activation", 48000.0, false, 3},
                                       Activation{"re-activation at another rate", 44100.0, false, 3},
                                       Activation{"offline", 44100.0, true, 4}})
  {
    SCOPED_TRACE(activation.what);
    pPlugin->Deactivate();
    ASSERT_TRUE(pPlugin->SetOffline(activation.offline));
    ASSERT_TRUE(pPlugin->Activate(activation.rate, kLongBlock));
    std::vector<double> left(kLongBlock, 0.0), right(kLongBlock, 0.0), outL(kLongBlock), outR(kLongBlock);
    left[kImpulseAt] = 1e-3;
    right[kImpulseAt] = -1e-3;
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outL.data(), outR.data()};
    ASSERT_TRUE(pPlugin->Process(in, out, kLongBlock));
    const int latency = pPlugin->GetLatency();
    EXPECT_EQ(latency, EngineLatency(activation.osMode));
    for (const auto* channel : {&outL, &outR})
    {
      const auto peak = std::max_element(channel->begin(), channel->end(),
                                         [](double a, double b) { return std::fabs(a) < std::fabs(b); });
      EXPECT_EQ(peak - channel->begin(), kImpulseAt + latency);
      EXPECT_GT(std::fabs(*peak), 0.5e-3);
    }
  }
}

// The crossovers reach 20 kHz whatever the rate: a host running at 22.05 or 32 kHz that sets both
// there, in multiband mode, hears a finite signal that keeps the input's level.
TEST_P(HostViewTest, CrossoversAboveTheNyquistFrequencyKeepTheOutputFinite)
{
  const auto state = testutil::WithParamValue(StateWithOSMode(0), "Enable MB", 1);
  ASSERT_FALSE(state.empty());
  for (double rate : {22050.0, 32000.0})
  {
    SCOPED_TRACE(rate);
    auto pPlugin = NewInstance();
    ASSERT_TRUE(pPlugin->LoadState(state));
    ASSERT_TRUE(pPlugin->Activate(rate, kBlock));
    for (int idx : {kMB0CrossOverFreq, kMB1CrossOverFreq})
      ASSERT_TRUE(pPlugin->SetParamValue(idx, FormatValue(*pPlugin, idx, 20000.0)));
    const auto input = testutil::Sine(8 * kBlock, 1000.0, rate, 0.25);
    double largest = 0.0;
    for (int start = 0; start < 8 * kBlock; start += kBlock)
    {
      std::vector<double> left(input.begin() + start, input.begin() + start + kBlock), right = left;
      std::vector<double> outL(kBlock), outR(kBlock);
      double* in[2] = {left.data(), right.data()};
      double* out[2] = {outL.data(), outR.data()};
      ASSERT_TRUE(pPlugin->Process(in, out, kBlock));
      for (const auto* channel : {&outL, &outR})
        for (double v : *channel)
        {
          ASSERT_TRUE(std::isfinite(v));
          largest = std::max(largest, std::fabs(v));
        }
    }
    EXPECT_NEAR(largest, 0.25, 0.01);
  }
}

// A default preset ("Save as default", default.krs in the format's folder) is in force in a new
// instance as a state load puts values in force: for parameters of every kind away from their
// defaults ("OS mode" 8x, "Enable MB", "Bypass mode", a dual mode, the slope, the A/B switch, levels,
// frequencies, curves), the new instance renders, reports its latency and saves its state as an
// instance given the same values by a state load does.
TEST_P(HostViewTest, DefaultPresetIsInForceAsAStateLoadPutsIt)
{
  using Values = std::vector<std::pair<const char*, double>>;
  // Each value's text as long as its default's, so that a saved state can be edited in place.
  const Values values = {
    {"OS mode", 3},           {"Enable MB", 1},         {"MB filter slope", 1},      {"MB co freq 1", 350},
    {"MB co freq 2", 5000},   {"MB output volume", 2.5}, {"Finisher mode", 1},       {"DC Block mode", 1},
    {"Parameter AB", 1},      {"Delta clip mode", 0},   {"Clip1 dual mode", 1},      {"Clip1 ceiling N", 4},
    {"Clip1 processing mode", 3}, {"Clip2 mode", 3},    {"Clip2 input volume", 9},   {"Clip3 sat power", 1},
    {"Clip3 sat drive", 4},   {"Clip3 tone P", 7.5},    {"Active band", 2},          {"GUI scale", 1.5}};
  for (const bool bypassed : {false, true})
  {
    SCOPED_TRACE(bypassed ? "bypass mode on" : "bypass mode off");
    Values settings = values;
    if (bypassed)
      settings.emplace_back("Bypass mode", 1);

    testutil::ScopedDataHome home;
    // The reference: a state of this format with the values, loaded into an instance made while
    // no default preset exists.
    auto pLoaded = NewInstance();
    std::vector<unsigned char> state;
    ASSERT_TRUE(pLoaded->SaveState(state));
    for (const auto& [name, value] : settings)
    {
      state = testutil::WithParamValue(state, name, value);
      ASSERT_FALSE(state.empty()) << name;
    }
    ASSERT_TRUE(pLoaded->LoadState(state));

    // The same values as the default preset of the format's folder, read by the next instance.
    std::string file = "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n"
                       "    <PluginVendor>Kestrune</PluginVendor>\n    <PluginName>Sheercut</PluginName>\n"
                       "    <PluginVersion>v1.0.3</PluginVersion>\n    <Preset name=\"Init\">\n        <Parameter>\n";
    for (const auto& [name, value] : settings)
    {
      char line[160];
      std::snprintf(line, sizeof(line), "            <Param name=\"%s\" val=\"%f\" />\n", name, value);
      file += line;
    }
    file += "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
    // (The instance made above made the format's folder.)
    ASSERT_TRUE(home.Folder().WriteFile(std::string("Sheercut/") + GetParam().label + "/default.krs", file));
    auto pDefault = NewInstance();

    for (HostedPlugin* pPlugin : {pDefault.get(), pLoaded.get()})
      ASSERT_TRUE(pPlugin->Activate(kRate, kBlock));
    EXPECT_EQ(pDefault->GetLatency(), EngineLatency(3));
    EXPECT_EQ(pDefault->GetLatency(), pLoaded->GetLatency());
    const auto left = testutil::Sine(8 * kBlock, 440.0, kRate, 0.9);
    const auto right = testutil::Noise(8 * kBlock, 0.7, 3);
    for (int start = 0; start < 8 * kBlock; start += kBlock)
    {
      std::vector<double> out[2][2];
      for (int i = 0; i < 2; ++i)
      {
        std::vector<double> inL(left.begin() + start, left.begin() + start + kBlock);
        std::vector<double> inR(right.begin() + start, right.begin() + start + kBlock);
        out[i][0].resize(kBlock);
        out[i][1].resize(kBlock);
        double* in[2] = {inL.data(), inR.data()};
        double* o[2] = {out[i][0].data(), out[i][1].data()};
        ASSERT_TRUE((i == 0 ? pDefault : pLoaded)->Process(in, o, kBlock));
      }
      ASSERT_EQ(out[0][0], out[1][0]) << "block at " << start;
      ASSERT_EQ(out[0][1], out[1][1]) << "block at " << start;
    }
    std::vector<unsigned char> defaultState, loadedState;
    ASSERT_TRUE(pDefault->SaveState(defaultState));
    ASSERT_TRUE(pLoaded->SaveState(loadedState));
    EXPECT_TRUE(defaultState == loadedState);
  }
}
