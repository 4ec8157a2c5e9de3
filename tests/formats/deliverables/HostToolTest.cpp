// The sheercut-host command line on both built deliverables: listing, setting by name, rendering a
// WAV file, keeping state across processes, reporting latency, and refusing bad requests.

#include "util/Program.h"
#include "util/Signals.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace host_tool_test {

namespace {

// One built plug-in under test: label names the test instance and the log output, and path is the
// file handed to the tool as its first argument.
struct Deliverable
{
  const char* label;
  const char* path;
};

// Lets googletest print a parameter as its label instead of as raw bytes.
void PrintTo(const Deliverable& deliverable, std::ostream* pOut)
{
  *pOut << deliverable.label;
}

// Every TEST_P below runs once for each entry, so once for CLAP and once for VST2.
const Deliverable kDeliverables[] = {{"CLAP", SHEERCUT_CLAP_PATH}, {"VST2", SHEERCUT_VST2_PATH}};

struct RunResult
{
  // Stays -1 when popen fails or when the tool did not exit normally, for example when it was
  // killed by a signal.
  int exitCode = -1;
  std::string output;
};

// Runs the tool with the arguments (each single-quoted for the shell).
RunResult RunHost(const std::vector<std::string>& args)
{
  // A run that hangs ends after a minute with a failure (exit code 124) instead of holding the test.
  std::string command = "timeout -k 5 60 '" SHEERCUT_HOST_TOOL "'";
  // Single quotes keep an argument with spaces, such as "Clip0 mode=Exp", as one word for the
  // shell.
  for (const std::string& arg : args)
    command += " '" + arg + "'";
  // Standard error is merged into the captured output, so the refusal reasons checked below can be
  // found in it.
  command += " 2>&1";
  RunResult result;
  FILE* pPipe = popen(command.c_str(), "r");
  if (!pPipe)
    return result;
  char buffer[4096];
  size_t n;
  // Reads until end of file, which comes when the tool and the timeout wrapper close the pipe.
  while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
    result.output.append(buffer, n);
  const int status = pclose(pPipe);
  // pclose returns a wait status; a run cut off by timeout shows up here as exit code 124.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

using testutil::Lines;

// Returns the first line holding the name with two spaces before it and one after, so a name that
// is a prefix or suffix of another name does not match; returns an empty string when none does,
// which makes the callers' find checks fail.
std::string LineOf(const std::string& listing, const std::string& name)
{
  for (const std::string& line : Lines(listing))
    if (line.find("  " + name + " ") != std::string::npos)
      return line;
  return std::string();
}

// Writes 32-bit float WAV; the frame count is the sample count divided by channels, e.g. 3000 mono
// samples give 3000 frames. Returns false if the file cannot be opened or the write comes up
// short.
bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!pFile)
    return false;
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
  const bool ok = sf_writef_float(pFile, interleaved.data(), frames) == frames;
  sf_close(pFile);
  return ok;
}

// Each test gets its own temporary folder for state files, WAV files and the FIFO.
class HostToolTest : public ::testing::TestWithParam<Deliverable>
{
protected:
  testutil::TempFolder mFolder;
};

} // namespace

// Instance names come from the label, e.g. Formats/HostToolTest.ListsEveryParameter/VST2.
INSTANTIATE_TEST_SUITE_P(Formats, HostToolTest, ::testing::ValuesIn(kDeliverables),
                         [](const ::testing::TestParamInfo<Deliverable>& info) { return info.param.label; });

