// Fuzzes a whole instance's state restore as a host calls it (UnserializeState on an active
// instance), then renders one block. An input that starts with "RIFF" is the state as it is; any
// other input is an edit script applied to a valid state. Afterwards every parameter lies in its
// range and the block's output is finite and, unless a warm or dirty tube is on, bounded; a refused
// state changed no parameter and no A/B value.
//
// Each input starts from the same place: the valid state restored, the engine set up afresh with
// the same drift starts, one block rendered. What an input does is then its own, and a failing
// input fails again when run alone (a level an earlier input left in the DC blocker, hidden
// behind the finisher, no longer shows in a later input's block).

#include "FuzzEdits.h"

#include "dsp/Saturator.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBlockSize = 64;
constexpr unsigned kDriftSeed = 20260119;
// Without a warm or dirty tube no setting lifts the block (peaks of 1.5) by as much as 140 dB:
// three gains of +24 dB at the most, the tape's and a clean tube's drive, the sum of three bands,
// mid/side decoding and the DC blocker's step stay far below. A filter that has become unstable
// passes this bound within the block, long before its output is no longer finite. A warm or dirty
// tube has no such bound: its sigmoid follows the input level through exponentials, and a level
// above full scale drives it far past 1e7 (the dirty tube gives about 2e7 at +14 dBFS).
constexpr double kLargestOutput = 1e7;

// The block rendered after each restore.
struct FuzzBlock
{
  std::vector<double> mInput[2];
  std::vector<double> mOutput[2];
} gBlock;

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

// True when a clip stage has its saturator on as a warm or dirty tube.
bool TubeDrivesPastBound(const Sheercut& plug)
{
  for (int stage = 0; stage < kNumClipStages; ++stage)
  {
    const int type = plug.GetParam(StageParamIdx(stage, kStageSatType))->Int();
    if (plug.GetParam(StageParamIdx(stage, kStageSatPower))->Bool() && (type == kSatTubeWarm || type == kSatTubeDirty))
      return true;
  }
  return false;
}

void Render(Sheercut& plug)
{
  double* in[2] = {gBlock.mInput[0].data(), gBlock.mInput[1].data()};
  double* out[2] = {gBlock.mOutput[0].data(), gBlock.mOutput[1].data()};
  plug.HostProcess(in, out, kBlockSize);
}

// The valid state, the engine set up afresh (a host's reset at an unchanged configuration keeps
// the running state, so the block size goes there and back), and one block rendered.
void StartFromValidState()
{
  Sheercut& plug = *fuzzedits::Target().mPlug;
  iplug::IByteChunk chunk;
  const std::vector<uint8_t>& valid = fuzzedits::Target().mValid;
  chunk.PutBytes(valid.data(), static_cast<int>(valid.size()));
  fuzzedits::FuzzRequire(plug.UnserializeState(chunk, 0) == chunk.Size(), "the valid state was refused");
  std::srand(kDriftSeed);
  plug.HostReset(8000.0, kBlockSize / 2, 2, 2);
  plug.HostReset(8000.0, kBlockSize, 2, 2);
  Render(plug);
}

void Restore(const std::vector<uint8_t>& bytes)
{
  Sheercut& plug = *fuzzedits::Target().mPlug;
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  const std::vector<double> before = Snapshot(plug);
  const int result = plug.UnserializeState(chunk, 0);
  fuzzedits::FuzzRequire(result <= chunk.Size(), "the restore returned a position past the state");
  if (result <= 0)
    fuzzedits::FuzzRequire(Snapshot(plug) == before, "a refused state changed a parameter or an A/B value");
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* pParam = plug.GetParam(i);
    fuzzedits::FuzzRequire(pParam->Value() >= pParam->GetMin() && pParam->Value() <= pParam->GetMax(),
                           "a parameter lies outside its range after the restore", i);
  }

  Render(plug);
  const bool bounded = !TubeDrivesPastBound(plug);
  for (const auto& channel : gBlock.mOutput)
    for (size_t i = 0; i < channel.size(); ++i)
    {
      const long at = static_cast<long>(i);
      fuzzedits::FuzzRequire(std::isfinite(channel[i]), "the block after the restore is not finite", at);
      fuzzedits::FuzzRequire(!bounded || std::fabs(channel[i]) <= kLargestOutput,
                             "the block after the restore grows past anything the settings allow", at);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  fuzzedits::FuzzTarget& state = fuzzedits::Target();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  // A low rate keeps the oversampling factors a state may choose quick to set up and run.
  state.mPlug->HostReset(8000.0, kBlockSize, 2, 2);
  for (int c = 0; c < 2; ++c)
  {
    gBlock.mInput[c].resize(kBlockSize);
    gBlock.mOutput[c].resize(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i)
      gBlock.mInput[c][static_cast<size_t>(i)] = 1.5 * std::sin(0.3 * i + c);
  }
  fuzzedits::MoveEveryParam(*state.mPlug, true);
  for (int i = 0; i < state.mPlug->NEntries(); ++i)
    state.mPlug->SetStoredValue(i, 0.25 * i);
  iplug::IByteChunk chunk;
  state.mPlug->SerializeState(chunk);
  state.mValid.assign(chunk.GetData(), chunk.GetData() + chunk.Size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  StartFromValidState();
  Restore(fuzzedits::InputOrEdits(fuzzedits::Target().mValid, pData, size, {"RIFF"}));
  return 0;
}
