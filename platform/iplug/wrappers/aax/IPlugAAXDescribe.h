#pragma once
// The effect description an AAX deliverable gives its host: one algorithm per channel layout of
// the configuration, each from a setup record, and the effect's names, category, creation
// callbacks and identity around them.

#include "platform/aax/AAX.h"

namespace iplug {

// The stem format of a bus with this many channels; AAX_eStemFormat_None for counts without one.
AAX_EStemFormat GetStemFormatForChannels(int nChannels);

// Collects the results of the description calls: every failure is reported to the host's
// assertion service (when there is one) and combined into the result.
class AAXDescriptionResult
{
public:
  explicit AAXDescriptionResult(AAX_IHostServices* pHostServices) : mHostServices(pHostServices) {}

  void Check(AAX_Result err, int line);
  AAX_Result Get() const { return mResult; }

private:
  AAX_IHostServices* mHostServices;
  AAX_Result mResult = AAX_SUCCESS;
};

// Describes one algorithm from a setup record and adds it to the effect: the context fields of
// AAXRenderInfo that the record asks for, its properties, the meter, and
// IPlugAAX::AlgorithmProcessFunction. [main-thread]
void DescribeAlgorithmComponent(AAX_IEffectDescriptor* pDescriptor, const AAX_SIPlugSetupInfo& setup,
                                AAXDescriptionResult& result);

// What a deliverable's entry tells about its effect.
struct AAXEffectDescription
{
  const char* nameText = "";        // split at line breaks into effect and package names
  uint32_t category = 0;
  const char* channelIOStr = "";    // the configuration's channel layouts, e.g. "1-1 2-2"
  const AAX_CTypeID* nativeIDs = nullptr;     // one per channel layout, in order
  const AAX_CTypeID* audioSuiteIDs = nullptr; // one per channel layout, in order
  int nTypeIDs = 0;
  AAX_CTypeID manufacturerID = AAX_NO_TYPE_ID;
  AAX_CTypeID productID = AAX_NO_TYPE_ID;
  const char* midiNodeName = "";    // name of the input and output MIDI nodes
  uint32_t midiChannelMask = 0xFFFF;
  bool needsInputMIDI = false;
  bool needsOutputMIDI = false;
  bool needsTransport = false;
  bool hasMeter = false;            // the gain-reduction meter
  int32_t latency = 0;
  AAX_CProcPtr createEffectParameters = nullptr;
  AAX_CProcPtr createEffectGUI = nullptr;
  const char* effectID = "";
  const char* manufacturerName = "";
  uint32_t packageVersion = 0;
};

// Builds the effect description and registers it in the collection. Returns the combined result
// of the description calls; a failing call is reported and the description goes on. [main-thread]
AAX_Result DescribeEffect(AAX_ICollection* pCollection, const AAXEffectDescription& effect);

} // namespace iplug
