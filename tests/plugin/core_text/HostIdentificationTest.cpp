/*
 * Covers two functions. LookUpHost turns the name a host reports into a numeric id, and
 * GetHostNameFromID turns an id back into a display name. The cases show that lookup is a
 * case-insensitive substring search. Patterns are tried in a fixed order and the first that
 * matches wins, wherever it sits in the name. Only the first 255 bytes of the reported name are
 * searched. Every id from 1 to 68 except 66 is reachable by some name, and 66 still has a display
 * name.
 */
#include "plugin/HostIdentification.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace
{
// `displayName` is null in cases that only check the id.
struct HostCase
{
  const char* hostName; // what a host might report
  int id;
  const char* displayName;
};

// One name per row of the host table, in its order, written the way hosts write their names.
const HostCase kTableRows[] = {
  {"Steinberg VST Live", 58, "VST Live"},
  {"REAPER", 1, "Reaper"},
  {"ProTools", 2, "Protools"},
  {"Cubase 13", 3, "Cubase"},
  {"Nuendo", 4, "Nuendo"},
  {"Cakewalk by BandLab", 5, "Cakewalk"},
  {"VEGAS Pro", 6, "Vegas"},
  {"Fruity Wrapper", 7, "FL Studio"},
  {"Samplitude Pro X", 8, "Samplitude"},
  {"Ableton Live 11", 9, "Ableton Live"},
  {"Tracktion T7", 10, "Tracktion"},
  {"nTracks", 11, "n-Track Studio"},
  {"Melodyne", 12, "Melodyne"},
  {"VSTManLib", 13, "Vst-Scanner"},
  {"AULab", 14, "Aulab"},
  {"Forte 12", 15, "Forte"},
  {"Chainer", 16, "Chainer"},
  {"Adobe Audition", 17, "Audition"},
  {"Orion", 18, "Orion"},
  {"BIAS Peak", 19, "Bias"},
  {"SawStudio", 20, "Sawstudio"},
  {"Logic Pro X", 21, "Logic Pro"},
  {"GarageBand", 22, "Garageband"},
  {"Digital Performer", 23, "Digital Performer"},
  {"AudioMulch", 25, "Audiomulch"},
  {"PreSonus Studio One", 26, "Studio One"},
  {"VST3PluginTestHost", 27, "Vst3 Test Host"},
  {"Ardour", 28, "Ardour"},
  {"Renoise", 29, "Renoise"},
  {"OpenMPT", 30, "OpenMPT"},
  {"WaveLab Elements 12", 32, "Wavelab Elements"},
  {"WaveLab Pro 12", 31, "Wavelab"},
  {"TwistedWave", 33, "TwistedWave"},
  {"Bitwig Studio", 34, "Bitwig Studio"},
  {"Reason", 36, "Reason"},
  {"GWVST", 37, "GoldWave"},
  {"Waveform 12", 38, "Waveform"},
  {"Audacity", 39, "Audacity"},
  {"Acoustica", 40, "Acoustica"},
  {"PluginDoctor", 41, "Plugindoctor"},
  {"iZotope RX 10", 42, "Izotope RX"},
  {"SAVIHost", 43, "Savihost"},
  {"Blue Cat's VST Host", 44, "Blue Cat's VST Host"},
  {"Blue Cat's VST3 Host", 45, "Blue Cat's VST3 Host"},
  {"SADiE", 46, "Sadie"},
  {"SpectraLayers Pro", 47, "SpectraLayers"},
  {"VSTHost", 48, "VSTHost"},
  {"VST Plugin Analyser", 49, "VST Plugin Analyser"},
  {"Wavosaur", 50, "Wavosaur"},
  {"Harrison Mixbus32C", 51, "Mixbus32C"},
  {"kv_ElementFX", 52, "Kushview Element"},
  {"Element", 52, "Kushview Element"},
  {"JUCE VST Host", 53, "Juce VST Host"},
  {"Komplete Kontrol", 54, "NI Komplete Kontrol"},
  {"VST3Shell", 55, "VST3Shell"},
  {"com.uaudio.luna", 56, "Luna"},
  {"AudioGridderServer", 57, "AudioGridderServer"},
  {"Equalizer APO", 59, "Equalizer APO"},
  {"Architect", 60, "Architect"},
  {"iZotope VST3 Host", 61, "Izotope VST3 Host"},
  {"Cantabile 3", 62, "Cantabile 3"},
  {"Plugin Buddy", 63, "Plugin Buddy"},
  {"FinalCut", 64, "FinalCut"},
  {"Dream II", 65, "DaVinci Resolve"},
  {"MetaPlugin", 67, "DDMF MetaPlugin"},
  {"Mixbus", 68, "Mixbus"},
  {"Sheercut Standalone", 24, "Standalone"},
  {"WWW", 35, "WWW"},
};
} // namespace

