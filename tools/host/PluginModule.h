#pragma once
// A loaded deliverable: the shared object and, for CLAP, the entry's init/deinit bracket, for
// VST3 the module entry/exit bracket and the factory. Shared
// by every instance created from it; unloaded when the last one is gone.

#include "platform/clap/ClapEntry.h"
#include "platform/iplug/wrappers/vst2/VST2Interface.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <memory>
#include <string>

namespace sheercut_host {

enum class EPluginFormat;

class PluginModule
{
public:
  using VST2MainProc = AEffect* (*)(audioMasterCallback);

  // Opens the file; a ".clap" file must export clap_entry (its init is called); a ".vst3" bundle
  // (its Contents/x86_64-linux/<name>.so, Contents/x86_64-win/<name>.vst3 on Windows) or any
  // shared object exporting GetPluginFactory is VST3 (ModuleEntry, InitDll on Windows, is called,
  // the factory fetched); any other must export VSTPluginMain. Null with a reason in error
  // otherwise.
  static std::shared_ptr<PluginModule> Load(const std::string& path, std::string& error);
  ~PluginModule();

  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  EPluginFormat GetFormat() const { return mFormat; }
  const std::string& GetPath() const { return mPath; }
  // The exported entries (null for the other format).
  const clap_plugin_entry_t* GetClapEntry() const { return mClapEntry; }
  const clap_plugin_factory_t* GetClapFactory() const { return mClapFactory; }
  VST2MainProc GetVST2Main() const { return mVST2Main; }
  Steinberg::IPluginFactory* GetVST3Factory() const { return mVST3Factory; }
  // Any other exported symbol, or null.
  void* FindSymbol(const char* name) const;

private:
  PluginModule() = default;

  void* mHandle = nullptr;
  std::string mPath;
  EPluginFormat mFormat;
  const clap_plugin_entry_t* mClapEntry = nullptr;
  const clap_plugin_factory_t* mClapFactory = nullptr;
  VST2MainProc mVST2Main = nullptr;
  Steinberg::IPluginFactory* mVST3Factory = nullptr;
  bool (*mVST3ModuleExit)() = nullptr;
};

} // namespace sheercut_host
