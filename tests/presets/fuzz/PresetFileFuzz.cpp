// Fuzzes the preset file readers with the file as the input: the load of the preset menu (which
// resets the preset parameters first, then applies and restores the file's values) and the
// array loader behind the user preset list. An input that starts like an XML text is the file as
// it is; any other input is an edit script applied to a valid preset file. Every parameter stays
// in its range.

#include "FuzzEdits.h"
#include "plugin/Sheercut.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct FuzzState
{
  std::unique_ptr<Sheercut> mPlug;
  std::vector<uint8_t> mValid;
  std::string mFolder;
  std::string mPath;
};

FuzzState& State()
{
  static FuzzState state;
  return state;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
  std::vector<uint8_t> bytes;
  if (FILE* pFile = std::fopen(path.c_str(), "rb"))
  {
    int c;
    while ((c = std::fgetc(pFile)) != EOF)
      bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(pFile);
  }
  return bytes;
}

void LoadFile(const std::vector<uint8_t>& bytes)
{
  FuzzState& state = State();
  Sheercut& plug = *state.mPlug;
  FILE* pFile = std::fopen(state.mPath.c_str(), "wb");
  fuzzedits::Require(pFile != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  std::fclose(pFile);

  plug.LoadPresetFile(state.mPath.c_str());
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* pParam = plug.GetParam(i);
    fuzzedits::Require(pParam->Value() >= pParam->GetMin() && pParam->Value() <= pParam->GetMax());
  }
  std::vector<double> values(static_cast<size_t>(plug.NParams()), 0.0);
  WDL_String name;
  plug.LoadPresetXML2ParamArray(&plug, state.mPath.c_str(), values.data(), name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  FuzzState& state = State();
  char folder[] = "/tmp/sheercut-preset-fuzz-XXXXXX";
  fuzzedits::Require(mkdtemp(folder) != nullptr);
  state.mFolder = folder;
  state.mPath = state.mFolder + "/fuzzed.krs";
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  for (int i = 0; i < state.mPlug->NParams(); ++i)
  {
    iplug::IParam* pParam = state.mPlug->GetParam(i);
    pParam->Set(pParam->GetMin() + 0.37 * pParam->GetRange());
  }
  fuzzedits::Require(state.mPlug->SavePresetFile(state.mPath.c_str()));
  state.mValid = ReadWholeFile(state.mPath);
  for (const std::string& text : fuzzedits::XMLRegressionTexts())
    LoadFile(std::vector<uint8_t>(text.begin(), text.end()));
  std::atexit([] {
    unlink(State().mPath.c_str());
    rmdir(State().mFolder.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  LoadFile(fuzzedits::InputOrEdits(State().mValid, pData, size, {"<", "\xEF\xBB\xBF"}));
  return 0;
}
