#pragma once

// A virtual X server of a test's own (Xvfb on a free display, $DISPLAY pointing at it) and the
// small process helpers the window tests need to drive it with xdotool.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Xlib's two calls the server's keeper needs, declared here so that this header can come before
// GoogleTest (Xlib's macros would rename parts of it).
struct _XDisplay;
extern "C" _XDisplay* XOpenDisplay(const char* displayName);
extern "C" int XCloseDisplay(_XDisplay* pDisplay);

namespace testutil
{

// Starts a program; its output goes to /dev/null unless outputFd names a descriptor for both.
inline pid_t Spawn(const std::vector<std::string>& args, int outputFd = -1)
{
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0)
  {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
  }
  else
  {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? pid : -1;
}

// Waits for a started program: its exit code, or -1 when it did not exit normally.
inline int Wait(pid_t pid)
{
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XServer
{
public:
  explicit XServer(const char* xvfbPath)
  {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // The server picks a free display number and writes it to the inherited descriptor.
    // -terminate: the server ends when its last client goes, so a test that dies on the way
    // (a sanitizer abort) leaves no server behind; mKeeper is the client that lasts.
    // The screen holds an editor of 960 x 720 at scale 2.
    mPid = Spawn({xvfbPath, "-displayfd", std::to_string(fds[1]), "-screen", "0", "2048x1536x24", "-nolisten", "tcp",
                  "-terminate"});
    close(fds[1]);
    std::string number;
    for (;;)
    {
      pollfd pfd = {fds[0], POLLIN, 0};
      char c = 0;
      if (mPid < 0 || poll(&pfd, 1, 10000) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
        break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty())
    {
      mDisplayName = ":" + number;
      setenv("DISPLAY", mDisplayName.c_str(), 1);
      mKeeper = XOpenDisplay(mDisplayName.c_str());
      if (!mKeeper)
        mDisplayName.clear();
    }
  }
  ~XServer()
  {
    if (mKeeper)
      XCloseDisplay(mKeeper);
    if (mPid > 0)
    {
      kill(mPid, SIGTERM);
      Wait(mPid);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return !mDisplayName.empty(); }
  const std::string& DisplayName() const { return mDisplayName; }

private:
  pid_t mPid = -1;
  std::string mDisplayName;
  _XDisplay* mKeeper = nullptr;
};

// The test program's one server: started by the first test that asks for it, stopped when the
// program ends.
inline XServer& SharedXServer(const char* xvfbPath)
{
  static XServer server(xvfbPath);
  return server;
}

} // namespace testutil
