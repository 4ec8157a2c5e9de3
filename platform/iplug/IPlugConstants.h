#pragma once
// Values shared by every part of the framework layer.

#include <cstdint>

namespace iplug {

// One audio sample as the framework hands it to the plug-in: 64-bit floating point.
using sample = double;

// Who changed a parameter. The plug-in's change handler looks at the first four; the rest exist
// so that a handler can ignore what it does not know.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6
};

// The direction of an audio bus.
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// The kind of plug-in the configuration describes.
enum EIPlugPluginType
{
  kEffect = 0,
  kInstrument = 1,
  kMIDIEffect = 2
};

// A four-character code: the first character lands in the most significant byte.
constexpr int32_t MakeFourCC(char a, char b, char c, char d)
{
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24)
                              | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16)
                              | (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8)
                              | static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

// Normalised values travel between host, editor and plug-in in [0, 1].
constexpr int kNoParameter = -1;
constexpr int kNoTag = -1;

// Interval of the editor timer that drives the plug-in's idle task.
constexpr int kIdleTimerIntervalMs = 20;

} // namespace iplug
