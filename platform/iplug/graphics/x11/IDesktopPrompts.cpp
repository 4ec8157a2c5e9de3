/*
 * Runs an external chooser program and reads back the path it prints. The constructors look for
 * the program once. Each prompt builds its argument list with the static FileArguments or
 * FolderArguments. RunChooser then starts the program with its output on a pipe and polls that
 * pipe in 20 ms slices, calling the waiting callback each time. It accepts only a single absolute
 * path from a child that exited with status 0. After that, PromptForFile appends a missing
 * extension on save and splits the result into file and folder.
 */
#include "platform/iplug/graphics/x11/IDesktopPrompts.h"

#include "platform/os/OpenURL.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so the chooser inherits the host's environment.
extern char** environ;

namespace iplug {
namespace igraphics {

namespace {

// A chooser prints one path; anything longer than this is not one.
constexpr size_t kMaxOutputBytes = 64 * 1024;
// The poll timeout, and so how often the waiting callback runs while no output arrives.
constexpr int kWaitSliceMs = 20;

// A name containing a slash is taken as a path and only checked for execute permission. Otherwise
// each PATH entry is tried in order, empty ones skipped, and the first executable wins: with
// "/a::/b", "zenity" tries "/a/zenity" and then "/b/zenity".
bool FindOnPath(const char* name, std::string& path)
{
  path.clear();
  if (!name || !*name)
    return false;
  if (std::strchr(name, '/'))
  {
    path = name;
    return access(name, X_OK) == 0;
  }
  const char* search = std::getenv("PATH");
  if (!search || !*search)
    search = "/usr/local/bin:/usr/bin:/bin";
  for (const char* dir = search;;)
  {
    const char* end = std::strchr(dir, ':');
    const size_t length = end ? static_cast<size_t>(end - dir) : std::strlen(dir);
    if (length > 0)
    {
      std::string candidate(dir, length);
      candidate += '/';
      candidate += name;
      if (access(candidate.c_str(), X_OK) == 0)
      {
        path = candidate;
        return true;
      }
    }
    if (!end)
      return false;
    dir = end + 1;
  }
}

// A folder argument that can never read as an option: the home folder when empty, "./" before a
// relative one, no trailing slash.
std::string FolderArgument(const std::string& folder)
{
  // Examples: "" with HOME "/home/u" gives "/home/u", "music/" gives "./music", and "/" stays "/"
  // because the loop keeps one character. A HOME that is not absolute gives "/".
  std::string out = folder;
  if (out.empty())
  {
    const char* home = std::getenv("HOME");
    out = home && home[0] == '/' ? home : "/";
  }
  if (out[0] != '/')
    out = "./" + out;
  while (out.size() > 1 && out.back() == '/')
    out.pop_back();
  return out;
}

std::string Join(const std::string& folder, const std::string& name)
{
  // Avoids "//name" at the root. An empty name gives the folder with a trailing slash, "/home/u/".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// {"wav", "aif"} gives "*.wav *.aif"; an empty list gives "".
std::string Patterns(const std::vector<std::string>& exts)
{
  std::string out;
  for (const std::string& e : exts)
    out += (out.empty() ? "*." : " *.") + e;
  return out;
}

// The dot must come after the last slash and the comparison ignores case: "/a.b/song" has no
// extension, and "/x/Song.WAV" matches "wav".
bool HasExtension(const std::string& file, const std::vector<std::string>& exts)
{
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return false;
  const std::string own = file.substr(dot + 1);
  for (const std::string& e : exts)
    if (strcasecmp(own.c_str(), e.c_str()) == 0)
      return true;
  return false;
}

} // namespace

IDesktopPrompts::IDesktopPrompts(WaitFunc whileWaiting) : mWhileWaiting(std::move(whileWaiting))
{
  if (FindOnPath("zenity", mProgram))
    mChooser = EChooser::Zenity;
  else if (FindOnPath("kdialog", mProgram))
    mChooser = EChooser::KDialog;
}

IDesktopPrompts::IDesktopPrompts(EChooser kind, const char* program, WaitFunc whileWaiting)
: mWhileWaiting(std::move(whileWaiting))
{
  if (kind != EChooser::None && FindOnPath(program, mProgram))
    mChooser = kind;
}

std::vector<std::string> IDesktopPrompts::SplitExtensions(const char* ext)
{
  std::vector<std::string> out;
  std::string token;
  // Strips leading '*' and '.' and drops any token that still holds a slash or a glob character:
  // "*.wav" gives "wav", and "a/b" is dropped.
  auto flush = [&]() {
    size_t start = 0;
    while (start < token.size() && (token[start] == '*' || token[start] == '.'))
      ++start;
    token.erase(0, start);
    if (!token.empty() && token.find_first_of("/*?[]") == std::string::npos)
      out.push_back(token);
    token.clear();
  };
  // A null ext reads as empty. Blanks, commas, semicolons and tabs all separate tokens, and
  // repeated separators only produce empty tokens, which flush drops.
  for (const char* p = ext ? ext : ""; *p; ++p)
  {
    if (*p == ' ' || *p == ',' || *p == ';' || *p == '\t')
      flush();
    else
      token += *p;
  }
  flush();
  return out;
}

std::vector<std::string> IDesktopPrompts::FileArguments(EChooser kind, EFileAction action, const std::string& startFolder,
                                                        const std::string& fileName, const char* ext)
{
  const std::string folder = FolderArgument(startFolder);
  // Only the last part of a proposed name counts: it may not climb out of the start folder.
  const std::string name = fileName.substr(fileName.rfind('/') == std::string::npos ? 0 : fileName.rfind('/') + 1);
  const std::string patterns = Patterns(SplitExtensions(ext));
  std::vector<std::string> args;
  if (kind == EChooser::Zenity)
  {
    // For zenity, save adds --save and proposes folder plus name; open passes the folder with a
    // trailing slash.
    args = {"--file-selection", action == kFileSave ? "--title=Save" : "--title=Open"};
    if (action == kFileSave)
      args.emplace_back("--save");
    args.push_back("--filename=" + (action == kFileSave ? Join(folder, name) : Join(folder, "")));
    if (!patterns.empty())
      args.push_back("--file-filter=" + patterns);
  }
  else if (kind == EChooser::KDialog)
  {
    // kdialog takes the start path as its second argument and the patterns, if any, as a third.
    args = {action == kFileSave ? "--getsavefilename" : "--getopenfilename",
            action == kFileSave && !name.empty() ? Join(folder, name) : folder};
    if (!patterns.empty())
      args.push_back(patterns);
  }
  return args;
}

std::vector<std::string> IDesktopPrompts::FolderArguments(EChooser kind, const std::string& startFolder)
{
  const std::string folder = FolderArgument(startFolder);
  if (kind == EChooser::Zenity)
    return {"--file-selection", "--directory", "--title=Choose folder", "--filename=" + Join(folder, "")};
  if (kind == EChooser::KDialog)
    return {"--getexistingdirectory", folder};
  // With no chooser the list is empty, and RunChooser refuses an empty list.
  return {};
}

bool IDesktopPrompts::RunChooser(const std::vector<std::string>& args, std::string& chosen) const
{
  chosen.clear();
  if (mChooser == EChooser::None || args.empty())
    return false;

  // The pointers stay valid only while mProgram and args live, which covers the whole call.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(mProgram.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of the child. Its stdout still gets the write end, because dup2
  // clears the flag on the copy.
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The chooser reads nothing from the host's stdin and writes nothing to its stderr.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The host's open files are none of the chooser's business.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close at once, or read would never see end-of-file when the child
  // exits.
  close(pipeFds[1]);
  if (spawned != 0)
  {
    close(pipeFds[0]);
    return false;
  }

  std::string output;
  bool tooLong = false;
  // Ends at end-of-file or on a hard read or poll error; EINTR and EAGAIN go round again. Output
  // beyond 64 KiB is still read, so the child never blocks on a full pipe, but it only sets
  // tooLong.
  for (;;)
  {
    pollfd pfd = {pipeFds[0], POLLIN, 0};
    const int ready = poll(&pfd, 1, kWaitSliceMs);
    if (ready < 0 && errno != EINTR)
      break;
    if (ready > 0)
    {
      char buffer[4096];
      const ssize_t n = read(pipeFds[0], buffer, sizeof(buffer));
      if (n == 0)
        break;
      if (n < 0 && errno != EINTR && errno != EAGAIN)
        break;
      if (n > 0)
      {
        if (output.size() + static_cast<size_t>(n) > kMaxOutputBytes)
          tooLong = true;
        else
          output.append(buffer, static_cast<size_t>(n));
      }
    }
    // Runs every slice, whether or not data came.
    if (mWhileWaiting)
      mWhileWaiting();
  }
  close(pipeFds[0]);

  // Reaps the child, retrying when a signal interrupts the wait.
  int status = 0;
  pid_t waited;
  do
    waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  // A signal, a non-zero status or overlong output all count as no choice.
  if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || tooLong)
    return false;

