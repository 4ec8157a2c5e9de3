#pragma once
// One version check at a time on a thread of its own, so that the editor thread never waits for
// the network. The editor thread starts a check and, on a later tick, takes its result; the
// destructor stops a check that still runs (within about a second, also while it resolves the
// host name or waits on a silent server) and joins the thread, so an instance may close at any
// time.

#include "plugin/VersionCheck.h"

#include <atomic>
#include <string>
#include <thread>

class CUpdateCheckWorker
{
public:
  struct Result
  {
    int code = kVersionCheckNoHandle; // an EVersionCheckResult
    int curlResult = -1;              // the transfer library's result code
    char errorText[kVersionCheckErrorTextSize] = {};
    bool manual = false;
  };

  CUpdateCheckWorker() = default;
  ~CUpdateCheckWorker();
  CUpdateCheckWorker(const CUpdateCheckWorker&) = delete;
  CUpdateCheckWorker& operator=(const CUpdateCheckWorker&) = delete;

  // [main-thread] Starts fetching url (see FetchAndCompareVersion); false, starting nothing, while
  // an earlier check runs or its result has not been taken.
  bool Start(const char* pURL, long transferLimitMs, bool manual);
  // [main-thread] True, with the result, once for every check that finished.
  bool TakeResult(Result& result);
  // [main-thread] A check runs or its result waits.
  bool IsBusy() const { return mBusy; }

private:
  void Stop();

  std::thread mThread;
  bool mBusy = false;
  std::atomic<bool> mDone{false};
  std::atomic<bool> mAbort{false};
  // Written by the check's thread before it sets mDone, read by the editor thread after.
  Result mResult;
  std::string mURL;
  long mTransferLimitMs = kVersionCheckTransferLimitMs;
};
