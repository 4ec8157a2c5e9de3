#pragma once

// The user's local application data folder, where programs keep per-user data files:
// $XDG_DATA_HOME when it is set to an absolute path, else $HOME/.local/share, with the home
// folder taken from the password database when $HOME is unset or not absolute.
//
// [main-thread] Allocates.

#include <string>

namespace os
{

/** Sets folder to the path (UTF-8 bytes as the system gives them, no trailing '/'); false, with
 * folder empty, when no home folder can be found. The folder itself is not created. */
bool GetLocalAppDataFolder(std::string& folder);

} // namespace os
