#include "platform/iplug/graphics/x11/URIList.h"

#include <cstring>
#include <strings.h>

namespace iplug {
namespace igraphics {

namespace {

int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// The path of one "file:" URI; false when the line is not one this machine can open.
bool FilePathOfURI(const std::string& uri, const char* localHost, std::string& path)
{
  if (uri.size() < 6 || strncasecmp(uri.c_str(), "file:", 5) != 0)
    return false;
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0)
  {
    // An authority: the host before the path.
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos)
      return false;
    const std::string host = rest.substr(2, slash - 2);
    if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0
        && !(localHost && *localHost && strcasecmp(host.c_str(), localHost) == 0))
      return false;
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/')
    return false;
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i)
  {
    char c = rest[i];
    if (c == '?' || c == '#')
      break; // a query or fragment is no part of a path
    if (c == '%')
    {
      const int hi = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigit(rest[i + 2]) : -1;
      if (lo < 0)
        return false;
      c = static_cast<char>(hi * 16 + lo);
      if (c == '\0')
        return false;
      i += 2;
    }
    path += c;
  }
  return true;
}

} // namespace

bool FirstFilePathOfURIList(const char* pText, size_t length, const char* localHost, std::string& path)
{
  path.clear();
  if (!pText)
    return false;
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
    if (FilePathOfURI(line, localHost, path))
      return true;
  }
  path.clear();
  return false;
}

} // namespace igraphics
} // namespace iplug
