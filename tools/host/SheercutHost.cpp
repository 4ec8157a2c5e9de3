// sheercut-host: a command-line host for the built deliverables. Loads a .clap, a .vst3 bundle or
// a VST2 .so, lists its parameters, sets parameters by name, renders an audio file through it,
// saves and restores its state, reports its latency and shows its editor in an X11 window.

#include "platform/os/FileAccess.h"
#include "tools/CommandLine.h"
#include "tools/host/EditorSession.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/WavRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace sheercut_host;

// Under LeakSanitizer (the sanitizer builds run this tool from the editor tests): cairo and
// fontconfig keep their per-display records and font caches to the end of the process, and the
// plug-in's editor draws with them; those are not leaks of the host's or of the plug-in's.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libcairo.so\nleak:libfontconfig.so\n";
}

namespace {

constexpr const char* kProgram = "sheercut-host";

// The options, in the order the tool carries them out whatever their order on the command line.
const commandline::Entry kOptions[] = {
  {"--load-state", "FILE", "restore a state saved with --save-state"},
  {"--set", "NAME=TEXT", "set the parameter NAME from TEXT as its display reads (repeatable;\n"
                         "not those a host cannot automate: a state sets those)"},
  {"--editor", "SECONDS", "show the editor in a window for SECONDS (or until it is closed)\n"
                          "and print each parameter the editor changes and each gesture it\n"
                          "begins and ends; needs an X11 display; repeated, the editor opens\n"
                          "again after it closed"},
  {"--screenshot", "FILE", "save the window of the --editor before it as a PNG file before\n"
                           "it closes"},
  {"--hide", "", "a second after the --editor before it showed, hide its window (as a\n"
                 "host hides an editor it keeps) for the rest of its time"},
  {"--run", "SECONDS", "run for SECONDS without an editor: --play plays, the plug-in's idle\n"
                       "ticks (repeatable, in order with the --editor runs)"},
  {"--play", "FILE", "while the editor shows (or a --run runs), play the mono or stereo FILE\n"
                     "through the plug-in at the pace of real time, over and over"},
  {"--list", "", "list the parameters: index, name, range, default, value text"},
  {"--render", "IN OUT", "render the mono or stereo file IN into the WAV file OUT"},
  {"--block", "N", "block size for --render and --play, 1 to 65536 (default 512)"},
  {"--double", "", "process in 64-bit floating point"},
  {"--offline", "", "tell the plug-in that it renders offline"},
  {"--latency", "", "print the latency the plug-in reports"},
  {"--save-state", "FILE", "save the state"},
  {"-h, --help", "", "show this text"},
};

constexpr const char* kUsageBefore =
  "usage: sheercut-host PLUGIN [OPTION...]\n"
  "\n"
  "Loads a built Sheercut plug-in, PLUGIN: a .clap file, a .vst3 bundle or a VST2 .so file\n"
  "(.dll on Windows), and does what the options ask, in this order:\n"
  "\n";
constexpr const char* kUsageAfter =
  "\n"
  "Examples:\n"
  "  sheercut-host build/release/formats/clap/Sheercut.clap --list\n"
  "  sheercut-host Sheercut.vst3 --set \"Clip0 input volume=+6\" --render in.wav out.wav --save-state my.state\n"
  "  sheercut-host Sheercut.so --load-state my.state --latency\n"
  "  sheercut-host Sheercut.clap --play drums.wav --editor 30\n"
  "\n"
  "Exit codes: 0 done; 1 the plug-in or a file could not be loaded, read or written, or the\n"
  "plug-in refused a request; 2 bad usage.\n";

struct Options
{
  std::string pluginPath;
  std::string loadStatePath;
  std::string saveStatePath;
  std::vector<std::pair<std::string, std::string>> settings;
  bool list = false;
  bool latency = false;
  std::string playPath;
  std::string renderIn;
  std::string renderOut;
  RenderOptions render;
  // Each time the editor opens: for how long, where its screenshot goes ("" for none), whether
  // its window hides; or a run of that time without the editor.
  struct EditorRun
  {
    double seconds = 0.0;
    std::string screenshotPath;
    bool hide = false;
    bool withEditor = true;
  };
  std::vector<EditorRun> editorRuns;
};

enum class ECommandLine
{
  kRun,
  kHelp,
  kBadUsage // the reason in error
};

// Applies one option with its values (as many as its entry names); false with the reason in error
// for a value it cannot take.
bool ApplyOption(const std::string& name, const std::vector<std::string>& values, Options& options, std::string& error)
{
  if (name == "--list")
    options.list = true;
  else if (name == "--latency")
    options.latency = true;
  else if (name == "--double")
    options.render.use64Bit = true;
  else if (name == "--offline")
    options.render.offline = true;
  else if (name == "--load-state")
    options.loadStatePath = values[0];
  else if (name == "--save-state")
    options.saveStatePath = values[0];
  else if (name == "--play")
    options.playPath = values[0];
  else if (name == "--render")
  {
    options.renderIn = values[0];
    options.renderOut = values[1];
  }
  else if (name == "--block")
  {
    char* end = nullptr;
    const long blockSize = std::strtol(values[0].c_str(), &end, 10);
    if (values[0].empty() || *end || blockSize <= 0 || blockSize > 65536)
    {
      error = "bad block size: " + values[0];
      return false;
    }
    options.render.blockSize = static_cast<int>(blockSize);
  }
  else if (name == "--set")
  {
    const size_t equals = values[0].find('=');
    if (equals == std::string::npos || equals == 0)
    {
      error = "--set needs NAME=TEXT: " + values[0];
      return false;
    }
    options.settings.emplace_back(values[0].substr(0, equals), values[0].substr(equals + 1));
  }
  else if (name == "--screenshot")
  {
    if (options.editorRuns.empty() || !options.editorRuns.back().withEditor
        || !options.editorRuns.back().screenshotPath.empty())
    {
      error = "--screenshot needs an --editor before it";
      return false;
    }
    options.editorRuns.back().screenshotPath = values[0];
  }
  else if (name == "--hide")
  {
    if (options.editorRuns.empty() || !options.editorRuns.back().withEditor || options.editorRuns.back().hide)
    {
      error = "--hide needs an --editor before it";
      return false;
    }
    options.editorRuns.back().hide = true;
  }
  else if (name == "--editor" || name == "--run")
  {
    char* end = nullptr;
    Options::EditorRun run;
    run.withEditor = name == "--editor";
    run.seconds = std::strtod(values[0].c_str(), &end);
    if (values[0].empty() || *end || !(run.seconds >= 0.0 && run.seconds <= 86400.0))
    {
      error = "bad " + std::string(run.withEditor ? "editor" : "run") + " time: " + values[0];
      return false;
    }
    options.editorRuns.push_back(run);
  }
  return true;
}

ECommandLine ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (commandline::IsHelp(argv[i]))
      return ECommandLine::kHelp;
    if (arg.empty() || arg[0] != '-')
    {
      if (!options.pluginPath.empty())
      {
        error = "unexpected argument " + arg;
        return ECommandLine::kBadUsage;
      }
      options.pluginPath = arg;
      continue;
    }
    const commandline::Entry* pOption = commandline::Find(kOptions, arg);
    if (!pOption)
    {
      error = "unknown option " + arg;
      return ECommandLine::kBadUsage;
    }
    std::vector<std::string> values;
    if (!commandline::TakeValues(*pOption, argc, argv, i, values))
    {
      error = commandline::MissingValues(*pOption);
      return ECommandLine::kBadUsage;
    }
    if (!ApplyOption(arg, values, options, error))
      return ECommandLine::kBadUsage;
  }
  if (options.pluginPath.empty())
  {
    error = "no plug-in given";
    return ECommandLine::kBadUsage;
  }
  return ECommandLine::kRun;
}

