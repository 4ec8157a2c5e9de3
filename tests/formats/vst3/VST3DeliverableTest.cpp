// Sheercut.vst3 as a host finds it: exports, factory and class records, the compatibility class,
// the parameter list, the extension interfaces, bus arrangements, and instances created and
// destroyed.

#include "tests/formats/vst3/VST3TestHost.h"
#include "tools/host/HostRunLoop.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstchannelcontextinfo.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include <dlfcn.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

// Identifiers as the class records must carry them; the last two words are 'KSTR' and 'KS84'.
const FUID kExpectedAudioModuleUID(0xF2AEE70D, 0x00DE4F4E, 0x4B535452, 0x4B533834);
const FUID kExpectedCompatibilityUID(0xF2AEE70F, 0x00DE4F4F, 0x4B535452, 0x4B533834);
// The PreSonus gain-reduction interface and the compatibility query, by their registered ids.
const FUID kGainReductionInfoIID(0x8E3C292C, 0x95924F9D, 0xB2590B1E, 0x100E4198);
const FUID kPluginCompatibilityIID(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);

// Keeps only the low byte of each UTF-16 unit. It stops at the first zero or at capacity, so a
// field with no terminator still ends inside its array. The texts compared here are plain ASCII.
std::string Narrow(const char16* text, size_t capacity)
{
  std::string result;
  for (size_t i = 0; i < capacity && text[i]; ++i)
    result += static_cast<char>(text[i]);
  return result;
}

// True when the bytes after the text up to the field's end are all zero.
bool ZeroFilledAfterText(const char* field, size_t size)
{
  const size_t length = strnlen(field, size);
  for (size_t i = length; i < size; ++i)
    if (field[i] != 0)
      return false;
  return length < size;
}

using GetFactoryProc = IPluginFactory* (*)();

} // namespace

// Opens the shared module through the test host and looks up each entry point a Linux host may
// call by name.
TEST(VST3Module, ExportsTheEntryPointsOfLinuxHosts)
{
  auto pModule = Module();
  ASSERT_TRUE(pModule);
  for (const char* name : {"GetPluginFactory", "InitDll", "ExitDll", "ModuleEntry", "ModuleExit"})
    EXPECT_NE(pModule->FindSymbol(name), nullptr) << name;
  // Everything else stays inside: the framework's and the plug-in's own symbols are hidden.
  EXPECT_EQ(pModule->FindSymbol("_ZN5iplug8MakePlugERKNS_16VST3InstanceInfoE"), nullptr);
}

// Walks the module's entry count up and down from the one entry the loader made. InitDll takes it
// to 2, the first two ExitDll calls take it to 1 and then 0, and a third ExitDll must fail because
// the count would fall below zero.
TEST(VST3Module, InitAndExitCountTheModuleInitialisations)
{
  auto pModule = Module();
  auto initDll = reinterpret_cast<bool (*)()>(pModule->FindSymbol("InitDll"));
  auto exitDll = reinterpret_cast<bool (*)()>(pModule->FindSymbol("ExitDll"));
  auto moduleEntry = reinterpret_cast<bool (*)(void*)>(pModule->FindSymbol("ModuleEntry"));
  ASSERT_TRUE(initDll && exitDll && moduleEntry);
  // The module is entered once already (the loader's ModuleEntry).
  EXPECT_TRUE(initDll());
  EXPECT_TRUE(exitDll());
  EXPECT_TRUE(exitDll());
  EXPECT_FALSE(exitDll()) << "left more often than entered";
  // Calling ModuleEntry again restores the single entry, so later tests still find the shared
  // module initialised.
  EXPECT_TRUE(moduleEntry(nullptr)); // back to the loader's one initialisation
}

