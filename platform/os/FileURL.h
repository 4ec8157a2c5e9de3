#pragma once

// "file:" URLs of local paths, both ways: what a desktop opener is handed for a folder or a
// file, and what a file manager hands over in a drag-and-drop list.

#include <string>

namespace os
{

/** "file://" followed by the absolute path, every byte but the unreserved ones (letters, digits,
 * '-', '.', '_', '~') and '/' written as "%XX": an opener reads back exactly this path. */
std::string FileURLOfPath(const char* pPath);

/** The local path of a "file:" URL (scheme in any case): its percent escapes decoded, its host
 * empty, "localhost" or localHost (this machine's name; may be null); a query or fragment ends
 * the path. False, with path unspecified, for another scheme or machine, a path that is not
 * absolute, a broken escape, or an escape that decodes to a zero byte. */
bool PathOfFileURL(const std::string& url, const char* localHost, std::string& path);

} // namespace os
