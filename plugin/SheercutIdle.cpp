// The plug-in's idle task on the editor timer.

#include "plugin/Sheercut.h"

#include "plugin/HostIdentification.h"

void Sheercut::OnIdle()
{
  // A latency computed by the parameter handler reaches every identified host from here, except
  // Pro Tools, which takes it from the audio thread.
  ReportPendingLatency();

  if (!mUIOpen)
    return;
}
