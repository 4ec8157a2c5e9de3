/*
 * Builds the service URL, fetches it with libcurl and turns the answer into a result code.
 * FetchAndCompareVersion wraps one easy handle in the library's global set-up and clean-up. Fetch
 * sets the options and collects the body into a string through CurlWriteToString. It then rejects
 * transfer errors and non-2xx statuses, parses both versions with ParseVersionNumber and compares
 * the packed numbers.
 */
#include "plugin/VersionCheck.h"

#include "plugin/SheercutConfig.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <string>

namespace {

constexpr int kMaxURLLength = 1023;

bool IsUnreserved(unsigned char c)
{
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// One "%d" as the C library reads it: blanks, an optional sign, at least one digit.
bool ReadInt(const char*& p, long long& value)
{
  while (std::isspace(static_cast<unsigned char>(*p)))
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-')
    negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p)))
    return false;
  long long magnitude = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)))
  {
    magnitude = magnitude * 10 + (*p++ - '0');
    // The bound INT_MAX + 1 lets "-2147483648" through and stops long digit runs before the long
    // long can overflow; the range test below then rejects "+2147483648".
    if (magnitude > static_cast<long long>(INT_MAX) + 1)
      return false;
  }
  value = negative ? -magnitude : magnitude;
  return value >= INT_MIN && value <= INT_MAX;
}

void WriteErrorText(char* pErrorText, const char* pText)
{
  if (pErrorText)
    std::snprintf(pErrorText, kVersionCheckErrorTextSize, "%s", pText);
}

// The transfer library's progress callback: a non-zero answer ends the transfer.
int AbortWhenAsked(void* pAbort, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
  // The flag is read on every progress call, so once it is raised the transfer ends as a callback
  // abort, which Fetch reports as kVersionCheckFailed.
  return static_cast<const std::atomic<bool>*>(pAbort)->load() ? 1 : 0;
}

// The transfer itself, between the library's global set-up and clean-up.
int Fetch(CURL* pCurl, const char* pURL, char* pErrorText, int& curlResult, long transferLimitMs,
          const std::atomic<bool>* pAbort)
{
  std::string answer;
  curl_easy_setopt(pCurl, CURLOPT_URL, pURL);
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, CurlWriteToString);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, kVersionCheckConnectTimeoutSec);
  // Zero would mean "no limit" to the library: never without one.
  curl_easy_setopt(pCurl, CURLOPT_TIMEOUT_MS, transferLimitMs > 0 ? transferLimitMs : kVersionCheckTransferLimitMs);
  // The plug-in lives in a host with many threads: no signals for the resolver's time-out.
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
  // An error page (status 400 and above) is a failed transfer, not an answer.
  curl_easy_setopt(pCurl, CURLOPT_FAILONERROR, 1L);
  if (pAbort)
  {
    curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, AbortWhenAsked);
    curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(pAbort));
    // The library calls the progress function only while NOPROGRESS is cleared; without a flag, no
    // callback is installed and only the time limits end the transfer.
    curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
  }

  const CURLcode code = curl_easy_perform(pCurl);
  curlResult = static_cast<int>(code);
  WriteErrorText(pErrorText, curl_easy_strerror(code));
  if (code != CURLE_OK)
    return kVersionCheckFailed;

  // Redirects are not followed, so a 3xx answer carries no version either.
  long status = 0;
  curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299)
  {
    if (pErrorText)
      std::snprintf(pErrorText, kVersionCheckErrorTextSize, "The server answered with HTTP status %ld", status);
    return kVersionCheckFailed;
  }

  long long theirs = 0;
  long long ours = 0;
  // A body that does not begin with a version and an own version string that does not parse both
  // give kVersionCheckNotFound.
  if (!ParseVersionNumber(answer.c_str(), theirs) || !ParseVersionNumber(kPluginVersionStr, ours))
    return kVersionCheckNotFound;
  if (theirs == ours)
    return kVersionCheckUpToDate;
  return theirs > ours ? kVersionCheckUpdate : kVersionCheckOlder;
}

} // namespace

bool MakeVersionCheckURL(WDL_String& url, const char* pSite, const char* pProductName)
{
  url.Set("");
  if (!pSite || !pProductName)
    return false;
  std::string text(pSite);
  text += "/versioncheck?productname=";
  for (const char* p = pProductName; *p; ++p)
  {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (IsUnreserved(c))
    {
      text += static_cast<char>(c);
    }
    else
    {
      char escaped[4];
      // Each byte outside the unreserved set becomes three characters, for example a space becomes
      // "%20"; the 4-byte buffer holds those three and the terminator.
      std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
      text += escaped;
    }
  }
  // The limit applies to the encoded text, so each escaped byte counts as three; url is already
  // empty when this returns false.
  if (text.size() > static_cast<size_t>(kMaxURLLength))
    return false;
  return url.Set(text.c_str());
}

bool ParseVersionNumber(const char* pText, long long& version)
{
  if (!pText)
    return false;
  const char* p = pText;
  long long a = 0, b = 0, c = 0;
  // ReadInt skips leading blanks, so " 1. 2.3" parses, but each dot must follow its digits
  // directly, and text after the third number is ignored.
  if (!ReadInt(p, a) || *p++ != '.' || !ReadInt(p, b) || *p++ != '.' || !ReadInt(p, c))
    return false;
  // "1.2.3" gives (1 * 100 + 2) * 100 + 3 = 10203, and "1.10.0" gives 11000, which compares as
  // newer.
  version = (a * 100 + b) * 100 + c;
  return true;
}

int FetchAndCompareVersion(const char* pURL, char* pErrorText, int& curlResult, long transferLimitMs,
                           const std::atomic<bool>* pAbort)
{
  if (pErrorText)
    pErrorText[0] = '\0';
  curl_global_init(CURL_GLOBAL_ALL);
  int result = kVersionCheckNoHandle;
  if (CURL* pCurl = curl_easy_init())
  {
    result = Fetch(pCurl, pURL ? pURL : "", pErrorText, curlResult, transferLimitMs, pAbort);
    curl_easy_cleanup(pCurl);
  }
  curl_global_cleanup();
  return result;
}

const char* GetVersionCheckMessage(int result)
{
  switch (result)
  {
    case kVersionCheckFailed: return "Service not available";
    case kVersionCheckNotFound: return "Product not found";
    case kVersionCheckUpToDate: return "Plugin is up to date";
    case kVersionCheckUpdate: return "Plugin update is available";
    case kVersionCheckOlder: return "Older plugin version available";
    default: return "Unknown";
  }
}

size_t CurlWriteToString(char* pData, size_t size, size_t count, void* pAnswer)
{
  std::string& answer = *static_cast<std::string*>(pAnswer);
  const size_t bytes = size * count;
  // The check subtracts from the limit rather than adding to the current length, so the sum cannot
  // wrap. Returning anything but bytes makes the library end the transfer with a write error,
  // which counts as a failed check.
  if (bytes > kVersionCheckMaxAnswerBytes - answer.size())
    return 0;
  answer.append(pData, bytes);
  return bytes;
}
