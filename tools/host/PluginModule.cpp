#include "tools/host/PluginModule.h"

#include "tools/host/HostedPlugin.h"

#include <dlfcn.h>

namespace sheercut_host {

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// A .vst3 bundle folder names its shared object inside; anything else is the file itself.
std::string SharedObjectPath(const std::string& path)
{
  std::string bundle = path;
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  if (!EndsWith(bundle, ".vst3"))
    return path;
  const size_t slash = bundle.find_last_of('/');
  const std::string name = bundle.substr(slash == std::string::npos ? 0 : slash + 1);
  return bundle + "/Contents/x86_64-linux/" + name.substr(0, name.size() - 5) + ".so";
}

std::shared_ptr<PluginModule> PluginModule::Load(const std::string& bundlePath, std::string& error)
{
  const std::string path = SharedObjectPath(bundlePath);
  void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!pHandle)
  {
    const char* reason = dlerror();
    error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
    return nullptr;
  }
  std::shared_ptr<PluginModule> pModule(new PluginModule());
  pModule->mHandle = pHandle;
  pModule->mPath = path;

  if (EndsWith(path, ".clap"))
  {
    pModule->mFormat = EPluginFormat::kCLAP;
    const auto* pEntry = static_cast<const clap_plugin_entry_t*>(dlsym(pHandle, "clap_entry"));
    if (!pEntry || !pEntry->init || !pEntry->deinit || !pEntry->get_factory)
    {
      error = path + " exports no clap_entry";
      return nullptr;
    }
    if (!clap::IsVersionCompatible(pEntry->clap_version) || !pEntry->init(path.c_str()))
    {
      error = path + ": the CLAP entry refused to initialise";
      return nullptr;
    }
    pModule->mClapEntry = pEntry;
    pModule->mClapFactory = static_cast<const clap_plugin_factory_t*>(pEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!pModule->mClapFactory)
    {
      error = path + " has no plug-in factory";
      return nullptr;
    }
  }
  else if (void* pGetFactory = dlsym(pHandle, "GetPluginFactory"))
  {
    pModule->mFormat = EPluginFormat::kVST3;
    using ModuleEntryProc = bool (*)(void*);
    auto pModuleEntry = reinterpret_cast<ModuleEntryProc>(dlsym(pHandle, "ModuleEntry"));
    auto pModuleExit = reinterpret_cast<bool (*)()>(dlsym(pHandle, "ModuleExit"));
    if (!pModuleEntry || !pModuleExit || !pModuleEntry(pHandle))
    {
      error = path + ": the VST3 module refused to initialise";
      return nullptr;
    }
    pModule->mVST3ModuleExit = pModuleExit;
    using GetFactoryProc = Steinberg::IPluginFactory* (*)();
    pModule->mVST3Factory = reinterpret_cast<GetFactoryProc>(pGetFactory)();
    if (!pModule->mVST3Factory)
    {
      error = path + " has no plug-in factory";
      return nullptr;
    }
  }
  else
  {
    pModule->mFormat = EPluginFormat::kVST2;
    pModule->mVST2Main = reinterpret_cast<VST2MainProc>(dlsym(pHandle, "VSTPluginMain"));
    if (!pModule->mVST2Main)
    {
      error = path + " exports no VSTPluginMain";
      return nullptr;
    }
  }
  return pModule;
}

PluginModule::~PluginModule()
{
  if (mClapEntry)
    mClapEntry->deinit();
  if (mVST3Factory)
    mVST3Factory->release();
  if (mVST3ModuleExit)
    mVST3ModuleExit();
  if (mHandle)
    dlclose(mHandle);
}

void* PluginModule::FindSymbol(const char* name) const
{
  return mHandle ? dlsym(mHandle, name) : nullptr;
}

} // namespace sheercut_host
