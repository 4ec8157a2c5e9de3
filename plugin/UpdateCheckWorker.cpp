/*
 * Runs one version check on a worker thread. Start resets the result and flags and launches the
 * thread, which writes mResult and then releases mDone; TakeResult acquires mDone, joins and
 * copies the result, then clears mBusy so that a later Start can run.
 */
#include "plugin/UpdateCheckWorker.h"

CUpdateCheckWorker::~CUpdateCheckWorker() { Stop(); }

void CUpdateCheckWorker::Stop()
{
  // The raised flag makes the transfer's progress callback end the transfer, so the join does not
  // wait out the transfer limit.
  mAbort.store(true);
  if (mThread.joinable())
    mThread.join();
}

bool CUpdateCheckWorker::Start(const char* pURL, long transferLimitMs, bool manual)
{
  if (mBusy || !pURL)
    return false;
  if (mThread.joinable())
    mThread.join();
  mURL = pURL;
  mTransferLimitMs = transferLimitMs;
  mResult = Result();
  mResult.manual = manual;
  mDone.store(false);
  mAbort.store(false);
  mBusy = true;
  try
  {
    mThread = std::thread([this] {
      mResult.code = FetchAndCompareVersion(mURL.c_str(), mResult.errorText, mResult.curlResult, mTransferLimitMs,
                                            &mAbort);
      mDone.store(true, std::memory_order_release);
    });
  }
  catch (...)
  {
    // No thread to be had: the check fails as a transfer that could not start.
    mResult.code = kVersionCheckNoHandle;
    mDone.store(true, std::memory_order_release);
  }
  return true;
}

bool CUpdateCheckWorker::TakeResult(Result& result)
{
  if (!mBusy || !mDone.load(std::memory_order_acquire))
    return false;
  if (mThread.joinable())
    mThread.join();
  result = mResult;
  mBusy = false;
  return true;
}
