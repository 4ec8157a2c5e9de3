#pragma once
// The host tool's editor session: the plug-in's editor in a window of the host's for a while, its
// descriptors and timers served, each parameter change it makes printed ("editor: NAME = TEXT"),
// and the window saved as a PNG file at the end when asked.

#include "tools/host/HostedPlugin.h"

#include <string>

namespace sheercut_host {

// Shows the editor in a window titled title for seconds (less when the window is closed), then
// saves the window to screenshotPath ("" for none) and closes the editor. False, with the reason in
// error, when the plug-in has no editor, no window could be made or the screenshot was not saved.
bool ShowEditor(HostedPlugin& plugin, const std::string& title, double seconds, const std::string& screenshotPath,
                std::string& error);

} // namespace sheercut_host
