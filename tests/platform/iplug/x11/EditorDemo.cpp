// Opens the demo editor as a top-level window on $DISPLAY and runs it the way a host's UI thread
// would: wait on the X connection's descriptor, handle events, tick every 20 ms. Parameter changes
// are printed. Closes with the window's close box, or after the number of seconds given as the
// first argument.

#include "DemoPlug.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

int main(int argc, char** argv)
{
  using namespace x11demo;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  const float scale = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 1.f;
  DemoPlug plug(scale > 0.f ? scale : 1.f);
  if (!plug.OpenWindow(nullptr))
  {
    std::fprintf(stderr, "editor-demo: no X display\n");
    return 1;
  }
  IGraphicsLinux* pUI = plug.UI();
  const auto start = std::chrono::steady_clock::now();
  auto nextTick = start;
  size_t reported = 0;
  while (!pUI->IsCloseRequested())
  {
    const auto now = std::chrono::steady_clock::now();
    if (seconds > 0.0 && now - start > std::chrono::duration<double>(seconds))
      break;
    const int waitMs = static_cast<int>(
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count()));
    pollfd pfd = {pUI->GetEventFD(), POLLIN, 0};
    if (poll(&pfd, 1, waitMs) > 0)
      pUI->ProcessEvents();
    if (std::chrono::steady_clock::now() >= nextTick)
    {
      plug.OnTimer();
      nextTick += std::chrono::milliseconds(20);
    }
    for (; reported < plug.mChanges.size(); ++reported)
      std::printf("%s = %g\n", plug.GetParam(plug.mChanges[reported].paramIdx)->GetName(), plug.mChanges[reported].value);
    std::fflush(stdout);
  }
  plug.CloseWindow();
  return 0;
}