// GetPluginFactory hands out the same object each time and adds one reference per call.
TEST(VST3Factory, RepeatedCallsShareOneFactoryWithAReferenceEach)
{
  auto pModule = Module();
  auto getFactory = reinterpret_cast<GetFactoryProc>(pModule->FindSymbol("GetPluginFactory"));
  IPluginFactory* pFirst = getFactory();
  IPluginFactory* pSecond = getFactory();
  EXPECT_EQ(pFirst, pModule->GetVST3Factory());
  EXPECT_EQ(pSecond, pFirst);
  EXPECT_EQ(pFirst->countClasses(), 2) << "no class registered twice";
  // The loader holds one reference; these two calls added two.
  EXPECT_EQ(pSecond->release(), 2u);
  EXPECT_EQ(pFirst->release(), 1u);
}

// The last release of the factory and a GetPluginFactory on another thread: the new caller either
// shares the factory before it goes or gets a new one, never one on its way out (under the
// sanitizers a use after free; the process holds no other reference, so the count reaches zero
// over and over).
TEST(VST3Factory, LastReleaseAndGetPluginFactoryOnAnotherThreadNeverShareAFactoryOnItsWayOut)
{
  // Loads the library by its path inside the bundle, so this test's calls go through their own
  // handle.
  void* handle = dlopen(SHEERCUT_VST3_BUNDLE "/Contents/x86_64-linux/Sheercut.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
  ASSERT_NE(getFactory, nullptr);
  constexpr int kRounds = 20000;
  // Used as a start barrier: each thread adds one and spins until both have arrived, so their
  // rounds overlap.
  std::atomic<int> ready{0};
  // Counts each round that got no factory or a factory that does not report exactly the two
  // classes.
  std::atomic<int> wrongCounts{0};
  auto churn = [&] {
    ++ready;
    while (ready.load() < 2)
      std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i)
    {
      IPluginFactory* pFactory = getFactory();
      if (!pFactory || pFactory->countClasses() != 2)
        ++wrongCounts;
      // Every successful GetPluginFactory is matched by one release, so each round can take the
      // count down to zero.
      if (pFactory)
        pFactory->release();
    }
  };
  std::thread first(churn), second(churn);
  first.join();
  second.join();
  EXPECT_EQ(wrongCounts.load(), 0);
  // Closed only after both threads have joined, so no thread still calls into the library.
  dlclose(handle);
}

TEST(VST3Factory, FactoryInformation)
{
  IPluginFactory* pFactory = Module()->GetVST3Factory();
  PFactoryInfo info;
  ASSERT_EQ(pFactory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Kestrune");
  EXPECT_EQ(info.flags, 16);
  // Each text field must be terminated and zero-filled to its end, so a host copying the whole
  // array sees no leftover bytes.
  EXPECT_TRUE(ZeroFilledAfterText(info.vendor, sizeof(info.vendor)));
  EXPECT_TRUE(ZeroFilledAfterText(info.url, sizeof(info.url)));
  EXPECT_TRUE(ZeroFilledAfterText(info.email, sizeof(info.email)));
  // The maker's one web address, as in the About box.
  EXPECT_STREQ(info.url, "https://kestrune.example");
  EXPECT_STREQ(info.email, "support@kestrune.example");
}

TEST(VST3Factory, ClassRecordsOfTheAudioModuleAndTheCompatibilityClass)
{
  IPluginFactory* pFactory = Module()->GetVST3Factory();
  // FUnknownPtr queries the factory for the version 3 interface; it is empty if the factory does
  // not offer it.
  FUnknownPtr<IPluginFactory3> pFactory3(pFactory);
  ASSERT_TRUE(pFactory3);
  // Indexed by class index, so the audio module must be class 0 and the compatibility class class
  // 1.
  const struct
  {
    const FUID& cid;
    const char* category;
  } expected[] = {{kExpectedAudioModuleUID, "Audio Module Class"}, {kExpectedCompatibilityUID, "Plugin Compatibility Class"}};

  // Both classes carry the same name, flags, subcategories, version and SDK string; only the id
  // and the category differ.
  for (int32 i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    PClassInfo2 info;
    ASSERT_EQ(pFactory3->getClassInfo2(i, &info), kResultOk);
    EXPECT_EQ(FUID::fromTUID(info.cid), expected[i].cid);
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(info.category, expected[i].category);
    EXPECT_STREQ(info.name, "Sheercut");
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "1.0.3");
    EXPECT_STREQ(info.sdkVersion, "VST 3.7.11");
    for (const auto& [field, size] : {std::pair<const char*, size_t>{info.category, sizeof(info.category)},
                                     {info.name, sizeof(info.name)},
                                     {info.subCategories, sizeof(info.subCategories)},
                                     {info.vendor, sizeof(info.vendor)},
                                     {info.version, sizeof(info.version)},
                                     {info.sdkVersion, sizeof(info.sdkVersion)}})
      EXPECT_TRUE(ZeroFilledAfterText(field, size));

    // The older record type must report the same id and category as the extended one.
    PClassInfo plain;
    ASSERT_EQ(pFactory3->getClassInfo(i, &plain), kResultOk);
    EXPECT_EQ(FUID::fromTUID(plain.cid), expected[i].cid);
    EXPECT_STREQ(plain.category, expected[i].category);

    PClassInfoW wide;
    ASSERT_EQ(pFactory3->getClassInfoUnicode(i, &wide), kResultOk);
    // Wide names are read as far as the first zero or the field's size, whichever comes first.
    EXPECT_EQ(Narrow(wide.name, PClassInfo::kNameSize), "Sheercut");
    EXPECT_EQ(Narrow(wide.version, PClassInfoW::kVersionSize), "1.0.3");
  }
  PClassInfo2 none;
  // Index 2 is one past the two registered classes.
  EXPECT_NE(pFactory3->getClassInfo2(2, &none), kResultOk);
}

