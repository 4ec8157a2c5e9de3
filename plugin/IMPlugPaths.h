#pragma once
// The plug-in's folders on disk, its About box and its manual update check.
//
// The data folder holds the user presets, the clip-response files and the manual; the format
// folder inside it holds the default preset of one deliverable (VST3, CLAP, VST2 or AAX):
//   <local application data>/Sheercut            the data folder
//   <local application data>/Sheercut/<format>   the format folder
//
// A mixin of the plug-in class without virtual functions; the plug-in sets mOwner and then calls
// InitPaths in its constructor. Everything here runs on the main (editor) thread; the version
// checks of the idle task fetch on a thread of their own.

#include "platform/iplug/WDL_String.h"
#include "plugin/SheercutBase.h"
#include "plugin/UpdateCheckWorker.h"
#include "plugin/VersionCheck.h"

#include <cstdint>
#include <functional>

class IMPlugPaths
{
public:
  IMPlugPaths() = default;
  IMPlugPaths(const IMPlugPaths&) = delete;
  IMPlugPaths& operator=(const IMPlugPaths&) = delete;

  /** Sets both folders from the local application data folder, the owner's plug-in name and its
   * format name, and creates them when they are missing. Only these two levels are created; a
   * folder that cannot be created is left missing (the file operations then fail on their own).
   * [main-thread] */
  void InitPaths();

  const WDL_String& GetDataPath() const { return mDataPath; }
  const WDL_String& GetFormatPath() const { return mFormatPath; }

  /** Creates the folder at the UTF-8 path when nothing exists there; the outcome is not reported. */
  static void CreateDirectoryIfMissing(const char* pPath);

  /** The About text, one "\n"-ended line each: identity, build, format, host, channels, delay,
   * sample rate, block size, web address and trademarks. */
  void MakeAboutText(WDL_String& text) const;

  /** Shows the About text in the editor's message box titled "About". Without editor graphics
   * there is no message box, and nothing happens. [main-thread] */
  void ShowAbout();

  /** The manual update check: asks the version-check site about the product, keeps the transfer's
   * error text and result code in mMessage and mResultCode, shows the result's message in the
   * editor's message box titled "Check for update" (while an editor exists) and keeps it in
   * mUpdateCheckMessage. True only when the site's version is newer. Blocks for the length of
   * the transfer. [main-thread] */
  bool CheckForUpdate(const char* pProductName);

  /** The idle task's checks, automatic (manual false) and manual, fetching on a thread of their
   * own, one at a time: starts one for the product; false, starting nothing, while an earlier
   * check runs or waits to be served. [main-thread] */
  bool StartUpdateCheck(const char* pProductName, bool manual);
  /** A started check has not been served yet. [main-thread] */
  bool IsUpdateCheckBusy() const { return mUpdateCheckWorker.IsBusy(); }
  /** Serves a finished check: a manual one ends as CheckForUpdate does (error text, result code,
   * message, message box). True with the check's result code and kind, once per finished check;
   * false while none has finished. [main-thread] */
  bool ServeUpdateCheck(int& code, bool& manual);

  // The editor's message box with an OK button and no completion function (text, title); the
  // editor installs it. Without it nothing is shown.
  std::function<void(const char* pText, const char* pTitle)> mMessageBoxFunc;

  // Transfer error text and result code of the last version check ("" and -1 before one).
  char mMessage[kVersionCheckErrorTextSize] = {};
  int32_t mResultCode = -1;
  // The plug-in; set by its constructor before InitPaths.
  SheercutFormatBase* mOwner = nullptr;
  WDL_String mDataPath;
  WDL_String mFormatPath;

  // Where and how long the manual check asks; tests point it at a local server.
  WDL_String mVersionCheckSite{kVersionCheckSite};
  long mVersionCheckTransferLimitMs = kVersionCheckTransferLimitMs;
  // The message the last manual check showed (null before one).
  const char* mUpdateCheckMessage = nullptr;

private:
  // The version-check address for the product; false, with the reason in mMessage, when it
  // cannot be made.
  bool MakeUpdateCheckURL(WDL_String& url, const char* pProductName);
  // The end of a manual check: its message, in the editor's message box; true for an update.
  bool FinishManualCheck(int code);
  void ShowMessageBox(const char* pText, const char* pTitle);

  CUpdateCheckWorker mUpdateCheckWorker;
};
