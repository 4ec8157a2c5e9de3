#pragma once
// Damaged forms of a valid state container, as a careless or hostile host hands them back: empty
// and random data, other versions and tags, sizes with flipped bits or 0x7fffffff, truncations,
// texts from another vendor or plug-in and texts with a stray element. Every one of them must be
// refused as a whole, whatever the format around it.
//
// Only the container layout is assumed: "RIFF" R 1 "KRCM" "KRCS" k 1 T <text> [pad] "KREA" a 1 U
// <text> [pad], integers 32-bit little-endian.

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPlugConstants.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace testutil {

struct DamagedState
{
  std::string what;
  std::vector<unsigned char> bytes;
};

// Position of the "KREA" tag in a container that starts at 0.
inline size_t ABSubChunkPos(const std::vector<unsigned char>& container)
{
  int32_t k = 0;
  std::memcpy(&k, container.data() + 20, 4);
  return 24 + static_cast<size_t>(k) + (k % 2 != 0 ? 1 : 0);
}

inline std::vector<DamagedState> MakeDamagedStates(const std::vector<unsigned char>& container)
{
  std::vector<DamagedState> states;
  const size_t q = ABSubChunkPos(container);
  if (container.size() < q + 16 || std::memcmp(container.data() + q, "KREA", 4) != 0)
    return states; // not a full state container: the caller's ASSERT on the count catches it

  auto add = [&](std::string what, std::vector<unsigned char> bytes) {
    states.push_back({std::move(what), std::move(bytes)});
  };
  auto withInt = [&](size_t pos, int32_t value) {
    std::vector<unsigned char> bytes = container;
    std::memcpy(&bytes[pos], &value, 4);
    return bytes;
  };
  auto withText = [&](size_t from, const char* pFind, const char* pReplacement) {
    std::vector<unsigned char> bytes = container;
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(pFind, from);
    if (at != std::string::npos && std::strlen(pFind) == std::strlen(pReplacement))
      std::memcpy(&bytes[at], pReplacement, std::strlen(pReplacement));
    return bytes;
  };
  auto prefix = [&](size_t length) { return std::vector<unsigned char>(container.begin(), container.begin() + long(length)); };

  add("empty", {});
  std::mt19937 rng(20260119);
  std::vector<unsigned char> noise(container.size());
  for (auto& byte : noise)
    byte = static_cast<unsigned char>(rng());
  add("random bytes", noise);
  std::vector<unsigned char> riffNoise = noise;
  std::memcpy(riffNoise.data(), "RIFF", 4);
  add("random bytes behind RIFF", riffNoise);

  add("container version 2", withInt(8, 2));
  add("other form tag", withText(0, "KRCM", "KRCX"));
  add("parameter sub-chunk version 2", withInt(24, 2));
  add("A/B sub-chunk version 2", withInt(q + 8, 2));
  add("parameter sub-chunk size 0", withInt(20, 0));
  add("A/B sub-chunk size 0", withInt(q + 4, 0));

  const struct
  {
    const char* name;
    size_t pos;
  } sizes[] = {{"container size", 4}, {"parameter sub-chunk size", 20}, {"parameter text length", 28},
               {"A/B sub-chunk size", q + 4}, {"A/B text length", q + 12}};
  for (const auto& size : sizes)
  {
    int32_t value = 0;
    std::memcpy(&value, &container[size.pos], 4);
    add(std::string(size.name) + " 0x7fffffff", withInt(size.pos, 0x7fffffff));
    add(std::string(size.name) + " negative", withInt(size.pos, -8));
    for (int bit : {0, 1, 2, 5, 11, 30})
      add(std::string(size.name) + " with bit " + std::to_string(bit) + " flipped",
          withInt(size.pos, static_cast<int32_t>(static_cast<uint32_t>(value) ^ (1u << bit))));
  }

  add("cut inside the container size", prefix(6));
  add("cut inside the parameter text", prefix(q / 2));
  add("cut right after KREA", prefix(q + 4));
  add("cut inside the A/B text", prefix(container.size() - 40));
  add("cut before the last byte", prefix(container.size() - 1));

  add("parameter text from another vendor", withText(0, "<PluginVendor>Kestrune<", "<PluginVendor>Kestrunf<"));
  add("parameter text from another plug-in", withText(0, "<PluginName>Sheercut<", "<PluginName>Sheerkut<"));
  add("A/B text from another plug-in", withText(q, "<PluginName>Sheercut<", "<PluginName>Sheerkut<"));
  add("parameter text that is no XML", withText(0, "<PresetXMLTree", "[PresetXMLTree"));
  add("A/B text that is no XML", withText(q, "<PresetXMLTree", "[PresetXMLTree"));
  // The 60th "Param" of each text renamed: the elements before it are fine.
  auto strayElement = [&](size_t from) {
    std::vector<unsigned char> bytes = container;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = from;
    for (int i = 0; i < 60 && at != std::string::npos; ++i)
      at = text.find("<Param ", at + 1);
    if (at != std::string::npos)
      std::memcpy(&bytes[at], "<Parax ", 7);
    return bytes;
  };
  add("stray element among the parameters", strayElement(0));
  add("stray element among the A/B entries", strayElement(q));
  return states;
}

// A state container of plug with every parameter and every A/B entry at a value of its own, drawn
// from seed. The oversampling modes stay off, which keeps loading it fast. Plug is Sheercut (a
// template, so that this header needs no plug-in).
template <class Plug>
std::vector<unsigned char> DistinctStateContainer(Plug& plug, unsigned seed)
{
  std::mt19937 rng(seed);
  auto valueOf = [&](const auto& param) {
    const double u = std::uniform_real_distribution<double>(0.05, 0.95)(rng);
    return param.Constrain(param.GetMin() + u * param.GetRange());
  };
  for (int i = 0; i < plug.NParams(); ++i)
    plug.GetParam(i)->Set(valueOf(*plug.GetParam(i)));
  plug.GetParam(4)->Set(0.0); // "OS mode"
  plug.GetParam(5)->Set(0.0); // "OS offline mode"
  plug.OnParamReset(iplug::kPresetRecall);
  for (int i = 0; i < plug.NEntries(); ++i)
    plug.SetStoredValue(i, valueOf(*plug.GetParam(plug.GetEntryParamIdx(i))));
  iplug::IByteChunk chunk;
  plug.SerializeState(chunk);
  return std::vector<unsigned char>(chunk.GetData(), chunk.GetData() + chunk.Size());
}

} // namespace testutil
