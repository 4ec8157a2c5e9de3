// Sheercut.vst3 state: the state container followed by the host bypass word, restored in a fresh
// instance; streams that end early; hosts whose reads report failure; and the VST2 program and
// bank files a host hands over when the VST3 build replaces the VST2 build.

#include "tests/formats/vst3/VST3TestHost.h"
#include "util/DamagedStates.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

using Bytes = std::vector<unsigned char>;

// Sets every parameter to a value of its own through the controller, and the host bypass on.
// Oversampling stays off, which keeps the tests fast.
std::unique_ptr<VST3HostedPlugin> MakeConfiguredInstance()
{
  auto pPlugin = MakeInstance();
  if (!pPlugin)
    return nullptr;
  for (int i = 0; i < kNumParams; ++i)
  {
    const bool oversampling = i == kOSMode || i == kOSOfflineMode;
    pPlugin->GetController()->setParamNormalized(static_cast<ParamID>(i),
                                                 oversampling ? 0.0 : std::fmod(0.37 + 0.131 * i, 1.0));
  }
  EXPECT_TRUE(pPlugin->Activate(48000.0, 64));
  EXPECT_TRUE(pPlugin->SetBypass(true));
  std::vector<double> silence(64, 0.0), outL(64), outR(64);
  double* in[2] = {silence.data(), silence.data()};
  double* out[2] = {outL.data(), outR.data()};
  EXPECT_TRUE(pPlugin->Process(in, out, 64));
  return pPlugin;
}

std::vector<double> ParamValues(VST3HostedPlugin& plugin)
{
  std::vector<double> values;
  for (int i = 0; i <= kNumParams; ++i)
    values.push_back(plugin.GetController()->getParamNormalized(plugin.ParamIDAt(i)));
  return values;
}

void AppendBE32(Bytes& bytes, uint32_t value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendLE32(Bytes& bytes, uint32_t value)
{
  for (int shift = 0; shift <= 24; shift += 8)
    bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendText(Bytes& bytes, const char* text) { bytes.insert(bytes.end(), text, text + std::strlen(text)); }

constexpr uint32_t FourCC(const char (&code)[5])
{
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8)
         | uint32_t(uint8_t(code[3]));
}

// The VST2 build's chunk header: 'pfft' and the chunk version, little-endian.
Bytes PfftHeader()
{
  Bytes bytes;
  AppendLE32(bytes, FourCC("pfft"));
  AppendLE32(bytes, 0x10000);
  return bytes;
}

// A bank's first program record: name length, name, initialised flag.
Bytes ProgramRecord(const char* name)
{
  Bytes bytes;
  AppendLE32(bytes, static_cast<uint32_t>(std::strlen(name)));
  AppendText(bytes, name);
  bytes.push_back(1);
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
  Bytes all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A VST2 program ("FPCh") or bank ("FBCh") file carrying chunk; kind "FxCk" gives a file of
// plain parameter values.
Bytes VST2File(const char (&kind)[5], const Bytes& chunk)
{
  const bool isBank = std::strcmp(kind, "FBCh") == 0 || std::strcmp(kind, "FxBk") == 0;
  Bytes body;
  AppendBE32(body, FourCC(kind));
  AppendBE32(body, isBank ? 2 : 1);  // format version
  AppendBE32(body, FourCC("KS84"));  // plug-in ID
  AppendBE32(body, 1030);            // plug-in version
  AppendBE32(body, isBank ? 1 : 149); // programs or parameters
  if (isBank)
  {
    AppendBE32(body, 0);              // current program
    body.insert(body.end(), 124, 0);  // reserved
  }
  else
  {
    Bytes name(28, 0);
    std::memcpy(name.data(), "Init", 4);
    body.insert(body.end(), name.begin(), name.end());
  }
  if (std::strcmp(kind, "FxCk") == 0)
  {
    for (int i = 0; i < 149; ++i)
      AppendBE32(body, 0);
  }
  else
  {
    AppendBE32(body, static_cast<uint32_t>(chunk.size()));
    body.insert(body.end(), chunk.begin(), chunk.end());
  }
  Bytes file;
  AppendBE32(file, FourCC("CcnK"));
  AppendBE32(file, static_cast<uint32_t>(body.size()));
  return Concat({file, body});
}

// The state carries plain values as text with three decimals, so a restored normalised value can
// differ from the saved one in its last digits.
constexpr double kTextPrecision = 1e-6;

void ExpectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], kTextPrecision) << what << ", parameter " << i;
}

} // namespace

