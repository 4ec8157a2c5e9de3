#pragma once
// The online version check: one HTTP GET of the maker's version-check service, whose answer begins
// with the newest version as "major.minor.patch", compared with this plug-in's own version.
//
// [any-thread but the audio thread] Blocks the calling thread for the length of the transfer: at
// most the overall transfer limit, or until the caller's abort flag is raised. The plug-in runs it
// on a thread of its own (CUpdateCheckWorker), never on the editor or the audio thread.

#include "platform/iplug/WDL_String.h"

#include <atomic>

// Where the service lives and how long a check may take.
constexpr const char* kVersionCheckSite = "https://versioncheck.kestrune.example";
constexpr long kVersionCheckConnectTimeoutSec = 25;
// A server that accepts the connection and then stalls would otherwise hold the editor thread
// forever: the whole transfer, connection included, ends after this long.
constexpr long kVersionCheckTransferLimitMs = 30000;
// An answer longer than this is not a version answer; the transfer stops there.
constexpr size_t kVersionCheckMaxAnswerBytes = 64 * 1024;
// Size of the buffer that receives the transfer library's error text.
constexpr int kVersionCheckErrorTextSize = 1024;

// Result codes of FetchAndCompareVersion.
enum EVersionCheckResult
{
  kVersionCheckNoHandle = -1,    // the transfer library gave no transfer handle
  kVersionCheckFailed = 0,       // no connection, time-out, HTTP error status, transfer error
  kVersionCheckNotFound = 1,     // the answer does not begin with "%d.%d.%d"
  kVersionCheckUpToDate = 3,     // the service's version equals ours
  kVersionCheckUpdate = 4,       // the service's version is newer
  kVersionCheckOlder = 5         // the service's version is older
};

/** url becomes site + "/versioncheck?productname=" + the product name, percent-encoded where it
 * is not an unreserved URL character. False (url empty) when the result would exceed 1023
 * characters or an argument is null. */
bool MakeVersionCheckURL(WDL_String& url, const char* pSite, const char* pProductName);

/** Reads "%d.%d.%d" from the start of text and gives (a * 100 + b) * 100 + c; false when the text
 * does not begin with three numbers in that form (or one of them does not fit an int). */
bool ParseVersionNumber(const char* pText, long long& version);

/** Fetches url and compares the answer's version with kPluginVersionStr. Writes the transfer
 * library's error text for its result into pErrorText (kVersionCheckErrorTextSize chars, may be
 * null) and its result code into curlResult. Answers with an HTTP status outside 200..299 count
 * as failed transfers. transferLimitMs bounds the whole transfer (a value <= 0 gives the default
 * limit, never none). Raising *pAbort (when given) ends the transfer within about a second as a
 * failed one. Returns an EVersionCheckResult. */
int FetchAndCompareVersion(const char* pURL, char* pErrorText, int& curlResult,
                           long transferLimitMs = kVersionCheckTransferLimitMs,
                           const std::atomic<bool>* pAbort = nullptr);

/** The message the manual check shows for a result code ("Unknown" for any other code). */
const char* GetVersionCheckMessage(int result);

/** The transfer library's write callback: appends size * count bytes to the std::string at
 * pAnswer and returns that count; returns 0 (the transfer stops) once the answer would exceed
 * kVersionCheckMaxAnswerBytes. */
size_t CurlWriteToString(char* pData, size_t size, size_t count, void* pAnswer);