  // One trailing newline goes: "/home/u/a.wav\n" becomes "/home/u/a.wav". A second line left after
  // that fails the check below.
  if (!output.empty() && output.back() == '\n')
    output.pop_back();
  // One absolute path, nothing else.
  if (output.empty() || output[0] != '/' || output.find('\n') != std::string::npos ||
      output.find('\0') != std::string::npos)
    return false;
  chosen = output;
  return true;
}

bool IDesktopPrompts::PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext)
{
  std::string chosen;
  // path is the start folder and fileName the proposed name; both are plain arguments.
  const bool ok = RunChooser(FileArguments(mChooser, action, path.Get(), fileName.Get(), ext), chosen);
  if (!ok)
  {
    fileName.Set("");
    return false;
  }
  const std::vector<std::string> exts = SplitExtensions(ext);
  // With ext "wav aif", "/x/song" becomes "/x/song.wav", while "/x/song.AIF" stays as it is.
  if (action == kFileSave && !exts.empty() && !HasExtension(chosen, exts))
    chosen += "." + exts.front();
  fileName.Set(chosen.c_str());
  const size_t slash = chosen.rfind('/');
  // chosen always starts with '/', so slash is found. "/song.wav" gives "/", and "/x/song.wav"
  // gives "/x".
  path.Set(slash == 0 ? "/" : chosen.substr(0, slash).c_str());
  return true;
}

bool IDesktopPrompts::PromptForDirectory(WDL_String& path)
{
  std::string chosen;
  // path is also the start folder; on cancel it keeps its value.
  if (!RunChooser(FolderArguments(mChooser, path.Get()), chosen))
    return false;
  path.Set(chosen.c_str());
  return true;
}

// A null or empty address returns false without calling the helper.
bool IDesktopPrompts::OpenURL(const char* url) { return url && *url && os::OpenURL(url); }

} // namespace igraphics
} // namespace iplug