TEST(HostIdentification, EachTableRowIdentifiesItsHost)
{
  for (const HostCase& c : kTableRows)
  {
    EXPECT_EQ(LookUpHost(c.hostName), c.id) << c.hostName;
    // Pre-filling with "stale" shows that the call replaces the text rather than appending to it.
    WDL_String name("stale");
    GetHostNameFromID(c.id, name);
    EXPECT_STREQ(name.Get(), c.displayName) << c.id;
  }
}

// Collecting the id of every table row must reach each of 1 to 68 once; only 66 has no reported
// name that leads to it.
TEST(HostIdentification, EveryIdBut66IsReachable)
{
  std::set<int> found;
  for (const HostCase& c : kTableRows)
    found.insert(LookUpHost(c.hostName));
  for (int id = 1; id <= 68; ++id)
    EXPECT_EQ(found.count(id), id == 66 ? 0u : 1u) << id;
}

TEST(HostIdentification, EarlierPatternsWinWhereOneContainsAnother)
{
  // Each case pits two patterns found in the same name against each other; the expected id shows
  // which pattern comes first in the search order.
  const HostCase cases[] = {
    {"Ableton Live 11", 9, nullptr},
    {"Steinberg VST Live", 58, nullptr},
    {"Live Professor", 9, nullptr},
    {"WaveLab Elements 12", 32, nullptr},
    {"WaveLab Pro 12", 31, nullptr},
    {"Harrison Mixbus32C", 51, nullptr},
    {"Mixbus", 68, nullptr},
    {"Element", 52, nullptr},
    {"Mixbus Element Standalone", 52, nullptr}, // "element" comes before "mixbus" and "standalone"
    {"Elements of Reaper", 1, nullptr},         // "reaper" long before "element"
    {"Cubase Live Edition", 3, nullptr},        // the earlier pattern decides, not the earlier position
    {"Olive Tree Standalone", 9, nullptr},      // "live" anywhere, even inside a word
    {"www.Reasonable-Host.com", 36, nullptr},   // "reason" before "www"
    {"Studio One", 0, nullptr},
    {"PreSonus Studio One", 26, nullptr},
    {"Pro Tools", 0, nullptr},                  // the pattern has no blank
    {"FL Studio", 0, nullptr},                  // only "fruity" identifies it
  };
  for (const HostCase& c : cases)
    EXPECT_EQ(LookUpHost(c.hostName), c.id) << c.hostName;
}

TEST(HostIdentification, EmptyNullAndUnknownNames)
{
  // Empty and null names both give kHostUnknown rather than failing.
  EXPECT_EQ(LookUpHost(""), kHostUnknown);
  EXPECT_EQ(LookUpHost(nullptr), kHostUnknown);
  EXPECT_EQ(LookUpHost("Some New DAW"), kHostUnknown);
  EXPECT_EQ(LookUpHost("R\xC3\xA9\x61per"), kHostUnknown); // "Réaper": not "reaper"
}

TEST(HostIdentification, OnlyTheFirst255BytesAreMatched)
{
  // 249 filler bytes plus the 6-byte name end at byte 255, inside the searched prefix.
  const std::string inside = std::string(249, 'x') + "Reaper"; // ends at byte 255
  EXPECT_EQ(LookUpHost(inside.c_str()), kHostReaper);
  // With 250 filler bytes the name's last byte falls at position 256, past the prefix, so the name
  // no longer matches.
  const std::string across = std::string(250, 'x') + "Reaper"; // its last byte is the 256th
  EXPECT_EQ(LookUpHost(across.c_str()), kHostUnknown);
  const std::string far = std::string(10000, 'y') + "Cubase";
  EXPECT_EQ(LookUpHost(far.c_str()), kHostUnknown);
  // A match at the very start is found no matter how long the rest of the name is.
  const std::string longName = "Cubase" + std::string(10000, 'y');
  EXPECT_EQ(LookUpHost(longName.c_str()), kHostCubase);
}

TEST(HostIdentification, DisplayNamesOutsideTheTableAreUnknown)
{
  struct Case { int id; const char* name; };
  // Zero, negatives, values past 68 and both integer limits all give "Unknown". Id 66 still has a
  // display name even though no lookup reaches it.
  const Case cases[] = {
    {66, "UAD Luna Win"}, {0, "Unknown"}, {-1, "Unknown"}, {69, "Unknown"},
    {INT_MIN, "Unknown"}, {INT_MAX, "Unknown"}, {1, "Reaper"}, {68, "Mixbus"},
  };
  for (const Case& c : cases)
  {
    WDL_String name("stale");
    GetHostNameFromID(c.id, name);
    EXPECT_STREQ(name.Get(), c.name) << c.id;
  }
  EXPECT_EQ(kHostUninit, -1);
}
