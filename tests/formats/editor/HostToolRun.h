#pragma once
// What the editor tests need to run the host tool and read its results: its output text, the
// window it opens (found by title with xdotool) and the pixels of the screenshots it saves.

#include "platform/iplug/graphics/IColor.h"
#include "util/XServer.h"

#include <cairo.h>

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

// A PNG file's pixels (opaque), read with cairo.
class Screenshot
{
public:
  explicit Screenshot(const std::string& path) : mImage(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Screenshot() { cairo_surface_destroy(mImage); }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Valid() const { return cairo_surface_status(mImage) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(mImage); }
  int Height() const { return cairo_image_surface_get_height(mImage); }
  iplug::igraphics::IColor At(float x, float y) const
  {
    const unsigned char* pData = cairo_image_surface_get_data(mImage);
    const int stride = cairo_image_surface_get_stride(mImage);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(pData + static_cast<int>(y) * stride)[static_cast<int>(x)];
    return iplug::igraphics::IColor(255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255);
  }

private:
  cairo_surface_t* mImage;
};

} // namespace hosttoolrun
