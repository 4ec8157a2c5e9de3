// The programs and scripts a user runs, on the command line: what they answer to --help, to no
// arguments and to bad calls, each with its exit code and first line.

#include "util/Program.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A usage names its options, gives an example and says what the exit codes mean.
void ExpectWholeUsage(const std::string& output)
{
  // Each check searches the whole output, so the four parts may come in any order; the leading
  // newline makes "Example" and "Exit codes" start a line of their own.
  EXPECT_NE(output.find("-h, --help"), std::string::npos);
  EXPECT_NE(output.find("\nExample"), std::string::npos);
  EXPECT_NE(output.find("\nExit codes: "), std::string::npos);
  EXPECT_NE(output.find("2 bad usage."), std::string::npos);
}

// One call of a program and the answer it must give: the exit code and how the first line of
// output begins.
struct Call
{
  std::vector<std::string> args; // after the program
  int exitCode;
  std::string firstLine;
  bool oneLine; // nothing but the first line
};

// Runs every call in turn with LANG=C, so messages come in the C locale, and checks each answer
// against its Call.
void CheckCalls(const std::string& program, const std::vector<Call>& calls)
{
  for (const Call& call : calls)
  {
    std::vector<std::string> args = {program};
    args.insert(args.end(), call.args.begin(), call.args.end());
    const testutil::ProgramRun run = testutil::RunProgram(args, {"LANG=C"});
    // Quotes each argument, as in preset 'Hard Clip +3dB', so that spaces and empty arguments show
    // in the failure trace.
    std::string shown = program;
    for (const std::string& arg : call.args)
      shown += " '" + arg + "'";
    SCOPED_TRACE(shown + "\n" + run.output);
    EXPECT_EQ(run.exitCode, call.exitCode);
    const std::vector<std::string> lines = testutil::Lines(run.output);
    // A fatal failure here returns from CheckCalls, so the calls after it in the list are not run.
    ASSERT_FALSE(lines.empty());
    // Only a prefix is compared, so "cannot write " matches whatever path follows it. A line
    // shorter than firstLine fails, because substr then returns the whole line.
    EXPECT_EQ(lines.front().substr(0, call.firstLine.size()), call.firstLine);
    // One line means the error alone; otherwise the output must hold a whole usage.
    if (call.oneLine)
      EXPECT_EQ(lines.size(), 1u);
    else
      ExpectWholeUsage(run.output);
  }
}

// Every help answer and every bare call starts with this line.
const std::string kHostUsage = "usage: sheercut-host PLUGIN [OPTION...]";
// Every usage error ends its single line with this hint.
const std::string kHostHint = " (sheercut-host --help shows the usage)";

TEST(SheercutHostCommandLine, AnswersHelpAndBadCallsWithTheirExitCodes)
{
  // The file is named inside a fresh temporary folder, so it does not exist when the calls run.
  testutil::TempFolder folder;
  const std::string missing = folder.Path() + "/missing.clap";
  CheckCalls(SHEERCUT_HOST_TOOL, {
    {{"--help"}, 0, kHostUsage, false},
    {{"-h"}, 0, kHostUsage, false},
    // Help wins wherever it stands, before anything is loaded.
    {{missing, "--list", "--help"}, 0, kHostUsage, false},
    {{}, 2, kHostUsage, false},
    {{missing, "--frobnicate"}, 2, "sheercut-host: unknown option --frobnicate" + kHostHint, true},
    {{missing, "--block"}, 2, "sheercut-host: --block needs N" + kHostHint, true},
    {{missing, "--render", "in.wav"}, 2, "sheercut-host: --render needs IN OUT" + kHostHint, true},
    {{missing, "--block", "0"}, 2, "sheercut-host: bad block size: 0" + kHostHint, true},
    {{missing, "--screenshot", "x.png"}, 2, "sheercut-host: --screenshot needs an --editor before it" + kHostHint, true},
    {{"--list"}, 2, "sheercut-host: no plug-in given" + kHostHint, true},
    {{missing, "other.clap"}, 2, "sheercut-host: unexpected argument other.clap" + kHostHint, true},
    // A file that is not there is no usage error.
    {{missing, "--list"}, 1, "sheercut-host: cannot load " + missing, true},
  });
}

