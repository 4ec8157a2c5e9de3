#pragma once
// The VST2 interface as the wrapper and the tools use it: Debian's fst header (used in place), and
// the few ABI numbers that header leaves unnamed.

#include <pluginterfaces/fst/aeffectx.h>

#include <cstdint>

namespace iplug {
namespace vst2 {

// Dispatcher opcodes the header does not name.
constexpr int kEffSetBypass = 44;  // value: 1 bypassed, 0 processing
constexpr int kEffGetTailSize = 52;
constexpr int kEffIdle = 53;       // periodic idle call of hosts that were asked for it

// Host callback opcodes the header does not name.
constexpr int kAudioMasterIdle = 3;
constexpr int kAudioMasterIOChanged = 13; // numInputs, numOutputs or initialDelay changed
constexpr int kAudioMasterNeedIdle = 14;  // asks the host for kEffIdle calls
constexpr int kAudioMasterUpdateDisplay = 42;

// AEffect flag the header does not name: a mono layout is offered too.
constexpr int kEffFlagsCanMono = 1 << 3;

// Pin property flags.
constexpr int kPinIsActive = 1 << 0;
constexpr int kPinIsStereo = 1 << 1;

// The AEffect record ends with 56 reserved bytes that the header leaves out.
constexpr int kAEffectReservedBytes = 56;

// Text capacities of the dispatcher's string calls, terminating zero included. The interface
// names 8 characters for parameter texts; every current host passes a larger buffer, and 32
// keeps the parameters' names whole.
constexpr int kParamTextCapacity = 32;
constexpr int kProgramNameCapacity = 25;
constexpr int kEffectNameCapacity = 32;
constexpr int kVendorTextCapacity = 64;

// The vendor-specific gain-reduction query: index 'PreS', value 'GRdB'.
constexpr int32_t kVendorPreSonus = CCONST('P', 'r', 'e', 'S');
constexpr int32_t kVendorGainReductionDb = CCONST('G', 'R', 'd', 'B');

// Chunk header: magic 'pfft' and the framework's chunk version, little-endian int32 each.
constexpr int32_t kChunkMagic = CCONST('p', 'f', 'f', 't');
constexpr int32_t kChunkVersion = 0x10000;

} // namespace vst2
} // namespace iplug
