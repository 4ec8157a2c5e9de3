#pragma once

// Builds .clp texts by hand for the tests: the 116 bytes laid out field by field (magic, int32
// version, 13 doubles, magic; little-endian) and printed as "%02X" pairs.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace clptest
{

static_assert(sizeof(double) == 8, "IEEE 754 doubles");

inline bool HostIsLittleEndian()
{
  const uint16_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

inline std::string Hex(const std::vector<unsigned char>& bytes)
{
  std::string text;
  char pair[3];
  for (unsigned char b : bytes)
  {
    std::snprintf(pair, sizeof(pair), "%02X", b);
    text += pair;
  }
  return text;
}

struct ClpLayout
{
  unsigned char magic[4] = {' ', 'P', 'L', 'C'};
  int32_t version = 1;
  std::vector<double> values;
  unsigned char trailingMagic[4] = {' ', 'P', 'L', 'C'};
};

inline std::vector<unsigned char> Bytes(const ClpLayout& layout)
{
  std::vector<unsigned char> bytes(layout.magic, layout.magic + 4);
  unsigned char version[4];
  std::memcpy(version, &layout.version, 4); // little-endian host
  bytes.insert(bytes.end(), version, version + 4);
  for (double v : layout.values)
  {
    unsigned char b[8];
    std::memcpy(b, &v, 8);
    bytes.insert(bytes.end(), b, b + 8);
  }
  bytes.insert(bytes.end(), layout.trailingMagic, layout.trailingMagic + 4);
  return bytes;
}

inline std::string Text(const ClpLayout& layout) { return Hex(Bytes(layout)); }

// Thirteen distinct values inside every clip-response parameter's range.
inline std::vector<double> SampleValues()
{
  return {3.0, 1.0, 1.0, 12.5, 20.0, 70.0, 35.0, 90.0, 44.4, 10.0, 80.0, 25.0, 60.0};
}

} // namespace clptest
