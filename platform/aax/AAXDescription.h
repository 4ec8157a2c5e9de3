#pragma once
// The description objects a host hands to the plug-in while it scans it. The host creates, owns
// and frees all of them; the plug-in fills them in. Every call answers with an AAX_Result.

#include "platform/aax/AAXHostServices.h"
#include "platform/aax/AAXTypes.h"

// An algorithm's processing function: called with the context records of a run of instances,
// [instancesBegin, instancesEnd). Each record is laid out as the component description declared.
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);

// A creation callback: a new object for the host (an AAX_IEffectParameters or AAX_IEffectGUI,
// according to its AAX_EProcPtrID), which the host deletes; null when it cannot be made.
using AAX_CProcPtr = void* (*)();

// A set of integer properties.
class AAX_IPropertyMap
{
public:
  virtual AAX_Result AddProperty(AAX_EProperty property, int32_t value) = 0;
  // False when the property was never added.
  virtual bool GetProperty(AAX_EProperty property, int32_t* pValue) const = 0;

protected:
  ~AAX_IPropertyMap() = default;
};

// One algorithm: the fields of its context record, its processing function and its properties.
class AAX_IComponentDescriptor
{
public:
  // Field holding float* [channels] of the input stem.
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  // Field holding float* [channels] of the output stem.
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  // Field holding int32_t*: the number of samples in this call.
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  // Field holding float* [count]: one value per meter, written by the algorithm.
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* pMeterIDs, uint32_t count) = 0;
  // Field holding AAX_IMIDINode*.
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  // Field holding float* [channels] of an auxiliary output stem.
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) = 0;
  // Field holding float*: the side-chain input channel.
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  // Field holding a pointer to a block of size bytes that the host allocates per instance and
  // has the instance's AAX_IEffectParameters::ResetFieldData fill.
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size) = 0;
  // A property map owned by this descriptor.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* pProperties) = 0;

protected:
  ~AAX_IComponentDescriptor() = default;
};

// One effect: its names, category, algorithms, meters and creation callbacks.
class AAX_IEffectDescriptor
{
public:
  // A component descriptor owned by this descriptor; null when none can be made.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* pComponent) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID id) = 0;
  // A property map owned by this descriptor.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* pProperties) = 0;

protected:
  ~AAX_IEffectDescriptor() = default;
};

// Everything a plug-in file describes.
class AAX_ICollection
{
public:
  // An effect descriptor owned by the collection; null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* pDescriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
  // The host's assertion service; may be null.
  virtual AAX_IHostServices* GetHostServices() = 0;

protected:
  ~AAX_ICollection() = default;
};