TEST(VST3Factory, UnknownClassesAndInterfacesCreateNothing)
{
  IPluginFactory* pFactory = Module()->GetVST3Factory();
  // Pre-set to a non-null value, so the check below proves a failed createInstance writes null
  // into the output.
  void* pObject = reinterpret_cast<void*>(1);
  const FUID unknown(1, 2, 3, 4);
  EXPECT_NE(pFactory->createInstance(unknown.toTUID(), IComponent::iid, &pObject), kResultOk);
  EXPECT_EQ(pObject, nullptr);
  pObject = reinterpret_cast<void*>(1);
  // The class is known, but the factory interface is not something it creates, so this must fail
  // and clear the output too.
  EXPECT_NE(pFactory->createInstance(kExpectedAudioModuleUID.toTUID(), IPluginFactory::iid, &pObject), kResultOk);
  EXPECT_EQ(pObject, nullptr);
}

TEST(VST3Compatibility, JsonNamesTheAudioModuleAsTheReplacementOfTheVST2Build)
{
  IPluginFactory* pFactory = Module()->GetVST3Factory();
  void* pObject = nullptr;
  // Asks for the compatibility interface by id, since the test builds it without the SDK's header.
  ASSERT_EQ(pFactory->createInstance(kExpectedCompatibilityUID.toTUID(), kPluginCompatibilityIID.toTUID(), &pObject),
            kResultOk);
  auto* pCompatibility = static_cast<FUnknown*>(pObject);

  // getCompatibilityJSON is the first method after FUnknown's three.
  struct CompatibilityVtable
  {
    void* unknown[3];
    tresult(PLUGIN_API* getCompatibilityJSON)(void* self, IBStream* stream);
  };
  // Reads the vtable pointer stored in the object's first word. This relies on the COM-style
  // layout VST3 interfaces use.
  auto* pVtable = *reinterpret_cast<CompatibilityVtable**>(pCompatibility);
  HostMemoryStream stream;
  EXPECT_EQ(pVtable->getCompatibilityJSON(pCompatibility, &stream), kResultOk);
  // The whole JSON must arrive in a single write to the host's stream.
  EXPECT_EQ(stream.mWriteCalls, 1);

  // New: the audio module's four words. Old: "VST", 'KS84', then "sheercut" lower-cased and one
  // zero byte for the ninth name position.
  const std::string expected = "[{\"New\": \"F2AEE70D00DE4F4E4B5354524B533834\", \"Old\" : "
                               "[\"5653544B533834736865657263757400\", ] , }]";
  // Compared byte for byte, spacing and trailing commas included.
  EXPECT_EQ(std::string(stream.mData.begin(), stream.mData.end()), expected);

  void* pOther = reinterpret_cast<void*>(1);
  // The compatibility object offers no component interface, and a refused query must null the
  // output.
  EXPECT_EQ(pCompatibility->queryInterface(IComponent::iid, &pOther), kNoInterface);
  EXPECT_EQ(pOther, nullptr);
  ASSERT_EQ(pCompatibility->queryInterface(FUnknown::iid, &pOther), kResultOk);
  // Releases the extra reference the successful query added; the next release drops the one
  // createInstance returned.
  static_cast<FUnknown*>(pOther)->release();
  pCompatibility->release();
}

