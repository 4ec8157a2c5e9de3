#pragma once
// The framework base Sheercut derives from: one per deliverable, chosen when the plug-in sources
// are compiled for it (SHEERCUT_FORMAT_CLAP, SHEERCUT_FORMAT_VST2, SHEERCUT_FORMAT_VST3,
// SHEERCUT_FORMAT_AAX). Without a format definition the tests, the benchmarks and the tools build
// on the headless base.

#if defined(SHEERCUT_FORMAT_CLAP) + defined(SHEERCUT_FORMAT_VST2) + defined(SHEERCUT_FORMAT_VST3) \
      + defined(SHEERCUT_FORMAT_AAX) > 1
#error "Sheercut is compiled for one plug-in format at a time"
#endif

#if defined(SHEERCUT_FORMAT_CLAP)

#include "platform/iplug/wrappers/clap/IPlugCLAP.h"

namespace iplug {
using InstanceInfo = CLAPInstanceInfo;
}
using SheercutFormatBase = iplug::IPlugCLAP;
// Channel layouts offered to the host: stereo to stereo only.
constexpr const char* kSheercutChannelIO = "2-2";

#elif defined(SHEERCUT_FORMAT_VST2)

#include "platform/iplug/wrappers/vst2/IPlugVST2.h"

namespace iplug {
using InstanceInfo = VST2InstanceInfo;
}
using SheercutFormatBase = iplug::IPlugVST2;
// Channel layouts offered to the host: mono to mono and stereo to stereo.
constexpr const char* kSheercutChannelIO = "1-1 2-2";

#elif defined(SHEERCUT_FORMAT_VST3)

#include "platform/iplug/wrappers/vst3/IPlugVST3.h"

namespace iplug {
using InstanceInfo = VST3InstanceInfo;
}
using SheercutFormatBase = iplug::IPlugVST3;
// Channel layouts offered to the host: mono to mono and stereo to stereo.
constexpr const char* kSheercutChannelIO = "1-1 2-2";

#elif defined(SHEERCUT_FORMAT_AAX)

#include "platform/iplug/wrappers/aax/IPlugAAX.h"

namespace iplug {
using InstanceInfo = AAXInstanceInfo;
}
using SheercutFormatBase = iplug::IPlugAAX;
// Channel layouts offered to the host: mono to mono and stereo to stereo.
constexpr const char* kSheercutChannelIO = "1-1 2-2";

#else

#include "platform/iplug/IPlugHeadless.h"

using SheercutFormatBase = iplug::IPlugHeadless;
// Channel layouts offered to the host: mono to mono and stereo to stereo.
constexpr const char* kSheercutChannelIO = "1-1 2-2";

#endif
