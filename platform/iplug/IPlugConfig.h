#pragma once
// The configuration a plug-in hands to the framework when it is constructed.

#include "platform/iplug/IPlugConstants.h"

namespace iplug {

struct Config
{
  int nParams = 0;
  int nPresets = 0;
  const char* channelIOStr = "";  // channel layouts, e.g. "1-1 2-2"
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  int vendorVersion = 0;          // major * 65536 + minor * 256 + patch
  int uniqueID = 0;               // four-character code
  int mfrID = 0;                  // four-character code
  int latency = 0;                // samples
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  bool plugHasUI = false;
  bool plugHostResize = false;
  int plugWidth = 0;
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  EIPlugPluginType plugType = kEffect;
  const char* bundleID = "";
  const char* appGroupID = "";
  // Maps a host's name to the plug-in's host id; null leaves every host unknown (0). A plain
  // function, so that a format can identify the host while the plug-in is still being built.
  int (*hostLookup)(const char* hostName) = nullptr;
};

// The plug-in format a build targets.
enum EAPI
{
  kAPIHeadless = 0,
  kAPIVST2,
  kAPIVST3,
  kAPICLAP,
  kAPIAAX
};

} // namespace iplug
