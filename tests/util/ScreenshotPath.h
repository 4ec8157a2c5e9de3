#pragma once
// Where a test program saves the screenshots it takes, for a look by eye: its build folder, named
// by the program's SHEERCUT_SCREENSHOT_DIR.

#include <string>

#ifndef SHEERCUT_SCREENSHOT_DIR
#error "a test program that saves screenshots defines SHEERCUT_SCREENSHOT_DIR"
#endif

namespace testutil
{

inline std::string ScreenshotPath(const std::string& fileName)
{
  return std::string(SHEERCUT_SCREENSHOT_DIR) + "/" + fileName;
}

} // namespace testutil
