// sheercut-demo: helpers for the demo render of build.sh: the demo signal, a factory preset's
// state and the level report (kCommands).

#include "dsp/LoudnessMeter.h"
#include "plugin/Sheercut.h"
#include "tools/CommandLine.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prefix of each complaint UsageError prints.
constexpr const char* kProgram = "sheercut-demo";

// main looks argv[1] up here by exact name and takes as many following arguments as the row's
// values have words (two for preset). The help row is only printed: IsHelp catches -h and --help
// before the lookup.
const commandline::Entry kCommands[] = {
  {"signal", "OUT.wav", "write a generated drum loop, 8 s of 48 kHz stereo, to OUT.wav"},
  {"preset", "NAME OUT.state", "write the plug-in state of the factory preset NAME to OUT.state"},
  {"measure", "IN.wav OUT.wav", "print the peak and integrated loudness of both files"},
  {"-h, --help", "", "show this text"},
};

constexpr const char* kUsageBefore =
  "usage: sheercut-demo COMMAND VALUE...\n"
  "\n"
  "The demo render of ./build.sh: a signal, a factory preset's state for sheercut-host\n"
  "--load-state, and the levels before and after.\n"
  "\n";
constexpr const char* kUsageAfter =
  "\n"
  "Examples:\n"
  "  sheercut-demo signal in.wav\n"
  "  sheercut-demo preset \"Hard Clip +3dB\" hard-clip.state\n"
  "  sheercut-demo measure in.wav out.wav\n"
  "\n"
  "Exit codes: 0 done; 1 a file could not be read or written, or no factory preset has\n"
  "the name; 2 bad usage.\n";

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
// Brings the loop's peaks to about -1 dBFS.
constexpr double kLevel = 0.55;

// Four bars of kick, snare and hats over a bass line at 120 beats per minute, mixed hot enough
// for a clipper to have work to do.
std::vector<float> MakeLoop(int seconds)
{
  const int frames = seconds * kRate;
  std::vector<float> stereo(static_cast<size_t>(frames) * 2, 0.0f);
  // 24000 frames, half a second per beat: 120 beats per minute.
  const int beat = kRate / 2;
  // Fixed seed, so every run writes the same samples; snare and hats share this sequence, so
  // changing one changes the other's noise.
  uint32_t noise = 12345;
  auto white = [&]() {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise) / 2147483648.0 - 1.0;
  };
  for (int i = 0; i < frames; ++i)
  {
    // t is seconds since the current beat began, so each drum's envelope restarts every 24000
    // frames.
    const int inBeat = i % beat;
    const int beatIdx = i / beat;
    const double t = static_cast<double>(inBeat) / kRate;
    // Kick on every beat: a falling sine with a fast decay.
    const double kickPhase = 2.0 * kPi * (45.0 * t + 60.0 * (1.0 - std::exp(-t * 30.0)) / 30.0);
    // The phase above integrates 45 + 60·e^(-30t) Hz, a sweep from 105 Hz at the beat down toward
    // 45 Hz.
    double mono = 0.9 * std::sin(kickPhase) * std::exp(-t * 9.0);
    // Snare on beats 2 and 4: a noise burst.
    if (beatIdx % 2 == 1)
      mono += 0.6 * white() * std::exp(-t * 22.0);
    // Bass: a sawtooth-like tone following the bar.
    const double bassFreq = (beatIdx / 4) % 2 == 0 ? 55.0 : 41.2;
    // Counted from the file start, not the beat, so the bass cycle runs on across beats; the pitch
    // changes every four beats.
    const double bassPhase = std::fmod(bassFreq * i / kRate, 1.0);
    mono += 0.25 * (2.0 * bassPhase - 1.0);
    // Hats on the off-beats, panned.
    const int half = beat / 2;
    // half is 12000 frames, so th restarts each quarter second and hats sound in the odd quarters,
    // the second half of each beat.
    const double th = static_cast<double>(i % half) / kRate;
    const double hat = (i / half) % 2 == 1 ? 0.2 * white() * std::exp(-th * 60.0) : 0.0;
    // Hats lean left, 0.7 against 0.3; the rest of the mix is the same in both channels.
    stereo[static_cast<size_t>(2 * i)] = static_cast<float>(kLevel * (mono + 0.7 * hat));
    stereo[static_cast<size_t>(2 * i + 1)] = static_cast<float>(kLevel * (mono + 0.3 * hat));
  }
  return stereo;
}

// Stereo 32-bit float WAV at kRate; false when the file cannot be opened or not every frame was
// written.
bool WriteWav(const char* path, const std::vector<float>& interleaved)
{
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (!file)
    return false;
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / 2);
  const bool ok = sf_writef_float(file, interleaved.data(), frames) == frames;
  sf_close(file);
  return ok;
}

