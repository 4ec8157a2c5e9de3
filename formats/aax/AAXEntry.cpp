// The AAX entry of Sheercut.aaxplugin: the effect description the host asks for while it scans
// the file (GetEffectDescriptions), and the two creation callbacks the description carries, which
// make an instance under the process-wide instance lock and its editor object.

#include "platform/aax/AAX.h"
#include "platform/iplug/wrappers/aax/IPlugAAXDescribe.h"
#include "platform/iplug/wrappers/aax/IPlugAAXEditor.h"
#include "plugin/SheercutCreation.h"
#include "ui/SheercutEditorFactory.h"

#include <new>

#include "formats/EntryExport.h"

namespace {

constexpr const char* kEffectID = "com.Kestrune.aax.Sheercut";
// The package version: major in the high 16 bits, minor and patch below.
constexpr uint32_t kPackageVersion = 0x10003;
static_assert(kPackageVersion == static_cast<uint32_t>(kPluginVersion), "package version 1.0.3");

// Type IDs of the channel layouts "1-1" and "2-2", in order.
constexpr AAX_CTypeID kNativeTypeIDs[] = {AAX_MakeTypeID('I', 'E', 'F', '1'), AAX_MakeTypeID('I', 'E', 'F', '2')};
constexpr AAX_CTypeID kAudioSuiteTypeIDs[] = {AAX_MakeTypeID('I', 'E', 'A', '1'), AAX_MakeTypeID('I', 'E', 'A', '2')};
static_assert(sizeof(kNativeTypeIDs) == sizeof(kAudioSuiteTypeIDs), "one AudioSuite ID per native ID");


// [main-thread] the instance as the host's effect-parameters object, or null.
void* CreateEffectParameters()
{
  iplug::IPlugAAX* pPlug = iplug::MakePlug(iplug::AAXInstanceInfo{});
  return pPlug ? static_cast<void*>(static_cast<AAX_IEffectParameters*>(pPlug)) : nullptr;
}

// [main-thread] the instance's editor object, or null.
void* CreateEffectGUI()
{
  AAX_IEffectGUI* pEditor = new (std::nothrow) iplug::IPlugAAXEditor();
  return static_cast<void*>(pEditor);
}

} // namespace

namespace iplug {

IPlugAAX* MakePlug(const AAXInstanceInfo& info)
{
  return CreateSheercut(info, MakeSheercutEditor);
}

} // namespace iplug

extern "C" {

// [main-thread] describes the effect into the host's collection; the combined result of the
// description calls.
SHEERCUT_EXPORT AAX_Result GetEffectDescriptions(AAX_ICollection* pCollection)
{
  iplug::AAXEffectDescription effect;
  effect.nameText = kPluginName;
  effect.category = AAX_ePlugInCategory_Dynamics;
  effect.channelIOStr = kSheercutChannelIO;
  effect.nativeIDs = kNativeTypeIDs;
  effect.audioSuiteIDs = kAudioSuiteTypeIDs;
  effect.nTypeIDs = static_cast<int>(sizeof(kNativeTypeIDs) / sizeof(kNativeTypeIDs[0]));
  effect.manufacturerID = static_cast<AAX_CTypeID>(kMfrID);
  effect.productID = static_cast<AAX_CTypeID>(kUniqueID);
  effect.midiNodeName = "Sheercut Midi";
  effect.midiChannelMask = 1;
  effect.needsInputMIDI = false;
  effect.needsOutputMIDI = false;
  effect.needsTransport = true;
  effect.hasMeter = true;
  effect.latency = 0;
  effect.createEffectParameters = CreateEffectParameters;
  effect.createEffectGUI = CreateEffectGUI;
  effect.effectID = kEffectID;
  effect.manufacturerName = kMfrName;
  effect.packageVersion = kPackageVersion;
  return iplug::DescribeEffect(pCollection, effect);
}

} // extern "C"
