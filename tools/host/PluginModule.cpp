/*
 * Opens a plug-in file as a shared library, tells its format from its name and exports, and calls
 * the format's module-level setup. SharedObjectPath first turns a .vst3 bundle folder into the
 * path of the binary inside it. Load then checks the format's entry points and keeps the handle
 * and entries in one PluginModule. The destructor undoes the setup in reverse before unloading,
 * and every early failure return in Load runs it.
 */
#include "tools/host/PluginModule.h"

#include "tools/host/HostedPlugin.h"

#if defined(_WIN32)
#include "platform/os/win/WideText.h"

#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sheercut_host {

namespace {

// The shared object's own calls: dlopen and dlsym, or LoadLibrary and GetProcAddress on Windows.
#if defined(_WIN32)
constexpr const char* kVST3Binary = "/Contents/x86_64-win/";
constexpr const char* kVST3Suffix = ".vst3";

void* OpenLibrary(const std::string& path, std::string& reason)
{
  std::wstring wide;
  // ToWide converts the UTF-8 path for LoadLibraryW; a failed conversion of a non-empty path stops
  // here with its own reason.
  if (!os::ToWide(path.c_str(), wide) && !path.empty()) // an empty path is left to LoadLibrary to refuse
  {
    reason = "not a UTF-8 path";
    return nullptr;
  }
  HMODULE module = LoadLibraryW(wide.c_str());
  // GetLastError is read at once, before any other call can change it.
  if (!module)
    reason = "LoadLibrary error " + std::to_string(GetLastError());
  return module;
}

void* Symbol(void* pHandle, const char* name)
{
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(pHandle), name));
}

void CloseLibrary(void* pHandle) { FreeLibrary(static_cast<HMODULE>(pHandle)); }
#else
constexpr const char* kVST3Binary = "/Contents/x86_64-linux/";
constexpr const char* kVST3Suffix = ".so";

void* OpenLibrary(const std::string& path, std::string& reason)
{
  // RTLD_NOW makes a symbol that cannot be resolved fail the load here rather than at a later
  // call; RTLD_LOCAL keeps the plug-in's symbols from resolving other libraries loaded later.
  void* pHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!pHandle)
  {
    const char* pReason = dlerror();
    reason = pReason ? pReason : "unknown error";
  }
  return pHandle;
}

void* Symbol(void* pHandle, const char* name) { return dlsym(pHandle, name); }

void CloseLibrary(void* pHandle) { dlclose(pHandle); }
#endif

bool EndsWith(const std::string& text, const std::string& end)
{
  // The size check comes first because the unsigned subtraction would wrap if end were longer than
  // text.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// A .vst3 bundle folder names its shared object inside; anything else is the file itself.
std::string SharedObjectPath(const std::string& path)
{
  std::string bundle = path;
  // Trailing slashes are dropped so "Foo.vst3/" is recognised, while a lone "/" is kept.
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  if (!EndsWith(bundle, ".vst3"))
    return path;
  const size_t slash = bundle.find_last_of('/');
  const std::string name = bundle.substr(slash == std::string::npos ? 0 : slash + 1);
  // For "plugins/Foo.vst3" on Linux, name is "Foo.vst3", removing its 5 characters leaves "Foo",
  // and the result is "plugins/Foo.vst3/Contents/x86_64-linux/Foo.so".
  return bundle + kVST3Binary + name.substr(0, name.size() - 5) + kVST3Suffix;
}

std::shared_ptr<PluginModule> PluginModule::Load(const std::string& bundlePath, std::string& error)
{
  const std::string path = SharedObjectPath(bundlePath);
  std::string reason;
  void* pHandle = OpenLibrary(path, reason);
  if (!pHandle)
  {
    error = "cannot load " + path + ": " + reason;
    return nullptr;
  }
  // From here the module owns the handle, so each failure return below releases the library
  // through the destructor.
  std::shared_ptr<PluginModule> pModule(new PluginModule());
  pModule->mHandle = pHandle;
  pModule->mPath = path;

  if (EndsWith(path, ".clap"))
  {
    pModule->mFormat = EPluginFormat::kCLAP;
    const auto* pEntry = static_cast<const clap_plugin_entry_t*>(Symbol(pHandle, "clap_entry"));
    // All three entry functions are required, because init, deinit and get_factory are each called
    // unconditionally later.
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
    // The entry is kept only after init succeeded, so deinit runs in the destructor only for a
    // module that was initialised.
    pModule->mClapEntry = pEntry;
    pModule->mClapFactory = static_cast<const clap_plugin_factory_t*>(pEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!pModule->mClapFactory)
    {
      error = path + " has no plug-in factory";
      return nullptr;
    }
  }
  else if (void* pGetFactory = Symbol(pHandle, "GetPluginFactory"))
  {
    pModule->mFormat = EPluginFormat::kVST3;
#if defined(_WIN32)
    // Windows hosts call InitDll and ExitDll.
    auto pModuleEntry = reinterpret_cast<bool (*)()>(Symbol(pHandle, "InitDll"));
    auto pModuleExit = reinterpret_cast<bool (*)()>(Symbol(pHandle, "ExitDll"));
    if (!pModuleEntry || !pModuleExit || !pModuleEntry())
#else
    using ModuleEntryProc = bool (*)(void*);
    auto pModuleEntry = reinterpret_cast<ModuleEntryProc>(Symbol(pHandle, "ModuleEntry"));
    auto pModuleExit = reinterpret_cast<bool (*)()>(Symbol(pHandle, "ModuleExit"));
    if (!pModuleEntry || !pModuleExit || !pModuleEntry(pHandle))
#endif
    {
      error = path + ": the VST3 module refused to initialise";
      return nullptr;
    }
    // The exit function is stored only after the module entry succeeded, so it is never called for
    // a module that refused to initialise.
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
    // Anything else is treated as VST2 and needs only VSTPluginMain.
    pModule->mFormat = EPluginFormat::kVST2;
    pModule->mVST2Main = reinterpret_cast<VST2MainProc>(Symbol(pHandle, "VSTPluginMain"));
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
  // The entry, the factory and the exit function are all code inside the library, so each is
  // called before the library is closed.
  if (mClapEntry)
    mClapEntry->deinit();
  if (mVST3Factory)
    mVST3Factory->release();
  if (mVST3ModuleExit)
    mVST3ModuleExit();
  if (mHandle)
    CloseLibrary(mHandle);
}

void* PluginModule::FindSymbol(const char* name) const
{
  // With no handle there is nothing to search, and the result is null.
  return mHandle ? Symbol(mHandle, name) : nullptr;
}

} // namespace sheercut_host
