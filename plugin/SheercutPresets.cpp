// The preset library's presets: factory presets, user presets from preset files, the "Init"
// template, preset slot 0 and the preset-file actions.

#include "plugin/Sheercut.h"
#include "plugin/TextHelpers.h"
#include "platform/os/FolderListing.h"
#include "platform/os/PathSeparator.h"
#include "presets/FactoryPresets.h"
#include "presets/StateContainer.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace iplug;

namespace {

bool IsWholeNumberType(const IParam& param)
{
  return param.Type() == IParam::kTypeBool || param.Type() == IParam::kTypeInt || param.Type() == IParam::kTypeEnum;
}

} // namespace

// Entries still at the marker take their parameter's default; then the chunk gets a state
// container holding the parameter sub-chunk only.
static void AppendPresetChunk(const Sheercut& plug, std::vector<double>& values, IPreset& preset)
{
  // Any entry still equal to kPresetValueNotGiven takes that parameter's default, so a preset
  // built from a few pairs, or from a file that sets only some parameters, still sets every
  // parameter; values must hold at least NParams() entries.
  for (int i = 0; i < plug.NParams(); ++i)
    if (values[static_cast<size_t>(i)] == kPresetValueNotGiven)
      values[static_cast<size_t>(i)] = plug.GetParam(i)->GetDefault();

  // The writer fills preset.mChunk; Begin and End frame the container, and the parameter XML
  // serialized from values and the preset's name goes between BeginSubChunk and EndSubChunk under
  // the tag KRCS, its result passed to writer.Check.
  statecontainer::Writer writer(preset.mChunk);
  writer.Begin();
  writer.BeginSubChunk("KRCS");
  writer.Check(plug.SerializePresetParams2XMLString(&plug, values.data(), preset.mChunk, preset.mName));
  writer.EndSubChunk();
  writer.End();
}

static std::vector<double> ValuesFromPairs(const Sheercut& plug, int nPairs, const PresetValuePair* pPairs)
{
  // Every entry starts at the not-given marker so AppendPresetChunk can tell unset parameters from
  // set ones.
  std::vector<double> values(static_cast<size_t>(plug.NParams()), kPresetValueNotGiven);
  // A null pPairs, or nPairs of zero or less, leaves every entry at the marker; the Init preset is
  // built this way and so holds only defaults.
  for (int i = 0; pPairs && i < nPairs; ++i)
  {
    const IParam* pParam = plug.GetParam(pPairs[i].mParamIdx);
    // Pairs whose index GetParam does not resolve are skipped; a later pair for the same index
    // overwrites an earlier one.
    if (!pParam)
      continue;
    const double value = pPairs[i].mValue;
    // Bool, int and enum values are truncated toward zero through int32_t, e.g. 2.9 becomes 2 and
    // -1.5 becomes -1; other types keep the value as given.
    values[static_cast<size_t>(pPairs[i].mParamIdx)] =
      IsWholeNumberType(*pParam) ? static_cast<double>(static_cast<int32_t>(value)) : value;
  }
  return values;
}

// Fills an existing slot in place: marks it initialized, copies the name (a null name gives an
// empty one), then writes its chunk from the pairs.
void Sheercut::MakePresetFromPairs(IPreset& preset, const char* pName, int nPairs, const PresetValuePair* pPairs)
{
  preset.mInitialized = true;
  // snprintf truncates a name longer than mName and always terminates it.
  std::snprintf(preset.mName, sizeof(preset.mName), "%s", pName ? pName : "");
  std::vector<double> values = ValuesFromPairs(*this, nPairs, pPairs);
  AppendPresetChunk(*this, values, preset);
}

void Sheercut::AddFactoryPreset(const char* pName, int category, int nPairs, const PresetValuePair* pPairs)
{
  IPreset* pPreset = PresetList::AddEmpty(mPresetLibrary.mFactoryPresets);
  // When AddEmpty returns null, nothing is added and the preset is dropped.
  if (!pPreset)
    return;
  pPreset->mGroup = category;
  MakePresetFromPairs(*pPreset, pName, nPairs, pPairs);
}

void Sheercut::LoadPresetFileIntoSlot(IPreset& preset, const char* pPath)
{
  preset.mInitialized = true;
  // Parameters the file does not set stay at the marker and become defaults in AppendPresetChunk.
  std::vector<double> values(static_cast<size_t>(NParams()), kPresetValueNotGiven);
  WDL_String name;
  // Only called after the file passed the checks; a file that fails now still gives a preset.
  LoadPresetXML2ParamArray(this, pPath, values.data(), name);
  // The name read from the file is converted in place to UTF-8 before it is copied, truncated,
  // into mName.
  WDLStringANSI2UTF8(name, name);
  std::snprintf(preset.mName, sizeof(preset.mName), "%s", name.Get());
  AppendPresetChunk(*this, values, preset);
}

// Slot 0 is what RestorePreset(0) recalls, so listed presets and Init are loaded by first copying
// them here.
void Sheercut::CopyToFirstPreset(const IPreset& source)
{
  IPreset* pTarget = GetPreset(0);
  // Copying slot 0 onto itself would clear the source chunk before PutChunk reads it, so that case
  // returns untouched; a missing slot 0 also does nothing.
  if (!pTarget || pTarget == &source)
    return;
  pTarget->mChunk.Clear();
  pTarget->mChunk.PutChunk(&source.mChunk);
  pTarget->mInitialized = true;
  pTarget->mGroup = source.mGroup;
  std::snprintf(pTarget->mName, sizeof(pTarget->mName), "%s", source.mName);
}

