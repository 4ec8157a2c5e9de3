// One block of 512 stereo frames at 48 kHz through each built deliverable at its default
// settings, in 32- and 64-bit: the plug-in's processing plus what its format wrapper adds
// (buffer conversion, event and transport handling).

#include "tools/host/HostedPlugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kBlock = 512;

template <class T>
void ProcessThrough(benchmark::State& state, const char* path)
{
  std::string error;
  auto pPlugin = sheercut_host::LoadHostedPlugin(path, error);
  if (!pPlugin || !pPlugin->Activate(48000.0, kBlock))
  {
    state.SkipWithError(error.empty() ? "cannot activate" : error.c_str());
    return;
  }
  std::vector<T> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
  for (int i = 0; i < kBlock; ++i)
    left[i] = right[i] = static_cast<T>(0.5 * std::sin(0.05 * i));
  T* in[2] = {left.data(), right.data()};
  T* out[2] = {outL.data(), outR.data()};
  for (auto _ : state)
  {
    pPlugin->Process(in, out, kBlock);
    benchmark::DoNotOptimize(outL.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  pPlugin->Deactivate();
}

void BM_ClapBlock32(benchmark::State& state) { ProcessThrough<float>(state, SHEERCUT_CLAP_PATH); }
void BM_ClapBlock64(benchmark::State& state) { ProcessThrough<double>(state, SHEERCUT_CLAP_PATH); }
void BM_VST2Block32(benchmark::State& state) { ProcessThrough<float>(state, SHEERCUT_VST2_PATH); }
void BM_VST2Block64(benchmark::State& state) { ProcessThrough<double>(state, SHEERCUT_VST2_PATH); }

} // namespace

BENCHMARK(BM_ClapBlock32);
BENCHMARK(BM_ClapBlock64);
BENCHMARK(BM_VST2Block32);
BENCHMARK(BM_VST2Block64);
