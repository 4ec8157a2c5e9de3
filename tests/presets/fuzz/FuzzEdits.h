#pragma once
// Shared by the fuzz targets of states, texts and files: an input is either used as it is or read as an edit script on a
// valid sample (two bytes of truncation length, then triples of position high byte, position low
// byte and value), which reaches the parts behind a frame or a document's checks far sooner than
// random bytes do.

#include "plugin/Sheercut.h"
#include "util/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzzedits {

// What a target keeps from one input to the next: the instance it fuzzes and the valid sample
// its edit scripts start from.
struct FuzzTarget
{
  std::unique_ptr<Sheercut> mPlug;
  std::vector<uint8_t> mValid;
};

inline FuzzTarget& Target()
{
  static FuzzTarget target;
  return target;
}

inline std::vector<uint8_t> ApplyEdits(const std::vector<uint8_t>& valid, const uint8_t* pData, size_t size)
{
  std::vector<uint8_t> bytes = valid;
  if (size < 2 || bytes.empty())
    return bytes;
  const size_t keep = (static_cast<size_t>(pData[0]) << 8 | pData[1]) * bytes.size() / 65535;
  for (size_t i = 2; i + 2 < size; i += 3)
  {
    const size_t pos = (static_cast<size_t>(pData[i]) << 8 | pData[i + 1]) % bytes.size();
    bytes[pos] = pData[i + 2];
  }
  bytes.resize(keep);
  return bytes;
}

// The input as it is when it starts with one of the prefixes, otherwise as edits on valid.
inline std::vector<uint8_t> InputOrEdits(const std::vector<uint8_t>& valid, const uint8_t* pData, size_t size,
                                         std::initializer_list<const char*> rawPrefixes)
{
  for (const char* pPrefix : rawPrefixes)
  {
    const std::string prefix(pPrefix);
    if (size >= prefix.size() && std::string(reinterpret_cast<const char*>(pData), prefix.size()) == prefix)
      return std::vector<uint8_t>(pData, pData + size);
  }
  return ApplyEdits(valid, pData, size);
}

// Sets every parameter to 37 % of its range (oversampling off when asked, which keeps the
// instance quick to set up), so a sample made from the instance differs from the defaults.
inline void MoveEveryParam(Sheercut& plug, bool oversamplingOff)
{
  for (int i = 0; i < plug.NParams(); ++i)
  {
    iplug::IParam* pParam = plug.GetParam(i);
    const bool oversampling = i == kOSMode || i == kOSOfflineMode;
    pParam->Set(oversampling && oversamplingOff ? 0.0 : pParam->GetMin() + 0.37 * pParam->GetRange());
  }
}

// Points the instances a target builds at a data folder that does not exist, so no default
// preset or user preset of the machine takes part.
inline void UseNoDataFolder() { setenv("XDG_DATA_HOME", "/nonexistent/sheercut-fuzz", 1); }

// Inputs that once made the XML parser read past its text, run by every target that reaches it at
// start-up, so that each bounded run checks them again under the sanitizers.
inline std::vector<std::string> XMLRegressionTexts()
{
  return {"<?xml version=\"1.0\" ?><a b=\"\xF0", "<a b=\"\xE2\x82", "<a>\xF4", "<a b='x'>\xC3",
          "<!--\xF0", "<a><![CDATA[\xE0\xA0"};
}

using testutil::FuzzRequire;

} // namespace fuzzedits