TEST(VST3Parameters, ThePluginsParametersThenTheHostBypass)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  // Builds the plug-in in-process, and its parameters are the expected values.
  auto reference = testutil::MakePlug();
  IEditController* pController = pPlugin->GetController();
  // The plug-in's own parameters plus one bypass parameter the format adds.
  ASSERT_EQ(pController->getParameterCount(), kNumParams + 1);

  for (int i = 0; i < kNumParams; ++i)
  {
    SCOPED_TRACE(i);
    const iplug::IParam& param = *reference->GetParam(i);
    ParameterInfo info{};
    ASSERT_EQ(pController->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Narrow(info.title, 128), param.GetName());
    EXPECT_EQ(Narrow(info.units, 128), param.GetLabel());
    // A stepped parameter reports range divided by step, rounded to absorb floating-point error.
    // For example, a range of 10 with a step of 0.5 gives 20; an unstepped parameter gives 0.
    const int32 steps = param.GetStepped() ? static_cast<int32>(std::lround(param.GetRange() / param.GetStep())) : 0;
    EXPECT_EQ(info.stepCount, steps);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, param.GetDefault(true));
    EXPECT_EQ((info.flags & ParameterInfo::kCanAutomate) != 0, param.GetCanAutomate());
    EXPECT_EQ(info.flags & ParameterInfo::kIsBypass, 0);
    // The freshly created controller must hold each parameter's current value, not just its
    // default.
    EXPECT_DOUBLE_EQ(pController->getParamNormalized(info.id), param.GetNormalized());
  }

  ParameterInfo bypass{};
  // The bypass parameter follows the plug-in's parameters at index kNumParams.
  ASSERT_EQ(pController->getParameterInfo(kNumParams, bypass), kResultOk);
  EXPECT_EQ(Narrow(bypass.title, 128), "Bypass");
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_EQ(bypass.defaultNormalizedValue, 0.0);
  EXPECT_NE(bypass.flags & ParameterInfo::kIsBypass, 0);
  EXPECT_NE(bypass.flags & ParameterInfo::kCanAutomate, 0);
  // The bypass id must not collide with any plug-in parameter id from 0 to kNumParams - 1.
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NE(bypass.id, static_cast<ParamID>(i));

  ParameterInfo none{};
  EXPECT_NE(pController->getParameterInfo(kNumParams + 1, none), kResultOk);
  // Indexes just past the end and below zero are both refused.
  EXPECT_NE(pController->getParameterInfo(-1, none), kResultOk);
}

