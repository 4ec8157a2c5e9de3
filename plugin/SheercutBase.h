#pragma once
// The framework base Sheercut derives from: one per deliverable, chosen when the plug-in sources
// are compiled for it. The tests, the benchmarks and the tools build on the headless base.

#include "platform/iplug/IPlugHeadless.h"

using SheercutFormatBase = iplug::IPlugHeadless;
// Channel layouts offered to the host: mono to mono and stereo to stereo.
constexpr const char* kSheercutChannelIO = "1-1 2-2";
