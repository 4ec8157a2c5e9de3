/*
 * Implements the clip-response clipboard and file actions. Each public operation first checks with
 * CanApply that every parameter of the list exists at the stage base. It then either reads values
 * (copy, save) or fills a local array that ApplyClipResponse sends through SetParamAndInform and,
 * while the editor is open, resends to the bound controls. DoClipResponseAction maps a menu action
 * code to one of these operations, choosing the stage from mEnableMB and mActiveBand. Copy and
 * paste use the process-wide clipboard only once its size equals kNumClipResponseParams.
 */
#include "plugin/SheercutClipResponse.h"

#include "plugin/ISheercutEditor.h"
#include "plugin/Sheercut.h"

// Starts with one element, so copy and paste do nothing until FillValueClipboardOnce resizes it.
std::vector<double> mValueClipboard(1, 0.0);
// Set only after a successful CanApply, so an instance whose check fails lets a later instance try
// again.
bool gValueClipboardFilled = false;

namespace {

// The parameter of entry i of the list in the stage at base; null when there is none.
iplug::IParam* ClipResponseParam(Sheercut* pPlug, const int* pParams, int base, int i)
{
  return pPlug->GetParam(base + pParams[i]);
}

bool CanApply(Sheercut* pPlug, const int* pParams, int base)
{
  // The negative-base check rejects the -1 that GetEditedClipResponseBase gives when no stage is
  // edited.
  if (!pPlug || !pParams || base < 0)
    return false;
  // Every entry must resolve here, so later loops can dereference ClipResponseParam without a null
  // check.
  for (int i = 0; i < kNumClipResponseParams; ++i)
    if (!ClipResponseParam(pPlug, pParams, base, i))
      return false;
  return true;
}

// Sets the stage's clip response to the values, one parameter at a time in list order; then, while
// the editor is open, every control bound to them redraws and sends its values once more.
void ApplyClipResponse(Sheercut* pPlug, const int* pParams, int base, const double* pValues)
{
  for (int i = 0; i < kNumClipResponseParams; ++i)
    pPlug->SetParamAndInform(base + pParams[i], pValues[i]);
  // The controls are resent only after every parameter is set, so no redraw sees a half-applied
  // response.
  if (ISheercutEditor* pEditor = pPlug->GetUI() ? pPlug->GetEditorHalf() : nullptr)
    for (int i = 0; i < kNumClipResponseParams; ++i)
      pEditor->ResendControlsOfParam(base + pParams[i]);
}

} // namespace

void FillValueClipboardOnce(Sheercut* pPlug)
{
  if (gValueClipboardFilled || !CanApply(pPlug, kClipResponseParams, 0))
    return;
  gValueClipboardFilled = true;
  // The vector grows from one element to kNumClipResponseParams, which lets the size checks in
  // copy and paste pass.
  mValueClipboard.assign(kNumClipResponseParams, 0.0);
  for (int i = 0; i < kNumClipResponseParams; ++i)
    mValueClipboard[static_cast<size_t>(i)] = ClipResponseParam(pPlug, kClipResponseParams, 0, i)->GetDefault();
}

int GetEditedClipResponseBase(int enableMB, int activeBand)
{
  if (enableMB == 0)
    return 0;
  // For example, activeBand 1 gives 2 * kClipStageStride, the base of stage 2.
  if (activeBand >= 0 && activeBand <= 2)
    return (activeBand + 1) * kClipStageStride;
  // Multiband is on but the band is outside 0..2; CanApply rejects this base.
  return -1;
}

void CopyClipResponse(Sheercut* pPlug, const int* pParams, int base)
{
  if (!CanApply(pPlug, pParams, base) || mValueClipboard.size() != static_cast<size_t>(kNumClipResponseParams))
    return;
  for (int i = 0; i < kNumClipResponseParams; ++i)
    mValueClipboard[static_cast<size_t>(i)] = ClipResponseParam(pPlug, pParams, base, i)->Value();
}

