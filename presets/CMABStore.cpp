#include "presets/CMABStore.h"

#include "presets/IXMLParameters.h"
#include "presets/PresetXMLDocument.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace iplug;

void CMABStore::InitABStore(IPlugAPIBase* pOwner, const PresetParamEntry* pTable)
{
  mOwner = pOwner;
  if (!pOwner || !pTable)
    return;
  for (const PresetParamEntry* pRow = pTable; pRow->mIdentifier; ++pRow)
  {
    const IParam* pParam = pOwner->GetParam(pRow->mParamIdx);
    if (!pParam || !mIndices.Add(pRow->mParamIdx))
      continue;
    if (!mValues.Add(pParam->Value()))
      mIndices.Resize(mIndices.GetSize() - 1);
  }
}

void CMABStore::Swap()
{
  if (mBusy || !mOwner)
    return;
  mBusy = true;
  for (int i = 0; i < NEntries(); ++i)
  {
    const int idx = mIndices.Get()[i];
    IParam* pParam = mOwner->GetParam(idx);
    if (!pParam)
      continue;
    const double live = pParam->Value();
    const double stored = mValues.Get()[i];
    if (!(stored == live))
    {
      mOwner->SetParameterValue(idx, pParam->ToNormalized(stored));
      mOwner->SendParameterValueFromDelegate(idx, stored, false);
    }
    mValues.Get()[i] = live;
  }
  mBusy = false;
}

void CMABStore::CopyLiveValues()
{
  if (!mOwner)
    return;
  for (int i = 0; i < NEntries(); ++i)
    if (const IParam* pParam = mOwner->GetParam(mIndices.Get()[i]))
      mValues.Get()[i] = pParam->Value();
}

bool CMABStore::CMABStore_Serialize(IByteChunk& chunk) const
{
  if (!mOwner)
    return false;
  PresetXMLDocumentBuilder doc(mOwner->GetMfrName(), mOwner->GetPluginName(), mOwner->GetPluginVersion(), "AB");
  for (int i = 0; i < NEntries(); ++i)
    if (const IParam* pParam = mOwner->GetParam(mIndices.Get()[i]))
      doc.AddParam(pParam->GetName(), mValues.Get()[i]);
  const std::string text = doc.PrintToString();
  return !text.empty() && chunk.PutStr(text.c_str()) > 0;
}

int CMABStore::CMABStore_UnSerialize(const IByteChunk& chunk, int startPos)
{
  if (!mOwner)
    return 0;
  int32_t length = 0;
  const int textPos = chunk.Get(&length, startPos);
  if (textPos < 0)
    return 0;
  const bool inside = length >= 1 && length <= chunk.Size() - textPos;
  TiXmlDocument doc;
  if (!ParsePresetXMLText(inside ? reinterpret_cast<const char*>(chunk.GetData() + textPos) : "",
                          inside ? static_cast<size_t>(length) : 0, doc))
    return 0;

  PresetXMLContent content;
  const std::string ownName = mOwner->GetPluginName();
  if (!CheckPresetXMLDocument(doc, mOwner->GetMfrName(), [&ownName](const char* pName) { return ownName == pName; },
                              content))
    return 0;

  const bool complete = ForEachPresetXMLParam(content.mFirstParam, [this](const char* pName, double value) {
    for (int i = 0; i < NEntries(); ++i)
    {
      const IParam* pParam = mOwner->GetParam(mIndices.Get()[i]);
      if (pParam && std::strcmp(pParam->GetName(), pName) == 0)
      {
        mValues.Get()[i] = value;
        return;
      }
    }
  });
  return complete ? textPos + length : 0;
}

void CMABStore::Free()
{
  mIndices.Resize(0, true);
  mValues.Resize(0, true);
}
