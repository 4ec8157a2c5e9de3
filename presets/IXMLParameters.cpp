#include "presets/IXMLParameters.h"

#include "presets/PresetXMLDocument.h"

#include <cstring>
#include <string>

using namespace iplug;

namespace {

bool PutText(IByteChunk& chunk, const std::string& text)
{
  return !text.empty() && chunk.PutStr(text.c_str()) > 0;
}

} // namespace

int FindParamIndexByName(const IEditorDelegate& delegate, const char* pName)
{
  if (!pName)
    return -1;
  for (int i = 0; i < delegate.NParams(); ++i)
    if (std::strcmp(delegate.GetParam(i)->GetName(), pName) == 0)
      return i;
  return -1;
}

bool IXMLParameters::SerializeParams2XMLString(const IPluginBase* pPlug, IByteChunk& chunk) const
{
  if (!pPlug)
    return false;
  PresetXMLDocumentBuilder doc(pPlug->GetMfrName(), pPlug->GetPluginName(), pPlug->GetPluginVersion(),
                               pPlug->NPresets() > 0 ? pPlug->GetPresetName(0) : "");
  for (int i = 0; i < pPlug->NParams(); ++i)
    doc.AddParam(pPlug->GetParam(i)->GetName(), pPlug->GetParam(i)->Value());
  return PutText(chunk, doc.PrintToString());
}

bool IXMLParameters::SerializePresetParams2XMLString(const IPluginBase* pPlug, const double* pValues,
                                                     IByteChunk& chunk, const char* pPresetName) const
{
  if (!pPlug || !pValues)
    return false;
  PresetXMLDocumentBuilder doc(pPlug->GetMfrName(), pPlug->GetPluginName(), pPlug->GetPluginVersion(),
                               pPresetName ? pPresetName : "");
  for (int i = 0; i < pPlug->NParams(); ++i)
    doc.AddParam(pPlug->GetParam(i)->GetName(), pValues[i]);
  return PutText(chunk, doc.PrintToString());
}

int IXMLParameters::UnSerializeXMLString2Params(IPluginBase* pPlug, const IByteChunk& chunk, int startPos,
                                                bool partial, const PresetParamEntry* pTable) const
{
  if (!pPlug)
    return 0;
  int32_t length = 0;
  const int textPos = chunk.Get(&length, startPos);
  if (textPos < 0)
    return 0;
  // A length below 1 or past the chunk's end gives an empty text, which does not parse.
  const bool inside = length >= 1 && length <= chunk.Size() - textPos;
  const char* pText = inside ? reinterpret_cast<const char*>(chunk.GetData() + textPos) : "";
  TiXmlDocument doc;
  if (!ParsePresetXMLText(pText, inside ? static_cast<size_t>(length) : 0, doc))
    return 0;

  PresetXMLContent content;
  const std::string ownName = pPlug->GetPluginName();
  const bool accepted = CheckPresetXMLDocument(doc, pPlug->GetMfrName(),
                                               [&ownName](const char* pName) { return ownName == pName; }, content);
  if (content.mPresetName && pPlug->NPresets() > 0)
  {
    IPreset* pSlot = pPlug->GetPreset(0);
    std::snprintf(pSlot->mName, sizeof(pSlot->mName), "%s", content.mPresetName);
  }
  if (!accepted)
    return 0;

  WDL_String ownVersion;
  FormatPresetXMLVersion(pPlug->GetPluginVersion(), ownVersion);
  const bool complete = ForEachPresetXMLParam(content.mFirstParam, [&](const char* pName, double value) {
    const int idx = FindParamIndexByName(*pPlug, pName);
    if (idx < 0 || (partial && !IsInPresetParamTable(pTable, idx)))
      return;
    pPlug->GetParam(idx)->Set(pPlug->ConvertParamValue(content.mVersionText, ownVersion.Get(), idx, value));
  });
  if (!complete)
    return 0;

  pPlug->OnParamReset(kPresetRecall);
  return textPos + length;
}