TEST(VST3Parameters, ValuesAsTextAndBack)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  auto reference = testutil::MakePlug();
  IEditController* pController = pPlugin->GetController();

  // Every parameter's text at a few normalised values is the plug-in's own display.
  for (int i = 0; i < kNumParams; ++i)
  {
    for (double normalized : {0.0, 0.3, 1.0})
    {
      // Zero-filled, so Narrow stops at the text's terminator whatever the controller writes.
      String128 text = {};
      ASSERT_EQ(pController->getParamStringByValue(static_cast<ParamID>(i), normalized, text), kResultOk);
      WDL_String display;
      reference->GetParam(i)->GetDisplay(normalized, true, display);
      EXPECT_EQ(Narrow(text, 128), display.Get()) << i << " at " << normalized;
    }
  }

  const struct
  {
    int paramIdx;
    const char* text;
    double plain;
  } cases[] = {{kOSMode, "4x", 2.0}, {kOSMode, "256x", 8.0}, {kClip0InputVolume_dB, "6.5", 6.5},
               {kClip0Ceiling_dBFS, "-3 dB", -3.0}};
  for (const auto& c : cases)
  {
    String128 wide = {};
    sheercut_host::CopyHostText(wide, c.text);
    ParamValue normalized = -1.0;
    ASSERT_EQ(pController->getParamValueByString(static_cast<ParamID>(c.paramIdx), wide, normalized), kResultOk)
      << c.text;
    EXPECT_DOUBLE_EQ(pController->normalizedParamToPlain(static_cast<ParamID>(c.paramIdx), normalized), c.plain)
      << c.text;
  }
  String128 junk = {};
  sheercut_host::CopyHostText(junk, "loud");
  ParamValue value = 0.0;
  // Text that is not a number and not a list entry must be refused.
  EXPECT_NE(pController->getParamValueByString(kClip0InputVolume_dB, junk, value), kResultOk);

  // The bypass id is taken from the instance rather than assumed; its "on" text must parse back to
  // exactly 1.0.
  const ParamID bypassID = pPlugin->ParamIDAt(kNumParams);
  String128 on = {};
  ASSERT_EQ(pController->getParamStringByValue(bypassID, 1.0, on), kResultOk);
  ParamValue bypass = 0.0;
  ASSERT_EQ(pController->getParamValueByString(bypassID, on, bypass), kResultOk);
  EXPECT_EQ(bypass, 1.0);
}

TEST(VST3Parameters, EnumeratedParametersAreListsWithTheirTexts)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  auto reference = testutil::MakePlug();
  IEditController* pController = pPlugin->GetController();
  int lists = 0;
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *reference->GetParam(i);
    ParameterInfo info{};
    ASSERT_EQ(pController->getParameterInfo(i, info), kResultOk);
    // Only enumerated parameters may carry the list flag, and every enumerated one must.
    const bool enumerated = param.Type() == iplug::IParam::kTypeEnum;
    EXPECT_EQ((info.flags & ParameterInfo::kIsList) != 0, enumerated) << param.GetName();
    if (!enumerated)
      continue;
    ++lists;
    // A list of N texts has N - 1 steps.
    ASSERT_EQ(info.stepCount, param.NDisplayTexts() - 1) << param.GetName();
    for (int k = 0; k <= info.stepCount; ++k)
    {
      const char* expected = param.GetDisplayTextAtIdx(k);
      // Entry k sits at k / stepCount. For example, four texts give 0, 1/3, 2/3 and 1.
      const ParamValue normalized = static_cast<double>(k) / info.stepCount;
      String128 text = {};
      ASSERT_EQ(pController->getParamStringByValue(info.id, normalized, text), kResultOk);
      EXPECT_EQ(Narrow(text, 128), expected) << param.GetName();
      // A host that carries the value in single precision reads the same text.
      ASSERT_EQ(pController->getParamStringByValue(info.id, static_cast<float>(normalized), text), kResultOk);
      EXPECT_EQ(Narrow(text, 128), expected) << param.GetName();
      ParamValue back = -1.0;
      String128 wide = {};
      sheercut_host::CopyHostText(wide, expected);
      ASSERT_EQ(pController->getParamValueByString(info.id, wide, back), kResultOk) << expected;
      // Parsing an entry's text must land exactly on its step, not merely near it.
      EXPECT_DOUBLE_EQ(back, normalized) << param.GetName() << " " << expected;
    }
  }
  // The expected number of list parameters is fixed here, so adding or removing an enumeration
  // changes it.
  EXPECT_EQ(lists, 24 + 4 * 13); // global and view enumerations, 13 per clip stage
}

