/*
 * Builds the plug-in's data and format folder paths, composes and shows the About text, and runs
 * update checks. A check either blocks on the calling thread or goes through the worker, whose
 * result is served later. Both manual routes end in FinishManualCheck, which records the message
 * and shows it, so a blocking check and a served manual check finish the same way. Every message
 * box goes through ShowMessageBox, which needs both the installed callback and the owner's editor.
 */
#include "plugin/IMPlugPaths.h"

#include "platform/iplug/IPlugConstants.h"
#include "platform/os/FileAccess.h"
#include "platform/os/LocalAppDataFolder.h"
#include "platform/os/PathSeparator.h"
#include "plugin/HostIdentification.h"
#include "plugin/SheercutConfig.h"

#include <cstdio>
#include <string>

using namespace iplug;

namespace {

// Every About line ends with a newline, so an empty line becomes a blank separator.
void AppendLine(WDL_String& text, const char* pLine)
{
  text.Append(pLine);
  text.Append("\n");
}

template <typename... Args>
void AppendFormattedLine(WDL_String& text, const char* pFormat, Args... args)
{
  // A formatted line longer than 255 bytes is cut by snprintf, which still terminates the buffer.
  char line[256];
  std::snprintf(line, sizeof(line), pFormat, args...);
  AppendLine(text, line);
}

} // namespace

void IMPlugPaths::InitPaths()
{
  // Both paths are cleared first, so when the owner or the application data folder is missing they
  // end empty instead of keeping earlier values.
  mDataPath.Set("");
  mFormatPath.Set("");
  std::string localData;
  if (!mOwner || !os::GetLocalAppDataFolder(localData))
    return;

  mDataPath.Set(localData.c_str());
  mDataPath.Append(os::kPathSeparatorText);
  mDataPath.Append(mOwner->GetPluginName());
  // The data folder must exist before the format folder is created inside it, because each call
  // creates only one level.
  CreateDirectoryIfMissing(mDataPath.Get());

  mFormatPath.Set(mDataPath.Get());
  mFormatPath.Append(os::kPathSeparatorText);
  mFormatPath.Append(mOwner->GetAPIStr());
  CreateDirectoryIfMissing(mFormatPath.Get());
}

void IMPlugPaths::CreateDirectoryIfMissing(const char* pPath)
{
  os::CreateDirectoryIfMissing(pPath);
}

void IMPlugPaths::MakeAboutText(WDL_String& text) const
{
  text.Set("");
  if (!mOwner)
    return;
  const SheercutFormatBase& plug = *mOwner;

  AppendFormattedLine(text, "Manufacturer: %s", plug.GetMfrName());
  AppendFormattedLine(text, "Plugin name: %s", plug.GetPluginName());
  AppendFormattedLine(text, "Version: %s", kPluginVersionStr);
  AppendFormattedLine(text, "Build date: %s", __DATE__);
  AppendFormattedLine(text, "Build time: %s", __TIME__);
  AppendLine(text, "");
  AppendFormattedLine(text, "Format: %s %s (INTEL, NANOVG, OPENGL)", plug.GetAPIStr(), plug.GetArchStr());
  WDL_String host;
  GetHostNameFromID(plug.GetHost(), host);
  AppendFormattedLine(text, "Host: %s", host.Get());
  AppendFormattedLine(text, "Channels: %d-%d (%d-%d)", plug.NInChansConnected(), plug.NOutChansConnected(),
                      plug.MaxNChannels(kInput), plug.MaxNChannels(kOutput));
  const double sampleRate = plug.GetSampleRate();
  const int latency = plug.GetLatency();
  // Guarded so a sample rate of 0 prints 0 ms instead of dividing by zero. For example, 64 samples
  // at 48000 Hz gives 64000 / 48000 = 1.33, printed as 1.3 ms.
  const double delayMs = sampleRate > 0.0 ? latency * 1000.0 / sampleRate : 0.0;
  AppendFormattedLine(text, "Plugin delay: %d smp (%.1lf ms)", latency, delayMs);
  AppendFormattedLine(text, "Sample Rate: %.2lf Hz", sampleRate);
  AppendFormattedLine(text, "Block Size: %d smp", plug.GetBlockSize());
  AppendLine(text, "");
  AppendLine(text, kMfrWebAddress);
  AppendLine(text, "");
  AppendLine(text, "Trademarks:");
  AppendLine(text, "VST/VST3: Steinberg Media Technologies GmbH");
  AppendLine(text, "AAX: Avid Technology Inc.");
  AppendLine(text, "AU: Apple Inc.");
}

void IMPlugPaths::ShowAbout()
{
  // Returns before composing the text when no editor exists, since ShowMessageBox would show
  // nothing anyway.
  if (!mOwner || !mOwner->GetUI())
    return;
  WDL_String text;
  MakeAboutText(text);
  ShowMessageBox(text.Get(), "About");
}

bool IMPlugPaths::MakeUpdateCheckURL(WDL_String& url, const char* pProductName)
{
  if (MakeVersionCheckURL(url, mVersionCheckSite.Get(), pProductName))
    return true;
  std::snprintf(mMessage, sizeof(mMessage), "%s", "The version-check address is too long");
  return false;
}

bool IMPlugPaths::CheckForUpdate(const char* pProductName)
{
  WDL_String url;
  // Reset before the attempt, so when the address cannot be made, mResultCode stays -1 and code
  // stays kVersionCheckFailed while mMessage holds the reason.
  mResultCode = -1;
  mMessage[0] = '\0';
  int code = kVersionCheckFailed;
  if (MakeUpdateCheckURL(url, pProductName))
  {
    int curlResult = -1;
    code = FetchAndCompareVersion(url.Get(), mMessage, curlResult, mVersionCheckTransferLimitMs);
    mResultCode = curlResult;
  }
  return FinishManualCheck(code);
}

bool IMPlugPaths::StartUpdateCheck(const char* pProductName, bool manual)
{
  if (mUpdateCheckWorker.IsBusy())
    return false;
  WDL_String url;
  if (!MakeUpdateCheckURL(url, pProductName))
    url.Set(""); // the worker's transfer then fails like one without a service
  return mUpdateCheckWorker.Start(url.Get(), mVersionCheckTransferLimitMs, manual);
}

bool IMPlugPaths::ServeUpdateCheck(int& code, bool& manual)
{
  CUpdateCheckWorker::Result result;
  if (!mUpdateCheckWorker.TakeResult(result))
    return false;
  code = result.code;
  manual = result.manual;
  // Only a manual check touches mMessage, mResultCode and the message box; an automatic result is
  // just handed back to the caller.
  if (manual)
  {
    mResultCode = result.curlResult;
    // The "%s" format keeps any percent sign in the worker's error text literal, and snprintf
    // truncates the text to mMessage's size.
    std::snprintf(mMessage, sizeof(mMessage), "%s", result.errorText);
    FinishManualCheck(code);
  }
  return true;
}

bool IMPlugPaths::FinishManualCheck(int code)
{
  // The message is kept even when no message box can be shown.
  mUpdateCheckMessage = GetVersionCheckMessage(code);
  ShowMessageBox(mUpdateCheckMessage, "Check for update");
  return code == kVersionCheckUpdate;
}

void IMPlugPaths::ShowMessageBox(const char* pText, const char* pTitle)
{
  // The box belongs to the editor: without its graphics there is none to show.
  if (mMessageBoxFunc && mOwner && mOwner->GetUI())
    mMessageBoxFunc(pText, pTitle);
}
