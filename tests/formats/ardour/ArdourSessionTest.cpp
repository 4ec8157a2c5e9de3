// Sheercut.vst3 and the VST2 Sheercut.so in a real Linux host: Ardour 7 from Debian, headless
// (ardour7-lua on the "None (Dummy)" backend), driven step by step through ArdourSession.lua as a
// user would drive it: a 48 kHz session with a stereo track, a take on it, Sheercut inserted and
// set, "OS mode" set through the saved state, then the session opened, exported, saved, opened
// again and exported again. Each format runs in a private home folder with its own plug-in
// folder, scan cache and export preset.

#include "plugin/PluginHarness.h"
#include "util/Program.h"
#include "util/StateText.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr const char* kSessionName = "sheercut";
// The take: silence with a small impulse, then a loud sine that the clip stage limits.
constexpr int kImpulseAt = 4800;
constexpr double kImpulseLevel = 0.1;
constexpr int kSineFrom = 14400;
constexpr int kSineTo = 38400;
constexpr double kSineLevel = 0.9;
// Sheercut's settings: +6 dB into the clip stage, its ceiling at -6 dBFS, oversampling "4x".
constexpr double kInputVolumeDb = 6.0;
constexpr double kCeilingDbfs = -6.0;
constexpr int kOversamplingMode = 2;
// Every run of Ardour gets this long.
constexpr const char* kRunTimeoutSeconds = "120";
// Runs of an export step at most (see ArdourSessionTest::Export).
constexpr int kExportAttempts = 6;

struct Format
{
  const char* label;
  const char* type; // ArdourSession.lua's name for it
  const char* deliverable;
  const char* scanner;
};

void PrintTo(const Format& format, std::ostream* pOut)
{
  *pOut << format.label;
}

const Format kFormats[] = {{"VST3", "vst3", SHEERCUT_VST3_BUNDLE, SHEERCUT_ARDOUR_VST3_SCANNER},
                           {"VST2", "vst2", SHEERCUT_VST2_PATH, SHEERCUT_ARDOUR_VST2_SCANNER}};

// The values printed for a parameter ("value LABEL=V"), in order.
std::vector<double> PrintedValues(const std::string& output, const std::string& label)
{
  std::vector<double> values;
  for (const auto& finding : testutil::Findings(output, "value"))
  {
    if (finding.rfind(label + "=", 0) == 0)
      values.push_back(std::stod(finding.substr(label.size() + 1)));
  }
  return values;
}

// Enough digits to carry a single-precision value exactly.
std::string Number(double value)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

std::string ReadFile(const fs::path& path)
{
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The bytes of Sheercut's state inside a saved session (base64 in the plug-in's <chunk>), and
// where the base64 text lies in the session file.
struct SessionState
{
  std::vector<unsigned char> bytes;
  size_t textPos = std::string::npos;
  size_t textLength = 0;
};

SessionState FindState(const std::string& session)
{
  SessionState state;
  const size_t processor = session.find("name=\"Sheercut\"");
  const size_t chunk = processor == std::string::npos ? processor : session.find("<chunk", processor);
  const size_t begin = chunk == std::string::npos ? chunk : session.find('>', chunk);
  const size_t end = begin == std::string::npos ? begin : session.find("</chunk>", begin);
  if (end == std::string::npos)
    return state;
  state.textPos = begin + 1;
  state.textLength = end - state.textPos;
  const std::string text = session.substr(state.textPos, state.textLength);
  gsize size = 0;
  guchar* pData = g_base64_decode(text.c_str(), &size);
  state.bytes.assign(pData, pData + size);
  g_free(pData);
  return state;
}

std::vector<std::vector<float>> ReadWav(const fs::path& path, SF_INFO& info)
{
  info = SF_INFO{};
  SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!pFile)
    return {};
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(pFile, interleaved.data(), info.frames);
  sf_close(pFile);
  std::vector<std::vector<float>> channels(static_cast<size_t>(info.channels));
  for (size_t i = 0; i < interleaved.size(); ++i)
    channels[i % static_cast<size_t>(info.channels)].push_back(interleaved[i]);
  return channels;
}