// Hosts such as Ardour keep normalised values in single precision and ask for the plain value:
// a default (or any value on the parameter's steps) comes back exact, not 3.6e-7 dB off.
TEST(VST3Parameters, DefaultsAndEndsAreExactFromSinglePrecision)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  auto reference = testutil::MakePlug();
  IEditController* pController = pPlugin->GetController();
  for (int i = 0; i < kNumParams; ++i)
  {
    const iplug::IParam& param = *reference->GetParam(i);
    ParameterInfo info{};
    ASSERT_EQ(pController->getParameterInfo(i, info), kResultOk);
    // The default is rounded to single precision as such a host would store it, and the plain
    // value must still equal the default exactly.
    const float defaultNormalized = static_cast<float>(info.defaultNormalizedValue);
    EXPECT_EQ(pController->normalizedParamToPlain(info.id, defaultNormalized), param.GetDefault()) << param.GetName();
    EXPECT_EQ(pController->normalizedParamToPlain(info.id, 0.0f), param.GetMin()) << param.GetName();
    EXPECT_EQ(pController->normalizedParamToPlain(info.id, 1.0f), param.GetMax()) << param.GetName();
  }
  // Between the steps a value stays where the host put it.
  const ParamID ceiling = kClip0Ceiling_dBFS;
  // 0.5 falls between steps and is not snapped: the result is -21 to within 1e-12.
  EXPECT_NEAR(pController->normalizedParamToPlain(ceiling, 0.5), -21.0, 1e-12);
  // A change of 1e-5 in the normalised value still moves the plain value, so nothing rounds
  // between steps.
  EXPECT_NE(pController->normalizedParamToPlain(ceiling, 0.50001), pController->normalizedParamToPlain(ceiling, 0.5));
}

TEST(VST3Parameters, AHostChangeOfAParameterThatCannotBeAutomatedIsAnsweredWithTheValueInForce)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  IEditController* pController = pPlugin->GetController();
  auto& restarts = pPlugin->GetComponentHandler().mRestarts;
  // Read first, because the controller must keep this value however the host sets it.
  const ParamValue inForce = pController->getParamNormalized(kOSMode);
  EXPECT_EQ(pController->setParamNormalized(kOSMode, inForce), kResultOk);
  EXPECT_TRUE(restarts.empty()) << "the value in force needs no answer";
  // The call reports success, but the value stays in force and the host is asked to restart with
  // changed parameter values, so it reads back the kept value.
  EXPECT_EQ(pController->setParamNormalized(kOSMode, 0.5), kResultOk);
  EXPECT_EQ(pController->getParamNormalized(kOSMode), inForce);
  ASSERT_FALSE(restarts.empty());
  EXPECT_NE(restarts.back() & kParamValuesChanged, 0) << "the host reads the values again";
}

