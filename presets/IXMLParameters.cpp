/*
 * Turns the plug-in's parameters into the preset document and back, with parameters keyed by their
 * host-visible names. Writing builds the whole document and stores it with PutStr as a length word
 * plus the text. Reading runs in two phases: ReadXMLString2ParamValues parses, checks and collects
 * index/value pairs without touching the plug-in, and ApplyParamValues then sets them. As a result
 * UnSerializeXMLString2Params changes nothing unless the whole text was accepted.
 */
#include "presets/IXMLParameters.h"

#include "presets/PresetXMLDocument.h"

#include <cstring>
#include <string>

using namespace iplug;

namespace {

bool PutText(IByteChunk& chunk, const std::string& text)
{
  // An empty print is refused before anything is stored, since the reader rejects a length word
  // below 1.
  return !text.empty() && chunk.PutStr(text.c_str()) > 0;
}

} // namespace

int FindParamIndexByName(const IEditorDelegate& delegate, const char* pName)
{
  if (!pName)
    return -1;
  // A linear scan over all parameters, so when two parameters share a name the lower index wins.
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

int IXMLParameters::ReadXMLString2ParamValues(const IPluginBase* pPlug, const IByteChunk& chunk, int startPos,
                                              bool partial, const PresetParamEntry* pTable,
                                              PresetXMLParamValues& values) const
{
  values = PresetXMLParamValues();
  TiXmlDocument doc;
  // A null plug-in is treated like unreadable text, so pPlug is dereferenced below only after a
  // successful parse.
  const int endPos = pPlug ? ParsePresetXMLChunkText(chunk, startPos, doc) : 0;
  if (endPos <= 0)
    return 0;

  PresetXMLContent content;
  const std::string ownName = pPlug->GetPluginName();
  // content points into doc, so the name and version text are copied into std::string members
  // before doc goes out of scope.
  if (!CheckPresetXMLDocument(doc, pPlug->GetMfrName(), [&ownName](const char* pName) { return ownName == pName; },
                              content))
    return 0;
  values.mPresetName = content.mPresetName;
  values.mHasVersionText = content.mVersionText != nullptr;
  values.mVersionText = content.mVersionText ? content.mVersionText : "";
  // Unknown names are skipped. A name repeated in the text is recorded each time, and the later
  // value wins because ApplyParamValues sets the pairs in order.
  const bool complete = ForEachPresetXMLParam(content.mFirstParam, [&](const char* pName, double value) {
    const int idx = FindParamIndexByName(*pPlug, pName);
    if (idx >= 0 && (!partial || IsInPresetParamTable(pTable, idx)))
      values.mValues.emplace_back(idx, value);
  });
  // After a refusal, values may already hold some pairs, so only a positive return makes them
  // usable.
  return complete ? endPos : 0;
}

void IXMLParameters::ApplyParamValues(IPluginBase* pPlug, const PresetXMLParamValues& values) const
{
  if (!pPlug)
    return;
  if (pPlug->NPresets() > 0)
  {
    IPreset* pSlot = pPlug->GetPreset(0);
    std::snprintf(pSlot->mName, sizeof(pSlot->mName), "%s", values.mPresetName.c_str());
  }
  WDL_String ownVersion;
  // The hook gets both versions as "vX.Y.Z" text so it can compare the document's version with the
  // running one. pVersionText is null when the document's PluginVersion element has no text.
  FormatPresetXMLVersion(pPlug->GetPluginVersion(), ownVersion);
  const char* pVersionText = values.mHasVersionText ? values.mVersionText.c_str() : nullptr;
  for (const auto& value : values.mValues)
    pPlug->GetParam(value.first)->Set(pPlug->ConvertParamValue(pVersionText, ownVersion.Get(), value.first, value.second));
  // Runs once, after every value is set, so the change handlers see the complete preset rather
  // than a half-applied one.
  pPlug->OnParamReset(kPresetRecall);
}

int IXMLParameters::UnSerializeXMLString2Params(IPluginBase* pPlug, const IByteChunk& chunk, int startPos,
                                                bool partial, const PresetParamEntry* pTable) const
{
  PresetXMLParamValues values;
  const int endPos = ReadXMLString2ParamValues(pPlug, chunk, startPos, partial, pTable, values);
  if (endPos > 0)
    ApplyParamValues(pPlug, values);
  return endPos;
}
