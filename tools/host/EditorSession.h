#pragma once
// The host tool's editor session: the plug-in's editor in a window of the host's for a while, its
// descriptors and timers served, each parameter change and gesture it makes printed ("editor: NAME =
// TEXT", "editor: begin NAME"), a sound file played through the plug-in meanwhile when asked, and
// the window saved as a PNG file at the end when asked.

#include "tools/host/HostedPlugin.h"

#include <string>

namespace sheercut_host {

struct EditorSession
{
  std::string title;          // the window's title
  double seconds = 1.0;       // how long it shows (less when the window is closed)
  std::string screenshotPath; // "" for no screenshot
  std::string playPath;       // a sound file played while it shows; "" for none
  int blockSize = 512;        // the player's block size
  bool openEditor = true;     // false: the same time without an editor, the plug-in's idle ticking
  bool hide = false;          // the window is hidden a second after it showed, for the rest of the time
};

// Shows the editor as session asks, then closes it. False, with the reason in error, when the
// plug-in has no editor, no window could be made, the file could not be played or the screenshot
// was not saved. Without openEditor the host's loop runs for the time with no editor: the file
// plays and the plug-in's idle ticks every 20 ms ("run: SECONDS s" is printed at the start).
bool ShowEditor(HostedPlugin& plugin, const EditorSession& session, std::string& error);

} // namespace sheercut_host
