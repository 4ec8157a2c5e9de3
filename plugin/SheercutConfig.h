/*
 * Builds the framework configuration from the plug-in's fixed identity, size and capability
 * constants.
 */
#pragma once
// The identity and configuration the plug-in hands to the framework.

#include "platform/iplug/IPlugConfig.h"
#include "plugin/SheercutParams.h"

constexpr const char* kPluginName = "Sheercut";
constexpr const char* kMfrName = "Kestrune";
constexpr const char* kPluginVersionStr = "1.0.3";
// The maker's web address: the About box, the plug-in menu's links and every format's identity.
constexpr const char* kMfrWebAddress = "https://kestrune.example";
constexpr const char* kMfrEmail = "support@kestrune.example";
constexpr int kPluginVersion = 1 * 65536 + 0 * 256 + 3;
constexpr int kUniqueID = iplug::MakeFourCC('K', 'S', '8', '4');
constexpr int kMfrID = iplug::MakeFourCC('K', 'S', 'T', 'R');
constexpr int kEditorWidth = 960;
constexpr int kEditorHeight = 720;

static_assert(kPluginVersion == 65539, "vendor version 1.0.3");

// The caller supplies the format's channel layout string (kSheercutChannelIO) and the host lookup;
// everything else is fixed here.
inline iplug::Config MakeSheercutConfig(const char* channelIOStr, int (*hostLookup)(const char*))
{
  iplug::Config config;
  config.nParams = kNumParams;
  config.nPresets = 1;
  config.channelIOStr = channelIOStr;
  config.pluginName = kPluginName;
  config.productName = kPluginName;
  config.mfrName = kMfrName;
  config.vendorVersion = kPluginVersion;
  config.uniqueID = kUniqueID;
  config.mfrID = kMfrID;
  config.latency = 0;
  config.plugDoesMidiIn = false;
  config.plugDoesMidiOut = false;
  config.plugDoesMPE = false;
  config.plugDoesChunks = true;
  config.plugHasUI = true;
  config.plugHostResize = false;
  config.plugWidth = kEditorWidth;
  config.plugHeight = kEditorHeight;
  // The editor opens at 960 by 720, within limits of 320..2880 wide and 240..2160 high.
  config.plugMinWidth = 320;
  config.plugMaxWidth = 2880;
  config.plugMinHeight = 240;
  config.plugMaxHeight = 2160;
  config.plugType = iplug::kEffect;
  config.bundleID = "";
  config.appGroupID = "";
  config.hostLookup = hostLookup;
  return config;
}