TEST_P(HostToolTest, ListsEveryParameter)
{
  const RunResult result = RunHost({GetParam().path, "--list"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::vector<std::string> lines = Lines(result.output);
  // The listing prints one line per parameter and nothing else.
  ASSERT_EQ(lines.size(), 149u);
  // The first 16 characters hold the index, the name and the padding before the value.
  EXPECT_EQ(lines.front().substr(0, 16), "  0  GUI scale  ");
  EXPECT_NE(LineOf(result.output, "Big view mode").find("\"Peak\""), std::string::npos);
  EXPECT_NE(LineOf(result.output, "OS mode").find("(not automatable)"), std::string::npos);
  // A contrasting case: an automatable parameter must not carry the mark.
  EXPECT_EQ(LineOf(result.output, "Clip0 mix").find("(not automatable)"), std::string::npos);
}

TEST_P(HostToolTest, StateSavedInOneRunIsRestoredInTheNext)
{
  const std::string stateFile = mFolder / "state.bin";
  RunResult result = RunHost({GetParam().path, "--set", "Clip0 input volume=+6.5", "--set", "Clip0 mode=Exp",
                              "--save-state", stateFile});
  ASSERT_EQ(result.exitCode, 0) << result.output;

  result = RunHost({GetParam().path, "--load-state", stateFile, "--list"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // Only the prefix of the quoted display text is checked, so units after the number do not
  // matter.
  EXPECT_NE(LineOf(result.output, "Clip0 input volume").find("\"+6.50"), std::string::npos) << result.output;
  EXPECT_NE(LineOf(result.output, "Clip0 mode").find("\"Exp\""), std::string::npos);

  // Without the state the defaults show.
  result = RunHost({GetParam().path, "--list"});
  EXPECT_NE(LineOf(result.output, "Clip0 input volume").find("\"+0.00"), std::string::npos);
}

TEST_P(HostToolTest, RendersAFileOfTheSameLengthAndRate)
{
  const std::vector<double> sine = testutil::Sine(3000, 440.0, 44100.0, 0.5);
  const std::vector<float> mono(sine.begin(), sine.end());
  const std::string input = mFolder / "in.wav";
  const std::string output = mFolder / "out.wav";
  ASSERT_TRUE(WriteWav(input, mono, 1, 44100));

  // Both passes write the same output file, so each check reads the file that pass produced.
  for (const char* precision : {"--double", "--offline"})
  {
    const RunResult result = RunHost({GetParam().path, "--render", input, output, "--block", "300", precision});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    SF_INFO info{};
    SNDFILE* pFile = sf_open(output.c_str(), SFM_READ, &info);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    // Mono input comes back as two channels, so the buffer below holds 3000 × 2 = 6000 floats.
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 3000);
    std::vector<float> rendered(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(pFile, rendered.data(), info.frames);
    sf_close(pFile);
    float peak = 0.f;
    for (float x : rendered)
      peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.1f); // the signal went through
  }
}

TEST_P(HostToolTest, ReportsLatency)
{
  const RunResult result = RunHost({GetParam().path, "--latency"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // rfind at position 0 tests that the output starts with the prefix.
  EXPECT_EQ(result.output.rfind("latency: ", 0), 0u) << result.output;
  EXPECT_NE(result.output.find(" samples"), std::string::npos);
}

TEST_P(HostToolTest, RefusesBadRequestsWithAReason)
{
  const std::string missing = mFolder / "missing.bin";
  // A saved state cut short.
  const std::string truncated = mFolder / "truncated.bin";
  ASSERT_EQ(RunHost({GetParam().path, "--save-state", truncated}).exitCode, 0);
  // Cuts the saved state to a format-dependent length so that loading it must fail.
  ASSERT_EQ(truncate(truncated.c_str(), GetParam().label == std::string("VST2") ? 13 : 5), 0);
  const std::string fifo = mFolder / "state.fifo";
  // A FIFO with no writer would block any reader that opens it; the timeout in RunHost bounds that
  // case.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case
  {
    std::vector<std::string> args;
    int exitCode;
    const char* reason;
  };
  // Exit code 1 marks a request the tool refused, 2 a malformed command line.
  const Case cases[] = {
    {{GetParam().path, "--set", "No such knob=1"}, 1, "no parameter named"},
    {{GetParam().path, "--set", "Clip0 mode=Loudest"}, 1, "does not read"},
    {{GetParam().path, "--set", "OS mode=4x"}, 1, "cannot be set by a host"},
    {{GetParam().path, "--set", "novalue"}, 2, "NAME=TEXT"},
    {{GetParam().path, "--load-state", missing}, 1, "cannot read"},
    // Never read as a state, and never waited on: a folder, a FIFO no one writes to, an endless
    // device.
    {{GetParam().path, "--load-state", mFolder.Path()}, 1, "not a regular file"},
    {{GetParam().path, "--load-state", fifo}, 1, "not a regular file"},
    {{GetParam().path, "--load-state", "/dev/zero"}, 1, "not a regular file"},
    {{GetParam().path, "--load-state", truncated}, 1, "refused the state"},
    {{GetParam().path, "--render", missing, mFolder / "out.wav"}, 1, "cannot read"},
    {{GetParam().path, "--block", "0"}, 2, "bad block size"},
    {{GetParam().path, "--frobnicate"}, 2, "unknown"},
    {{mFolder / "nothing.clap"}, 1, "cannot load"},
  };
  for (const Case& c : cases)
  {
    const RunResult result = RunHost(c.args);
    // The last argument names the failing case in the message.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << ": " << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
  }
}

} // namespace host_tool_test
