/*
 * Reads the whole file in 16 KB chunks and hands the bytes to FromData, so a file that cannot be
 * opened gives the same empty ISVG as bytes that hold no SVG.
 */
#include "platform/iplug/graphics/ISVG.h"

#include "platform/os/FileAccess.h"

#include <cstdio>
#include <vector>

namespace iplug {
namespace igraphics {

ISVG ISVG::FromFile(const char* path, float dpi)
{
  FILE* pFile = os::OpenFile(path, "rb");
  if (!pFile)
    return ISVG();
  std::vector<unsigned char> bytes;
  unsigned char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(pFile);
  return FromData(bytes.data(), bytes.size(), dpi);
}

} // namespace igraphics
} // namespace iplug
