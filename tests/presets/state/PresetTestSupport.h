#pragma once
// Shared by the preset and state tests: a plug-in whose data folder lies in a fresh temporary
// folder, and small helpers to look at parameters and chunks.

#include "plugin/Sheercut.h"
#include "util/ScopedDataHome.h"
#include "util/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace presettest {

using testutil::ScopedDataHome;

inline std::unique_ptr<Sheercut> MakePlug()
{
  return std::make_unique<Sheercut>(iplug::InstanceInfo{});
}

inline std::vector<double> ParamValues(const Sheercut& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i)
    values.push_back(plug.GetParam(i)->Value());
  return values;
}

inline std::vector<double> ABValues(const Sheercut& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NEntries(); ++i)
    values.push_back(plug.GetStoredValue(i));
  return values;
}

// A value of the parameter's range other than its default, drawn from rng (on the parameter's
// step for stepped parameters, on a 0.01 grid otherwise so it survives the six-decimal text).
inline double OtherValue(const iplug::IParam& param, std::mt19937& rng)
{
  for (int attempt = 0; attempt < 64; ++attempt)
  {
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    double value = param.GetMin() + u * param.GetRange();
    value = param.GetStepped() ? param.Constrain(value) : std::round(value * 100.0) / 100.0;
    value = param.Constrain(value);
    if (value != param.GetDefault())
      return value;
  }
  return param.GetDefault() == param.GetMin() ? param.GetMax() : param.GetMin();
}

// Sets every parameter to a value other than its default; returns the values set.
inline std::vector<double> SetAllToOtherValues(Sheercut& plug, unsigned seed)
{
  std::mt19937 rng(seed);
  for (int i = 0; i < plug.NParams(); ++i)
    plug.GetParam(i)->Set(OtherValue(*plug.GetParam(i), rng));
  return ParamValues(plug);
}

// The length-prefixed text at pos of a chunk.
inline std::string TextAt(const iplug::IByteChunk& chunk, int pos)
{
  int32_t length = 0;
  const int textPos = chunk.Get(&length, pos);
  if (textPos < 0 || length < 0 || length > chunk.Size() - textPos)
    return std::string();
  return std::string(reinterpret_cast<const char*>(chunk.GetData()) + textPos, static_cast<size_t>(length));
}

inline iplug::IByteChunk ChunkOf(const std::string& bytes)
{
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

inline std::string BytesOf(const iplug::IByteChunk& chunk)
{
  return chunk.Size() ? std::string(reinterpret_cast<const char*>(chunk.GetData()), static_cast<size_t>(chunk.Size()))
                      : std::string();
}

// Little-endian int32 as four bytes.
inline std::string Int32(int32_t v)
{
  std::string s(4, '\0');
  std::memcpy(&s[0], &v, 4);
  return s;
}

// A length-prefixed text as IByteChunk::PutStr stores it.
inline std::string LengthPrefixed(const std::string& text)
{
  return Int32(static_cast<int32_t>(text.size())) + text;
}

// A preset document as this plug-in writes it, with the given header fields and Param lines.
inline std::string Document(const std::string& presetElement, const std::string& params,
                            const std::string& vendor = "Kestrune", const std::string& name = "Sheercut")
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n    <PluginVendor>" + vendor +
         "</PluginVendor>\n    <PluginName>" + name +
         "</PluginName>\n    <PluginVersion>v1.0.3</PluginVersion>\n    " + presetElement + "\n        <Parameter>\n" +
         params + "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
}

inline std::string ParamLine(const std::string& name, const std::string& val)
{
  return "            <Param name=\"" + name + "\" val=\"" + val + "\" />\n";
}

} // namespace presettest
