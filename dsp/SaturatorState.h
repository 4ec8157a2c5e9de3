#pragma once
// Helpers shared by the shapers' recursive states.

#include <cmath>

// Recursive states that decay in silence (feedback, DC tracker) are set to 0 below this
// magnitude, about 600 dB under full scale, so they never reach denormal numbers.
constexpr double kSaturatorStateFloor = 1e-30;

inline double FlushTiny(double v) { return std::fabs(v) < kSaturatorStateFloor ? 0.0 : v; }

// The shapers' DC trackers: dc := 0.97 dc + 0.03 value.
constexpr double kDcKeep = 0.97;
constexpr double kDcTake = 0.03;