TEST(VST3Interfaces, ExtensionsAnswerAndGainReductionIsZeroDb)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  IComponent* pComponent = pPlugin->GetComponent();
  // Each successful query adds a reference, released straight away.
  for (const TUID* pIID : {&IMidiMapping::iid.toTUID(), &ChannelContext::IInfoListener::iid.toTUID(),
                           &IProcessContextRequirements::iid.toTUID()})
  {
    void* pInterface = nullptr;
    EXPECT_EQ(pComponent->queryInterface(*pIID, &pInterface), kResultOk);
    ASSERT_NE(pInterface, nullptr);
    static_cast<FUnknown*>(pInterface)->release();
  }

  void* pInterface = nullptr;
  ASSERT_EQ(pComponent->queryInterface(kGainReductionInfoIID.toTUID(), &pInterface), kResultOk);
  auto* pGainReduction = static_cast<FUnknown*>(pInterface);
  // Only the method after FUnknown's three is called, so only that slot is described.
  struct GainReductionVtable
  {
    void* unknown[3];
    double(PLUGIN_API* getGainReductionValueInDb)(void* self);
  };
  auto* pVtable = *reinterpret_cast<GainReductionVtable**>(pGainReduction);

  ASSERT_TRUE(pPlugin->Activate(48000.0, 256));
  std::vector<double> silence(256, 0.0);
  // Both input channels point at the same silent buffer; the outputs are separate.
  double* io[2] = {silence.data(), silence.data()};
  std::vector<double> outL(256), outR(256);
  double* out[2] = {outL.data(), outR.data()};
  // The reading is taken after each block: unbypassed, bypassed, and unbypassed again. On silence
  // it must stay exactly 0 dB every time.
  for (bool bypassed : {false, true, false})
  {
    pPlugin->SetBypass(bypassed);
    ASSERT_TRUE(pPlugin->Process(io, out, 256));
    EXPECT_EQ(pVtable->getGainReductionValueInDb(pGainReduction), 0.0) << "bypassed " << bypassed;
  }
  pGainReduction->release();
}

TEST(VST3Editor, TheDeliverableOffersItsEditorViewAtTheEditorsSize)
{
  auto pPlugin = MakeInstance();
  ASSERT_TRUE(pPlugin);
  // Asks the controller for its editor view directly, as a host would, before the test host's own
  // editor path below.
  IPlugView* pView = pPlugin->GetController()->createView(ViewType::kEditor);
  ASSERT_NE(pView, nullptr);
  ViewRect rect;
  ASSERT_EQ(pView->getSize(&rect), kResultOk);
  EXPECT_EQ(rect.getWidth(), 960);
  EXPECT_EQ(rect.getHeight(), 720);
  // X11 window embedding is the platform a Linux host offers.
  EXPECT_EQ(pView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  // The view is released before the host path creates its own editor, so the two never coexist.
  pView->release();

  EXPECT_TRUE(pPlugin->HasEditor());
  sheercut_host::HostRunLoop loop;
  sheercut_host::HostEditorContext context;
  context.pLoop = &loop;
  int w = 0, h = 0;
  // CreateEditor reports the editor's size through w and h; it must match the view's rectangle.
  ASSERT_TRUE(pPlugin->CreateEditor(context, w, h));
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  // No X window has this id (or there is no display at all): nothing opens.
  EXPECT_FALSE(pPlugin->AttachEditor(1));
  // Closing must still work after a failed attach.
  pPlugin->CloseEditor();
}

// Each case makes a fresh instance under a host name, requests one input and one output
// arrangement, and checks the answer and the buses afterwards.
TEST(VST3Buses, ArrangementsFollowTheLayoutsExceptWhereTheHostTakesAny)
{
  const SpeakerArrangement mono = SpeakerArr::kMono;
  const SpeakerArrangement stereo = SpeakerArr::kStereo;
  const SpeakerArrangement quad = SpeakerArr::k40Music;
  const struct
  {
    const char* host;
    SpeakerArrangement in, out;
    bool accepted;
    SpeakerArrangement busAfter; // both directions
  } cases[] = {
    {"REAPER", stereo, quad, false, stereo},
    {"Cubase 13", quad, quad, false, stereo},
    {"REAPER", mono, stereo, false, stereo},
    {"REAPER", mono, mono, true, mono},
    {"REAPER", stereo, stereo, true, stereo},
    {"Ardour 8.4", stereo, quad, true, stereo},
    {"Harrison Mixbus32C", stereo, quad, true, stereo},
    {"Mixbus 10", quad, quad, true, stereo},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.host);
    auto pPlugin = MakeInstance(c.host);
    ASSERT_TRUE(pPlugin);
    SpeakerArrangement in = c.in, out = c.out;
    const tresult result = pPlugin->GetProcessor()->setBusArrangements(&in, 1, &out, 1);
    // Only kResultTrue counts as accepted; any other result counts as refused.
    EXPECT_EQ(result == kResultTrue, c.accepted);
    for (BusDirection dir : {kInput, kOutput})
    {
      SpeakerArrangement arrangement = 0;
      // Checks both directions, since a single expected value covers input and output.
      ASSERT_EQ(pPlugin->GetProcessor()->getBusArrangement(dir, 0, arrangement), kResultOk);
      EXPECT_EQ(arrangement, c.busAfter);
    }
  }
}

