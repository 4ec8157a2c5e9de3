// Both built deliverables, Sheercut.clap and the VST2 Sheercut.so, loaded through the headless
// host's loader the way a host loads them, and compared with the plug-in built in-process on the
// headless base.

#include "plugin/Sheercut.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "util/DamagedStates.h"
#include "util/Signals.h"
#include "util/StateText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <ostream>
#include <string>
#include <vector>

using namespace sheercut_host;

namespace {

// Each built deliverable, CLAP and VST2, is loaded through the headless host's loader and checked
// against a Sheercut built in-process: its exported symbols, parameter table and texts, state
// round trips and damaged states, audio at both sample widths, latency, independent instances and
// repeated loading. SetUp loads the module and one hosted instance for every test, and NewInstance
// adds more instances from that same module. A CLAP host passes plain values while a VST2 host
// passes normalized ones, so the helpers turn the headless parameters into whichever the format
// uses. A VST2 state puts 8 header bytes in front of the container the plug-in serializes itself;
// a CLAP state is the container alone.
struct Deliverable
{
  const char* label;
  const char* path;
  // The exact set of dynamic symbols the file must define: a missing or an extra one fails
  // ExportsOnlyItsEntries.
  std::set<std::string> exports;
};

// Lets gtest print a parameter as its label, not as the raw bytes of the struct.
void PrintTo(const Deliverable& deliverable, std::ostream* pOut)
{
  *pOut << deliverable.label;
}

const Deliverable kDeliverables[] = {{"CLAP", SHEERCUT_CLAP_PATH, {"clap_entry", "clap_factory"}},
                                     {"VST2", SHEERCUT_VST2_PATH, {"VSTPluginMain", "main"}}};

class DeliverableTest : public ::testing::TestWithParam<Deliverable>
{
protected:
  // A fatal failure here skips the test body, so every test can rely on a loaded module and one
  // valid instance.
  void SetUp() override
  {
    std::string error;
    mModule = PluginModule::Load(GetParam().path, error);
    ASSERT_NE(mModule, nullptr) << error;
    mPlugin = CreateHostedPlugin(mModule, error);
    ASSERT_NE(mPlugin, nullptr) << error;
  }

  // Uses EXPECT because ASSERT cannot return a value; callers must check the result for null
  // themselves.
  std::unique_ptr<HostedPlugin> NewInstance()
  {
    std::string error;
    auto pPlugin = CreateHostedPlugin(mModule, error);
    EXPECT_NE(pPlugin, nullptr) << error;
    return pPlugin;
  }

  bool IsClap() const { return mPlugin->GetFormat() == EPluginFormat::kCLAP; }

  // A value away from the default for every parameter.
  double NonDefaultPlain(int paramIdx) const
  {
    // Stepped example: min 0, step 1, default 0 gives 1; default 2 gives 0. Continuous example:
    // min -24, range 24 gives -24 + 8.88 = -15.12, clamped to the range.
    const iplug::IParam& param = *mHeadless.GetParam(paramIdx);
    // Stepped values take the first step off the default (the cheapest oversampling, say).
    return param.GetStepped() ? (param.GetDefault() == param.GetMin() ? param.GetMin() + param.GetStep() : param.GetMin())
                              : param.Constrain(param.GetMin() + 0.37 * param.GetRange());
  }
  // The same in the format's terms.
  double NonDefaultValue(int paramIdx) const
  {
    const double plain = NonDefaultPlain(paramIdx);
    // CLAP takes the plain value unchanged; VST2 takes it mapped to 0..1.
    return IsClap() ? plain : mHeadless.GetParam(paramIdx)->ToNormalized(plain);
  }

  // Applies a value, given in the format's terms, to the headless instance the way a host would,
  // or, for a parameter a host cannot automate, the way a state load would.
  void ApplyToHeadless(int paramIdx, double value)
  {
    iplug::IParam& param = *mHeadless.GetParam(paramIdx);
    if (IsClap())
      param.Set(value);
    else
      param.Set(param.FromHostNormalized(static_cast<float>(value)));
    // Automatable parameters change as if a host sent them, the others as a state recall would.
    mHeadless.OnParamChange(paramIdx, param.GetCanAutomate() ? iplug::kHost : iplug::kPresetRecall, IsClap() ? 0 : -1);
  }

