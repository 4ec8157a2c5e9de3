// Fuzzes the state container reader of a live plug-in instance. An input that starts with "RIFF"
// is read as a container as it is; any other input is an edit script applied to a valid container.
// A container is taken whole or not at all: a refused one changes no parameter.

#include "FuzzEdits.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  fuzzedits::FuzzTarget& state = fuzzedits::Target();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  fuzzedits::MoveEveryParam(*state.mPlug, false);
  iplug::IByteChunk chunk;
  state.mPlug->WriteStateContainer(chunk);
  state.mValid.assign(chunk.GetData(), chunk.GetData() + chunk.Size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  fuzzedits::FuzzTarget& state = fuzzedits::Target();
  const std::vector<uint8_t> bytes = fuzzedits::InputOrEdits(state.mValid, pData, size, {"RIFF"});
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  std::vector<double> before;
  for (int i = 0; i < state.mPlug->NParams(); ++i)
    before.push_back(state.mPlug->GetParam(i)->Value());
  const int result = state.mPlug->ReadStateContainer(chunk, 0);
  fuzzedits::FuzzRequire(result == -1 || result == 0 || (result > 0 && result <= chunk.Size()),
                         "the reader returned a position outside the chunk");
  if (result <= 0)
    for (int i = 0; i < state.mPlug->NParams(); ++i)
      fuzzedits::FuzzRequire(state.mPlug->GetParam(i)->Value() == before[static_cast<size_t>(i)],
                             "a refused container changed a parameter", i);
  return 0;
}
