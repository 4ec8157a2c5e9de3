#pragma once
// What every plug-in is, whatever its format: its identity, its preset slots and its state.

#include "platform/iplug/IGEditorDelegate.h"
#include "platform/iplug/IPlugConfig.h"
#include "platform/iplug/IPreset.h"
#include "platform/os/CriticalSection.h"

#include <memory>
#include <string>
#include <vector>

namespace iplug {

class IPluginBase : public IGEditorDelegate
{
public:
  IPluginBase(const Config& config, EAPI api);

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  int GetPluginVersion() const { return mVersion; }
  // "major.minor.patch" of the vendor version.
  void GetPluginVersionStr(WDL_String& str) const;
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  EAPI GetAPI() const { return mAPI; }
  // The format's name as users know it: "VST3", "CLAP", "VST2", "AAX" (or "Headless").
  const char* GetAPIStr() const;
  const char* GetArchStr() const;
  bool DoesStateChunks() const { return mStateChunks; }
  bool HasUI() const { return mHasUI; }
  // What a format wrapper offers the host: an editor, when the configuration asks for one and the
  // plug-in has a make-graphics function.
  bool OffersEditor() const { return mHasUI && HasEditor(); }

  // The host the instance runs in: -1 until the format learns the host's name, 0 when unknown.
  int GetHost() const { return mHost; }
  int GetHostVersion() const { return mHostVersion; }
  // Called by the format once it knows the host's name; identifies it with the configuration's
  // host lookup.
  void SetHost(const char* hostName, int version);

  // Writes the plug-in's complete state; the base writes every parameter's value.
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  // Reads a state written by SerializeState at startPos, all or nothing; returns the position
  // after it, or a value not past startPos (nothing changed) when the data is refused.
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }
  // What UnserializeState would return for the same data, changing nothing: a format checks with
  // it whatever it must check around the state before anything is applied.
  virtual int CheckState(const IByteChunk& chunk, int startPos) const { return CheckParams(chunk, startPos); }

  bool SerializeParams(IByteChunk& chunk) const;
  int UnserializeParams(const IByteChunk& chunk, int startPos);
  // The position after the values UnserializeParams would read, or -1 when they do not fit.
  int CheckParams(const IByteChunk& chunk, int startPos) const;

  // The framework's hook after a host restored the state.
  virtual void OnRestoreState() { OnParamReset(kPresetRecall); }

  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IPreset* GetPreset(int idx)
  {
    return idx >= 0 && idx < NPresets() ? mPresets[static_cast<size_t>(idx)].get() : nullptr;
  }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  const char* GetPresetName(int idx) const;
  // Stores the current state into the current preset slot, renamed when a name is given.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Makes a slot current and loads its state through UnserializeState; false for an empty or
  // unknown slot, or a state the reader refused or read nothing of.
  bool RestorePreset(int idx);

  // [any-thread but audio] The state lock: hands the state as a whole (what saving and restoring
  // read and write, the preset slots) over between the host's threads and the editor's. Never
  // taken on the audio thread; whoever also takes a processing lock takes this one first.
  // Recursive.
  os::CriticalSection& GetStateLock() const { return mStateLock; }

protected:
  std::vector<std::unique_ptr<IPreset>> mPresets;
  int mCurrentPresetIdx = 0;

private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  int mVersion;
  int mUniqueID;
  int mMfrID;
  EAPI mAPI;
  bool mStateChunks;
  bool mHasUI;
  int (*mHostLookup)(const char*);
  mutable os::CriticalSection mStateLock;
  int mHost = -1;
  int mHostVersion = 0;
};

} // namespace iplug
