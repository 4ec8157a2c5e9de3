#pragma once

// Which host application the plug-in runs in. The format wrappers identify the host once per
// instance from its name (LookUpHost) and keep the id for the instance's lifetime; latency
// reporting, bus arrangements, state reading and the About text follow it.

#include "platform/iplug/IPlugConfig.h"
#include "platform/iplug/WDL_String.h"

enum EHost : int
{
  kHostUninit = -1, // not identified yet
  kHostUnknown = 0, // a name that no pattern matches
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostCakewalk = 5,
  kHostVegas = 6,
  kHostFLStudio = 7,
  kHostSamplitude = 8,
  kHostAbletonLive = 9,
  kHostTracktion = 10,
  kHostNTrack = 11,
  kHostMelodyne = 12,
  kHostVstScanner = 13,
  kHostAulab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostBias = 19,
  kHostSawStudio = 20,
  kHostLogicPro = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostStudioOne = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
  kHostRenoise = 29,
  kHostOpenMPT = 30,
  kHostWavelab = 31,
  kHostWavelabElements = 32,
  kHostTwistedWave = 33,
  kHostBitwigStudio = 34,
  kHostWWW = 35,
  kHostReason = 36,
  kHostGoldWave = 37,
  kHostWaveform = 38,
  kHostAudacity = 39,
  kHostAcoustica = 40,
  kHostPluginDoctor = 41,
  kHostIzotopeRX = 42,
  kHostSaviHost = 43,
  kHostBlueCatVSTHost = 44,
  kHostBlueCatVST3Host = 45,
  kHostSadie = 46,
  kHostSpectraLayers = 47,
  kHostVSTHost = 48,
  kHostVSTPluginAnalyser = 49,
  kHostWavosaur = 50,
  kHostMixbus32C = 51,
  kHostKushviewElement = 52,
  kHostJuceVSTHost = 53,
  kHostKompleteKontrol = 54,
  kHostVST3Shell = 55,
  kHostLuna = 56,
  kHostAudioGridderServer = 57,
  kHostVSTLive = 58,
  kHostEqualizerAPO = 59,
  kHostArchitect = 60,
  kHostIzotopeVST3Host = 61,
  kHostCantabile3 = 62,
  kHostPluginBuddy = 63,
  kHostFinalCut = 64,
  kHostDaVinciResolve = 65,
  kHostLunaWin = 66, // named, but no host name leads to it
  kHostMetaPlugin = 67,
  kHostMixbus = 68,

  kNumHosts = 69 // ids 0 .. kNumHosts - 1
};

/** The host id for a host name: the first pattern of the host table found anywhere in the
 * lower-cased name (only its first 255 bytes count); kHostUnknown when none is found, or for a
 * null name. [any-thread] No allocation. */
EHost LookUpHost(const char* pHostName);

/** Replaces name with the host's display name, "Unknown" for every id outside 1 .. 68. */
void GetHostNameFromID(int hostID, WDL_String& name);

/** True for the hosts that take a latency change at once from the parameter handler: FL Studio,
 * Logic Pro, GarageBand, Studio One, Waveform and Sadie in every format, Ableton Live in the VST2
 * build only. The others hear of it at the next idle tick, Pro Tools from the audio thread. */
bool HostTakesLatencyAtOnce(int hostID, iplug::EAPI api);
