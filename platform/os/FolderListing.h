#pragma once

// Folder listing in alphasort order (byte order of the names), as the preset and clip-response
// folders are listed: the POSIX directory scan (scandir), or Windows' FindFirstFile. Names come in
// the ANSI code page, as a narrow directory scan gives them (UTF-8 outside Windows).
//
// [main-thread] Touches the disk and allocates.

#include <string>
#include <vector>

namespace os
{

struct FolderEntry
{
  std::string name;           // the entry's name in the folder, without the folder
  bool isRegularFile = false; // a regular file, or a symbolic link to one
};

/** How ListRegularFiles matches a name against its pattern. */
enum ENameMatch
{
  kNameContains, // the pattern occurs anywhere in the name
  kNameEndsWith  // the name ends in the pattern (an extension such as ".krs")
};

/** Every entry of the folder ("." and ".." included) in alphasort order; returns their number,
 * or -1 (entries empty) when the folder cannot be read. */
int ScanFolder(const char* pFolder, std::vector<FolderEntry>& entries);

/** The names of the regular files of the folder that match pPattern (an empty or null pattern
 * matches every name), in alphasort order; returns their number, or -1 (names empty) when the
 * folder cannot be read. */
int ListRegularFiles(const char* pFolder, const char* pPattern, ENameMatch match, std::vector<std::string>& names);

} // namespace os