  std::shared_ptr<PluginModule> mModule;
  std::unique_ptr<HostedPlugin> mPlugin;
  // The reference instance: its parameter table defines every expected name, range, default and
  // text, and it is never loaded through the module.
  Sheercut mHeadless{iplug::InstanceInfo{}};
};

// The text expected from a CLAP host: the value text, plus a space and the unit label, but only
// when the value has no named entry of its own and the label is not empty. For a label "x", a
// plain value text "1.00" becomes "1.00 x".
std::string HeadlessTextWithLabel(const iplug::IParam& param, double value)
{
  WDL_String text;
  param.GetDisplay(value, false, text);
  if (!param.GetDisplayText(param.Constrain(value)) && param.GetLabel()[0])
  {
    text.Append(" ");
    text.Append(param.GetLabel());
  }
  return text.Get();
}

// The text expected from a VST2 host: the value alone, since VST2 reports the unit separately as
// info.unit.
std::string HeadlessDisplay(const iplug::IParam& param, double value)
{
  WDL_String text;
  param.GetDisplay(value, false, text);
  return text.Get();
}

} // namespace

// Each case is named after its label, for example
// Formats/DeliverableTest.ExportsOnlyItsEntries/CLAP.
INSTANTIATE_TEST_SUITE_P(Formats, DeliverableTest, ::testing::ValuesIn(kDeliverables),
                         [](const ::testing::TestParamInfo<Deliverable>& info) { return info.param.label; });

TEST_P(DeliverableTest, ExportsOnlyItsEntries)
{
  // The dynamic symbols the file defines, as the system's nm lists them.
  const std::string command = std::string("nm -D --defined-only '") + GetParam().path + "' 2>/dev/null";
  // If nm cannot run or cannot read the file, its exit status is nonzero and the pclose check
  // below fails, so a failure is never taken as an empty export list.
  FILE* pPipe = popen(command.c_str(), "r");
  ASSERT_NE(pPipe, nullptr);
  std::set<std::string> defined;
  char line[1024];
  while (std::fgets(line, sizeof(line), pPipe))
  {
    std::string text(line);
    // nm prints the symbol name after the last space and the type letter just before that space.
    const size_t lastSpace = text.find_last_of(' ');
    std::string name = text.substr(lastSpace + 1);
    name.erase(name.find_last_not_of("\r\n") + 1);
    const char type = lastSpace >= 1 ? text[lastSpace - 1] : '?';
    if (type != 'A') // version nodes of the export list
      defined.insert(name);
  }
  ASSERT_EQ(pclose(pPipe), 0);
  EXPECT_EQ(defined, GetParam().exports);
}

TEST_P(DeliverableTest, ParameterListIsThePlugInsParameterTable)
{
  ASSERT_EQ(mPlugin->NParams(), kNumParams);
  // Pins the table size, so adding or removing a parameter means updating these tests on purpose.
  ASSERT_EQ(kNumParams, 149);
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *mHeadless.GetParam(i);
    HostedParamInfo info;
    ASSERT_TRUE(mPlugin->GetParamInfo(i, info));
    EXPECT_EQ(info.name, param.GetName()) << i;
    EXPECT_EQ(info.automatable, param.GetCanAutomate()) << info.name;
    // CLAP reports ranges, defaults and groups in plain units and puts the unit in the text. VST2
    // reports a normalized default as a float, hence EXPECT_FLOAT_EQ.
    if (IsClap())
    {
      EXPECT_EQ(info.minValue, param.GetMin()) << info.name;
      EXPECT_EQ(info.maxValue, param.GetMax()) << info.name;
      EXPECT_EQ(info.defaultValue, param.GetDefault()) << info.name;
      EXPECT_EQ(info.stepped, param.GetStepped()) << info.name;
      EXPECT_EQ(info.group, param.GetGroup()) << info.name;
      EXPECT_EQ(mPlugin->GetParamValue(i), param.GetDefault()) << info.name;
      EXPECT_EQ(mPlugin->GetParamText(i), HeadlessTextWithLabel(param, param.GetDefault())) << info.name;
    }
    else
    {
      EXPECT_EQ(info.unit, param.GetLabel()) << info.name;
      EXPECT_FLOAT_EQ(static_cast<float>(mPlugin->GetParamValue(i)), static_cast<float>(param.GetDefault(true)))
        << info.name;
      EXPECT_EQ(mPlugin->GetParamText(i), HeadlessDisplay(param, param.GetDefault())) << info.name;
    }
  }
}

