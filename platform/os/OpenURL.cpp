#include "platform/os/OpenURL.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os
{
namespace
{

// The launcher's full path: taken as it is when it holds a '/', else the first executable
// of that name on the PATH.
bool FindProgram(const char* pName, std::string& path)
{
  if (!pName || !pName[0])
    return false;
  if (std::strchr(pName, '/'))
  {
    path = pName;
    return access(pName, X_OK) == 0;
  }
  const char* pSearch = std::getenv("PATH");
  if (!pSearch || !pSearch[0])
    pSearch = "/usr/local/bin:/usr/bin:/bin";
  for (const char* pDir = pSearch;; )
  {
    const char* pEnd = std::strchr(pDir, ':');
    const size_t length = pEnd ? static_cast<size_t>(pEnd - pDir) : std::strlen(pDir);
    if (length > 0)
    {
      path.assign(pDir, length);
      path += '/';
      path += pName;
      if (access(path.c_str(), X_OK) == 0)
        return true;
    }
    if (!pEnd)
      break;
    pDir = pEnd + 1;
  }
  path.clear();
  return false;
}

} // namespace

bool OpenURLWith(const char* pLauncher, const char* pURL)
{
  std::string program;
  if (!IsAcceptableURL(pURL) || !FindProgram(pLauncher, program))
    return false;

  // Everything the children need is prepared here: between fork and exec a child of a
  // multi-threaded process may only make async-signal-safe calls (fork, execve, _exit, close).
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(pURL), nullptr};
  char** envp = environ;

  // Fork twice: the middle child exits at once and is reaped here, so the launcher is adopted by
  // init and never becomes a zombie of the host process.
  const pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0)
  {
    const pid_t launcher = fork();
    if (launcher == 0)
    {
      close_range(3, ~0u, 0); // the host's files are none of the launcher's business
      execve(argv[0], argv, envp);
      _exit(127);
    }
    _exit(launcher < 0 ? 1 : 0);
  }
  int status = 0;
  pid_t waited;
  do
    waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenURL(const char* pURL) { return OpenURLWith("xdg-open", pURL); }

} // namespace os
