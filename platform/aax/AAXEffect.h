#pragma once
// The objects a plug-in makes for each instance, through the creation callbacks of its
// description: the effect parameters (the instance's data model: parameters, state chunks and
// the private data of its algorithm) and the editor. The host deletes both when it is done.

#include "platform/aax/AAXHost.h"
#include "platform/aax/AAXTypes.h"

// A state chunk as the host stores it: a header, then fSize bytes of data. The host allocates
// AAX_ChunkRecordSize(n) bytes for a chunk of n data bytes.
struct AAX_SPlugInChunk
{
  int32_t fSize;    // bytes in fData
  int32_t fVersion;
  AAX_CTypeID fManufacturerID;
  AAX_CTypeID fProductID;
  AAX_CTypeID fPlugInID;
  AAX_CTypeID fChunkID;
  unsigned char fName[32];
  char fData[1];
};

constexpr size_t AAX_ChunkRecordSize(size_t dataSize)
{
  return offsetof(AAX_SPlugInChunk, fData) + dataSize;
}

static_assert(offsetof(AAX_SPlugInChunk, fData) == 56, "chunk header of 56 bytes");

class AAX_IEffectParameters
{
public:
  virtual ~AAX_IEffectParameters() = default;

  // Life cycle -------------------------------------------------------------------------------
  // [main-thread] the controller stays valid until Uninitialize.
  virtual AAX_Result Initialize(AAX_IController* pController) = 0;
  // [main-thread] the last call before the host deletes the object.
  virtual AAX_Result Uninitialize() = 0;
  // [main-thread] the host's periodic idle call.
  virtual AAX_Result TimerWakeup() = 0;
  // [main-thread] the host allocated a private data block of the algorithm (see
  // AAX_IComponentDescriptor::AddPrivateData); the instance fills it.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* pData, uint32_t size) const = 0;

  // Parameters -------------------------------------------------------------------------------
  // [main-thread]
  virtual AAX_Result GetNumberOfParameters(int32_t* pCount) const = 0;
  // [main-thread] the identifier of the parameter that the host's master bypass drives.
  virtual AAX_Result GetMasterBypassParameter(char* pBuffer, int32_t capacity) const = 0;
  // [main-thread] identifier of the parameter at an index, written zero-terminated.
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* pBuffer, int32_t capacity) const = 0;
  virtual AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* pIndex) const = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID id, char* pBuffer, int32_t capacity) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* pAutomatable) const = 0;
  // Steps between minimum and maximum plus one for stepped parameters; 0 for continuous ones.
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* pSteps) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* pValue) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* pValue) const = 0;
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, double normalizedValue, char* pBuffer,
                                             int32_t capacity) const = 0;
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* pNormalizedValue,
                                                 const char* text) const = 0;
  // [main-thread] the host sets a parameter (automation, a control surface, or the answer to a
  // set request of the plug-in).
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue,
                                                    AAX_EUpdateSource source) = 0;

  // State ------------------------------------------------------------------------------------
  // [main-thread]
  virtual AAX_Result GetNumberOfChunks(int32_t* pCount) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* pChunkID) const = 0;
  // [main-thread] data bytes of the chunk as GetChunk would write it now.
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* pSize) const = 0;
  // [main-thread] writes fSize and fData of a record allocated for the size GetChunkSize gave.
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* pChunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* pChunk) = 0;
  // [main-thread] a counter that moves whenever the state changed; the host compares it.
  virtual AAX_Result GetNumberOfChanges(int32_t* pChanges) const = 0;
};

class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;

  // [main-thread] the instance's effect parameters; valid until Uninitialize.
  virtual AAX_Result Initialize(AAX_IEffectParameters* pEffectParameters) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // [main-thread] the view's size in pixels.
  virtual AAX_Result GetViewSize(int32_t* pWidth, int32_t* pHeight) const = 0;
  // [main-thread] opens the view inside the host's native window, or closes it.
  virtual AAX_Result CreateViewContents(void* pNativeParent) = 0;
  virtual AAX_Result DeleteViewContents() = 0;
};