// The take's signal: the right channel's impulse has the opposite sign.
float TakeSample(long i, bool right)
{
  double x = 0.0;
  if (i == kImpulseAt)
    x = right ? -kImpulseLevel : kImpulseLevel;
  if (i >= kSineFrom && i < kSineTo)
    x = kSineLevel * std::sin(2.0 * testutil::kPi * 997.0 * static_cast<double>(i) / kRate);
  return static_cast<float>(x);
}

// Overwrites a recorded file with the take's signal, in the file's own format and length.
bool WriteTake(const fs::path& path, bool right)
{
  SF_INFO info{};
  SNDFILE* pIn = sf_open(path.c_str(), SFM_READ, &info);
  if (!pIn)
    return false;
  sf_close(pIn);
  if (info.channels != 1 || info.samplerate != kRate || info.frames < kRate)
    return false;
  std::vector<float> samples(static_cast<size_t>(info.frames));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = TakeSample(static_cast<long>(i), right);
  SNDFILE* pOut = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!pOut)
    return false;
  const auto frames = static_cast<sf_count_t>(samples.size());
  const bool ok = sf_writef_float(pOut, samples.data(), frames) == frames;
  sf_close(pOut);
  return ok;
}

size_t PeakIndex(const std::vector<float>& x, size_t from, size_t to)
{
  const auto begin = x.begin() + static_cast<long>(from);
  return from + static_cast<size_t>(std::max_element(begin, x.begin() + static_cast<long>(to),
                                                     [](float a, float b) { return std::fabs(a) < std::fabs(b); })
                                    - begin);
}

class ArdourSessionTest : public ::testing::TestWithParam<Format>
{
protected:
  void SetUp() override
  {
    ASSERT_FALSE(mFolder.Path().empty());
    mHome = mFolder / "home";
    mSession = mFolder / kSessionName; // Ardour names the session's folders after it
    const fs::path exportConfig = mHome / ".config" / "ardour7" / "export";
    fs::create_directories(exportConfig);
    for (const char* file : {"sheercut-test.format", "sheercut-test.preset"})
      fs::copy_file(fs::path(SHEERCUT_ARDOUR_SCRIPT_DIR) / file, exportConfig / file);
    mEnv = {"HOME=" + mHome.string(), "LXVST_PATH=" + (mHome / "vst").string(), "LANG=C"};
    if (const char* path = std::getenv("PATH"))
      mEnv.push_back(std::string("PATH=") + path);
  }

  // The deliverable where Ardour looks for it (~/.vst3 for VST3, LXVST_PATH for VST2), dated an
  // hour back so that the scanner's cache written next is newer, and scanned.
  void InstallAndScan()
  {
    const fs::path source = GetParam().deliverable;
    const fs::path target = IsVST3() ? mHome / ".vst3" / source.filename() : mHome / "vst" / source.filename();
    fs::create_directories(target.parent_path());
    fs::copy(source, target, fs::copy_options::recursive);
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(target, past);
    if (fs::is_directory(target))
      for (const auto& entry : fs::recursive_directory_iterator(target))
        fs::last_write_time(entry.path(), past);

    // Ardour's scanners find their libraries in their own folder.
    auto env = mEnv;
    env.push_back("LD_LIBRARY_PATH=" + fs::path(GetParam().scanner).parent_path().string());
    const testutil::ProgramRun scan =
      testutil::RunProgram({"timeout", kRunTimeoutSeconds, GetParam().scanner, "-q", "-f", target.string()}, env);
    ASSERT_EQ(scan.exitCode, 0) << scan.output;
  }

  bool IsVST3() const { return std::string(GetParam().type) == "vst3"; }

  testutil::ProgramRun Ardour(std::vector<std::string> args)
  {
    args.insert(args.begin(), {"timeout", kRunTimeoutSeconds, SHEERCUT_ARDOUR_LUA,
                               std::string(SHEERCUT_ARDOUR_SCRIPT_DIR) + "/ArdourSession.lua"});
    return testutil::RunProgram(args, mEnv);
  }

  fs::path SessionFile() const { return mSession / (std::string(kSessionName) + ".ardour"); }

