#include "platform/os/FileURL.h"

#include "platform/os/HexDigits.h"

#include <cstdio>
#include <strings.h>

namespace os
{

std::string FileURLOfPath(const char* pPath)
{
  std::string url = "file://";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pPath ? pPath : ""); *p; ++p)
  {
    const unsigned char c = *p;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain)
      url += static_cast<char>(c);
    else
    {
      char hex[4];
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      url += hex;
    }
  }
  return url;
}

bool PathOfFileURL(const std::string& url, const char* localHost, std::string& path)
{
  if (url.size() < 6 || strncasecmp(url.c_str(), "file:", 5) != 0)
    return false;
  std::string rest = url.substr(5);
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
      const int hi = i + 2 < rest.size() ? HexDigitValue(rest[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigitValue(rest[i + 2]) : -1;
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

} // namespace os
