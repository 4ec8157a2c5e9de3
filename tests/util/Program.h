#pragma once
// Runs another program as a test's subject (a host, a tool) and reads what it prints.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace testutil {

struct ProgramRun
{
  int exitCode = -1; // -1 when it could not start or did not exit by itself
  std::string output; // standard output and error, interleaved as written
};

// Runs args[0] (looked up on this process's PATH) with exactly the environment env, and waits for
// it to end.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
  ProgramRun run;
  int fds[2];
  if (args.empty() || pipe(fds) != 0)
    return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv, envp;
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (const auto& var : env)
    envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned == 0)
  {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0)
      run.output.append(buffer, static_cast<size_t>(n));
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      run.exitCode = WEXITSTATUS(status);
  }
  close(fds[0]);
  return run;
}

// The lines of a program's output.
inline std::vector<std::string> Lines(const std::string& output)
{
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// The rest of every line of output that starts with key and a blank, in order.
inline std::vector<std::string> Findings(const std::string& output, const std::string& key)
{
  std::vector<std::string> found;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line))
  {
    if (line.rfind(key + " ", 0) == 0)
      found.push_back(line.substr(key.size() + 1));
  }
  return found;
}

} // namespace testutil
