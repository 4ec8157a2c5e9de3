// ui_editor_cpu: what Sheercut's editor costs in a real X11 window, as a host pays for it. The host
// tool (sheercut-host) shows the editor on a private virtual X server (Xvfb) with a state that
// picks the big view and the GUI scale, plays a sound file or nothing, and this program reads the
// host tool's process CPU over the measured time; the same run without the editor is the baseline.
// Each case prints the difference as a share of one core, next to its baseline and its goal.
//
// The process CPU (user and system time of every thread, /proc/PID/stat) is the measure, not wall
// time: other programs may load the machine.

#include "plugin/Sheercut.h"
#include "util/XServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUsage =
  "usage: ui_editor_cpu [options]\n"
  "Shows Sheercut's editor with the host tool in an X11 window on a private Xvfb, case by case,\n"
  "and prints the host tool's process CPU over the measured time minus the same run without the\n"
  "editor, as a share of one core.\n"
  "  --seconds N    measured time of each run (default 20)\n"
  "  --settle N     time between the editor's opening and the measure (default 2)\n"
  "  --case N       run case N only (repeatable; --list shows the cases)\n"
  "  --repeat N     measure each case N times (1 to 99, default 1), each time against a\n"
  "                 baseline of its own, and print the medians and each run's cost\n"
  "  --list         list the cases and exit\n"
  "  --audio FILE   the sound the playing cases play (default: the demo's drum loop)\n"
  "  --state FILE   instead of the cases: one run with this state (a CLAP state, as\n"
  "                 sheercut-host --save-state writes it), playing --audio if given\n"
  "  --plugin PATH  the CLAP deliverable (default: this build's)\n"
  "  --compare PATH another CLAP deliverable (an earlier build's) measured in the same run,\n"
  "                 case by case after this one, its cost printed before this one's\n"
  "  --host PATH    the host tool (default: this build's)\n"
  "  --help         this text\n"
  "example:\n"
  "  build/release/bench/ui/ui_editor_cpu --seconds 20 --case 1 --case 8\n"
  "  build/release/bench/ui/ui_editor_cpu --compare ../main/build/release/formats/clap/Sheercut.clap\n"
  "exit codes: 0 every run measured, 1 a run failed (no X server, the host tool failed),\n"
  "            2 a bad option\n";

enum class EAudio
{
  kNone,    // the host plays nothing (transport stopped)
  kSilence, // the host plays digital silence
  kSound    // the host plays --audio (the drum loop)
};

struct Case
{
  const char* name;
  int bigView; // 0 peak, 1 spectrum, 2 clip response
  double scale;
  EAudio audio;
  bool hidden;
  const char* goal;
};

const Case kCases[] = {
  {"no audio, peak view, scale 1", 0, 1.0, EAudio::kNone, false, "<= 0.5 %"},
  {"no audio, spectrum view, scale 1", 1, 1.0, EAudio::kNone, false, "<= 0.5 %"},
  {"no audio, clip response view, scale 1", 2, 1.0, EAudio::kNone, false, "<= 0.5 %"},
  {"silence playing, peak view, scale 1", 0, 1.0, EAudio::kSilence, false, "<= 0.5 %"},
  {"no audio, peak view, scale 2", 0, 2.0, EAudio::kNone, false, "<= 0.5 %"},
  {"no audio, spectrum view, scale 2", 1, 2.0, EAudio::kNone, false, "<= 0.5 %"},
  {"window hidden, drum loop playing, peak view, scale 1", 0, 1.0, EAudio::kSound, true, "0"},
  {"drum loop playing, peak view, scale 1", 0, 1.0, EAudio::kSound, false, "<= 5 %"},
  {"drum loop playing, spectrum view, scale 1", 1, 1.0, EAudio::kSound, false, "<= 5 %"},
  {"drum loop playing, spectrum view, scale 2", 1, 2.0, EAudio::kSound, false, "<= 10 %"},
  {"drum loop playing, peak view, scale 2", 0, 2.0, EAudio::kSound, false, "-"},
  {"drum loop playing, clip response view, scale 1", 2, 1.0, EAudio::kSound, false, "-"},
};
constexpr int kNumCases = static_cast<int>(sizeof(kCases) / sizeof(kCases[0]));