TEST_P(DeliverableTest, ParameterRangesReachBothEnds)
{
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *mHeadless.GetParam(i);
    if (!param.GetCanAutomate())
      continue; // keeps the value in force (HostViewTest)
    for (double plain : {param.GetMin(), param.GetMax()})
    {
      // Each end is sent in the format's own terms and must read back with exactly the headless
      // text for that end.
      ASSERT_TRUE(mPlugin->SetParamValue(i, IsClap() ? plain : param.ToNormalized(plain)));
      const std::string expected =
        IsClap() ? HeadlessTextWithLabel(param, plain) : HeadlessDisplay(param, plain);
      EXPECT_EQ(mPlugin->GetParamText(i), expected) << param.GetName();
    }
  }
}

TEST_P(DeliverableTest, TextSetsAParameterThroughThePlugInsReading)
{
  const int idx = mPlugin->FindParam("Clip0 input volume");
  ASSERT_EQ(idx, kClipStageBase + kStageInputVolume_dB);
  ASSERT_TRUE(mPlugin->SetParamText(idx, "-6.5"));
  // Only the first five characters are compared, so the unit that follows the number does not
  // matter; the entry "-6.5" is shown with two decimals.
  EXPECT_EQ(mPlugin->GetParamText(idx).substr(0, 5), "-6.50");
  const int mode = mPlugin->FindParam("Clip0 mode");
  // Stepped parameters take one of their display names; unknown text is refused and the value
  // stays as it was.
  ASSERT_TRUE(mPlugin->SetParamText(mode, "Clip Adv"));
  EXPECT_EQ(mPlugin->GetParamText(mode), "Clip Adv");
  EXPECT_FALSE(mPlugin->SetParamText(mode, "no such curve"));
  EXPECT_EQ(mPlugin->FindParam("No such parameter"), -1);
}

TEST_P(DeliverableTest, StateRestoresEveryValueInAFreshInstance)
{
  // The parameters a host cannot automate take their values from a state, the others from the host.
  std::vector<unsigned char> state;
  ASSERT_TRUE(mPlugin->SaveState(state));
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *mHeadless.GetParam(i);
    // A host value would not change a non-automatable parameter, so its value is written into the
    // saved state instead.
    if (!param.GetCanAutomate())
      state = testutil::WithParamValue(state, param.GetName(), NonDefaultPlain(i));
  }
  ASSERT_TRUE(mPlugin->LoadState(state));
  for (int i = 0; i < kNumParams; ++i)
    if (mHeadless.GetParam(i)->GetCanAutomate())
    {
      ASSERT_TRUE(mPlugin->SetParamValue(i, NonDefaultValue(i)));
    }
  ASSERT_TRUE(mPlugin->SaveState(state));
  ASSERT_FALSE(state.empty());

  auto pFresh = NewInstance();
  ASSERT_NE(pFresh, nullptr);
  ASSERT_TRUE(pFresh->LoadState(state));
  // A second fresh instance that loads nothing gives the defaults to compare against.
  auto pDefaults = NewInstance();
  int changed = 0;
  for (int i = 0; i < kNumParams; ++i)
  {
    // The state's parameter text keeps six decimals.
    EXPECT_NEAR(pFresh->GetParamValue(i), mPlugin->GetParamValue(i), 1e-6) << mHeadless.GetParam(i)->GetName();
    changed += pFresh->GetParamValue(i) != pDefaults->GetParamValue(i);
  }
  // This only holds because NonDefaultPlain differs from the default for every parameter.
  EXPECT_EQ(changed, kNumParams); // every value came from the state, none is a default

  // The saved state is what the plug-in itself writes for the same values.
  for (int i = 0; i < kNumParams; ++i)
    ApplyToHeadless(i, NonDefaultValue(i));
  iplug::IByteChunk expected;
  ASSERT_TRUE(mHeadless.SerializeState(expected));
  const std::vector<unsigned char> container(expected.GetData(), expected.GetData() + expected.Size());
  // VST2 frames the container with 8 bytes; CLAP writes the container alone.
  const size_t header = IsClap() ? 0 : 8;
  ASSERT_EQ(state.size(), header + container.size());
  EXPECT_EQ(std::vector<unsigned char>(state.begin() + static_cast<long>(header), state.end()), container);
}

