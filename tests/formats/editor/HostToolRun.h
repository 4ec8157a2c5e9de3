#pragma once
// What the editor tests need to run the host tool and read its results: its output text, the
// window it opens (found by title with xdotool) and the pixels of the screenshots it saves.

#include "util/PngPixels.h"
#include "util/XServer.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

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

// The window's id once a window with this exact title exists, or "" after the time runs out.
inline std::string FindWindow(const std::string& title, const std::string& folder)
{
  using testutil::Spawn;
  using testutil::Wait;
  const std::string out = folder + "/search.txt";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end)
  {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int result = Wait(Spawn({SHEERCUT_XDOTOOL, "search", "--name", "^" + title + "$"}, fd));
    close(fd);
    const std::string id = ReadText(out);
    if (result == 0 && !id.empty())
      return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

// Asks the host tool's window (an id as FindWindow gives it) to close as a window manager would
// (WM_DELETE_WINDOW): the host ends the editor's run at once. False when it could not be sent.
bool CloseHostWindow(const std::string& window);

// Waits until the file holds text at least count times; false after the time runs out.
inline bool WaitForText(const std::string& path, const std::string& text, int count = 1,
                        std::chrono::milliseconds limit = std::chrono::seconds(15))
{
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end)
  {
    if (CountOf(ReadText(path), text) >= count)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

using Screenshot = testutil::PngPixels;

} // namespace hosttoolrun
