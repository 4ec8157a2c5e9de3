/*
 * Maps a host application's name to a fixed host id by a case-insensitive substring search over an
 * ordered pattern table, and maps an id back to a display name through an array indexed by id. It
 * also tells which hosts take a latency change at once. The two tables are independent. Row order
 * in the pattern table decides which host a name matches. The display-name array must stay in id
 * order because the id indexes it directly. All three functions share no mutable state.
 */
#include "plugin/HostIdentification.h"

#include <cctype>
#include <cstring>

namespace
{

// One row of the search: the first row whose pattern occurs anywhere in the lowered name gives the
// id returned. Only the name is lowered before comparison, never the pattern.
struct HostPattern
{
  const char* pattern; // lower case
  EHost host;
};

// Tested in this order; the first pattern found decides. Where one pattern contains another the
// longer one comes first ("vst live" before "live", "wavelab elements" before "wavelab" and
// "element", "mixbus32c" before "mixbus"); a short pattern claims every name that contains it
// and that no earlier pattern claimed.
constexpr HostPattern kHostPatterns[] = {
  {"vst live", kHostVSTLive},
  {"reaper", kHostReaper},
  {"protools", kHostProTools},
  {"cubase", kHostCubase},
  {"nuendo", kHostNuendo},
  {"cakewalk", kHostCakewalk},
  {"vegas", kHostVegas},
  {"fruity", kHostFLStudio},
  {"samplitude", kHostSamplitude},
  {"live", kHostAbletonLive},
  {"tracktion", kHostTracktion},
  {"ntracks", kHostNTrack},
  {"melodyne", kHostMelodyne},
  {"vstmanlib", kHostVstScanner},
  {"aulab", kHostAulab},
  {"forte", kHostForte},
  {"chainer", kHostChainer},
  {"audition", kHostAudition},
  {"orion", kHostOrion},
  {"bias", kHostBias},
  {"sawstudio", kHostSawStudio},
  {"logic", kHostLogicPro},
  {"garageband", kHostGarageBand},
  {"digital", kHostDigitalPerformer},
  {"audiomulch", kHostAudioMulch},
  {"presonus", kHostStudioOne},
  {"vst3plugintesthost", kHostVST3TestHost},
  {"ardour", kHostArdour},
  {"renoise", kHostRenoise},
  {"openmpt", kHostOpenMPT},
  {"wavelab elements", kHostWavelabElements},
  {"wavelab", kHostWavelab},
  {"twistedwave", kHostTwistedWave},
  {"bitwig studio", kHostBitwigStudio},
  {"reason", kHostReason},
  {"gwvst", kHostGoldWave},
  {"waveform", kHostWaveform},
  {"audacity", kHostAudacity},
  {"acoustica", kHostAcoustica},
  {"plugindoctor", kHostPluginDoctor},
  {"izotope rx", kHostIzotopeRX},
  {"savihost", kHostSaviHost},
  {"blue cat's vst host", kHostBlueCatVSTHost},
  {"blue cat's vst3 host", kHostBlueCatVST3Host},
  {"sadie", kHostSadie},
  {"spectralayers", kHostSpectraLayers},
  {"vsthost", kHostVSTHost},
  {"vst plugin analyser", kHostVSTPluginAnalyser},
  {"wavosaur", kHostWavosaur},
  {"mixbus32c", kHostMixbus32C},
  {"kv_elementfx", kHostKushviewElement},
  {"element", kHostKushviewElement},
  {"juce vst host", kHostJuceVSTHost},
  {"komplete kontrol", kHostKompleteKontrol},
  {"vst3shell", kHostVST3Shell},
  {"com.uaudio.luna", kHostLuna},
  {"audiogridderserver", kHostAudioGridderServer},
  {"equalizer apo", kHostEqualizerAPO},
  {"architect", kHostArchitect},
  {"izotope vst3 host", kHostIzotopeVST3Host},
  {"cantabile 3", kHostCantabile3},
  {"plugin buddy", kHostPluginBuddy},
  {"finalcut", kHostFinalCut},
  {"dream ii", kHostDaVinciResolve},
  {"metaplugin", kHostMetaPlugin},
  {"mixbus", kHostMixbus},
  {"standalone", kHostStandalone},
  {"www", kHostWWW},
};

// Display names by host id 0 .. 68.
constexpr const char* kHostDisplayNames[kNumHosts] = {
  "Unknown",             //  0
  "Reaper",              //  1
  "Protools",            //  2
  "Cubase",              //  3
  "Nuendo",              //  4
  "Cakewalk",            //  5
  "Vegas",               //  6
  "FL Studio",           //  7
  "Samplitude",          //  8
  "Ableton Live",        //  9
  "Tracktion",           // 10
  "n-Track Studio",      // 11
  "Melodyne",            // 12
  "Vst-Scanner",         // 13
  "Aulab",               // 14
  "Forte",               // 15
  "Chainer",             // 16
  "Audition",            // 17
  "Orion",               // 18
  "Bias",                // 19
  "Sawstudio",           // 20
  "Logic Pro",           // 21
  "Garageband",          // 22
  "Digital Performer",   // 23
  "Standalone",          // 24
  "Audiomulch",          // 25
  "Studio One",          // 26
  "Vst3 Test Host",      // 27
  "Ardour",              // 28
  "Renoise",             // 29
  "OpenMPT",             // 30
  "Wavelab",             // 31
  "Wavelab Elements",    // 32
  "TwistedWave",         // 33
  "Bitwig Studio",       // 34
  "WWW",                 // 35
  "Reason",              // 36
  "GoldWave",            // 37
  "Waveform",            // 38
  "Audacity",            // 39
  "Acoustica",           // 40
  "Plugindoctor",        // 41
  "Izotope RX",          // 42
  "Savihost",            // 43
  "Blue Cat's VST Host", // 44
  "Blue Cat's VST3 Host",// 45
  "Sadie",               // 46
  "SpectraLayers",       // 47
  "VSTHost",             // 48
  "VST Plugin Analyser", // 49
  "Wavosaur",            // 50
  "Mixbus32C",           // 51
  "Kushview Element",    // 52
  "Juce VST Host",       // 53
  "NI Komplete Kontrol", // 54
  "VST3Shell",           // 55
  "Luna",                // 56
  "AudioGridderServer",  // 57
  "VST Live",            // 58
  "Equalizer APO",       // 59
  "Architect",           // 60
  "Izotope VST3 Host",   // 61
  "Cantabile 3",         // 62
  "Plugin Buddy",        // 63
  "FinalCut",            // 64
  "DaVinci Resolve",     // 65
  "UAD Luna Win",        // 66
  "DDMF MetaPlugin",     // 67
  "Mixbus",              // 68
};

constexpr int kHostNameBytes = 256; // the name as matched: at most 255 bytes and a terminator

} // namespace

