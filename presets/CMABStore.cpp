/*
 * Keeps a second set of plain values for the owner's preset parameters in mValues, kept parallel
 * to mIndices, and moves that set between the live parameters and the A/B text. InitABStore must
 * run first, because every other method walks NEntries() entries and reads parameters through
 * mOwner. While the owner is null, those methods do nothing or fail. CMABStore_UnSerialize parses
 * into a scratch vector through CMABStore_Read and commits only on success.
 */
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
    // When the value cannot be added, the index just added is dropped again, so mIndices and
    // mValues always stay the same length.
    if (!mValues.Add(pParam->Value()))
      mIndices.Resize(mIndices.GetSize() - 1);
  }
}

void CMABStore::Swap()
{
  if (mBusy || !mOwner)
    return;
  // The flag is set before any SetParameterValue call, so a swap reached again from the change it
  // causes returns at the guard.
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
    // live was read before the change, so the stored slot receives the old active value.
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

int CMABStore::CMABStore_Read(const IByteChunk& chunk, int startPos, std::vector<double>& values) const
{
  // Filled before parsing, so on any refusal values still holds the current stored values.
  values.assign(mValues.Get(), mValues.Get() + NEntries());
  TiXmlDocument doc;
  const int endPos = mOwner ? ParsePresetXMLChunkText(chunk, startPos, doc) : 0;
  if (endPos <= 0)
    return 0;

  PresetXMLContent content;
  const std::string ownName = mOwner->GetPluginName();
  if (!CheckPresetXMLDocument(doc, mOwner->GetMfrName(), [&ownName](const char* pName) { return ownName == pName; },
                              content))
    return 0;

  // Each value goes to the first entry whose parameter has that name. Names that match no entry
  // are ignored, and if a name appears twice, the later value wins.
  const bool complete = ForEachPresetXMLParam(content.mFirstParam, [&](const char* pName, double value) {
    for (int i = 0; i < NEntries(); ++i)
    {
      const IParam* pParam = mOwner->GetParam(mIndices.Get()[i]);
      if (pParam && std::strcmp(pParam->GetName(), pName) == 0)
      {
        values[static_cast<size_t>(i)] = value;
        return;
      }
    }
  });
  return complete ? endPos : 0;
}

void CMABStore::SetStoredValues(const std::vector<double>& values)
{
  for (int i = 0; i < NEntries() && i < static_cast<int>(values.size()); ++i)
    mValues.Get()[i] = values[static_cast<size_t>(i)];
}

int CMABStore::CMABStore_UnSerialize(const IByteChunk& chunk, int startPos)
{
  std::vector<double> values;
  const int endPos = CMABStore_Read(chunk, startPos, values);
  if (endPos > 0)
    SetStoredValues(values);
  return endPos;
}

void CMABStore::Free()
{
  mIndices.Resize(0, true);
  mValues.Resize(0, true);
}
