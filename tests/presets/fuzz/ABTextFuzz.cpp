// Fuzzes the A/B text reader: an input that starts like an XML text is read as the A/B text as it
// is; any other input is an edit script applied to a valid A/B text. The store takes a text whole
// or not at all.

#include "FuzzEdits.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<double> StoredValues(const Sheercut& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NEntries(); ++i)
    values.push_back(plug.GetStoredValue(i));
  return values;
}

void ReadText(const std::vector<uint8_t>& text)
{
  Sheercut& plug = *fuzzedits::Target().mPlug;
  iplug::IByteChunk chunk;
  const int32_t length = static_cast<int32_t>(text.size());
  chunk.Put(&length);
  chunk.PutBytes(text.data(), length);
  const std::vector<double> before = StoredValues(plug);
  const int result = plug.CMABStore_UnSerialize(chunk, 0);
  fuzzedits::FuzzRequire(result == 0 || result == chunk.Size(),
                         "the reader returned neither 0 nor the end of the text");
  if (result == 0)
    fuzzedits::FuzzRequire(StoredValues(plug) == before, "a refused text changed the A/B store");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  fuzzedits::FuzzTarget& state = fuzzedits::Target();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  for (int i = 0; i < state.mPlug->NEntries(); ++i)
    state.mPlug->SetStoredValue(i, 0.25 * i);
  iplug::IByteChunk chunk;
  state.mPlug->CMABStore_Serialize(chunk);
  state.mValid.assign(chunk.GetData() + 4, chunk.GetData() + chunk.Size());
  for (const std::string& text : fuzzedits::XMLRegressionTexts())
    ReadText(std::vector<uint8_t>(text.begin(), text.end()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  ReadText(fuzzedits::InputOrEdits(fuzzedits::Target().mValid, pData, size, {"<", "\xEF\xBB\xBF"}));
  return 0;
}