TEST(VST3Buses, MonoArrangementProcessesOneChannel)
{
  auto pPlugin = MakeInstance("REAPER");
  ASSERT_TRUE(pPlugin);
  SpeakerArrangement mono = SpeakerArr::kMono;
  // Mono in and mono out is accepted.
  ASSERT_EQ(pPlugin->GetProcessor()->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  BusInfo bus{};
  ASSERT_EQ(pPlugin->GetComponent()->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
  // The output bus must now report one channel.
  ASSERT_EQ(bus.channelCount, 1);

  auto reference = testutil::MakePlug(48000.0, 256, 1);
  const auto input = testutil::Sine(1024, 1000.0, 48000.0, 0.9);

  // 64-bit realtime processing in 256-sample blocks at 48 kHz, matching the reference.
  ProcessSetup setup{kRealtime, kSample64, 256, 48000.0};
  ASSERT_EQ(pPlugin->GetProcessor()->setupProcessing(setup), kResultOk);
  ASSERT_EQ(pPlugin->GetComponent()->setActive(true), kResultOk);
  std::vector<double> output(input.size());
  // 1024 samples in four blocks of 256, each written into its slice of the output.
  for (size_t start = 0; start < input.size(); start += 256)
  {
    // const_cast because the SDK's buffer pointers are non-const.
    double* in[1] = {const_cast<double*>(input.data()) + start};
    double* out[1] = {output.data() + start};
    // The host's bus carries one channel.
    Steinberg::Vst::AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = 1;
    inBus.channelBuffers64 = in;
    outBus.numChannels = 1;
    outBus.channelBuffers64 = out;
    // A fresh, empty parameter change list each block, so no automation enters.
    sheercut_host::HostParameterChanges changes;
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample64;
    data.numSamples = 256;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = &changes;
    ASSERT_EQ(pPlugin->GetProcessor()->process(data), kResultOk);
  }
  pPlugin->GetComponent()->setActive(false);
  // The reference renders the same single channel, and each sample must match exactly.
  const auto expected = testutil::Render(*reference, {input}, 256);
  for (size_t i = 0; i < input.size(); ++i)
    ASSERT_EQ(output[i], expected[0][i]) << i;
}

TEST(VST3Instances, LoadProcessAndUnloadRepeatedly)
{
  for (int round = 0; round < 3; ++round)
  {
    std::string error;
    // The module is loaded afresh each round, so its entry and exit run three times.
    auto pModule = PluginModule::Load(SHEERCUT_VST3_BUNDLE, error);
    ASSERT_TRUE(pModule) << error;
    for (int instance = 0; instance < 2; ++instance)
    {
      // Two instances per module in turn, each created with a host name.
      VST3HostedPlugin plugin(pModule, error, "Bitwig Studio");
      ASSERT_TRUE(plugin.IsValid()) << error;
      ASSERT_TRUE(plugin.Activate(44100.0, 128));
      // Seeds round * 2 + instance + 1 run from 1 to 6, so every instance hears different noise.
      const auto input = testutil::Noise(512, 0.5, static_cast<uint64_t>(round * 2 + instance + 1));
      const auto output = Render(plugin, testutil::StereoOf(input, input), 128);
      for (double v : output[0])
        ASSERT_TRUE(std::isfinite(v));
      std::vector<unsigned char> state;
      // Saving and then loading the same state must both succeed on a running instance.
      ASSERT_TRUE(plugin.SaveState(state));
      ASSERT_TRUE(plugin.LoadState(state));
      plugin.Idle();
    }
  }
}