int Sheercut::MakeFactoryPresets()
{
  // Order matters: the scratch Init preset is built first, then an Init factory preset is added at
  // index 0, then the scratch preset is copied into slot 0.
  MakePresetFromPairs(mPresetLibrary.mScratchPreset, "Init", 0, nullptr);
  AddFactoryPreset("Init", 0, 0, nullptr);
  CopyToFirstPreset(mPresetLibrary.mScratchPreset);

  // Each factory preset lists every preset parameter but "MB ceil", in table order.
  std::vector<double> values(static_cast<size_t>(NParams()));
  std::vector<PresetValuePair> pairs;
  for (const FactoryPresetDefinition& def : GetFactoryPresetDefinitions())
  {
    // Layers per preset: defaults, then the settings shared by every factory preset, then the
    // preset's own; a later layer wins for the same index, and resetting to defaults each time
    // keeps one preset's values out of the next.
    for (int i = 0; i < NParams(); ++i)
      values[static_cast<size_t>(i)] = GetParam(i)->GetDefault();
    for (const PresetValuePair& setting : GetFactoryPresetCommonSettings())
      values[static_cast<size_t>(setting.mParamIdx)] = setting.mValue;
    for (const PresetValuePair& setting : def.mSettings)
      values[static_cast<size_t>(setting.mParamIdx)] = setting.mValue;

    // pairs is reused across presets, so the previous preset's entries are dropped first.
    pairs.clear();
    // kPresetParamTable ends at a row whose mParamIdx is -1.
    for (const PresetParamEntry* pRow = kPresetParamTable; pRow->mParamIdx != -1; ++pRow)
      if (pRow->mParamIdx != kMBCeil_dBFS)
        pairs.push_back({pRow->mParamIdx, values[static_cast<size_t>(pRow->mParamIdx)]});
    AddFactoryPreset(def.mName, def.mCategory, static_cast<int>(pairs.size()), pairs.data());
  }

  PresetList::Regroup(mPresetLibrary.mFactoryPresets);
  // The count returned is taken after Regroup, Init included.
  return mPresetLibrary.mFactoryPresets.GetSize();
}

void Sheercut::RecallListedPreset(const IPreset& preset)
{
  // The partial-load flag and preset slot 0 belong to the state: a host saving or restoring on
  // another thread waits for the recall.
  os::CriticalSectionLock lock(GetStateLock());
  // mPartialLoad is true only across the copy, the restore and the host notification, and is
  // cleared before the lock is released.
  mPresetLibrary.mPartialLoad = true;
  CopyToFirstPreset(preset);
  // RestorePreset(0) loads what CopyToFirstPreset just put into slot 0, so the copy must come
  // first.
  RestorePreset(0);
  InformHostOfPresetChange();
  mPresetLibrary.mPartialLoad = false;
}

void Sheercut::RecallInitPreset()
{
  os::CriticalSectionLock lock(GetStateLock());
  // Same sequence as RecallListedPreset, with the scratch Init preset and without setting
  // mPartialLoad.
  CopyToFirstPreset(mPresetLibrary.mScratchPreset);
  RestorePreset(0);
  InformHostOfPresetChange();
}

bool Sheercut::LoadPresetFile(const char* pPath)
{
  // A null or empty path fails before any file is opened.
  if (!pPath || !*pPath)
    return false;
  WDL_String name;
  return _LoadPresetXML(this, pPath, name, false, false);
}

bool Sheercut::IsPresetFile(const char* pPath)
{
  if (!pPath || !*pPath)
    return false;
  WDL_String name;
  // Differs from LoadPresetFile only in the last argument to _LoadPresetXML.
  return _LoadPresetXML(this, pPath, name, false, true);
}

bool Sheercut::SavePresetFile(const char* pPath)
{
  if (!pPath || !*pPath)
    return false;
  WDL_String name;
  // The name stored in the file is derived from the path.
  PresetNameFromPath(pPath, name);
  return SavePresetXML(this, pPath, name.Get());
}

bool Sheercut::SaveDefaultPresetFile()
{
  const WDL_String& folder = GetFormatPath();
  // An empty format path fails and, through &&, skips SaveDefaultPreset.
  return folder.GetLength() > 0 && SaveDefaultPreset(this, folder.Get());
}

bool Sheercut::LoadDefaultPreset()
{
  const WDL_String& folder = GetFormatPath();
  if (folder.GetLength() == 0)
    return false;
  WDL_String path(folder);
  // The default preset is default.krs directly inside the format path folder.
  path.Append("/default.krs");
  WDL_String name;
  return _LoadPresetXML(this, path.Get(), name, true, false);
}

void Sheercut::ScanPresetFolder(const char* pFolder)
{
  // The user list is emptied first, so a rescan replaces it; a null or empty folder, or a listing
  // count of zero or less, leaves it empty.
  mPresetLibrary.mUserPresets.Empty(true);
  std::vector<std::string> names;
  if (!pFolder || !*pFolder || os::ListRegularFiles(pFolder, ".krs", os::kNameContains, names) <= 0)
    return;
  for (const std::string& fileName : names)
  {
    WDL_String path(pFolder);
    path.Append(os::kPathSeparatorText);
    path.Append(fileName.c_str());
    // The joined path is converted to UTF-8 before it is checked and loaded.
    WDLStringANSI2UTF8(path, path);
    // Each file is checked before a slot is added, so a file that fails the check leaves no empty
    // slot behind.
    if (!IsPresetFile(path.Get()))
      continue;
    if (IPreset* pPreset = PresetList::AddEmpty(mPresetLibrary.mUserPresets))
      LoadPresetFileIntoSlot(*pPreset, path.Get());
  }
}

void Sheercut::RescanPresets()
{
  // User presets come from the data path folder.
  const WDL_String& folder = GetDataPath();
  ScanPresetFolder(folder.Get());
}
