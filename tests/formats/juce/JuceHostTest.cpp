// Sheercut.vst3 in JUCE's plug-in hosting code: the host program built on Debian's JUCE modules
// (JuceHost.cpp) scans and loads the built bundle, and reports what JUCE sees of it: the
// parameter list and its texts, the latency JUCE reads, the delay, and what a host change of a
// parameter that cannot be automated leaves. It drives no idle call and no timer.

#include "plugin/PluginHarness.h"
#include "util/Program.h"
#include "util/TempFolder.h"
#include "util/XServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// Runs the JUCE host on the built bundle with these steps, in a private home folder, for a minute
// at most.
testutil::ProgramRun RunJuceHost(const std::vector<std::string>& steps)
{
  static testutil::TempFolder home;
  std::vector<std::string> args = {"timeout", "60", SHEERCUT_JUCE_HOST, SHEERCUT_VST3_BUNDLE};
  args.insert(args.end(), steps.begin(), steps.end());
  std::vector<std::string> env = {"HOME=" + home.Path(), "LANG=C"};
  for (const char* name : {"XDG_DATA_HOME", "DISPLAY"})
    if (const char* value = std::getenv(name))
      env.push_back(std::string(name) + "=" + value);
  return testutil::RunProgram(args, env);
}

using testutil::Findings;

std::vector<std::string> Fields(const std::string& line)
{
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t'))
    fields.push_back(field);
  return fields;
}

std::string Number(double value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// The latency the plug-in computes for an "OS mode", from the engine built in-process.
int EngineLatency(int osMode)
{
  auto plug = testutil::MakePlug(kRate, kBlock);
  testutil::SetParamValue(*plug, kOSMode, osMode);
  return plug->ComputeLatency();
}

} // namespace

TEST(JuceHost, ScansTheBundleAndListsEveryParameterWithItsTexts)
{
  const testutil::ProgramRun run = RunJuceHost({"params"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto plugins = Findings(run.output, "plugin");
  ASSERT_EQ(plugins.size(), 1u) << run.output;
  const auto plugin = Fields(plugins[0]);
  ASSERT_EQ(plugin.size(), 4u);
  EXPECT_EQ(plugin[0], "Sheercut");
  EXPECT_EQ(plugin[2], "2") << "inputs";
  EXPECT_EQ(plugin[3], "2") << "outputs";

  std::map<std::string, std::vector<std::string>> listed;
  for (const auto& line : Findings(run.output, "param"))
  {
    const auto fields = Fields(line);
    ASSERT_GE(fields.size(), 4u) << line;
    EXPECT_TRUE(listed.emplace(fields[0], fields).second) << "listed twice: " << fields[0];
  }
  // Every parameter, and the host bypass.
  EXPECT_EQ(listed.size(), static_cast<size_t>(kNumParams) + 1);

  Sheercut reference{iplug::InstanceInfo{}};
  int lists = 0;
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *reference.GetParam(i);
    SCOPED_TRACE(param.GetName());
    const auto found = listed.find(param.GetName());
    ASSERT_NE(found, listed.end());
    const auto& fields = found->second;
    EXPECT_EQ(fields[3], param.GetCanAutomate() ? "1" : "0") << "automatable";
    const std::string texts = fields.size() > 4 ? fields[4] : "";
    if (param.Type() == iplug::IParam::kTypeEnum)
    {
      // A list: JUCE shows each step by its text.
      ++lists;
      EXPECT_EQ(fields[1], std::to_string(param.NDisplayTexts())) << "steps";
      EXPECT_EQ(fields[2], "1") << "discrete";
      std::string expected;
      for (int k = 0; k < param.NDisplayTexts(); ++k)
        expected += (k > 0 ? "|" : "") + std::string(param.GetDisplayTextAtIdx(k));
      EXPECT_EQ(texts, expected);
    }
    else if (!param.GetStepped())
    {
      EXPECT_EQ(fields[2], "0") << "continuous";
      WDL_String expected;
      param.GetDisplay(param.GetDefault(), false, expected);
      EXPECT_EQ(texts, expected.Get()) << "the default's text";
    }
  }
  EXPECT_EQ(lists, 24 + 4 * 13);
  const auto bypass = listed.find("Bypass");
  ASSERT_NE(bypass, listed.end());
  EXPECT_EQ(bypass->second.size() > 4 ? bypass->second[4] : "", "Off|On");
}

// A project saved with oversampling on, reopened in a JUCE host: the state arrives before or after
// the first prepareToPlay, and the latency JUCE holds is the delay at once and after a restart.
TEST(JuceHost, LatencyAfterAStateLoadIsTheImpulseDelay)
{
  const int expected = EngineLatency(2);
  ASSERT_GT(expected, 0);
  const std::string latency = std::to_string(expected);
  const struct
  {
    const char* label;
    std::vector<std::string> steps;
    std::vector<std::string> latencies;
  } cases[] = {
    {"state, then activation",
     {"state:OS mode=2", "activate", "latency", "delay", "deactivate", "activate", "latency", "delay"},
     {latency, latency}},
    {"activation, then state",
     {"activate", "latency", "state:OS mode=2", "latency", "delay", "deactivate", "activate", "latency", "delay"},
     {"0", latency, latency}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.label);
    const testutil::ProgramRun run = RunJuceHost(c.steps);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Findings(run.output, "latency"), c.latencies) << run.output;
    EXPECT_EQ(Findings(run.output, "delay"), std::vector<std::string>(2, latency)) << run.output;
  }
}