// How long the host tool may take to open its editor or start its run.
constexpr double kStartTimeoutSeconds = 60.0;

struct Options
{
  double seconds = 20.0;
  double settle = 2.0;
  int repeat = 1;
  std::vector<int> cases; // 1-based; empty: all
  bool list = false;
  std::string audioPath;
  std::string statePath;
  std::string pluginPath = SHEERCUT_CLAP_PATH;
  std::string comparePath;
  std::string hostPath = SHEERCUT_HOST_TOOL;
};

// Parses argv; false with a one-line reason in error. help is set by --help.
bool ParseOptions(int argc, char** argv, Options& options, bool& help, std::string& error)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (arg == "--help")
    {
      help = true;
      return true;
    }
    if (arg == "--list")
    {
      options.list = true;
      continue;
    }
    const bool takesValue = arg == "--seconds" || arg == "--settle" || arg == "--case" || arg == "--repeat"
                            || arg == "--audio" || arg == "--state" || arg == "--plugin" || arg == "--compare"
                            || arg == "--host";
    if (!takesValue)
    {
      error = "unknown option: " + arg;
      return false;
    }
    if (i + 1 >= argc)
    {
      error = arg + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--seconds" || arg == "--settle")
    {
      const double v = std::strtod(value.c_str(), &end);
      if (*end || !(v >= (arg == "--seconds" ? 1.0 : 0.0) && v <= 3600.0))
      {
        error = "bad " + arg + ": " + value;
        return false;
      }
      (arg == "--seconds" ? options.seconds : options.settle) = v;
    }
    else if (arg == "--case")
    {
      const long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 1 || n > kNumCases)
      {
        error = "no case " + value + " (1 to " + std::to_string(kNumCases) + ")";
        return false;
      }
      options.cases.push_back(static_cast<int>(n));
    }
    else if (arg == "--repeat")
    {
      const long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 1 || n > 99)
      {
        error = "bad --repeat: " + value + " (1 to 99)";
        return false;
      }
      options.repeat = static_cast<int>(n);
    }
    else if (arg == "--audio")
      options.audioPath = value;
    else if (arg == "--state")
      options.statePath = value;
    else if (arg == "--plugin")
      options.pluginPath = value;
    else if (arg == "--compare")
      options.comparePath = value;
    else
      options.hostPath = value;
  }
  return true;
}

