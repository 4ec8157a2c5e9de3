/*
 * Turns an effect description into calls on the host's collection and descriptor objects.
 * DescribeEffect registers the names and category, parses the channel layouts and calls
 * DescribeAlgorithmComponent once per described layout, then adds the creation callbacks and the
 * effect's identity. Each algorithm declares the AAXRenderInfo fields the host must fill and the
 * properties of the process function. All calls report through one AAXDescriptionResult, which
 * records a failure and lets description go on, so the returned value combines every failing code.
 */
#include "platform/iplug/wrappers/aax/IPlugAAXDescribe.h"

#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/wrappers/aax/IPlugAAX.h"

#include <algorithm>
#include <string>
#include <vector>

namespace iplug {

namespace {

// The text a failed description call reports to the host's assertion service.
constexpr const char* kDescriptionCheck = "err == AAX_SUCCESS";

// Passes the caller's line, so the host's assertion points at the failing description call rather
// than at a line inside Check.
#define AAX_DESCRIBE_CHECK(result, call) (result).Check((call), __LINE__)

// The host's collection, descriptor and property map calls answer null when they cannot make
// the object; that counts as a failed call.
template <class T>
T* CheckMade(T* pMade, AAXDescriptionResult& result, int line)
{
  // The null is recorded as AAX_ERROR_NULL_OBJECT and still returned; every caller here then skips
  // the part that needed the object.
  if (!pMade)
    result.Check(AAX_ERROR_NULL_OBJECT, line);
  return pMade;
}

} // namespace

AAX_EStemFormat GetStemFormatForChannels(int nChannels)
{
  // Counts without a case here, such as 0, 11 or 17, give AAX_eStemFormat_None.
  switch (nChannels)
  {
    case 1: return AAX_eStemFormat_Mono;
    case 2: return AAX_eStemFormat_Stereo;
    case 3: return AAX_MakeStemFormat(2, 3);
    case 4: return AAX_MakeStemFormat(14, 4);
    case 5: return AAX_MakeStemFormat(5, 5);
    case 6: return AAX_MakeStemFormat(6, 6);
    case 7: return AAX_MakeStemFormat(11, 7);
    case 8: return AAX_MakeStemFormat(12, 8);
    case 9: return AAX_MakeStemFormat(18, 9);
    case 10: return AAX_MakeStemFormat(13, 10);
    case 16: return AAX_MakeStemFormat(19, 16);
    default: return AAX_eStemFormat_None;
  }
}

void AAXDescriptionResult::Check(AAX_Result err, int line)
{
  // Success leaves the result untouched, so Get reflects failures only.
  if (err == AAX_SUCCESS)
    return;
  // Codes are combined by bitwise OR: the result is nonzero once any call fails, but two different
  // codes can merge into a value equal to neither.
  mResult |= err;
  if (mHostServices)
    mHostServices->HandleAssertFailure(__FILE__, line, kDescriptionCheck);
}

void DescribeAlgorithmComponent(AAX_IEffectDescriptor* pDescriptor, const AAX_SIPlugSetupInfo& setup,
                                AAXDescriptionResult& result)
{
  // With no descriptor the failure is recorded and nothing at all is added.
  if (!CheckMade(pDescriptor, result, __LINE__))
    return;
  AAX_IComponentDescriptor* pComponent = CheckMade(pDescriptor->NewComponentDescriptor(), result, __LINE__);
  if (!pComponent)
    return;

  // Field indices come from the members of AAXRenderInfo; the host fills only the fields declared
  // in this function, and the rest of the record stays null.
  AAX_DESCRIBE_CHECK(result, pComponent->AddAudioIn(AAX_FIELD_INDEX(AAXRenderInfo, mAudioInputs)));
  AAX_DESCRIBE_CHECK(result, pComponent->AddAudioOut(AAX_FIELD_INDEX(AAXRenderInfo, mAudioOutputs)));
  AAX_DESCRIBE_CHECK(result, pComponent->AddAudioBufferLength(AAX_FIELD_INDEX(AAXRenderInfo, mNumSamples)));

  if (setup.mHasMeter)
  {
    // Only one meter tap is declared, under the setup's single meter ID; its type and orientation
    // go through the effect descriptor, not the component.
    AAX_DESCRIBE_CHECK(result, pComponent->AddMeters(AAX_FIELD_INDEX(AAXRenderInfo, mMeters), &setup.mMeterID, 1));
    // Without a property map the meter description is skipped, but the meter tap already added
    // stays.
    if (AAX_IPropertyMap* pMeterProperties = CheckMade(pDescriptor->NewPropertyMap(), result, __LINE__))
    {
      AAX_DESCRIBE_CHECK(result, pMeterProperties->AddProperty(AAX_eProperty_Meter_Type, AAX_eMeterType_CLGain));
      AAX_DESCRIBE_CHECK(result, pMeterProperties->AddProperty(AAX_eProperty_Meter_Orientation,
                                                               AAX_eMeterOrientation_TopRight));
      AAX_DESCRIBE_CHECK(result, pDescriptor->AddMeterDescription(setup.mMeterID, setup.mMeterName, pMeterProperties));
    }
  }

  // Each MIDI node is optional; input and output take a channel mask, the global node an event
  // mask, the transport node a mask of 0.
  if (setup.mNeedsInputMIDI)
    AAX_DESCRIBE_CHECK(result, pComponent->AddMIDINode(AAX_FIELD_INDEX(AAXRenderInfo, mInputNode),
                                                       AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName,
                                                       setup.mInputMIDIChannelMask));
  if (setup.mNeedsOutputMIDI)
    AAX_DESCRIBE_CHECK(result, pComponent->AddMIDINode(AAX_FIELD_INDEX(AAXRenderInfo, mOutputNode),
                                                       AAX_eMIDINodeType_LocalOutput, setup.mOutputMIDINodeName,
                                                       setup.mOutputMIDIChannelMask));
  if (setup.mNeedsGlobalMIDI)
    AAX_DESCRIBE_CHECK(result, pComponent->AddMIDINode(AAX_FIELD_INDEX(AAXRenderInfo, mGlobalNode),
                                                       AAX_eMIDINodeType_Global, setup.mGlobalMIDINodeName,
                                                       setup.mGlobalMIDIEventMask));
  if (setup.mNeedsTransport)
    AAX_DESCRIBE_CHECK(result, pComponent->AddMIDINode(AAX_FIELD_INDEX(AAXRenderInfo, mTransportNode),
                                                       AAX_eMIDINodeType_Transport, setup.mTransportMIDINodeName, 0));

  // Clamping keeps every field index inside mAuxOutputs: a count of 40 describes 32 stems, and a
  // negative count describes none.
  const int nAuxStems = std::clamp(setup.mNumAuxOutputStems, 0, AAXRenderInfo::kMaxAuxOutputStems);
  for (int i = 0; i < nAuxStems; ++i)
  {
    // Stem i takes the field i places after the array's first element.
    const AAX_CFieldIndex field = AAX_FIELD_INDEX(AAXRenderInfo, mAuxOutputs) + i;
    // A null stem name is passed as an empty string.
    AAX_DESCRIBE_CHECK(result, pComponent->AddAuxOutputStem(field, setup.mAuxOutputStemFormats[i],
                                                            setup.mAuxOutputStemNames[i]
                                                              ? setup.mAuxOutputStemNames[i]
                                                              : ""));
  }
  if (setup.mWantsSideChain)
    AAX_DESCRIBE_CHECK(result, pComponent->AddSideChainIn(AAX_FIELD_INDEX(AAXRenderInfo, mSideChainInputs)));
  // Declared in every algorithm; it is the last field RenderAudio reads, so a record the host
  // allocates only up to the highest declared field still holds it.
  AAX_DESCRIBE_CHECK(result, pComponent->AddPrivateData(AAX_FIELD_INDEX(AAXRenderInfo, mPrivateData),
                                                        static_cast<int32_t>(sizeof(AAXPrivateData))));

  // Without this map the process function is never registered and the component is never added to
  // the descriptor.
  AAX_IPropertyMap* pProperties = CheckMade(pComponent->NewPropertyMap(), result, __LINE__);
  if (!pProperties)
    return;
  // Each value is narrowed to int32_t, and each property passes its own line so a failure is
  // reported where it was added.
  const auto add = [&](AAX_EProperty property, int64_t value, int line) {
    result.Check(pProperties->AddProperty(property, static_cast<int32_t>(value)), line);
  };
  add(AAX_eProperty_ManufacturerID, setup.mManufacturerID, __LINE__);
  add(AAX_eProperty_ProductID, setup.mProductID, __LINE__);
  add(AAX_eProperty_PlugInID_Native, setup.mPluginID, __LINE__);
  add(AAX_eProperty_PlugInID_AudioSuite, setup.mAudiosuiteID, __LINE__);
  add(AAX_eProperty_InputStemFormat, setup.mInputStemFormat, __LINE__);
  add(AAX_eProperty_OutputStemFormat, setup.mOutputStemFormat, __LINE__);
  // Hybrid stem formats are added only when set.
  if (setup.mHybridInputStemFormat != AAX_eStemFormat_None)
    add(AAX_eProperty_HybridInputStemFormat, setup.mHybridInputStemFormat, __LINE__);
  if (setup.mHybridOutputStemFormat != AAX_eStemFormat_None)
    add(AAX_eProperty_HybridOutputStemFormat, setup.mHybridOutputStemFormat, __LINE__);
  // The side-chain stem is always declared mono.
  if (setup.mWantsSideChain)
    add(AAX_eProperty_SideChainStemFormat, AAX_eStemFormat_Mono, __LINE__);
  add(AAX_eProperty_CanBypass, setup.mCanBypass ? 1 : 0, __LINE__);
  add(AAX_eProperty_SupportsMultiMono, setup.mMultiMonoSupport ? 1 : 0, __LINE__);
  add(AAX_eProperty_UsesHostGeneratedGUI, setup.mUseHostGeneratedGUI ? 1 : 0, __LINE__);
  add(AAX_eProperty_LatencyContribution, setup.mLatency, __LINE__);

  // The component is added to the descriptor only after all its fields, properties and process
  // function are declared.
  AAX_DESCRIBE_CHECK(result, pComponent->AddProcessProc(IPlugAAX::AlgorithmProcessFunction, pProperties));
  AAX_DESCRIBE_CHECK(result, pDescriptor->AddComponent(pComponent));
}

AAX_Result DescribeEffect(AAX_ICollection* pCollection, const AAXEffectDescription& effect)
{
  // Without a collection there are no host services either, so this failure is returned without an
  // assertion report.
  if (!pCollection)
    return AAX_ERROR_NULL_OBJECT;
  AAXDescriptionResult result(pCollection->GetHostServices());
  AAX_IEffectDescriptor* pDescriptor = pCollection->NewDescriptor();
  if (!pDescriptor)
    return AAX_ERROR_NULL_OBJECT; // nothing can be described

  // Every line of the name text is both an effect name and a package name.
  const std::string names = effect.nameText ? effect.nameText : "";
  // Running until start passes the size handles the last segment: "Comp\nCmp\n" gives "Comp",
  // "Cmp" and a skipped empty segment; empty text adds no names.
  for (size_t start = 0; start <= names.size();)
  {
    size_t end = names.find('\n', start);
    if (end == std::string::npos)
      end = names.size();
    const std::string name = names.substr(start, end - start);
    if (!name.empty())
    {
      AAX_DESCRIBE_CHECK(result, pDescriptor->AddName(name.c_str()));
      AAX_DESCRIBE_CHECK(result, pCollection->AddPackageName(name.c_str()));
    }
    start = end + 1;
  }
  AAX_DESCRIBE_CHECK(result, pDescriptor->AddCategory(effect.category));

  std::vector<IOConfig> configs;
  // An unparsable layout string is recorded as a null-object failure, and description continues
  // with whatever layouts configs holds.
  if (!IPlugProcessor::ParseChannelIOStr(effect.channelIOStr, configs))
    result.Check(AAX_ERROR_NULL_OBJECT, __LINE__);
  // A layout counts as side-chained when it has more than one input bus.
  const bool anySideChain = std::any_of(configs.begin(), configs.end(),
                                        [](const IOConfig& config) { return config.NBuses(kInput) > 1; });
  for (size_t i = 0; i < configs.size(); ++i)
  {
    const IOConfig& config = configs[i];
    // Once a layout has a side-chain bus, only the layouts with one are described.
    if (anySideChain && config.NBuses(kInput) != 2)
      continue;
    AAX_SIPlugSetupInfo setup;
    setup.mInputMIDINodeName = effect.midiNodeName;
    setup.mInputMIDIChannelMask = effect.midiChannelMask;
    setup.mNeedsInputMIDI = effect.needsInputMIDI;
    setup.mOutputMIDINodeName = effect.midiNodeName;
    setup.mOutputMIDIChannelMask = effect.midiChannelMask;
    setup.mNeedsOutputMIDI = effect.needsOutputMIDI;
    setup.mNeedsTransport = effect.needsTransport;
    setup.mNumAuxOutputStems = 0;
    // Only bus 0's channel counts set the stem formats; unsupported counts give
    // AAX_eStemFormat_None.
    setup.mInputStemFormat = GetStemFormatForChannels(config.NChansOnBus(kInput, 0));
    setup.mOutputStemFormat = GetStemFormatForChannels(config.NChansOnBus(kOutput, 0));
    // Every described algorithm gets the side chain once any layout has one.
    setup.mWantsSideChain = anySideChain;
    setup.mCanBypass = true;
    setup.mManufacturerID = effect.manufacturerID;
    setup.mProductID = effect.productID;
    // The index counts skipped layouts too, so IDs follow each layout's position in the string;
    // layouts beyond nTypeIDs keep setup's own IDs.
    if (static_cast<int>(i) < effect.nTypeIDs)
    {
      setup.mPluginID = effect.nativeIDs[i];
      setup.mAudiosuiteID = effect.audioSuiteIDs[i];
    }
    setup.mLatency = effect.latency;
    setup.mHasMeter = effect.hasMeter;
    DescribeAlgorithmComponent(pDescriptor, setup, result);
  }

  AAX_DESCRIBE_CHECK(result, pDescriptor->AddProcPtr(effect.createEffectParameters,
                                                     AAX_eProcPtrID_Create_EffectParameters));
  AAX_DESCRIBE_CHECK(result, pDescriptor->AddProcPtr(effect.createEffectGUI, AAX_eProcPtrID_Create_EffectGUI));

  AAX_DESCRIBE_CHECK(result, pCollection->AddEffect(effect.effectID, pDescriptor));
  AAX_DESCRIBE_CHECK(result, pCollection->SetManufacturerName(effect.manufacturerName));
  AAX_DESCRIBE_CHECK(result, pCollection->SetPackageVersion(effect.packageVersion));
  // The combined code of every failed call, or AAX_SUCCESS.
  return result.Get();
}

} // namespace iplug
