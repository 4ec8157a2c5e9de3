#pragma once
// xdotool, the hands of a user in front of the private X server (util/XServer.h): the window tests
// press, move and type with it, and find a host's window by its title.

#include "util/WaitUntil.h"
#include "util/XServer.h"

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testutil
{

class Xdotool
{
public:
  explicit Xdotool(std::string path) : mPath(std::move(path)) {}

  // Runs xdotool with args; true when it succeeded.
  bool Run(const std::vector<std::string>& args) const
  {
    std::string output;
    return Run(args, output);
  }

  // The id of the window with exactly this title once one exists, or "" when none came within
  // limit.
  std::string FindWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(20)) const
  {
    std::string id;
    WaitUntil(
      [&]() {
        std::string output;
        if (!Run({"search", "--name", "^" + title + "$"}, output) || output.empty())
          return false;
        id = output.substr(0, output.find('\n'));
        return true;
      },
      limit, std::chrono::milliseconds(100));
    return id;
  }

private:
  // Runs xdotool with args and keeps what it printed in output.
  bool Run(const std::vector<std::string>& args, std::string& output) const
  {
    std::vector<std::string> command = {mPath};
    command.insert(command.end(), args.begin(), args.end());
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
      return false;
    const pid_t pid = Spawn(command, fds[1]);
    close(fds[1]);
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    return pid > 0 && Wait(pid) == 0;
  }

  std::string mPath;
};

} // namespace testutil