void PasteClipResponse(Sheercut* pPlug, const int* pParams, int base)
{
  if (!CanApply(pPlug, pParams, base) || mValueClipboard.size() != static_cast<size_t>(kNumClipResponseParams))
    return;
  // A copy: a parameter change could, through the handler, reach the clipboard.
  double values[kNumClipResponseParams];
  for (int i = 0; i < kNumClipResponseParams; ++i)
    values[i] = mValueClipboard[static_cast<size_t>(i)];
  ApplyClipResponse(pPlug, pParams, base, values);
}

void ResetClipResponse(Sheercut* pPlug, const int* pParams, int base)
{
  if (!CanApply(pPlug, pParams, base))
    return;
  double values[kNumClipResponseParams];
  for (int i = 0; i < kNumClipResponseParams; ++i)
    values[i] = ClipResponseParam(pPlug, pParams, base, i)->GetDefault();
  ApplyClipResponse(pPlug, pParams, base, values);
}

bool SaveClipResponseFile(Sheercut* pPlug, const int* pParams, int base, const char* pPath)
{
  if (!CanApply(pPlug, pParams, base) || !pPath || !pPath[0])
    return false;
  double values[kNumClipResponseParams];
  for (int i = 0; i < kNumClipResponseParams; ++i)
    values[i] = ClipResponseParam(pPlug, pParams, base, i)->Value();
  return WriteClipResponseFile(pPath, values);
}

EClipResponseFileResult LoadClipResponseFile(Sheercut* pPlug, const int* pParams, int base, const char* pPath)
{
  if (!CanApply(pPlug, pParams, base) || !pPath || !pPath[0])
    return kClipResponseFileCannotOpen;
  double values[kNumClipResponseParams];
  // Only the reader fills values; they are applied on kClipResponseFileOK alone, so a failed read
  // changes nothing.
  const EClipResponseFileResult result = ReadClipResponseFile(pPath, values);
  if (result == kClipResponseFileOK)
    ApplyClipResponse(pPlug, pParams, base, values);
  return result;
}

EClipResponseFileResult LoadListedClipResponseFile(Sheercut* pPlug, const int* pParams, int base)
{
  if (!pPlug)
    return kClipResponseFileCannotOpen;
  // A null path stops here; an empty one fails inside LoadClipResponseFile with the same result.
  const char* pPath = pPlug->mClipResponseFiles.GetSelectedPath();
  if (!pPath)
    return kClipResponseFileCannotOpen;
  return LoadClipResponseFile(pPlug, pParams, base, pPath);
}

void ScanClipResponseFolder(Sheercut* pPlug)
{
  if (pPlug)
    pPlug->mClipResponseFiles.Scan(pPlug->GetDataPath().Get());
}

bool DoClipResponseAction(Sheercut* pPlug, int actionCode, const char* pChosenPath)
{
  if (!pPlug)
    return false;
  // The rescan is handled before the stage lookup, so it also runs when no stage is edited; no
  // parameter changes, hence false.
  if (actionCode == kActionClipResponseRescan)
  {
    ScanClipResponseFolder(pPlug);
    return false;
  }
  const int base = GetEditedClipResponseBase(pPlug->mEnableMB, pPlug->mActiveBand);
  if (base < 0)
    // No stage: nothing changes, yet paste and reset still ask for the visibility update.
    return actionCode == kActionClipResponsePaste || actionCode == kActionClipResponseReset;
  const bool hasPath = pChosenPath && pChosenPath[0];
  switch (actionCode)
  {
    case kActionClipResponseCopy: CopyClipResponse(pPlug, kClipResponseParams, base); return false;
    case kActionClipResponsePaste: PasteClipResponse(pPlug, kClipResponseParams, base); return true;
    case kActionClipResponseReset: ResetClipResponse(pPlug, kClipResponseParams, base); return true;
    case kActionClipResponseLoad:
      // True only when the file was read and applied, which triggers the visibility update.
      return hasPath && LoadClipResponseFile(pPlug, kClipResponseParams, base, pChosenPath) == kClipResponseFileOK;
    case kActionClipResponseSave:
      // The save result is dropped; a save never changes parameters, so no update follows.
      if (hasPath)
        SaveClipResponseFile(pPlug, kClipResponseParams, base, pChosenPath);
      return false;
    case kActionClipResponseLoadListed:
      return LoadListedClipResponseFile(pPlug, kClipResponseParams, base) == kClipResponseFileOK;
    default: return false;
  }
}