// No state of any plug-in comes near this; a file that claims more is not read.
constexpr long long kMaxStateFileBytes = 64LL * 1024 * 1024;

// Reads a whole state file; false, with the reason in error, for anything but a readable regular
// file of at most kMaxStateFileBytes (a folder, a FIFO, a device is refused at once).
bool ReadStateFile(const std::string& path, std::vector<unsigned char>& data, std::string& error)
{
  os::EFileOpenResult opened;
  FILE* pFile = os::OpenRegularFileForReading(path.c_str(), kMaxStateFileBytes, &opened);
  if (!pFile)
  {
    error = opened == os::EFileOpenResult::kNotRegular ? ": not a regular file"
            : opened == os::EFileOpenResult::kTooLarge ? ": too large for a state"
                                                        : "";
    return false;
  }
  data.clear();
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0 && data.size() + n <= kMaxStateFileBytes)
    data.insert(data.end(), buffer, buffer + n);
  const bool ok = !std::ferror(pFile) && n == 0;
  std::fclose(pFile);
  if (!ok)
    error = ": read error";
  return ok;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& data)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(file);
}

void ListParams(const HostedPlugin& plugin)
{
  for (int i = 0; i < plugin.NParams(); ++i)
  {
    const std::string line = DescribeParam(plugin, i);
    if (!line.empty())
      std::printf("%s\n", line.c_str());
  }
}

