/*
 * Runs one editor session on the main thread: a HostRunLoop serves the window's events and the
 * timers, while a FilePlayer plays audio through the plug-in from its own thread. The order
 * matters: CreateEditor reports the editor's size, the window is made at that size, the editor is
 * attached to the window's id, the window is shown, and only then does the player start and
 * activate the plug-in. The loop runs until the time ends or the close box is pressed. Each exit
 * after the editor exists calls CloseEditor, and the screenshot is taken before the player stops
 * and the editor closes.
 */
#include "tools/host/EditorSession.h"

#include "tools/host/FilePlayer.h"
#include "tools/host/HostEditorWindow.h"
#include "tools/host/HostRunLoop.h"

#include <chrono>
#include <cstdio>

namespace sheercut_host {

namespace {

// Period of the plug-in's Idle calls when the session runs without an editor.
constexpr int kIdlePeriodMs = 20;
// A hidden editor's window shows this long first.
constexpr int kShowBeforeHideMs = 1000;

std::chrono::milliseconds SessionTime(const EditorSession& session)
{
  // Seconds are truncated to whole milliseconds, e.g. 1.2345 s gives 1234 ms.
  return std::chrono::milliseconds(static_cast<long long>(session.seconds * 1000.0));
}

// The session's time without an editor: the file plays, the plug-in's idle ticks.
bool RunWithoutEditor(HostedPlugin& plugin, const EditorSession& session, std::string& error)
{
  HostRunLoop loop;
  FilePlayer player;
  // An empty playPath means only the idle ticks run; when Start fails, the player has already
  // written the reason into error.
  if (!session.playPath.empty() && !player.Start(plugin, session.playPath, session.blockSize, error))
    return false;
  loop.AddTimer(kIdlePeriodMs, [&plugin]() { plugin.Idle(); });
  std::printf("run: %g s\n", session.seconds);
  std::fflush(stdout);
  // No keepRunning predicate, so the loop always runs for the whole session time.
  loop.Run(SessionTime(session));
  // Stop returns at once when the player never started.
  player.Stop();
  return true;
}

} // namespace

bool ShowEditor(HostedPlugin& plugin, const EditorSession& session, std::string& error)
{
  if (!session.openEditor)
    return RunWithoutEditor(plugin, session, error);
  if (!plugin.HasEditor())
  {
    error = "the plug-in has no editor";
    return false;
  }
  HostRunLoop loop;
  HostEditorWindow window;
  HostEditorContext context;
  context.pLoop = &loop;
  // These lambdas capture this function's locals by reference, so the plug-in must stop calling
  // them before the function returns; the CloseEditor calls below see to that.
  context.resizeWindow = [&window](int w, int h) { return window.Resize(w, h); };
  context.onParamFromEditor = [&plugin](int paramIdx) {
    HostedParamInfo info;
    if (plugin.GetParamInfo(paramIdx, info))
      std::printf("editor: %s = %s\n", info.name.c_str(), plugin.GetParamText(paramIdx).c_str());
    std::fflush(stdout);
  };
  context.onGestureFromEditor = [&plugin](int paramIdx, bool begin) {
    HostedParamInfo info;
    if (plugin.GetParamInfo(paramIdx, info))
      std::printf("editor: %s %s\n", begin ? "begin" : "end", info.name.c_str());
    std::fflush(stdout);
  };

  int w = 0, h = 0;
  // A zero or negative size counts as a failure, just as a refusal does.
  if (!plugin.CreateEditor(context, w, h) || w <= 0 || h <= 0)
  {
    error = "the plug-in did not create its editor";
    return false;
  }
  if (!window.Create(session.title, w, h, error))
  {
    plugin.CloseEditor();
    return false;
  }
  if (!plugin.AttachEditor(window.GetWindowID()))
  {
    plugin.CloseEditor();
    error = "the plug-in did not open its editor in the window";
    return false;
  }
  window.Show();
  // The host's audio thread plays while the editor shows.
  FilePlayer player;
  if (!session.playPath.empty() && !player.Start(plugin, session.playPath, session.blockSize, error))
  {
    plugin.CloseEditor();
    return false;
  }
  std::printf("editor: open %d x %d\n", window.Width(), window.Height());
  std::fflush(stdout);
  // On Windows GetEventFD returns -1 and AddFD rejects negative descriptors, so there the loop
  // dispatches the thread's messages itself.
  loop.AddFD(window.GetEventFD(), [&window]() { window.ProcessEvents(); });
  int hideTimer = 0;
  if (session.hide)
  {
    // hideTimer is captured by reference and the callback removes its own entry on its first tick,
    // so the window hides once; Remove only marks the entry, which lets a callback remove itself.
    hideTimer = loop.AddTimer(kShowBeforeHideMs, [&loop, &window, &hideTimer]() {
      loop.Remove(hideTimer);
      window.Hide();
      std::printf("editor: hidden\n");
      std::fflush(stdout);
    });
  }
  // Ends at the session time or as soon as the close box has been pressed.
  loop.Run(SessionTime(session), [&window]() { return !window.IsCloseRequested(); });

  bool ok = true;
  // A failed screenshot only sets ok, so the player and editor are still torn down.
  if (!session.screenshotPath.empty() && !window.SaveAsPNG(session.screenshotPath))
  {
    error = "cannot save the screenshot to " + session.screenshotPath;
    ok = false;
  }
  player.Stop();
  plugin.CloseEditor();
  std::printf("editor: closed\n");
  return ok;
}

} // namespace sheercut_host