EHost LookUpHost(const char* pHostName)
{
  if (!pHostName)
    return kHostUnknown;
  // The buffer lives on the stack, so the lookup allocates nothing, and names are cut at 255
  // bytes. For example, a 300-byte name keeps bytes 0 to 254 and lower[255] becomes the
  // terminator, so a pattern that would run past byte 254 is not found.
  char lower[kHostNameBytes];
  int n = 0;
  // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
  // which it does not accept.
  for (; n < kHostNameBytes - 1 && pHostName[n]; ++n)
    lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(pHostName[n])));
  lower[n] = 0;
  // Rows are tried front to back, so a name that matches nothing scans every row before returning
  // kHostUnknown.
  for (const HostPattern& entry : kHostPatterns)
    if (std::strstr(lower, entry.pattern))
      return entry.host;
  return kHostUnknown;
}

void GetHostNameFromID(int hostID, WDL_String& name)
{
  // For example, id 7 reads element 7, while kHostUninit (-1) and 69 read element 0. The bounds
  // check keeps a negative or too-large id from indexing outside the array.
  name.Set(hostID >= 1 && hostID < kNumHosts ? kHostDisplayNames[hostID] : kHostDisplayNames[kHostUnknown]);
}

bool HostTakesLatencyAtOnce(int hostID, iplug::EAPI api)
{
  // Every id not listed, including kHostUnknown and kHostUninit, reaches default and returns
  // false.
  switch (hostID)
  {
    case kHostFLStudio:
    case kHostLogicPro:
    case kHostGarageBand:
    case kHostStudioOne:
    case kHostWaveform:
    case kHostSadie:
      return true;
    // This is the only host for which the format decides the answer; the same id in any other
    // format returns false.
    case kHostAbletonLive:
      return api == iplug::kAPIVST2;
    default:
      return false;
  }
}