TEST(VST3State, SavedStateEndsWithTheBypassWordAndRestoresEveryValueInAFreshInstance)
{
  auto pSource = MakeConfiguredInstance();
  ASSERT_TRUE(pSource);
  const Bytes state = SaveState(*pSource);
  ASSERT_GT(state.size(), 4u);
  EXPECT_EQ(Bytes(state.end() - 4, state.end()), (Bytes{1, 0, 0, 0})) << "host bypass on";

  auto pTarget = MakeInstance();
  ASSERT_TRUE(pTarget);
  const auto defaults = ParamValues(*pTarget);
  ASSERT_TRUE(pTarget->LoadState(state));
  const auto restored = ParamValues(*pTarget);
  const auto expected = ParamValues(*pSource);
  int changed = 0;
  for (int i = 0; i <= kNumParams; ++i)
  {
    EXPECT_NEAR(restored[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], kTextPrecision)
      << "parameter " << i;
    changed += restored[static_cast<size_t>(i)] != defaults[static_cast<size_t>(i)];
  }
  EXPECT_GT(changed, kNumParams / 2) << "the state must differ from the defaults to show anything";
  EXPECT_EQ(restored.back(), 1.0) << "host bypass";
  EXPECT_EQ(SaveState(*pTarget), state);
}

// A host sets stepped parameters to values between their steps; every one of them, the host
// bypass included, comes back from a saved state as the host then read it.
TEST(VST3State, SteppedParametersAndTheHostBypassComeBackAsTheHostSetThem)
{
  for (double between : {0.3, 0.7})
  {
    SCOPED_TRACE(between);
    auto pSource = MakeInstance();
    ASSERT_TRUE(pSource);
    ASSERT_TRUE(pSource->Activate(48000.0, 64));
    for (int i = 0; i <= kNumParams; ++i)
    {
      ParameterInfo info{};
      ASSERT_EQ(pSource->GetController()->getParameterInfo(i, info), kResultOk);
      if (info.stepCount > 0 && i != kOSMode && i != kOSOfflineMode)
      {
        ASSERT_TRUE(pSource->SetParamValue(i, (std::floor(between * info.stepCount) + between) / info.stepCount));
      }
    }
    std::vector<double> silence(64, 0.0), outL(64), outR(64);
    double* in[2] = {silence.data(), silence.data()};
    double* out[2] = {outL.data(), outR.data()};
    ASSERT_TRUE(pSource->Process(in, out, 64));
    const auto set = ParamValues(*pSource);
    EXPECT_EQ(set.back(), between > 0.5 ? 1.0 : 0.0) << "host bypass";

    auto pTarget = MakeInstance();
    ASSERT_TRUE(pTarget);
    ASSERT_TRUE(pTarget->LoadState(SaveState(*pSource)));
    const auto restored = ParamValues(*pTarget);
    for (int i = 0; i <= kNumParams; ++i)
    {
      ParameterInfo info{};
      pSource->GetController()->getParameterInfo(i, info);
      if (info.stepCount > 0)
      {
        EXPECT_EQ(restored[static_cast<size_t>(i)], set[static_cast<size_t>(i)]) << sheercut_host::HostTextOf(info.title);
      }
    }
  }
}

TEST(VST3State, StreamsThatEndEarlyOrHoldSomethingElseAreRefused)
{
  auto pSource = MakeConfiguredInstance();
  ASSERT_TRUE(pSource);
  const Bytes state = SaveState(*pSource);
  const struct
  {
    const char* what;
    Bytes bytes;
  } cases[] = {
    {"no bypass word", Bytes(state.begin(), state.end() - 4)},
    {"half a bypass word", Bytes(state.begin(), state.end() - 2)},
    {"half the container", Bytes(state.begin(), state.begin() + static_cast<long>(state.size() / 2))},
    {"empty", Bytes()},
  };
  for (const auto& c : cases)
  {
    auto pTarget = MakeInstance();
    ASSERT_TRUE(pTarget);
    HostMemoryStream stream(c.bytes);
    EXPECT_EQ(pTarget->GetComponent()->setState(&stream), kResultFalse) << c.what;
  }
  auto pTarget = MakeInstance();
  EXPECT_EQ(pTarget->GetComponent()->setState(nullptr), kInvalidArgument);
}