// The user and system CPU seconds of a process and all its threads so far; negative when it is gone.
double ProcessCpuSeconds(pid_t pid)
{
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos)
    return -1.0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the command's closing parenthesis: state (field 3) ... utime (14), stime (15).
  for (int n = 3; n <= 15 && fields >> field; ++n)
  {
    if (n == 14)
      utime = std::strtoull(field.c_str(), nullptr, 10);
    else if (n == 15)
      stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string LoadAverage()
{
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

std::chrono::steady_clock::time_point Deadline(double seconds)
{
  return std::chrono::steady_clock::now()
         + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The host tool, started with its output on a pipe that this program reads line by line.
class HostRun
{
public:
  HostRun(const std::string& hostPath, const std::vector<std::string>& args)
  {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    std::vector<std::string> command = {hostPath};
    command.insert(command.end(), args.begin(), args.end());
    mPid = testutil::Spawn(command, fds[1]);
    close(fds[1]);
    mFd = fds[0];
  }
  ~HostRun()
  {
    if (mPid > 0)
    {
      kill(mPid, SIGTERM);
      testutil::Wait(mPid);
    }
    if (mFd >= 0)
      close(mFd);
  }
  HostRun(const HostRun&) = delete;
  HostRun& operator=(const HostRun&) = delete;

  pid_t Pid() const { return mPid; }
  const std::string& Output() const { return mOutput; }

  // Reads the host's output for up to seconds; true as soon as it holds marker.
  bool WaitFor(const std::string& marker, double seconds)
  {
    const auto end = Deadline(seconds);
    while (mOutput.find(marker) == std::string::npos)
    {
      if (!Read(end))
        return false;
    }
    return true;
  }
  // Reads (and keeps) the host's output for seconds, so that it never waits on a full pipe.
  void Drain(double seconds)
  {
    const auto end = Deadline(seconds);
    while (std::chrono::steady_clock::now() < end)
      Read(end);
  }

private:
  // One read of what the host wrote, waiting until end at the most; false at its end of output or
  // when the time is up.
  bool Read(std::chrono::steady_clock::time_point end)
  {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (mFd < 0 || left.count() <= 0)
    {
      if (left.count() > 0)
        std::this_thread::sleep_for(left);
      return false;
    }
    pollfd pfd = {mFd, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
    if (ready <= 0)
      return ready < 0 && errno == EINTR;
    char buffer[4096];
    const ssize_t n = read(mFd, buffer, sizeof(buffer));
    if (n <= 0)
    {
      close(mFd);
      mFd = -1;
      return false;
    }
    mOutput.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t mPid = -1;
  int mFd = -1;
  std::string mOutput;
};

struct Measure
{
  bool ok = false;
  double cpuSeconds = 0.0;
  std::string error;
};

// One run of the host tool: from the marker line on, settle, then the CPU over seconds.
Measure MeasureRun(const Options& options, const std::vector<std::string>& args, const std::string& marker)
{
  Measure result;
  HostRun host(options.hostPath, args);
  if (host.Pid() <= 0)
  {
    result.error = "cannot start " + options.hostPath;
    return result;
  }
  if (!host.WaitFor(marker, kStartTimeoutSeconds))
  {
    result.error = "the host tool did not say \"" + marker + "\": " + host.Output();
    return result;
  }
  host.Drain(options.settle);
  const double before = ProcessCpuSeconds(host.Pid());
  host.Drain(options.seconds);
  const double after = ProcessCpuSeconds(host.Pid());
  if (before < 0.0 || after < 0.0)
  {
    result.error = "the host tool ended early: " + host.Output();
    return result;
  }
  result.ok = true;
  result.cpuSeconds = after - before;
  return result;
}

// A state of the plug-in with the big view and the GUI scale set, as the CLAP format stores it.
bool WriteState(const std::string& path, int bigView, double scale)
{
  auto pPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  Sheercut& plug = *pPlug;
  auto set = [&plug](int paramIdx, double value) {
    plug.SetParameterValue(paramIdx, plug.GetParam(paramIdx)->ToNormalized(value));
  };
  set(kBigView_mode, bigView);
  set(kGUIScale, scale);
  iplug::IByteChunk chunk;
  if (!plug.SerializeState(chunk))
    return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(chunk.GetData()), chunk.Size());
  return static_cast<bool>(file);
}

// One second of 48 kHz stereo silence as a 16-bit WAV file.
bool WriteSilence(const std::string& path)
{
  constexpr uint32_t kRate = 48000, kChannels = 2, kBytesPerFrame = 2 * kChannels;
  const uint32_t dataBytes = kRate * kBytesPerFrame;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  auto u32 = [&file](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&file](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
  file.write("RIFF", 4);
  u32(36 + dataBytes);
  file.write("WAVEfmt ", 8);
  u32(16);
  u16(1); // PCM
  u16(kChannels);
  u32(kRate);
  u32(kRate * kBytesPerFrame);
  u16(kBytesPerFrame);
  u16(16);
  file.write("data", 4);
  u32(dataBytes);
  const std::vector<char> zeros(dataBytes, 0);
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  return static_cast<bool>(file);
}

// What a run of the cases needs on disk, in a folder of its own that goes at the end.
class Workspace
{
public:
  Workspace()
  {
    char folder[] = "/tmp/ui_editor_cpu.XXXXXX";
    if (mkdtemp(folder))
      mFolder = folder;
  }
  ~Workspace()
  {
    for (const std::string& file : mFiles)
      std::remove(file.c_str());
    if (!mFolder.empty())
      rmdir(mFolder.c_str());
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  bool Ok() const { return !mFolder.empty(); }
  // A file's path in the folder; it is removed at the end.
  std::string File(const std::string& name)
  {
    mFiles.push_back(mFolder + "/" + name);
    return mFiles.back();
  }

private:
  std::string mFolder;
  std::vector<std::string> mFiles;
};

// The middle value (the mean of the two middle ones for an even count); values is not empty.
double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Percent(double cpuSeconds, double seconds)
{
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f %%", 100.0 * cpuSeconds / seconds);
  return text;
}

int RunCases(const Options& options)
{
  Workspace workspace;
  if (!workspace.Ok())
  {
    std::fprintf(stderr, "ui_editor_cpu: cannot make a temporary folder\n");
    return 1;
  }
  std::string soundPath = options.audioPath;
  if (soundPath.empty())
  {
    soundPath = workspace.File("drum-loop.wav");
    if (testutil::Wait(testutil::Spawn({SHEERCUT_DEMO_TOOL, "signal", soundPath})) != 0)
    {
      std::fprintf(stderr, "ui_editor_cpu: %s did not make the drum loop\n", SHEERCUT_DEMO_TOOL);
      return 1;
    }
  }
  const std::string silencePath = workspace.File("silence.wav");
  if (!WriteSilence(silencePath))
  {
    std::fprintf(stderr, "ui_editor_cpu: cannot write %s\n", silencePath.c_str());
    return 1;
  }

  std::vector<int> chosen = options.cases;
  if (chosen.empty())
    for (int n = 1; n <= kNumCases; ++n)
      chosen.push_back(n);
  const double runSeconds = options.settle + options.seconds + 5.0;
  const std::string runTime = std::to_string(runSeconds);
  auto playArgs = [&](EAudio audio) -> std::vector<std::string> {
    if (audio == EAudio::kNone)
      return {};
    return {"--play", audio == EAudio::kSilence ? silencePath : soundPath};
  };

  // The plug-ins measured: this build's, and the one compared with (measured first).
  std::vector<std::string> plugins;
  if (!options.comparePath.empty())
    plugins.push_back(options.comparePath);
  plugins.push_back(options.pluginPath);
  const bool comparing = plugins.size() > 1;

  std::printf("load (1, 5, 15 min) at the start: %s\n", LoadAverage().c_str());
  if (comparing)
    std::printf("compared: %s\n%-55s %10s %10s %10s %10s %10s\n", options.comparePath.c_str(), "case", "editor",
                "baseline", "compared", "cost", "goal");
  else
    std::printf("%-55s %10s %10s %10s %10s\n", "case", "editor", "baseline", "cost", "goal");
  // The baselines: the same time without the editor, per plug-in and kind of audio, one for each
  // repetition (kept for the cases after).
  std::vector<std::array<std::vector<Measure>, 3>> baselines(plugins.size());
  int failures = 0;
  for (int n : chosen)
  {
    const Case& c = kCases[n - 1];
    const std::string statePath = workspace.File("case" + std::to_string(n) + ".state");
    const bool stateWritten = WriteState(statePath, c.bigView, c.scale);
    // Per plug-in, per repetition: the editor's CPU, the baseline's, and the difference.
    std::vector<std::vector<double>> editorCpu(plugins.size()), baselineCpu(plugins.size()), cost(plugins.size());
    std::string error;
    for (int r = 0; r < options.repeat && error.empty(); ++r)
      for (size_t k = 0; k < plugins.size() && error.empty(); ++k)
      {
        std::vector<Measure>& kept = baselines[k][static_cast<int>(c.audio)];
        if (kept.size() <= static_cast<size_t>(r))
        {
          std::vector<std::string> args = {plugins[k]};
          const std::vector<std::string> play = playArgs(c.audio);
          args.insert(args.end(), play.begin(), play.end());
          args.insert(args.end(), {"--run", runTime});
          kept.push_back(MeasureRun(options, args, "run:"));
        }
        const Measure baseline = kept[static_cast<size_t>(r)];
        Measure editor;
        if (!stateWritten)
          editor.error = "cannot write " + statePath;
        else
        {
          std::vector<std::string> args = {plugins[k], "--load-state", statePath};
          const std::vector<std::string> play = playArgs(c.audio);
          args.insert(args.end(), play.begin(), play.end());
          args.insert(args.end(), {"--editor", runTime});
          if (c.hidden)
            args.push_back("--hide");
          editor = MeasureRun(options, args, c.hidden ? "editor: hidden" : "editor: open");
        }
        if (!editor.ok || !baseline.ok)
        {
          error = plugins[k] + ": " + (!editor.ok ? editor : baseline).error;
          // A failed baseline is measured again by the next case.
          if (!baseline.ok)
            kept.resize(static_cast<size_t>(r));
          break;
        }
        editorCpu[k].push_back(editor.cpuSeconds);
        baselineCpu[k].push_back(baseline.cpuSeconds);
        cost[k].push_back(editor.cpuSeconds - baseline.cpuSeconds);
      }
    if (!error.empty())
    {
      std::printf("%2d %-52s failed: %s\n", n, c.name, error.c_str());
      ++failures;
      continue;
    }
    const size_t self = plugins.size() - 1;
    std::printf("%2d %-52s %10s %10s", n, c.name, Percent(Median(editorCpu[self]), options.seconds).c_str(),
                Percent(Median(baselineCpu[self]), options.seconds).c_str());
    if (comparing)
      std::printf(" %10s", Percent(Median(cost[0]), options.seconds).c_str());
    std::printf(" %10s %10s\n", Percent(Median(cost[self]), options.seconds).c_str(), c.goal);
    if (options.repeat > 1)
      for (size_t k = 0; k < plugins.size(); ++k)
      {
        std::printf("   each run's cost%s:", comparing ? (k == self ? ", this build" : ", compared") : "");
        for (double v : cost[k])
          std::printf(" %s", Percent(v, options.seconds).c_str());
        std::printf("\n");
      }
    std::fflush(stdout);
  }
  std::printf("load (1, 5, 15 min) at the end: %s\n", LoadAverage().c_str());
  std::printf("(each run %g s, from %g s after the editor opened; the cost is the editor's run minus the baseline,\n"
              " the same time without the editor, in CPU time of the host tool's process as a share of one core%s%s)\n",
              options.seconds, options.settle, comparing ? "; compared: the same for the compared plug-in" : "",
              options.repeat > 1 ? "; each figure the median of the repetitions" : "");
  return failures == 0 ? 0 : 1;
}

// One run with the given state against the baseline with the same audio.
int RunState(const Options& options)
{
  std::vector<std::string> play;
  if (!options.audioPath.empty())
    play = {"--play", options.audioPath};
  const std::string runTime = std::to_string(options.settle + options.seconds + 5.0);
  std::vector<std::string> baselineArgs = {options.pluginPath};
  baselineArgs.insert(baselineArgs.end(), play.begin(), play.end());
  baselineArgs.insert(baselineArgs.end(), {"--run", runTime});
  std::vector<std::string> editorArgs = {options.pluginPath, "--load-state", options.statePath};
  editorArgs.insert(editorArgs.end(), play.begin(), play.end());
  editorArgs.insert(editorArgs.end(), {"--editor", runTime});
  std::printf("load (1, 5, 15 min) at the start: %s\n", LoadAverage().c_str());
  const Measure baseline = MeasureRun(options, baselineArgs, "run:");
  const Measure editor = MeasureRun(options, editorArgs, "editor: open");
  if (!baseline.ok || !editor.ok)
  {
    std::fprintf(stderr, "ui_editor_cpu: %s\n", (!editor.ok ? editor : baseline).error.c_str());
    return 1;
  }
  std::printf("%s: editor %s, baseline %s, cost %s of a core over %g s\n", options.statePath.c_str(),
              Percent(editor.cpuSeconds, options.seconds).c_str(), Percent(baseline.cpuSeconds, options.seconds).c_str(),
              Percent(editor.cpuSeconds - baseline.cpuSeconds, options.seconds).c_str(), options.seconds);
  std::printf("load (1, 5, 15 min) at the end: %s\n", LoadAverage().c_str());
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  Options options;
  bool help = false;
  std::string error;
  if (!ParseOptions(argc, argv, options, help, error))
  {
    std::fprintf(stderr, "ui_editor_cpu: %s (--help for the options)\n", error.c_str());
    return 2;
  }
  if (help)
  {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.statePath.empty() && !options.comparePath.empty())
  {
    std::fprintf(stderr, "ui_editor_cpu: --compare measures the cases, not a --state run (--help for the options)\n");
    return 2;
  }
  if (options.list)
  {
    for (int n = 1; n <= kNumCases; ++n)
      std::printf("%2d %-55s goal %s\n", n, kCases[n - 1].name, kCases[n - 1].goal);
    return 0;
  }
  testutil::XServer server(SHEERCUT_XVFB);
  if (!server.Running())
  {
    std::fprintf(stderr, "ui_editor_cpu: the virtual X server (%s) did not start\n", SHEERCUT_XVFB);
    return 1;
  }
  return options.statePath.empty() ? RunCases(options) : RunState(options);
}
