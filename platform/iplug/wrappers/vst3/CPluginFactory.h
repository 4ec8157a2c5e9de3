#pragma once
// The VST3 class factory a deliverable hands out from GetPluginFactory: the factory information,
// and for each registered class its class information and create function.

#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace iplug {

class CPluginFactory final : public Steinberg::IPluginFactory3
{
public:
  // Makes a new instance of a class; context is the registration's context. Returns the object
  // with one reference held by the caller, or null.
  using CreateFunc = Steinberg::FUnknown* (*)(void* context);

  // Starts with one reference, the caller's. pSelf, when given, is cleared when the last reference
  // goes (the deliverable's process-wide pointer); pSelfLock is the lock under which the
  // deliverable reads that pointer and adds references to what it finds: the last release clears
  // the pointer under it, so that no new reference is handed out to a factory on its way out.
  CPluginFactory(const Steinberg::PFactoryInfo& info, CPluginFactory** pSelf = nullptr,
                 std::mutex* pSelfLock = nullptr);

  // [main-thread] adds a class; false when its identifier is already registered.
  bool registerClass(const Steinberg::PClassInfo2& info, CreateFunc createFunc, void* context = nullptr);
  bool isClassRegistered(const Steinberg::FUID& cid) const;
  int NClasses() const { return static_cast<int>(mClasses.size()); }

  // FUnknown [any-thread]
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPluginFactory [main-thread]
  Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override;
  Steinberg::int32 PLUGIN_API countClasses() override;
  Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 index, Steinberg::PClassInfo* info) override;
  // [any-thread] a new instance of class cid, asked for as interface iid.
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;
  // IPluginFactory2 [main-thread]
  Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
  // IPluginFactory3 [main-thread]
  Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
  Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* context) override;

private:
  ~CPluginFactory();

  struct ClassEntry
  {
    Steinberg::PClassInfo2 info;
    CreateFunc createFunc;
    void* context;
  };

  std::atomic<Steinberg::int32> mRefCount{1};
  Steinberg::PFactoryInfo mFactoryInfo;
  std::vector<ClassEntry> mClasses;
  CPluginFactory** mSelf;
  std::mutex* mSelfLock;
};

// Copies text into a fixed field of size bytes: at most size - 1 characters, the rest zeros.
void CopyToFixedField(char* pField, int size, const char* text);

} // namespace iplug