// Peak in dBFS and integrated loudness in LUFS of a mono or stereo file.
bool Measure(const char* path, double& peakDb, double& loudness)
{
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file)
    return false;
  // More than two channels are refused; main reports that as a file it cannot read.
  if (info.channels < 1 || info.channels > 2)
  {
    sf_close(file);
    return false;
  }
  LoudnessMeter meter;
  meter.Init(info.samplerate);
  std::vector<double> block(static_cast<size_t>(4096 * info.channels));
  double peak = 0.0;
  sf_count_t got = 0;
  while ((got = sf_readf_double(file, block.data(), 4096)) > 0)
  {
    for (sf_count_t i = 0; i < got; ++i)
    {
      const double l = block[static_cast<size_t>(i * info.channels)];
      // A mono file's sample stands in for both channels.
      const double r = info.channels > 1 ? block[static_cast<size_t>(i * info.channels + 1)] : l;
      peak = std::max({peak, std::fabs(l), std::fabs(r)});
      meter.Process(l, r, info.channels > 1 ? 1 : 0, true);
    }
  }
  sf_close(file);
  // Silence or an empty file has peak 0, shown as -144 dBFS instead of the log of zero; a peak of
  // 0.891 gives about -1.0 dBFS.
  peakDb = peak > 0.0 ? 20.0 * std::log10(peak) : -144.0;
  loudness = meter.IntegratedLufs();
  return true;
}

// Recalls the first factory preset whose name matches exactly, case included, on a plug-in made
// outside any host, then writes its serialised state as raw bytes; returns the exit code.
int SavePresetState(const char* name, const char* path)
{
  auto plug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  const auto& presets = plug->mPresetLibrary.mFactoryPresets;
  for (int i = 0; i < presets.GetSize(); ++i)
  {
    if (std::strcmp(presets.Get(i)->mName, name) != 0)
      continue;
    plug->RecallListedPreset(*presets.Get(i));
    iplug::IByteChunk chunk;
    if (!plug->SerializeState(chunk))
    {
      std::fprintf(stderr, "sheercut-demo: the plug-in did not give its state\n");
      return 1;
    }
    FILE* file = std::fopen(path, "wb");
    // If fopen failed, the next line skips fclose; a failing fclose also counts as a failed write.
    bool ok = file && std::fwrite(chunk.GetData(), 1, static_cast<size_t>(chunk.Size()), file)
                        == static_cast<size_t>(chunk.Size());
    ok = file && std::fclose(file) == 0 && ok;
    if (!ok)
      std::fprintf(stderr, "sheercut-demo: cannot write %s\n", path);
    return ok ? 0 : 1;
  }
  std::fprintf(stderr, "sheercut-demo: no factory preset named \"%s\"\n", name);
  return 1;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    commandline::PrintUsage(stderr, kUsageBefore, kCommands, kUsageAfter);
    return commandline::kBadUsage;
  }
  if (commandline::IsHelp(argv[1]))
  {
    commandline::PrintUsage(stdout, kUsageBefore, kCommands, kUsageAfter);
    return 0;
  }
  const std::string command = argv[1];
  const commandline::Entry* pCommand = commandline::Find(kCommands, command);
  if (!pCommand)
    return commandline::UsageError(kProgram, (command[0] == '-' ? "unknown option " : "unknown command ") + command);
  // TakeValues moves at to the last value: for "measure a.wav b.wav", argc is 4 and at becomes 3,
  // so the check below finds nothing extra.
  int at = 1;
  std::vector<std::string> values;
  if (!commandline::TakeValues(*pCommand, argc, argv, at, values))
    return commandline::UsageError(kProgram, commandline::MissingValues(*pCommand));
  if (at + 1 < argc)
    return commandline::UsageError(kProgram, std::string("unexpected argument ") + argv[at + 1]);

  if (command == "signal")
  {
    if (WriteWav(values[0].c_str(), MakeLoop(8)))
      return 0;
    std::fprintf(stderr, "sheercut-demo: cannot write %s\n", values[0].c_str());
    return 1;
  }
  if (command == "preset")
    return SavePresetState(values[0].c_str(), values[1].c_str());
  // measure: input then output, one line each; the first unreadable file ends the run with 1.
  for (size_t i = 0; i < 2; ++i)
  {
    double peakDb = 0.0, loudness = 0.0;
    if (!Measure(values[i].c_str(), peakDb, loudness))
    {
      std::fprintf(stderr, "sheercut-demo: cannot read %s\n", values[i].c_str());
      return 1;
    }
    std::printf("%-6s peak %+6.1f dBFS, integrated loudness %6.1f LUFS  (%s)\n", i == 0 ? "input" : "output",
                peakDb, loudness, values[i].c_str());
  }
  return 0;
}
