#pragma once
// Renders an audio file through a hosted plug-in with libsndfile: mono or stereo in, the plug-in's
// output channels out, 32-bit float WAV at the input's sample rate.

#include "tools/host/HostedPlugin.h"

#include <string>

namespace sheercut_host {

struct RenderOptions
{
  int blockSize = 512;
  bool use64Bit = false; // the plug-in's double-precision processing path
  bool offline = false;  // tell the plug-in it renders offline
};

// Activates the plug-in at the file's rate, processes the whole file and deactivates it. False
// with a reason in error on any failure.
bool RenderFile(HostedPlugin& plugin, const std::string& inputPath, const std::string& outputPath,
                const RenderOptions& options, std::string& error);

} // namespace sheercut_host