const std::string kDemoUsage = "usage: sheercut-demo COMMAND VALUE...";
const std::string kDemoHint = " (sheercut-demo --help shows the usage)";

TEST(SheercutDemoCommandLine, AnswersHelpAndBadCallsWithTheirExitCodes)
{
  testutil::TempFolder folder;
  const std::string missing = folder.Path() + "/missing.wav";
  CheckCalls(SHEERCUT_DEMO_TOOL, {
    {{"--help"}, 0, kDemoUsage, false},
    {{}, 2, kDemoUsage, false},
    {{"render"}, 2, "sheercut-demo: unknown command render" + kDemoHint, true},
    {{"--frobnicate"}, 2, "sheercut-demo: unknown option --frobnicate" + kDemoHint, true},
    {{"preset", "Hard Clip +3dB"}, 2, "sheercut-demo: preset needs NAME OUT.state" + kDemoHint, true},
    {{"signal", "a.wav", "b.wav"}, 2, "sheercut-demo: unexpected argument b.wav" + kDemoHint, true},
    {{"measure", missing, missing}, 1, "sheercut-demo: cannot read " + missing, true},
    {{"signal", folder.Path() + "/no/such/folder/in.wav"}, 1, "sheercut-demo: cannot write ", true},
  });
}

// The scripts answer before they do anything: a mistyped option of ./build.sh or ./test.sh
// starts no installation and no build.
TEST(ScriptsCommandLine, AnswerHelpAndRefuseAnUnknownOption)
{
  // Paths are relative to SHEERCUT_SOURCE_DIR.
  const char* kScripts[] = {"build.sh", "test.sh", "tools/deps.sh", "tools/tinyxml-source.sh",
                            "tools/windows/build.sh", "tools/windows/test.sh", "tools/windows/build-deps.sh",
                            "tools/windows/check-exports.sh", "tools/windows/wine-prefix.sh",
                            "tools/windows/wine-run.sh", "bench/formats/render/compare-windows-linux.sh"};
  // The narrow PATH lets the scripts find only the system tools in those two folders.
  const std::vector<std::string> env = {"LANG=C", "PATH=/usr/bin:/bin"};
  // Each entry is copied into a std::string, so substr and rfind can be used on it below.
  for (const std::string script : kScripts)
  {
    const std::string path = std::string(SHEERCUT_SOURCE_DIR) + "/" + script;
    // For "tools/windows/build.sh" this gives "build.sh". For "build.sh" rfind returns npos, and
    // npos + 1 wraps to 0, so the whole name is kept.
    const std::string name = script.substr(script.rfind('/') + 1);
    for (const char* help : {"--help", "-h"})
    {
      // Running the scripts through bash means they need no execute bit.
      const testutil::ProgramRun run = testutil::RunProgram({"bash", path, help}, env);
      SCOPED_TRACE(script + " " + help + "\n" + run.output);
      EXPECT_EQ(run.exitCode, 0);
      // rfind with position 0 returns 0 only when the output begins with "usage: ".
      EXPECT_EQ(run.output.rfind("usage: ", 0), 0u);
      ExpectWholeUsage(run.output);
    }
    const testutil::ProgramRun run = testutil::RunProgram({"bash", path, "--no-such-option"}, env);
    SCOPED_TRACE(script + " --no-such-option\n" + run.output);
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<std::string> lines = testutil::Lines(run.output);
    // An unknown option gives exactly one line, the error, and no usage.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(name + ": unknown option --no-such-option", 0), 0u);
  }
}

} // namespace
