#pragma once
// The "text/uri-list" a drag-and-drop source hands over (RFC 2483): one URI per line, lines
// ended by CR LF (a bare LF is taken as well), lines beginning with '#' are comments.

#include <cstddef>
#include <string>

namespace iplug {
namespace igraphics {

// The local path of the first "file:" URI of the list: its percent escapes decoded, its host
// empty, "localhost" or localHost (this machine's name). False, with path empty, when the list
// holds none, or when a file URI's path is not absolute or decodes to a zero byte.
bool FirstFilePathOfURIList(const char* pText, size_t length, const char* localHost, std::string& path);

} // namespace igraphics
} // namespace iplug
