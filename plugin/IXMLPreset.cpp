#include "plugin/IXMLPreset.h"

#include "platform/os/FileAccess.h"
#include "platform/os/PathSeparator.h"
#include "presets/IXMLParameters.h"
#include "presets/PresetXMLDocument.h"
#include "plugin/TextHelpers.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace iplug;

namespace {

// Opens a file through the wide-path call, as the plug-in does on every platform.
FILE* OpenWide(const char* pPath, const char16_t* pMode)
{
  if (!pPath || !*pPath)
    return nullptr;
  char16_t* pWidePath = UTF8String2WideBuffer(WDL_String(pPath));
  FILE* pFile = pWidePath ? os::OpenFile(pWidePath, pMode) : nullptr;
  FreeWideBuffer(pWidePath);
  return pFile;
}

// Opens only a regular file of a size a preset can have, without waiting on anything else the
// path may name (a FIFO, a device), through the wide-path call.
bool ParseFile(const char* pPath, TiXmlDocument& doc)
{
  if (!pPath || !*pPath)
    return false;
  char16_t* pWidePath = UTF8String2WideBuffer(WDL_String(pPath));
  FILE* pFile = pWidePath ? os::OpenRegularFileForReading(pWidePath, presetxml::kMaxTextBytes) : nullptr;
  FreeWideBuffer(pWidePath);
  if (!pFile)
    return false;
  const bool parsed = ParsePresetXMLFile(pFile, doc);
  std::fclose(pFile);
  return parsed;
}

} // namespace

bool IXMLPreset::CheckPluginName(const IPluginBase* pPlug, const char* pName) const
{
  return pPlug && pName && std::strcmp(pName, pPlug->GetPluginName()) == 0;
}

int IXMLPreset::FindParamByName(const IPluginBase* pPlug, const char* pName) const
{
  return pPlug ? FindParamIndexByName(*pPlug, pName) : -1;
}

bool IXMLPreset::SavePresetXML(const IPluginBase* pPlug, const char* pPath, const char* pPresetName) const
{
  if (!pPlug)
    return false;
  WDL_String ansiName;
  WDLStringUTF82ANSI(ansiName, WDL_String(pPresetName ? pPresetName : ""));
  PresetXMLDocumentBuilder doc(pPlug->GetMfrName(), pPlug->GetPluginName(), pPlug->GetPluginVersion(),
                               ansiName.Get());
  for (int i = 0; i < pPlug->NParams(); ++i)
    doc.AddParam(pPlug->GetParam(i)->GetName(), pPlug->GetParam(i)->Value());

  FILE* pFile = OpenWide(pPath, u"wb");
  if (!pFile)
    return false;
  const bool written = doc.PrintToFile(pFile);
  return std::fclose(pFile) == 0 && written;
}

bool IXMLPreset::SaveDefaultPreset(const IPluginBase* pPlug, const char* pFolder) const
{
  WDL_String path(pFolder ? pFolder : "");
  path.Append("/default.krs");
  return SavePresetXML(pPlug, path.Get(), "Init");
}

bool IXMLPreset::_LoadPresetXML(IPlugAPIBase* pPlug, const char* pPath, WDL_String& name, bool initialLoad,
                                bool checkOnly) const
{
  if (!pPlug)
    return false;
  if (!checkOnly && mUseResetTable && mResetTable)
    for (const PresetParamEntry* pRow = mResetTable; pRow->mParamIdx != -1; ++pRow)
      if (IParam* pParam = pPlug->GetParam(pRow->mParamIdx))
        pParam->SetToDefault();

  TiXmlDocument doc;
  if (!ParseFile(pPath, doc))
    return false;
  PresetXMLContent content;
  const bool accepted = CheckPresetXMLDocument(
    doc, pPlug->GetMfrName(), [this, pPlug](const char* pName) { return CheckPluginName(pPlug, pName); }, content);
  if (content.mPresetName)
    WDLStringANSI2UTF8(name, WDL_String(content.mPresetName));
  if (!accepted)
    return false;
  if (checkOnly)
    return true;

  WDL_String ownVersion;
  FormatPresetXMLVersion(pPlug->GetPluginVersion(), ownVersion);
  // The values are applied only once the whole list has been read: a stray element among them
  // refuses the file without applying the values before it.
  std::vector<std::pair<int, double>> values;
  const bool complete = ForEachPresetXMLParam(content.mFirstParam, [&](const char* pName, double value) {
    const int idx = FindParamByName(pPlug, pName);
    if (idx >= 0)
      values.emplace_back(idx, pPlug->ConvertParamValue(content.mVersionText, ownVersion.Get(), idx, value));
  });
  if (!complete)
    return false;
  for (const auto& value : values)
    pPlug->GetParam(value.first)->Set(value.second);

  pPlug->ModifyCurrentPreset(name.Get());
  if (initialLoad)
  {
    // The instance starts with the file's values in force, as a recall brings them in: every
    // parameter's change handler (no A/B swap: that follows the editor only), then the latency
    // reported as after a state load.
    pPlug->OnParamReset(kPresetRecall);
    return true;
  }
  pPlug->RestorePreset(pPlug->GetCurrentPresetIdx());
  pPlug->ModifyCurrentPreset(name.Get());
  pPlug->InformHostOfPresetChange();
  return true;
}

bool IXMLPreset::LoadPresetXML2ParamArray(const IPluginBase* pPlug, const char* pPath, double* pValues,
                                          WDL_String& name) const
{
  if (!pPlug || !pValues)
    return false;
  TiXmlDocument doc;
  if (!ParseFile(pPath, doc))
    return false;
  if (mUseResetTable && mResetTable)
    for (const PresetParamEntry* pRow = mResetTable; pRow->mParamIdx != -1; ++pRow)
      if (const IParam* pParam = pPlug->GetParam(pRow->mParamIdx))
        pValues[pRow->mParamIdx] = pParam->GetDefault();

  PresetXMLContent content;
  const bool accepted = CheckPresetXMLDocument(
    doc, pPlug->GetMfrName(), [this, pPlug](const char* pName) { return CheckPluginName(pPlug, pName); }, content);
  if (content.mPresetName)
    name.Set(content.mPresetName);
  if (!accepted)
    return false;

  WDL_String ownVersion;
  FormatPresetXMLVersion(pPlug->GetPluginVersion(), ownVersion);
  // ConvertParamValue is the delegate's hook; the array loader passes values through it too.
  auto* pDelegate = const_cast<IPluginBase*>(pPlug);
  return ForEachPresetXMLParam(content.mFirstParam, [&](const char* pName, double value) {
    const int idx = FindParamByName(pPlug, pName);
    if (idx >= 0)
      pValues[idx] = pDelegate->ConvertParamValue(content.mVersionText, ownVersion.Get(), idx, value);
  });
}

void PresetNameFromPath(const char* pPath, WDL_String& name)
{
  const char* pFile = pPath ? pPath : "";
  for (const char* p = pFile; *p; ++p)
    if (os::IsPathSeparator(*p))
      pFile = p + 1;
  const char* pDot = std::strrchr(pFile, '.');
  const size_t length = pDot ? static_cast<size_t>(pDot - pFile) : std::strlen(pFile);
  name.SetFormatted(260, "%.*s", static_cast<int>(length < 259 ? length : 259), pFile);
}
