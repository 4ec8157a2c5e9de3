#pragma once

// Opens a web address or a local path with the desktop's preferred application (xdg-open), as
// Windows' ShellExecute "open" does. The launcher is started directly with a fixed argument list,
// never through a shell, so no character of the address is interpreted.
//
// [main-thread] Does not wait for the application: returns once the launcher has been started
// (the launcher runs detached; nothing is left for the caller to reap).

namespace os
{

/** True when the launcher was started. Refuses (false) a null or empty address, an address that
 * begins with '-' (it would read as an option) or holds a control character, and a system
 * without xdg-open on its PATH. */
bool OpenURL(const char* pURL);

/** The same with another launcher program, found on the PATH like xdg-open (for tests and for
 * systems with a different opener). */
bool OpenURLWith(const char* pLauncher, const char* pURL);

/** False for an address the openers refuse: null or empty, beginning with '-' or holding a
 * control character. */
bool IsAcceptableURL(const char* pURL);

} // namespace os
