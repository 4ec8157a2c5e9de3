// Fuzzes the state container reader of a live plug-in instance. An input that starts with "RIFF"
// is read as a container as it is; any other input is an edit script applied to a valid container
// (two bytes of truncation length, then triples of position high byte, position low byte and
// value), which reaches the parts behind the frame far sooner than random bytes do.

#include "plugin/Sheercut.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FuzzState
{
  std::unique_ptr<Sheercut> mPlug;
  std::vector<uint8_t> mValid;
};

FuzzState& State()
{
  static FuzzState state;
  return state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // No default preset from the user's data folder.
  setenv("XDG_DATA_HOME", "/nonexistent/sheercut-fuzz", 1);
  FuzzState& state = State();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  for (int i = 0; i < state.mPlug->NParams(); ++i)
  {
    iplug::IParam* pParam = state.mPlug->GetParam(i);
    pParam->Set(pParam->GetMin() + 0.37 * pParam->GetRange());
  }
  iplug::IByteChunk chunk;
  state.mPlug->WriteStateContainer(chunk);
  state.mValid.assign(chunk.GetData(), chunk.GetData() + chunk.Size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  FuzzState& state = State();
  std::vector<uint8_t> bytes;
  if (size >= 4 && std::memcmp(pData, "RIFF", 4) == 0)
    bytes.assign(pData, pData + size);
  else
  {
    bytes = state.mValid;
    if (size >= 2)
    {
      const size_t keep = (static_cast<size_t>(pData[0]) << 8 | pData[1]) * bytes.size() / 65535;
      for (size_t i = 2; i + 2 < size; i += 3)
      {
        const size_t pos = (static_cast<size_t>(pData[i]) << 8 | pData[i + 1]) % bytes.size();
        bytes[pos] = pData[i + 2];
      }
      bytes.resize(keep);
    }
  }
  iplug::IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  const int result = state.mPlug->ReadStateContainer(chunk, 0);
  if (result < -1)
    std::abort();
  return 0;
}
