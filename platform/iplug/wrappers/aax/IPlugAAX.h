#pragma once
// The plug-in base of an AAX deliverable. The instance is its own effect-parameters object: the
// host drives parameters, state chunks and idle calls through it, and the algorithm's processing
// function reaches it through the private data of the context record and calls RenderAudio. The
// deliverable's entry creates instances with MakePlug.

#include "platform/aax/AAX.h"
#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"

#include <atomic>
#include <string>
#include <vector>

namespace iplug {

class IPlugAAX;

// What an AAX instance is created with: nothing; the host arrives with Initialize.
struct AAXInstanceInfo
{
};

// The private data block of the algorithm: the instance the context record belongs to.
struct AAXPrivateData
{
  IPlugAAX* mPlug;
};

// The algorithm's context record. The host fills the fields the description declared (see
// DescribeAlgorithmComponent); every other field stays null. A host may allocate the record only
// up to the highest declared field: the private data is always declared, and RenderAudio reads
// no field after it.
struct AAXRenderInfo
{
  static constexpr int kMaxAuxOutputStems = 32;

  float** mAudioInputs;             // one pointer per channel of the input stem
  float** mAudioOutputs;            // one pointer per channel of the output stem
  int32_t* mNumSamples;             // samples in this call
  float* const* mMeters;            // one pointer per meter tap
  AAX_IMIDINode* mInputNode;
  AAX_IMIDINode* mOutputNode;
  AAX_IMIDINode* mGlobalNode;
  AAX_IMIDINode* mTransportNode;
  float** mSideChainInputs;         // one pointer per side-chain channel
  AAXPrivateData* mPrivateData;
  float** mAuxOutputs[kMaxAuxOutputStems];
};

class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_IEffectParameters
{
public:
  // The identifier of the parameter the host's master bypass drives.
  static constexpr const char* kMasterBypassID = "MasterBypassID";
  // The most samples handed to ProcessBlock at once; longer host calls are split.
  static constexpr int kMaxBlockFrames = 1024;

  IPlugAAX(const AAXInstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  // The processing function the description registers: renders every instance of the run.
  // [audio-thread]
  static void AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd);
  // One call of the host's render thread: the block through ProcessBlock (or, under the host's
  // master bypass, the input passed through unprocessed), then meter 0 := 1 - the processor's
  // gain-reduction query. [audio-thread]
  void RenderAudio(AAXRenderInfo* pRenderInfo);

  // The host's identifier of a parameter ("1" for index 0, "2" for index 1, ...).
  const char* GetParamID(int paramIdx) const;
  // The parameter index of an identifier, or -1 (also for the master bypass).
  int GetParamIdx(AAX_CParamID id) const;
  // The editor's size in pixels, as configured.
  int GetEditorViewWidth() const { return mEditorViewWidth; }
  int GetEditorViewHeight() const { return mEditorViewHeight; }

  // Plug-in to host ---------------------------------------------------------------------------
  // [main-thread] touch, set request (normalised), release through the host's parameter manager.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // [main-thread] the state changed as a whole: every parameter's value goes to the host.
  void InformHostOfPresetChange() override;
  // [main-thread or audio-thread] stores the latency and tells the host's controller.
  void SetLatency(int latency) override;

  // Host to plug-in: AAX_IEffectParameters --------------------------------------------------
  AAX_Result Initialize(AAX_IController* pController) override;                     // [main-thread]
  AAX_Result Uninitialize() override;                                               // [main-thread]
  AAX_Result TimerWakeup() override;                                                // [main-thread]
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* pData, uint32_t size) const override; // [main-thread]

  AAX_Result GetNumberOfParameters(int32_t* pCount) const override;                // [main-thread]
  AAX_Result GetMasterBypassParameter(char* pBuffer, int32_t capacity) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, char* pBuffer, int32_t capacity) const override;
  AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* pIndex) const override;
  AAX_Result GetParameterName(AAX_CParamID id, char* pBuffer, int32_t capacity) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* pAutomatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* pSteps) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* pValue) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* pValue) const override;
  AAX_Result GetParameterValueString(AAX_CParamID id, double normalizedValue, char* pBuffer,
                                     int32_t capacity) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* pNormalizedValue, const char* text) const override;
  // [main-thread] applied at once with the source kHost (the master bypass takes effect at the
  // next render call); a parameter that cannot be automated keeps its value, which is posted back.
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue,
                                            AAX_EUpdateSource source) override;

  // The single chunk, whose ID is the plug-in's unique ID, holding what SerializeState writes.
  AAX_Result GetNumberOfChunks(int32_t* pCount) const override;                     // [main-thread]
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* pChunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* pSize) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* pChunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* pChunk) override;
  AAX_Result GetNumberOfChanges(int32_t* pChanges) const override;

private:
  static constexpr int kMasterBypassIdx = -2;
  // kMasterBypassIdx, a parameter index, or -1 for an unknown identifier.
  int LookUpParamID(AAX_CParamID id) const;
  // Every parameter's normalised value to the host's parameter manager. [main-thread]
  void PostAllParamsToHost();
  void ReadTransport(AAX_IMIDINode* pTransportNode);
  void PassThrough(const AAXRenderInfo& info, int nFrames, int nIn, int nOut);

  AAX_IController* mController = nullptr;
  AAX_IAutomationDelegate* mAutomation = nullptr;
  std::vector<std::string> mParamIDs;
  std::atomic<bool> mMasterBypass{false};
  int32_t mNumChanges = 0;
  int mEditorViewWidth = 0;
  int mEditorViewHeight = 0;

  // The chunk as last serialised, and the size GetChunkSize last promised: GetChunk never writes
  // more than the host was told to allocate.
  mutable IByteChunk mChunk;
  mutable int64_t mPromisedChunkSize = -1;

  // Per-block conversion between the host's 32-bit channels and the framework's samples, sized
  // at construction for the widest layout.
  std::vector<std::vector<sample>> mInputScratch;
  std::vector<std::vector<sample>> mOutputScratch;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
};

// Created by the deliverable's entry: constructs the plug-in under the process-wide instance lock.
// [main-thread] null when construction failed.
IPlugAAX* MakePlug(const AAXInstanceInfo& info);

} // namespace iplug
