/*
 * Holds the plug-in's identity from the Config and a host id looked up from the host's name. State
 * is stored as consecutive doubles, one per parameter. Preset slots keep such state in their
 * chunks. ModifyCurrentPreset writes a slot and RestorePreset reads it back, both under the state
 * lock.
 */
#include "platform/iplug/IPluginBase.h"

#include <cstdint>
#include <cstdio>

namespace iplug {

IPluginBase::IPluginBase(const Config& config, EAPI api)
: IGEditorDelegate(config.nParams)
, mPluginName(config.pluginName ? config.pluginName : "")
, mProductName(config.productName ? config.productName : "")
, mMfrName(config.mfrName ? config.mfrName : "")
, mVersion(config.vendorVersion)
, mUniqueID(config.uniqueID)
, mMfrID(config.mfrID)
, mAPI(api)
, mStateChunks(config.plugDoesChunks)
, mHasUI(config.plugHasUI)
, mHostLookup(config.hostLookup)
{
  // Each slot starts uninitialised and named "empty", so RestorePreset refuses it until
  // ModifyCurrentPreset fills it.
  for (int i = 0; i < config.nPresets; ++i)
    mPresets.push_back(std::make_unique<IPreset>());
}

void IPluginBase::GetPluginVersionStr(WDL_String& str) const
{
  // Major is the upper 16 bits, minor the next 8 and patch the low 8: 0x00010203 gives "1.2.3".
  str.SetFormatted(64, "%d.%d.%d", (mVersion >> 16) & 0xFFFF, (mVersion >> 8) & 0xFF, mVersion & 0xFF);
}

const char* IPluginBase::GetAPIStr() const
{
  switch (mAPI)
  {
    case kAPIVST2: return "VST2";
    case kAPIVST3: return "VST3";
    case kAPICLAP: return "CLAP";
    case kAPIAAX: return "AAX";
    default: return "Headless";
  }
}

const char* IPluginBase::GetArchStr() const
{
  // Chooses by pointer size alone.
  return sizeof(void*) == 8 ? "x86-64" : "x86-32";
}

void IPluginBase::SetHost(const char* hostName, int version)
{
  // Without a lookup function the host is 0; a null name is looked up as an empty string.
  mHost = mHostLookup ? mHostLookup(hostName ? hostName : "") : 0;
  mHostVersion = version;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = GetParam(i)->Value();
    if (!chunk.Put(&value))
      return false;
  }
  return true;
}

int IPluginBase::CheckParams(const IByteChunk& chunk, int startPos) const
{
  // 64-bit arithmetic keeps startPos plus the value bytes from overflowing int; 3 parameters from
  // position 10 end at 34.
  const int64_t end = int64_t(startPos) + int64_t(NParams()) * int64_t(sizeof(double));
  return startPos >= 0 && end <= chunk.Size() ? static_cast<int>(end) : -1;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  const int end = CheckParams(chunk, startPos);
  // The size check runs before any Set, so a short chunk changes no parameter.
  if (end < 0)
    return -1;
  int pos = startPos;
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    GetParam(i)->Set(value);
  }
  // Tells the plug-in about every new value at once, with kPresetRecall as the source.
  OnParamReset(kPresetRecall);
  return end;
}

const char* IPluginBase::GetPresetName(int idx) const
{
  // An unknown index gives "" rather than null.
  return idx >= 0 && idx < NPresets() ? mPresets[static_cast<size_t>(idx)]->mName : "";
}

void IPluginBase::ModifyCurrentPreset(const char* name)
{
  os::CriticalSectionLock lock(mStateLock);
  IPreset* pPreset = GetPreset(mCurrentPresetIdx);
  if (!pPreset)
    return;
  pPreset->mChunk.Clear();
  // The virtual SerializeState is used, so state a subclass adds is stored in the slot too.
  SerializeState(pPreset->mChunk);
  pPreset->mInitialized = true;
  // A null or empty name keeps the old one; snprintf truncates longer names to fit mName.
  if (name && *name)
    std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", name);
}

bool IPluginBase::RestorePreset(int idx)
{
  os::CriticalSectionLock lock(mStateLock);
  IPreset* pPreset = GetPreset(idx);
  if (!pPreset || !pPreset->mInitialized)
    return false;
  // The index becomes current before the read, whether or not the reader accepts the state.
  mCurrentPresetIdx = idx;
  // A state reader that consumed nothing did not restore anything.
  return UnserializeState(pPreset->mChunk, 0) > 0;
}

} // namespace iplug