  // Exports the session's first second into a new folder and returns the WAV file. Ardour 7.3's
  // headless export corrupts Ardour's own heap in about one run in four, with no plug-in in the
  // session at all, and Ardour then dies, mostly as it frees the export with the session (leaving
  // before that hangs Ardour's exit); on a loaded machine its export also waits for its butler
  // thread for ever now and then (until the run's time-out). Such a run is repeated, a few times
  // at most. Every other step of the test counts at its first run.
  fs::path Export(const std::string& name)
  {
    const fs::path folder = mFolder / name;
    testutil::ProgramRun result;
    for (int attempt = 0; attempt < kExportAttempts && result.exitCode != 0; ++attempt)
    {
      fs::remove_all(folder);
      fs::create_directories(folder);
      if (attempt > 0)
        std::cout << "Ardour died exporting (exit " << result.exitCode << ", "
                  << (result.output.find("\nexported\n") != std::string::npos ? "after" : "before")
                  << " the export returned): export repeated\n";
      result = Ardour({"export", mSession.string(), kSessionName, folder.string()});
    }
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".wav")
        return entry.path();
    return {};
  }

  // A plain value as Ardour's control for the parameter takes it: plain for VST3, normalised
  // (and single precision) for VST2.
  double ControlValue(int paramIdx, double plain) const
  {
    return IsVST3() ? plain : static_cast<float>(mParams.GetParam(paramIdx)->ToNormalized(plain));
  }

  testutil::TempFolder mFolder;
  fs::path mHome;
  fs::path mSession;
  std::vector<std::string> mEnv;
  // The parameter table and the engine's latency, from the plug-in built in-process.
  Sheercut mParams{iplug::InstanceInfo{}};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Formats, ArdourSessionTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return info.param.label; });