// A generic editor sets "OS mode", which cannot be automated: JUCE's parameter snaps back to the
// value in force, and the latency, the sound and the state JUCE saves stay with it.
TEST(JuceHost, HostChangeOfOSModeKeepsTheValueInForce)
{
  Sheercut reference{iplug::InstanceInfo{}};
  const iplug::IParam& osMode = *reference.GetParam(kOSMode);
  const double inForce = osMode.ToNormalized(1); // "2x"
  const int expected = EngineLatency(1);
  const testutil::ProgramRun run =
    RunJuceHost({"state:OS mode=1", "activate", "get:OS mode", "set:OS mode=" + Number(osMode.ToNormalized(3)),
                 "get:OS mode", "latency", "delay", "saved:OS mode"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto values = Findings(run.output, "value");
  ASSERT_EQ(values.size(), 2u) << run.output;
  for (const auto& value : values)
  {
    ASSERT_EQ(value.rfind("OS mode=", 0), 0u) << value;
    EXPECT_FLOAT_EQ(std::stof(value.substr(8)), static_cast<float>(inForce)) << run.output;
  }
  EXPECT_EQ(Findings(run.output, "latency"), std::vector<std::string>{std::to_string(expected)});
  EXPECT_EQ(Findings(run.output, "delay"), std::vector<std::string>{std::to_string(expected)});
  EXPECT_EQ(Findings(run.output, "saved"), std::vector<std::string>{"OS mode=1.000000"});
}

#if defined(SHEERCUT_XVFB)
TEST(JuceHost, AViewOfAStateAtGuiScale125Is1200By900BeforeAndAfterItIsAttached)
{
  if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
    GTEST_SKIP() << "the virtual X server did not start";
  // JUCE tells the view the screen's scale (1 here) before it asks its size: the stored scale holds.
  const testutil::ProgramRun run = RunJuceHost({"state:GUI scale=1.25", "view", "view"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> sizes = Findings(run.output, "view");
  ASSERT_EQ(sizes.size(), 4u) << run.output;
  for (const std::string& size : sizes)
    EXPECT_EQ(size.substr(size.size() - 8), "1200 900") << run.output;
}
#endif

// A generic editor or a validator sets every list and switch, the host bypass too, between two of
// its steps: JUCE then holds the step in force (the value the plug-in uses and saves; a parameter
// that takes no host change keeps its value), and a save, a random change of every parameter and
// a restore give back exactly those values.
TEST(JuceHost, ListsAndSwitchesSetBetweenStepsHoldTheStepInForceThroughSaveAndRestore)
{
  struct Stepped
  {
    std::string name;
    int nValues;
    int initial;
    bool takesHostChanges;
  };
  std::vector<Stepped> stepped;
  Sheercut reference{iplug::InstanceInfo{}};
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *reference.GetParam(i);
    if (param.Type() == iplug::IParam::kTypeEnum)
      stepped.push_back({param.GetName(), param.NDisplayTexts(), static_cast<int>(param.GetDefault()),
                         param.GetCanAutomate()});
  }
  stepped.push_back({"Bypass", 2, 0, true});

  std::vector<std::string> steps;
  std::map<std::string, double> expected;
  for (const Stepped& s : stepped)
  {
    // Three tenths of a step away from the next value up (from the one below for the last).
    const int target = (s.initial + 1) % s.nValues;
    const double between = (target + (target < s.nValues - 1 ? 0.3 : -0.3)) / (s.nValues - 1);
    steps.push_back("set:" + s.name + "=" + Number(between));
    expected[s.name] = static_cast<double>(s.takesHostChanges ? target : s.initial) / (s.nValues - 1);
  }
  for (const char* step : {"values", "keep", "randomise:42", "values", "restore", "values"})
    steps.push_back(step);
  const testutil::ProgramRun run = RunJuceHost(steps);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto values = Findings(run.output, "value");
  const size_t nListed = static_cast<size_t>(kNumParams) + 1;
  ASSERT_EQ(values.size(), 3 * nListed) << run.output;
  std::map<std::string, float> set;
  for (size_t i = 0; i < nListed; ++i)
  {
    const std::string& line = values[i];
    set[line.substr(0, line.rfind('='))] = std::stof(line.substr(line.rfind('=') + 1));
  }
  for (const Stepped& s : stepped)
  {
    ASSERT_EQ(set.count(s.name), 1u) << s.name;
    EXPECT_FLOAT_EQ(set[s.name], static_cast<float>(expected[s.name])) << s.name;
  }
  const std::vector<std::string> afterSet(values.begin(), values.begin() + nListed);
  const std::vector<std::string> randomised(values.begin() + nListed, values.begin() + 2 * nListed);
  const std::vector<std::string> restored(values.begin() + 2 * nListed, values.end());
  EXPECT_NE(randomised, afterSet) << "the random values change something";
  EXPECT_EQ(restored, afterSet);
}
