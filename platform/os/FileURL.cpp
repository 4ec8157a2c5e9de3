/*
 * Converts between local paths and "file:" URLs. FileURLOfPath percent-encodes every byte outside
 * a small unreserved set. PathOfFileURL accepts only an empty or local host, decodes escapes and,
 * with Windows paths, turns "/C:/x" back into "C:\x". kWindowsPaths selects the drive and
 * backslash handling at compile time.
 */
#include "platform/os/FileURL.h"

#include "platform/os/HexDigits.h"

#include <cstdio>
#include <strings.h>

namespace os
{
namespace
{

// Windows paths ("C:\folder\file") become URL paths ("/C:/folder/file") and back.
#if defined(_WIN32)
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

bool IsDriveLetter(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string FileURLOfPath(const char* pPath)
{
  std::string url = "file://";
  const char* pStart = pPath ? pPath : "";
  const bool drive = kWindowsPaths && IsDriveLetter(pStart[0]) && pStart[1] == ':';
  if (drive)
  {
    url += '/';
    url += pStart[0];
    url += ':';
    pStart += 2;
  }
  // Bytes are read as unsigned so that UTF-8 bytes above 0x7F print as two hex digits, for example
  // 0xC3 as "%C3".
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pStart); *p; ++p)
  {
    const unsigned char c = kWindowsPaths && *p == '\\' ? '/' : *p;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain)
      url += static_cast<char>(c);
    else
    {
      char hex[4];
      // hex holds '%', two digits and the terminator.
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      url += hex;
    }
  }
  return url;
}

bool PathOfFileURL(const std::string& url, const char* localHost, std::string& path)
{
  // At least one byte must follow "file:".
  if (url.size() < 6 || strncasecmp(url.c_str(), "file:", 5) != 0)
    return false;
  std::string rest = url.substr(5);
  // Without "//" the path follows the scheme directly, as in "file:/tmp".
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
      // Both digits must lie inside the string: a "%4" at the end makes hi -1, so the escape is
      // refused. lo is read only after hi is valid.
      const int hi = i + 2 < rest.size() ? HexDigitValue(rest[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigitValue(rest[i + 2]) : -1;
      if (lo < 0)
        return false;
      // For example "%2F" gives 2*16+15 = 47, which is '/'.
      c = static_cast<char>(hi * 16 + lo);
      // A zero byte would end the path early for any call that takes it as a C string.
      if (c == '\0')
        return false;
      i += 2;
    }
    path += c;
  }
  if (kWindowsPaths)
  {
    // "/C:/folder" is the drive's path "C:\folder"; a path without a drive stays as it is.
    if (path.size() >= 3 && IsDriveLetter(path[1]) && path[2] == ':')
      path.erase(0, 1);
    for (char& c : path)
      if (c == '/')
        c = '\\';
  }
  return true;
}

} // namespace os
