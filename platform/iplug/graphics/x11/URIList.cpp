/*
 * Walks the list line by line, dropping a trailing CR and skipping empty and '#' lines, and hands
 * each other line to os::PathOfFileURL until one of them yields a path.
 */
#include "platform/iplug/graphics/x11/URIList.h"

#include "platform/os/FileURL.h"

#include <cstring>

namespace iplug {
namespace igraphics {

bool FirstFilePathOfURIList(const char* pText, size_t length, const char* localHost, std::string& path)
{
  path.clear();
  if (!pText)
    return false;
  // strnlen stops at the first zero byte or at length, so a buffer without a terminator is read no
  // further than length.
  const std::string text(pText, strnlen(pText, length));
  size_t start = 0;
  while (start < text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    if (os::PathOfFileURL(line, localHost, path))
      return true;
  }
  path.clear();
  return false;
}

} // namespace igraphics
} // namespace iplug
