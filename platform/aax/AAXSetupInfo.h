#pragma once
// The setup record of one algorithm description: what a plug-in asks of the host for one channel
// layout. Every field starts at the value a host assumes when nothing is said.

#include "platform/aax/AAXTypes.h"

struct AAX_SIPlugSetupInfo
{
  static constexpr int kMaxAuxOutputStems = 32;

  AAX_SIPlugSetupInfo()
  {
    for (AAX_EStemFormat& format : mAuxOutputStemFormats)
      format = AAX_eStemFormat_Mono;
  }

  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xFFFF;

  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  int32_t mNumAdditionalInputMIDINodes = 0;

  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;

  bool mNeedsTransport = false;
  const char* mTransportMIDINodeName = "Transport";

  int32_t mNumAuxOutputStems = 0;
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  AAX_EStemFormat mAuxOutputStemFormats[kMaxAuxOutputStems];

  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;

  bool mUseHostGeneratedGUI = false;
  bool mCanBypass = true;
  bool mWantsSideChain = false;

  AAX_CTypeID mManufacturerID = AAX_NO_TYPE_ID;
  AAX_CTypeID mProductID = AAX_NO_TYPE_ID;
  AAX_CTypeID mPluginID = AAX_NO_TYPE_ID;            // native type
  AAX_CTypeID mAudiosuiteID = AAX_NO_TYPE_ID;        // offline type
  bool mMultiMonoSupport = true;
  int32_t mLatency = 0;

  bool mHasMeter = false;
  AAX_CTypeID mMeterID = AAX_MakeTypeID('G', 'R', 'C', 'L');
  const char* mMeterName = "Gain Reduction Meter";
};
