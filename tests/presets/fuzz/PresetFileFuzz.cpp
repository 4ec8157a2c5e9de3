// Fuzzes the preset file readers with the file as the input: the load of the preset menu (which
// resets the preset parameters first, then applies and restores the file's values) and the
// array loader behind the user preset list. An input that starts like an XML text is the file as
// it is; any other input is an edit script applied to a valid preset file. Every parameter stays
// in its range.

#include "FuzzEdits.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The folder and the file every input is written to.
struct FuzzFile
{
  std::string mFolder;
  std::string mPath;
} gFile;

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
  Sheercut& plug = *fuzzedits::Target().mPlug;
  FILE* pFile = std::fopen(gFile.mPath.c_str(), "wb");
  fuzzedits::FuzzRequire(pFile != nullptr, "the input file could not be written");
  std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  std::fclose(pFile);

  plug.LoadPresetFile(gFile.mPath.c_str());
  for (int i = 0; i < plug.NParams(); ++i)
  {
    const iplug::IParam* pParam = plug.GetParam(i);
    fuzzedits::FuzzRequire(pParam->Value() >= pParam->GetMin() && pParam->Value() <= pParam->GetMax(),
                           "a parameter lies outside its range after the load", i);
  }
  std::vector<double> values(static_cast<size_t>(plug.NParams()), 0.0);
  WDL_String name;
  plug.LoadPresetXML2ParamArray(&plug, gFile.mPath.c_str(), values.data(), name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzzedits::UseNoDataFolder();
  char folder[] = "/tmp/sheercut-preset-fuzz-XXXXXX";
  fuzzedits::FuzzRequire(mkdtemp(folder) != nullptr, "no temporary folder");
  gFile.mFolder = folder;
  gFile.mPath = gFile.mFolder + "/fuzzed.krs";
  fuzzedits::FuzzTarget& state = fuzzedits::Target();
  state.mPlug = std::make_unique<Sheercut>(iplug::InstanceInfo{});
  fuzzedits::MoveEveryParam(*state.mPlug, false);
  fuzzedits::FuzzRequire(state.mPlug->SavePresetFile(gFile.mPath.c_str()), "the valid preset file could not be saved");
  state.mValid = ReadWholeFile(gFile.mPath);
  for (const std::string& text : fuzzedits::XMLRegressionTexts())
    LoadFile(std::vector<uint8_t>(text.begin(), text.end()));
  std::atexit([] {
    unlink(gFile.mPath.c_str());
    rmdir(gFile.mFolder.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  LoadFile(fuzzedits::InputOrEdits(fuzzedits::Target().mValid, pData, size, {"<", "\xEF\xBB\xBF"}));
  return 0;
}
