/*
 * Implements the VST3 class factory. registerClass appends entries to a vector, and the info
 * getters copy an entry's PClassInfo2 into the narrower or wide-character record the host asks
 * for. createInstance finds the entry by class id, calls its create function and asks the new
 * object for the requested interface. The reference count is atomic, and the last release clears
 * the deliverable's shared pointer under its lock before deleting, so a lookup under that lock
 * cannot hand out a reference to a factory being destroyed.
 */
#include "platform/iplug/wrappers/vst3/CPluginFactory.h"

#include "platform/iplug/wrappers/vst3/VST3Text.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace iplug {

// Zeroing the whole field first keeps the text terminated and the tail zero; with size 8 and
// "Equaliser", "Equalis" is copied and byte 7 stays zero. A null field or size of zero or less
// writes nothing, and null text leaves all zeros.
void CopyToFixedField(char* pField, int size, const char* text)
{
  if (!pField || size <= 0)
    return;
  std::memset(pField, 0, static_cast<size_t>(size));
  if (text)
    std::memcpy(pField, text, std::min(std::strlen(text), static_cast<size_t>(size - 1)));
}

CPluginFactory::CPluginFactory(const PFactoryInfo& info, CPluginFactory** pSelf, std::mutex* pSelfLock)
: mFactoryInfo(info)
, mSelf(pSelf)
, mSelfLock(pSelfLock)
{
}

CPluginFactory::~CPluginFactory() = default;

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunc createFunc, void* context)
{
  // A null create function or a duplicate class id is refused, so the first match that
  // createInstance takes is the only match.
  if (!createFunc || isClassRegistered(FUID::fromTUID(info.cid)))
    return false;
  mClasses.push_back({info, createFunc, context});
  return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
  return std::any_of(mClasses.begin(), mClasses.end(),
                     [&](const ClassEntry& entry) { return FUnknownPrivate::iidEqual(entry.info.cid, cid.toTUID()); });
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  // Every factory level answers with the IPluginFactory3 pointer, since IPluginFactory3 derives
  // from IPluginFactory2, IPluginFactory and FUnknown.
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid)
      || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
  {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
  return static_cast<uint32>(++mRefCount);
}

uint32 PLUGIN_API CPluginFactory::release()
{
  int32 count = 0;
  {
    // Without a given mutex this lock owns nothing, and the decrement runs unlocked.
    std::unique_lock<std::mutex> lock;
    if (mSelfLock)
      lock = std::unique_lock<std::mutex>(*mSelfLock);
    count = --mRefCount;
    // The decrement and the clearing of the shared pointer happen under one lock, so a reader
    // holding it sees either null or a factory whose count is still above zero.
    if (count == 0 && mSelf && *mSelf == this)
      *mSelf = nullptr;
  }
  // The deletion comes after the lock is released, so the destructor never runs while the mutex is
  // held.
  if (count == 0)
    delete this;
  // Clamped so that a count driven below zero is reported as 0, not as a huge unsigned value.
  return static_cast<uint32>(std::max(count, 0));
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (!info)
    return kInvalidArgument;
  *info = mFactoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
  return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  if (!info || index < 0 || index >= countClasses())
    return kInvalidArgument;
  const PClassInfo2& source = mClasses[static_cast<size_t>(index)].info;
  *info = PClassInfo();
  std::memcpy(info->cid, source.cid, sizeof(TUID));
  info->cardinality = source.cardinality;
  std::memcpy(info->category, source.category, sizeof(info->category));
  std::memcpy(info->name, source.name, sizeof(info->name));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  if (!info || index < 0 || index >= countClasses())
    return kInvalidArgument;
  *info = mClasses[static_cast<size_t>(index)].info;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  if (!info || index < 0 || index >= countClasses())
    return kInvalidArgument;
  const PClassInfo2& source = mClasses[static_cast<size_t>(index)].info;
  *info = PClassInfoW();
  std::memcpy(info->cid, source.cid, sizeof(TUID));
  info->cardinality = source.cardinality;
  std::memcpy(info->category, source.category, sizeof(info->category));
  // The name, vendor and version strings are widened from UTF-8 to UTF-16 within each field's
  // size, while category and subCategories stay 8-bit in PClassInfoW.
  vst3text::Utf8ToUtf16(source.name, info->name, PClassInfo::kNameSize);
  info->classFlags = source.classFlags;
  std::memcpy(info->subCategories, source.subCategories, sizeof(info->subCategories));
  vst3text::Utf8ToUtf16(source.vendor, info->vendor, PClassInfoW::kVendorSize);
  vst3text::Utf8ToUtf16(source.version, info->version, PClassInfoW::kVersionSize);
  vst3text::Utf8ToUtf16(source.sdkVersion, info->sdkVersion, PClassInfoW::kVersionSize);
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
  (void) context;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  if (!cid || !iid || !obj)
    return kInvalidArgument;
  *obj = nullptr;
  for (const ClassEntry& entry : mClasses)
  {
    if (!FUnknownPrivate::iidEqual(entry.info.cid, cid))
      continue;
    // The create function returns the object with one reference for this call, or null, which is
    // reported as kOutOfMemory.
    FUnknown* pInstance = entry.createFunc(entry.context);
    if (!pInstance)
      return kOutOfMemory;
    // The instance's creation reference goes; the interface asked for holds one of its own.
    const tresult result = pInstance->queryInterface(iid, obj);
    pInstance->release();
    if (result != kResultOk)
      *obj = nullptr;
    // Any failing queryInterface is reported as kNoInterface, with obj left null.
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  // An unknown class id also yields kNoInterface.
  return kNoInterface;
}

} // namespace iplug
