#pragma once
// The host identifiers (the framework's host enumeration) whose VST3 rules differ.

namespace iplug {
namespace vst3host {

constexpr int kCakewalk = 5;       // every bus of a block counts as active
constexpr int kArdour = 28;        // any bus arrangement is accepted
constexpr int kWavelab = 31;       // state reads that report failure may still deliver bytes
constexpr int kWavelabElements = 32;
constexpr int kAudacity = 39;      // every bus of a block counts as active
constexpr int kMixbus32C = 51;     // any bus arrangement is accepted
constexpr int kMixbus = 68;        // any bus arrangement is accepted

} // namespace vst3host
} // namespace iplug