TEST_P(ArdourSessionTest, LatencyValuesAndExportsAsArdourHasThem)
{
  InstallAndScan();
  if (HasFatalFailure())
    return;
  auto engine = testutil::MakePlug(kRate, 256);
  testutil::SetParamValue(*engine, kOSMode, kOversamplingMode);
  const int expectedLatency = engine->ComputeLatency();
  ASSERT_GT(expectedLatency, 0);

  // A take recorded from the backend's silent input, then given the test signal.
  const testutil::ProgramRun record = Ardour({"record", mSession.string(), kSessionName, "1.1"});
  ASSERT_EQ(record.exitCode, 0) << record.output;
  const auto takes = testutil::Findings(record.output, "take");
  ASSERT_EQ(takes.size(), 1u) << record.output;
  EXPECT_EQ(takes[0].substr(0, 2), "0 ") << "the take starts the session";
  int recorded = 0;
  for (const auto& entry : fs::directory_iterator(mSession / "interchange" / kSessionName / "audiofiles"))
  {
    const std::string file = entry.path().filename().string();
    ASSERT_TRUE(WriteTake(entry.path(), file.find("%R") != std::string::npos)) << file;
    ++recorded;
  }
  ASSERT_EQ(recorded, 2) << "one file per channel";

  // Sheercut on the track, its clip stage driven 6 dB into a -6 dBFS ceiling.
  const bool vst2 = !IsVST3();
  const std::string inputVolume = "Clip0 input volume";
  const std::string ceiling = "Clip0 ceiling P";
  const double inputValue = ControlValue(kClip0InputVolume_dB, kInputVolumeDb);
  const double ceilingValue = ControlValue(kClip0Ceiling_dBFS, kCeilingDbfs);
  const testutil::ProgramRun insert =
    Ardour({"insert", mSession.string(), kSessionName, GetParam().type, "set:" + inputVolume + "=" + Number(inputValue),
            "set:" + ceiling + "=" + Number(ceilingValue), "latency"});
  ASSERT_EQ(insert.exitCode, 0) << insert.output;
  EXPECT_EQ(testutil::Findings(insert.output, "latency"), std::vector<std::string>{"0"}) << "no oversampling yet";

  // "OS mode" cannot be automated: a user sets it in the plug-in, and it reaches the session
  // through the saved state, here edited in the saved session. Ardour keeps a VST3 plug-in's state
  // twice, as its component's and as its controller's, and restores both.
  std::string session = ReadFile(SessionFile());
  SessionState state = FindState(session);
  ASSERT_FALSE(state.bytes.empty()) << "no Sheercut state in the session";
  const auto edited = testutil::WithParamValue(state.bytes, "OS mode", kOversamplingMode, true);
  ASSERT_FALSE(edited.empty());
  gchar* pText = g_base64_encode(edited.data(), edited.size());
  session.replace(state.textPos, state.textLength, pText);
  g_free(pText);
  ASSERT_TRUE(WriteFile(SessionFile(), session));

  // Opened: the latency Ardour reads, the values, a host change of "OS mode", an export.
  std::vector<std::string> check = {"check", mSession.string(), kSessionName, "latency", "get:" + inputVolume,
                                    "get:" + ceiling};
  // Ardour shows the VST2 build's every parameter; of the VST3 build only those it can automate.
  if (vst2)
    check.insert(check.end(), {"get:OS mode", "set:OS mode=1", "get:OS mode", "latency"});
  const testutil::ProgramRun first = Ardour(check);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string latency = std::to_string(expectedLatency);
  EXPECT_EQ(testutil::Findings(first.output, "latency"),
            std::vector<std::string>(vst2 ? 2 : 1, latency)) << first.output;
  // VST3 values are plain and exact (Ardour keeps them in single precision, normalised); VST2
  // values are normalised.
  const double tolerance = vst2 ? 1e-7 : 0.0;
  ASSERT_EQ(PrintedValues(first.output, inputVolume).size(), 1u) << first.output;
  EXPECT_NEAR(PrintedValues(first.output, inputVolume)[0], inputValue, tolerance);
  ASSERT_EQ(PrintedValues(first.output, ceiling).size(), 1u) << first.output;
  EXPECT_NEAR(PrintedValues(first.output, ceiling)[0], ceilingValue, tolerance);
  if (vst2)
  {
    // The host's attempt is ignored, and Ardour's control shows the value in force again.
    const double inForce = mParams.GetParam(kOSMode)->ToNormalized(kOversamplingMode);
    const auto osMode = PrintedValues(first.output, "OS mode");
    ASSERT_EQ(osMode.size(), 2u) << first.output;
    EXPECT_NEAR(osMode[0], inForce, 1e-7) << "before";
    EXPECT_NEAR(osMode[1], inForce, 1e-7) << "after the host's change";
  }
  // The saved session holds the value in force.
  const auto saved = FindState(ReadFile(SessionFile())).bytes;
  const std::string savedText(saved.begin(), saved.end());
  EXPECT_NE(savedText.find("<Param name=\"OS mode\" val=\"2.000000\" />"), std::string::npos);

  // The export: Ardour compensates the latency it read, so a correct report puts the impulse
  // where it was; the sine comes out limited to the ceiling.
  SF_INFO info;
  const auto output = ReadWav(Export("export-1"), info);
  ASSERT_EQ(output.size(), 2u);
  ASSERT_EQ(info.frames, kRate);
  ASSERT_EQ(info.samplerate, kRate);
  for (size_t c = 0; c < 2; ++c)
  {
    SCOPED_TRACE(c == 0 ? "left" : "right");
    const size_t impulse = PeakIndex(output[c], 0, kSineFrom - 1000);
    EXPECT_EQ(impulse, static_cast<size_t>(kImpulseAt)) << "off by the latency: " << expectedLatency;
    EXPECT_GT(output[c][impulse] * (c == 0 ? 1.f : -1.f), 0.5 * kImpulseLevel);
    const double ceilingLevel = std::pow(10.0, kCeilingDbfs / 20.0);
    const float sinePeak = std::fabs(output[c][PeakIndex(output[c], kSineFrom, kSineTo)]);
    EXPECT_LT(sinePeak, 1.2 * ceilingLevel) << "the sine, 6 dB over 0.9, is clipped at the ceiling";
    EXPECT_GT(sinePeak, 0.9 * ceilingLevel);
    EXPECT_LT(std::fabs(output[c][PeakIndex(output[c], kSineTo + 2000, kRate)]), 1e-6) << "silence after the sine";
  }

  // Opened again: the same latency and values, and the same export to the last bit.
  const testutil::ProgramRun second = Ardour(check);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(testutil::Findings(second.output, "latency"), testutil::Findings(first.output, "latency"))
    << second.output;
  EXPECT_EQ(testutil::Findings(second.output, "value"), testutil::Findings(first.output, "value")) << second.output;
  SF_INFO info2;
  EXPECT_EQ(ReadWav(Export("export-2"), info2), output);
}