TEST_P(DeliverableTest, TruncatedStateIsRefusedAndForeignDataChangesNothing)
{
  ASSERT_TRUE(mPlugin->SetParamValue(kMBCeil_dBFS, NonDefaultValue(kMBCeil_dBFS)));
  std::vector<unsigned char> state;
  ASSERT_TRUE(mPlugin->SaveState(state));
  const double before = mPlugin->GetParamValue(kMBCeil_dBFS);
  const size_t header = IsClap() ? 0 : 8;
  // The header plus 5 bytes of container is far too short to be a state and must be refused.
  EXPECT_FALSE(mPlugin->LoadState(std::vector<unsigned char>(state.begin(), state.begin() + static_cast<long>(header) + 5)));
  // Data that is no state at all may be taken as an empty one, but changes no value.
  mPlugin->LoadState({});
  mPlugin->LoadState({'x', 'y', 'z'});
  EXPECT_EQ(mPlugin->GetParamValue(kMBCeil_dBFS), before);
}

// Every damaged form of a state, framed as the format frames it: refused, and the instance's
// parameters and A/B store (what it saves next) exactly as they were.
TEST_P(DeliverableTest, DamagedStatesAreRefusedAndChangeNothing)
{
  std::vector<unsigned char> saved;
  ASSERT_TRUE(mPlugin->SaveState(saved));
  const size_t header = IsClap() ? 0 : 8;
  // Takes the framing from a real save, so each damaged container reaches the plug-in framed
  // exactly as a valid one would be.
  const std::vector<unsigned char> frame(saved.begin(), saved.begin() + static_cast<long>(header));
  auto framed = [&](const std::vector<unsigned char>& container) {
    std::vector<unsigned char> state = frame;
    state.insert(state.end(), container.begin(), container.end());
    return state;
  };

  // The instance holds a state of its own; the damage is done to another one.
  ASSERT_TRUE(mPlugin->LoadState(framed(testutil::DistinctStateContainer(mHeadless, 1))));
  std::vector<unsigned char> before;
  // Comparing whole saved states checks the parameters and the A/B store in one step.
  ASSERT_TRUE(mPlugin->SaveState(before));
  const auto damaged = testutil::MakeDamagedStates(testutil::DistinctStateContainer(mHeadless, 2));
  // Guards against a damaged-state generator that quietly makes too few cases.
  ASSERT_GT(damaged.size(), 40u);
  for (const auto& state : damaged)
  {
    SCOPED_TRACE(state.what);
    EXPECT_FALSE(mPlugin->LoadState(framed(state.bytes)));
    std::vector<unsigned char> after;
    ASSERT_TRUE(mPlugin->SaveState(after));
    EXPECT_TRUE(after == before);
  }
}

TEST_P(DeliverableTest, OutputMatchesTheHeadlessInstance)
{
  constexpr int kBlock = 256;
  constexpr int kFrames = 8 * kBlock;
  const std::vector<double> left = testutil::Sine(kFrames, 997.0, 48000.0, 0.25);
  const std::vector<double> right = testutil::Noise(kFrames, 0.1, 7);

  // The headless reference.
  mHeadless.HostReset(48000.0, kBlock);
  std::vector<double> refL(kFrames), refR(kFrames);
  for (int start = 0; start < kFrames; start += kBlock)
  {
    std::vector<double> inL(left.begin() + start, left.begin() + start + kBlock);
    std::vector<double> inR(right.begin() + start, right.begin() + start + kBlock);
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {refL.data() + start, refR.data() + start};
    mHeadless.HostProcess(in, out, kBlock);
  }

  for (bool use64 : {true, false})
  {
    // Each sample width gets a fresh instance, so the second pass does not start from filter state
    // left by the first.
    auto pPlugin = NewInstance();
    ASSERT_TRUE(pPlugin->Activate(48000.0, kBlock));
    std::vector<double> outL(kFrames), outR(kFrames);
    for (int start = 0; start < kFrames; start += kBlock)
    {
      if (use64)
      {
        std::vector<double> inL(left.begin() + start, left.begin() + start + kBlock);
        std::vector<double> inR(right.begin() + start, right.begin() + start + kBlock);
        double* in[2] = {inL.data(), inR.data()};
        double* out[2] = {outL.data() + start, outR.data() + start};
        ASSERT_TRUE(pPlugin->Process(in, out, kBlock));
      }
      else
      {
        std::vector<float> inL(left.begin() + start, left.begin() + start + kBlock);
        std::vector<float> inR(right.begin() + start, right.begin() + start + kBlock);
        std::vector<float> o32L(kBlock), o32R(kBlock);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {o32L.data(), o32R.data()};
        ASSERT_TRUE(pPlugin->Process(in, out, kBlock));
        std::copy(o32L.begin(), o32L.end(), outL.begin() + start);
        std::copy(o32R.begin(), o32R.end(), outR.begin() + start);
      }
    }
    // A 32-bit pass rounds its input and output to float, so it is allowed about float precision;
    // a 64-bit pass must match almost exactly.
    const double tolerance = use64 ? 1e-12 : 1e-6;
    for (int i = 0; i < kFrames; ++i)
    {
      ASSERT_NEAR(outL[i], refL[i], tolerance) << (use64 ? "64" : "32") << "-bit, frame " << i;
      ASSERT_NEAR(outR[i], refR[i], tolerance) << (use64 ? "64" : "32") << "-bit, frame " << i;
    }
  }
}