int ReportLatency(HostedPlugin& plugin)
{
  // The plug-in settles its latency while active; its idle task reports what it computed.
  if (!plugin.Activate(48000.0, 512))
    return -1;
  plugin.Idle();
  plugin.Deactivate();
  return plugin.GetLatency();
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    commandline::PrintUsage(stderr, kUsageBefore, kOptions, kUsageAfter);
    return commandline::kBadUsage;
  }
  Options options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error))
  {
  case ECommandLine::kHelp:
    commandline::PrintUsage(stdout, kUsageBefore, kOptions, kUsageAfter);
    return 0;
  case ECommandLine::kBadUsage:
    return commandline::UsageError(kProgram, error);
  case ECommandLine::kRun:
    break;
  }

  std::unique_ptr<HostedPlugin> pPlugin = LoadHostedPlugin(options.pluginPath, error);
  if (!pPlugin)
  {
    std::fprintf(stderr, "sheercut-host: %s\n", error.c_str());
    return 1;
  }

  if (!options.loadStatePath.empty())
  {
    std::vector<unsigned char> state;
    std::string reason;
    if (!ReadStateFile(options.loadStatePath, state, reason))
    {
      std::fprintf(stderr, "sheercut-host: cannot read %s%s\n", options.loadStatePath.c_str(), reason.c_str());
      return 1;
    }
    if (!pPlugin->LoadState(state))
    {
      std::fprintf(stderr, "sheercut-host: the plug-in refused the state in %s\n", options.loadStatePath.c_str());
      return 1;
    }
  }

  for (const auto& setting : options.settings)
  {
    const int paramIdx = pPlugin->FindParam(setting.first);
    if (paramIdx < 0)
    {
      std::fprintf(stderr, "sheercut-host: no parameter named \"%s\"\n", setting.first.c_str());
      return 1;
    }
    // The plug-in keeps such a value in force whatever a host sends; a state sets it.
    HostedParamInfo info;
    if (pPlugin->GetParamInfo(paramIdx, info) && !info.automatable)
    {
      std::fprintf(stderr, "sheercut-host: \"%s\" cannot be set by a host; load a state that holds it\n",
                   setting.first.c_str());
      return 1;
    }
    if (!pPlugin->SetParamText(paramIdx, setting.second))
    {
      std::fprintf(stderr, "sheercut-host: \"%s\" does not read \"%s\"\n", setting.first.c_str(),
                   setting.second.c_str());
      return 1;
    }
  }

  for (const Options::EditorRun& run : options.editorRuns)
  {
    const size_t slash = options.pluginPath.find_last_of('/');
    const std::string title = "sheercut-host: " + options.pluginPath.substr(slash == std::string::npos ? 0 : slash + 1);
    EditorSession session;
    session.title = title;
    session.seconds = run.seconds;
    session.screenshotPath = run.screenshotPath;
    session.playPath = options.playPath;
    session.blockSize = options.render.blockSize;
    session.openEditor = run.withEditor;
    session.hide = run.hide;
    if (!ShowEditor(*pPlugin, session, error))
    {
      std::fprintf(stderr, "sheercut-host: %s\n", error.c_str());
      return 1;
    }
  }

  if (options.list)
    ListParams(*pPlugin);

  if (!options.renderIn.empty() && !RenderFile(*pPlugin, options.renderIn, options.renderOut, options.render, error))
  {
    std::fprintf(stderr, "sheercut-host: %s\n", error.c_str());
    return 1;
  }

  if (options.latency)
  {
    const int latency = ReportLatency(*pPlugin);
    if (latency < 0)
    {
      std::fprintf(stderr, "sheercut-host: the plug-in refused to activate\n");
      return 1;
    }
    std::printf("latency: %d samples\n", latency);
  }

  if (!options.saveStatePath.empty())
  {
    std::vector<unsigned char> state;
    if (!pPlugin->SaveState(state) || !WriteFile(options.saveStatePath, state))
    {
      std::fprintf(stderr, "sheercut-host: cannot save the state to %s\n", options.saveStatePath.c_str());
      return 1;
    }
  }
  return 0;
}