// Every damaged form of a state, and states whose bypass word is cut: refused with an error, and
// the parameters, the A/B store and the host bypass (what the instance saves next) exactly as
// they were. A damaged container's end is never taken as the place of the bypass word.
TEST(VST3State, DamagedStatesAreRefusedAndChangeNothing)
{
  Sheercut headless{iplug::InstanceInfo{}};
  const Bytes bypassOff = {0, 0, 0, 0};
  const Bytes bypassOn = {1, 0, 0, 0};
  auto pTarget = MakeInstance();
  ASSERT_TRUE(pTarget);
  ASSERT_TRUE(pTarget->LoadState(Concat({testutil::DistinctStateContainer(headless, 1), bypassOff})));
  const Bytes before = SaveState(*pTarget);
  ASSERT_EQ(Bytes(before.end() - 4, before.end()), bypassOff);

  const Bytes other = testutil::DistinctStateContainer(headless, 2);
  std::vector<testutil::DamagedState> cases = testutil::MakeDamagedStates(other);
  ASSERT_GT(cases.size(), 40u);
  for (auto& c : cases)
    c.bytes = Concat({c.bytes, bypassOn});
  for (size_t kept : {0, 1, 3})
    cases.push_back({"bypass word cut to " + std::to_string(kept) + " bytes",
                     Concat({other, Bytes(bypassOn.begin(), bypassOn.begin() + static_cast<long>(kept))})});
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    HostMemoryStream stream(c.bytes);
    EXPECT_EQ(pTarget->GetComponent()->setState(&stream), kResultFalse);
    EXPECT_TRUE(SaveState(*pTarget) == before);
  }
  // The intact state with the whole word loads, bypass and all.
  HostMemoryStream stream(Concat({other, bypassOn}));
  EXPECT_EQ(pTarget->GetComponent()->setState(&stream), kResultOk);
  EXPECT_EQ(SaveState(*pTarget), Concat({other, bypassOn}));
}

TEST(VST3State, WavelabStreamsWhoseReadsReportFailureStillLoad)
{
  auto pSource = MakeConfiguredInstance();
  ASSERT_TRUE(pSource);
  const Bytes state = SaveState(*pSource);
  const auto expected = ParamValues(*pSource);
  const struct
  {
    const char* host;
    bool loads;
  } cases[] = {{"WaveLab Pro 12", true}, {"WaveLab Elements 12", true}, {"REAPER", false}};
  for (const auto& c : cases)
  {
    auto pTarget = MakeInstance(c.host);
    ASSERT_TRUE(pTarget);
    HostMemoryStream stream(state);
    stream.mReadsReportFailure = true;
    stream.mMaxReadBytes = 100; // short pieces, each reported as failed
    EXPECT_EQ(pTarget->GetComponent()->setState(&stream) == kResultOk, c.loads) << c.host;
    if (c.loads)
    {
      ExpectValuesNear(ParamValues(*pTarget), expected, c.host);
    }
  }
}

TEST(VST3State, VST2ProgramAndBankFilesOfTheReplacedBuildLoad)
{
  auto pSource = MakeConfiguredInstance();
  ASSERT_TRUE(pSource);
  const Bytes state = SaveState(*pSource);
  const Bytes container(state.begin(), state.end() - 4);
  auto expected = ParamValues(*pSource);
  expected.pop_back(); // the VST2 hand-over carries no host bypass

  Bytes longName = ProgramRecord("Init");
  longName[0] = 200; // a name running past the chunk's end
  const struct
  {
    const char* what;
    Bytes file;
    bool loads;
  } cases[] = {
    {"program chunk", VST2File("FPCh", Concat({PfftHeader(), container})), true},
    {"bank chunk", VST2File("FBCh", Concat({PfftHeader(), ProgramRecord("Master bus"), container})), true},
    {"bank chunk without header", VST2File("FBCh", Concat({ProgramRecord(""), container})), true},
    {"program chunk without header", VST2File("FPCh", container), true},
    {"bank record past the end", VST2File("FBCh", Concat({PfftHeader(), longName})), false},
    {"header cut short", VST2File("FBCh", Bytes{'t', 'f', 'f', 'p', 0, 0}), false},
    {"parameter values only", VST2File("FxCk", Bytes()), false},
  };
  for (const auto& c : cases)
  {
    auto pTarget = MakeInstance();
    ASSERT_TRUE(pTarget);
    HostMemoryStream stream(c.file);
    EXPECT_EQ(pTarget->GetComponent()->setState(&stream) == kResultOk, c.loads) << c.what;
    if (c.loads)
    {
      auto restored = ParamValues(*pTarget);
      restored.pop_back();
      ExpectValuesNear(restored, expected, c.what);
    }
  }
}
