#pragma once
// Mixin of the plug-in class: the A/B store. The live parameters hold the active slot; the store
// holds the other one, one plain value per preset parameter (in preset table order). Flipping the
// A/B switch swaps the two; the copy action makes them equal; the store travels with the state as
// the A/B text.
//
// [main-thread] Swap and copy run on the editor thread; serialising wherever the host saves and
// restores state. No lock of its own.

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/WDL_TypedBuf.h"
#include "presets/PresetParamTable.h"

#include <cstdint>
#include <vector>

class CMABStore
{
public:
  CMABStore() : mIndices(4096), mValues(4096) {}
  ~CMABStore() { Free(); }

  CMABStore(const CMABStore&) = delete;
  CMABStore& operator=(const CMABStore&) = delete;

  // Set-up: the owner, and one entry per row of pTable (up to the row without identifier) holding
  // that parameter's current value.
  void InitABStore(iplug::IPlugAPIBase* pOwner, const PresetParamEntry* pTable);

  // Exchanges live and stored values. Each entry whose stored value differs from the live one
  // (NaN counts as different) is set through the normal change path (host informed, change
  // handler with kUI) and sent to the editor; every stored value then takes the live value read
  // before the change. A swap that re-enters itself does nothing.
  void Swap();

  // The A/B copy: every stored value takes the live value, without notification.
  void CopyLiveValues();

  // Appends the A/B text (preset name "AB"); false, with nothing appended, when the text is empty.
  bool CMABStore_Serialize(iplug::IByteChunk& chunk) const;

  // Reads the A/B text at startPos into the stored values, as read (no conversion, rounding or
  // clamping), all or nothing. Returns the position after the text, or 0, with the store
  // unchanged, when it is unreadable or refused.
  int CMABStore_UnSerialize(const iplug::IByteChunk& chunk, int startPos);

  // The first half of CMABStore_UnSerialize, changing nothing: values receives the stored values
  // with those the text names replaced. Returns the position after the text, or 0 when it is
  // unreadable or refused (a stray element among the entries refuses it whole).
  int CMABStore_Read(const iplug::IByteChunk& chunk, int startPos, std::vector<double>& values) const;
  // The second half: the stored values become values (one per entry).
  void SetStoredValues(const std::vector<double>& values);

  // Releases both arrays.
  void Free();

  int NEntries() const { return mIndices.GetSize(); }
  int GetEntryParamIdx(int entry) const { return InRange(entry) ? mIndices.Get()[entry] : -1; }
  double GetStoredValue(int entry) const { return InRange(entry) ? mValues.Get()[entry] : 0.0; }
  void SetStoredValue(int entry, double value)
  {
    if (InRange(entry))
      mValues.Get()[entry] = value;
  }

private:
  bool InRange(int entry) const { return entry >= 0 && entry < NEntries() && entry < mValues.GetSize(); }

  iplug::IPlugAPIBase* mOwner = nullptr;
  WDL_TypedBuf<int32_t> mIndices;
  WDL_TypedBuf<double> mValues;
  bool mBusy = false;
};
