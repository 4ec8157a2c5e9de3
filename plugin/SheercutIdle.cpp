// The plug-in's idle task on the editor timer.

#include "plugin/Sheercut.h"

#include "plugin/HostIdentification.h"

std::atomic<bool> gAutoUpdateCheckDone{false};
std::atomic<bool> gUpdateAvailable{false};

void Sheercut::OnIdle()
{
  // A latency computed by the parameter handler reaches every identified host from here, except
  // Pro Tools, which takes it from the audio thread.
  PrepareRequestedRenderMode();
  ReportPendingLatency();

  if (!mUIOpen)
    return;
  // Everything else works on the open editor: its half of the plug-in does it.
  if (mEditor)
    mEditor->OnIdle();
}

void Sheercut::OnUIOpen()
{
  SendCurrentParamValuesFromDelegate();
  mUIOpen = true;
}

void Sheercut::OnUIClose() { mUIOpen = false; }
