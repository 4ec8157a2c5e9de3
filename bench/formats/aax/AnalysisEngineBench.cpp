// Cost of the analysis engine per block of host audio, and of the processor chain per block.
#include "formats/aax/analysis/AnalysisEngine.h"
#include "formats/aax/analysis/ProcessorChain.h"

#include "util/Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Feeds the analysis engine 512-sample blocks from 4 seconds of float noise at each registered
// rate, building the engine inside a byte buffer sized by AnalysisEngine_GetSize. A second
// benchmark repeats AnalysisEngine_Init on one buffer, and a third times a ProcessorChain of 1 or
// 8 gain stages on a stereo block. Items processed count frames, so the reported rate is frames
// per second.
void BM_AnalysisEngineProcess(benchmark::State& state)
{
  const int rate = static_cast<int>(state.range(0));
  constexpr int kBlock = 512;
  std::vector<unsigned char> memory(AnalysisEngine_GetSize(rate, kBlock) + 16);
  void* pEngine = memory.data();
  AnalysisEngine_Init(pEngine, nullptr, rate, kBlock);
  const auto noise = testutil::Noise(rate * 4, 0.3, 5);
  const std::vector<float> x(noise.begin(), noise.end());
  size_t at = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(AnalysisEngine_Process(pEngine, x.data() + at, kBlock));
    // Advances only if one more block fits after the next one, else wraps: at 44100 the buffer
    // holds 176400 samples, so the last block starts at 175616 and the read after it starts at 0.
    at = at + 2 * kBlock <= x.size() ? at + kBlock : 0;
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  // Seconds of audio analysed per second of work.
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / rate,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalysisEngineProcess)->Arg(32000)->Arg(44100)->Arg(48000);

void BM_AnalysisEngineFirstInit44100(benchmark::State& state)
{
  // Later Inits reuse the designed prototype; this measures the layout and clearing.
  std::vector<unsigned char> memory(AnalysisEngine_GetSize(44100, 512) + 16);
  for (auto _ : state)
    benchmark::DoNotOptimize(AnalysisEngine_Init(memory.data(), nullptr, 44100, 512));
}
BENCHMARK(BM_AnalysisEngineFirstInit44100);

class Gain : public IChainProcessor
{
public:
  // mChannels stays 0 until SetChannels is called, so before that Process writes no output.
  void Process(double** pIn, double** pOut, int n) override
  {
    for (int c = 0; c < mChannels; ++c)
      for (int i = 0; i < n; ++i)
        pOut[c][i] = 0.9 * pIn[c][i];
  }
  void SetChannels(int n) override { mChannels = n; }
  void SetBlockSize(int) override {}
  void SetSampleRate(double) override {}
  bool IsEnabled() const override { return true; }

private:
  int mChannels = 0;
};

void BM_ProcessorChainStereo(benchmark::State& state)
{
  constexpr int kBlock = 512;
  ProcessorChain chain;
  for (int i = 0; i < state.range(0); ++i)
    chain.Add(new Gain);
  chain.Init(2, kBlock, 48000.0);
  std::vector<double> in0(kBlock, 0.5), in1(kBlock, 0.5), out0(kBlock), out1(kBlock);
  double* pIn[2] = {in0.data(), in1.data()};
  double* pOut[2] = {out0.data(), out1.data()};
  for (auto _ : state)
  {
    chain.Process(pIn, pOut, kBlock);
    benchmark::DoNotOptimize(out0.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ProcessorChainStereo)->Arg(1)->Arg(8);

} // namespace
