#pragma once

// The character that separates a folder from the name inside it: '\' on Windows, '/' elsewhere.

namespace os
{

#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
constexpr const char* kPathSeparatorText = "\\";
#else
constexpr char kPathSeparator = '/';
constexpr const char* kPathSeparatorText = "/";
#endif

/** True for a character that ends a folder in a path ('\' and '/' on Windows, '/' elsewhere). */
constexpr bool IsPathSeparator(char c)
{
#if defined(_WIN32)
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

} // namespace os