TEST_P(DeliverableTest, LatencyMatchesTheHeadlessInstance)
{
  // The latency the plug-in computes for 2x oversampling, reported through each format's route.
  Sheercut headless(iplug::InstanceInfo{"Sheercut Host"});
  headless.GetParam(kOSMode)->Set(1);
  // OS mode cannot be automated, so it is applied the way a state recall would apply it.
  headless.OnParamChange(kOSMode, iplug::kPresetRecall, -1);
  headless.HostReset(48000.0, 512);
  headless.HostIdle();
  // A positive latency keeps the comparison below from passing trivially as 0 against 0.
  ASSERT_GT(headless.GetLatency(), 0);

  // "OS mode" comes with a state: a host cannot automate it.
  std::vector<unsigned char> state;
  ASSERT_TRUE(mPlugin->SaveState(state));
  ASSERT_TRUE(mPlugin->LoadState(testutil::WithParamValue(state, "OS mode", 1)));
  ASSERT_TRUE(mPlugin->Activate(48000.0, 512));
  // Idle gives the deliverable its chance to notice the changed latency and ask the host for a
  // restart.
  mPlugin->Idle();
  // A CLAP host restarts the plug-in when asked; the new latency is reported on reactivation.
  mPlugin->Deactivate();
  ASSERT_TRUE(mPlugin->Activate(48000.0, 512));
  EXPECT_EQ(mPlugin->GetLatency(), headless.GetLatency());
}

TEST_P(DeliverableTest, TwoInstancesInOneProcessAreIndependent)
{
  auto pSecond = NewInstance();
  ASSERT_NE(pSecond, nullptr);
  const int idx = kClipStageBase + kStageCeiling_dBFS;
  const double defaultValue = pSecond->GetParamValue(idx);
  ASSERT_TRUE(mPlugin->SetParamValue(idx, NonDefaultValue(idx)));
  EXPECT_NE(mPlugin->GetParamValue(idx), defaultValue);
  // The change to the first instance must not show up in the second, which would happen if the two
  // shared parameter storage.
  EXPECT_EQ(pSecond->GetParamValue(idx), defaultValue);

  ASSERT_TRUE(mPlugin->Activate(44100.0, 64));
  // Different sample rates and block sizes, so any shared processing state would show up as a
  // failed or mismatched block.
  ASSERT_TRUE(pSecond->Activate(96000.0, 128));
  std::vector<float> l(64, 0.25f), r(64, -0.25f), outL(64), outR(64);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {outL.data(), outR.data()};
  EXPECT_TRUE(mPlugin->Process(in, out, 64));
  EXPECT_TRUE(pSecond->Process(in, out, 64));

  // The first goes; the second keeps working.
  mPlugin.reset();
  EXPECT_TRUE(pSecond->Process(in, out, 64));
  std::vector<unsigned char> state;
  EXPECT_TRUE(pSecond->SaveState(state));
}

TEST_P(DeliverableTest, LoadProcessAndUnloadManyTimes)
{
  mPlugin.reset();
  // Drops the fixture's instance and module, so each cycle loads and releases the file through its
  // own LoadHostedPlugin call.
  mModule.reset();
  std::vector<float> l(128, 0.5f), r(128, -0.5f), outL(128), outR(128);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {outL.data(), outR.data()};
  for (int cycle = 0; cycle < 25; ++cycle)
  {
    std::string error;
    auto pPlugin = LoadHostedPlugin(GetParam().path, error);
    ASSERT_NE(pPlugin, nullptr) << error;
    ASSERT_TRUE(pPlugin->Activate(48000.0, 128));
    for (int block = 0; block < 4; ++block)
      ASSERT_TRUE(pPlugin->Process(in, out, 128));
    pPlugin->Idle();
    std::vector<unsigned char> state;
    ASSERT_TRUE(pPlugin->SaveState(state));
    // Saves and reloads within every cycle, so state code runs in each fresh load of the module as
    // well.
    ASSERT_TRUE(pPlugin->LoadState(state));
    pPlugin->Deactivate();
  }
}
