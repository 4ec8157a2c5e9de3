#pragma once
// What the editor tests need to run the host tool and read its results: its output text, the
// window it opens (found by title with xdotool) and the pixels of the screenshots it saves.

#include "util/PngPixels.h"
#include "util/ScreenshotPath.h"
#include "util/XServer.h"
#include "util/Xdotool.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace hosttoolrun {

inline std::string ReadText(const std::string& path)
{
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string BaseName(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How often text occurs in output.
inline int CountOf(const std::string& output, const std::string& text)
{
  int n = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
    ++n;
  return n;
}

// The user's xdotool on the test program's X server.
inline const testutil::Xdotool& Xdo()
{
  static const testutil::Xdotool xdotool(SHEERCUT_XDOTOOL);
  return xdotool;
}

// Starts the host tool on the plug-in at pluginPath with args; its output goes to outputPath.
inline pid_t StartHostTool(const std::string& pluginPath, const std::vector<std::string>& args,
                           const std::string& outputPath)
{
  const int outputFd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (outputFd < 0)
    return -1;
  std::vector<std::string> command = {SHEERCUT_HOST_TOOL, pluginPath};
  command.insert(command.end(), args.begin(), args.end());
  const pid_t host = testutil::Spawn(command, outputFd);
  close(outputFd);
  return host;
}

// The host tool's editor window for the plug-in at pluginPath once it exists, or "".
inline std::string FindHostWindow(const std::string& pluginPath)
{
  return Xdo().FindWindow("sheercut-host: " + BaseName(pluginPath));
}

// Asks the host tool's window (an id as FindHostWindow gives it) to close as a window manager
// would (WM_DELETE_WINDOW): the host ends the editor's run at once. False when it could not be
// sent.
bool CloseHostWindow(const std::string& window);

using Screenshot = testutil::PngPixels;

} // namespace hosttoolrun
