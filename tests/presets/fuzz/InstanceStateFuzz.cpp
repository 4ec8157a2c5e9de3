// Fuzzes a whole instance's state restore as a host calls it (UnserializeState on an active
// instance), then renders one block. An input that starts with "RIFF" is the state as it is; any
// other input is an edit script applied to a valid state. Afterwards every parameter lies in its
// range and the block's output is finite; a refused state changed no parameter and no A/B value.

#include "FuzzEdits.h"
#include "plugin/Sheercut.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBlockSize = 64;

struct FuzzState
{
  std::unique_ptr<Sheercut> mPlug;
  std::vector<uint8_t> mValid;
  std::vector<double> mInput[2];
  std::vector<double> mOutput[2];
};

FuzzState& State()
{
  static FuzzState state;
  return state;
}

// Every parameter and every A/B value, in that order.
std::vector<double> Snapshot(const Sheercut& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i)
    values.push_back(plug.GetParam(i)->Value());
  for (int i = 0; i < plug.NEntries(); ++i)
    values.push_back(plug.GetStoredValue(i));
  return values;
}

void Restore(const std::vector<uint8_t>& bytes)
{
  FuzzState& state = State();
  Sheercut& plug = *state.mPlug;
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  const std::vector<double> before = Snapshot(plug);
  const int result = plug.UnserializeState(chunk, 0);
  fuzzedits::Require(result <= chunk.Size());
  if (result <= 0)
    fuzzedits::Require(Snapshot(plug) == before);
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* pParam = plug.GetParam(i);
    fuzzedits::Require(pParam->Value() >= pParam->GetMin() && pParam->Value() <= pParam->GetMax());
  }

  double* in[2] = {state.mInput[0].data(), state.mInput[1].data()};
  double* out[2] = {state.mOutput[0].data(), state.mOutput[1].data()};
  plug.HostProcess(in, out, kBlockSize);
  for (const auto& channel : state.mOutput)
    for (double x : channel)
      fuzzedits::Require(std::isfinite(x));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  FuzzState& state = State();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  // A low rate keeps the oversampling factors a state may choose quick to set up and run.
  state.mPlug->HostReset(8000.0, kBlockSize, 2, 2);
  for (int c = 0; c < 2; ++c)
  {
    state.mInput[c].resize(kBlockSize);
    state.mOutput[c].resize(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i)
      state.mInput[c][static_cast<size_t>(i)] = 1.5 * std::sin(0.3 * i + c);
  }
  for (int i = 0; i < state.mPlug->NParams(); ++i)
  {
    iplug::IParam* pParam = state.mPlug->GetParam(i);
    if (i != kOSMode && i != kOSOfflineMode)
      pParam->Set(pParam->GetMin() + 0.37 * pParam->GetRange());
  }
  for (int i = 0; i < state.mPlug->NEntries(); ++i)
    state.mPlug->SetStoredValue(i, 0.25 * i);
  iplug::IByteChunk chunk;
  state.mPlug->SerializeState(chunk);
  state.mValid.assign(chunk.GetData(), chunk.GetData() + chunk.Size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  Restore(fuzzedits::InputOrEdits(State().mValid, pData, size, {"RIFF"}));
  return 0;
}
