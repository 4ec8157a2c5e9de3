// The CPU cost of a render through the CLAP deliverable, as a host renders: stereo noise at 48 kHz
// in 512-frame blocks of 32-bit samples, at the default settings and at the heaviest (three bands,
// each "Clip Adv" with the tube warm at 50 % drive), at 8x and 256x oversampling. "x_realtime" is
// seconds of audio per second of the processing thread's CPU time.
//
// Built for Linux and for 64-bit Windows alike; compare-windows-linux.sh runs the Linux build and
// the Windows build (under Wine) side by side and prints each case's figures and their ratio.

#include "tools/host/HostedPlugin.h"
#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kOS8x = 3;
constexpr int kOS256x = 8;

enum ESettings
{
  kDefault,
  kHeaviest,
};

// Sets a parameter that only a state carries ("OS mode", "Enable MB"), as a user's project brings
// it: the saved state's value text rewritten at the same length.
bool SetThroughState(sheercut_host::HostedPlugin& plugin, const std::string& name, int value, std::string& error)
{
  std::vector<unsigned char> data;
  if (!plugin.SaveState(data))
  {
    error = "cannot save the state";
    return false;
  }
  std::string text(data.begin(), data.end());
  const std::string key = "<Param name=\"" + name + "\" val=\"";
  const std::string replacement = std::to_string(value) + ".000000";
  size_t found = 0;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1), ++found)
  {
    const size_t start = at + key.size();
    const size_t end = text.find('"', start);
    if (end - start != replacement.size())
    {
      error = "unexpected value text for " + name;
      return false;
    }
    text.replace(start, replacement.size(), replacement);
  }
  if (found == 0 || !plugin.LoadState(std::vector<unsigned char>(text.begin(), text.end())))
  {
    error = "cannot set " + name + " through the state";
    return false;
  }
  return true;
}

bool Configure(sheercut_host::HostedPlugin& plugin, ESettings settings, int osMode, std::string& error)
{
  if (!SetThroughState(plugin, "OS mode", osMode, error))
    return false;
  if (settings == kDefault)
    return true;
  if (!SetThroughState(plugin, "Enable MB", 1, error))
    return false;
  for (const char* stage : {"Clip1", "Clip2", "Clip3"})
    for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
           {"mode", "Clip Adv"}, {"ceiling P", "-6"}, {"sat power", "On"}, {"sat type", "Tube warm"}, {"sat drive", "50"}})
    {
      const int idx = plugin.FindParam(std::string(stage) + " " + field);
      if (idx < 0 || !plugin.SetParamText(idx, text))
      {
        error = std::string("cannot set ") + stage + " " + field;
        return false;
      }
    }
  return true;
}

void BM_Render(benchmark::State& state, ESettings settings, int osMode)
{
  std::string error;
  auto pPlugin = sheercut_host::LoadHostedPlugin(SHEERCUT_CLAP_PATH, error);
  if (!pPlugin || !Configure(*pPlugin, settings, osMode, error) || !pPlugin->Activate(kRate, kBlock))
  {
    state.SkipWithError(error.empty() ? "cannot activate" : error.c_str());
    return;
  }
  // A second of noise, block after block.
  const int length = static_cast<int>(kRate) / kBlock * kBlock;
  std::vector<float> noise[2];
  for (int c = 0; c < 2; ++c)
    for (double v : testutil::Noise(length, 0.9, static_cast<uint64_t>(c + 1)))
      noise[c].push_back(static_cast<float>(v));
  std::vector<float> outL(kBlock), outR(kBlock);
  float* out[2] = {outL.data(), outR.data()};
  int at = 0;
  auto process = [&] {
    float* in[2] = {noise[0].data() + at, noise[1].data() + at};
    pPlugin->Process(in, out, kBlock);
    at = (at + kBlock) % length;
  };
  for (int i = 0; i < 8; ++i) // past the resamplers' start and the first ramps
    process();
  for (auto _ : state)
  {
    process();
    benchmark::DoNotOptimize(outL.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
  pPlugin->Deactivate();
}

} // namespace

BENCHMARK_CAPTURE(BM_Render, default_8x, kDefault, kOS8x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, default_256x, kDefault, kOS256x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, heaviest_8x, kHeaviest, kOS8x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, heaviest_256x, kHeaviest, kOS256x)->Unit(benchmark::kMillisecond);
