#pragma once
// File and folder dialogs from the desktop's own chooser program (zenity, or kdialog on KDE),
// and addresses opened with xdg-open. The chooser is started directly with a fixed argument list,
// never through a shell; the start folder and the proposed name travel as plain arguments. Where
// no chooser is installed every dialog is cancelled, as headless.

#include "platform/iplug/graphics/IPlatformPrompts.h"

#include <functional>
#include <string>
#include <vector>

namespace iplug {
namespace igraphics {

class IDesktopPrompts : public IPlatformPrompts
{
public:
  enum class EChooser { None, Zenity, KDialog };
  // Called about every 20 ms while a dialog is open, so that the caller keeps its window painted.
  using WaitFunc = std::function<void()>;

  // Uses zenity, else kdialog, found on the PATH when the object is made.
  explicit IDesktopPrompts(WaitFunc whileWaiting = nullptr);
  // Uses the given program (a full path, or a name on the PATH) speaking kind's arguments.
  IDesktopPrompts(EChooser kind, const char* program, WaitFunc whileWaiting = nullptr);

  EChooser GetChooser() const { return mChooser; }
  const std::string& GetProgram() const { return mProgram; }

  // [main-thread] Blocks until the chooser closes (whileWaiting runs meanwhile).
  bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext) override;
  // [main-thread] Blocks until the chooser closes.
  bool PromptForDirectory(WDL_String& path) override;
  // [main-thread]
  bool OpenURL(const char* url) override;

  // The chooser's arguments after the program name. startFolder may be empty (the home folder is
  // used); fileName is the proposed name (save only); ext lists extensions, separated by blanks,
  // commas or semicolons, with or without "*." in front.
  static std::vector<std::string> FileArguments(EChooser kind, EFileAction action, const std::string& startFolder,
                                                const std::string& fileName, const char* ext);
  static std::vector<std::string> FolderArguments(EChooser kind, const std::string& startFolder);
  // The extensions of ext, without dots.
  static std::vector<std::string> SplitExtensions(const char* ext);

private:
  // Runs the chooser; true with the single absolute path it printed when it exited with status 0.
  bool RunChooser(const std::vector<std::string>& args, std::string& chosen) const;

  EChooser mChooser = EChooser::None;
  std::string mProgram;
  WaitFunc mWhileWaiting;
};

} // namespace igraphics
} // namespace iplug
