#pragma once
// The checks of the fuzz targets. A failed check says which invariant the input broke before it
// stops the run, so that libFuzzer's report of the input (a "deadly signal") comes with the reason.

#include <cstdio>
#include <cstdlib>

namespace testutil {

// Stops the run when condition is false, printing what failed and, when index is not negative,
// where (a parameter's index, a sample's).
inline void FuzzRequire(bool condition, const char* what, long index = -1)
{
  if (condition)
    return;
  if (index >= 0)
    std::fprintf(stderr, "fuzz check failed: %s (at %ld)\n", what, index);
  else
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

} // namespace testutil
