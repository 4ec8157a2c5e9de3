/*
 * Connects a plug-in to an AAX host, which reaches parameters by string IDs: "1" to "N" name the
 * plug-in's parameters, and kMasterBypassID names the host's bypass, which takes host index 0
 * ahead of them. Initialize stores the controller and its automation delegate, registers every ID
 * and sets rate, channel layout and activation, and Uninitialize deactivates and unregisters.
 * Edits from the editor go out as touch, set and release requests through the delegate, while host
 * edits arrive through UpdateParameterNormalizedValue. Value changes, presets and restored states
 * raise the counter that GetNumberOfChanges reports. Audio comes through AlgorithmProcessFunction,
 * which finds each instance by the pointer ResetFieldData put in its render record and runs it
 * through scratch buffers into ProcessBlock. State travels as one chunk whose size GetChunkSize
 * fixes before GetChunk fills it.
 */
#include "platform/iplug/wrappers/aax/IPlugAAX.h"

#include "platform/iplug/wrappers/ParamText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace iplug {

namespace {

// The name by which an AAX instance knows its host: only Pro Tools loads AAX plug-ins.
constexpr const char* kAAXHostName = "ProTools";

// Copies text into a host buffer of capacity bytes; false when there is no room at all.
bool CopyText(char* pBuffer, int32_t capacity, const char* text)
{
  // Only a null buffer or a capacity of zero or less fails; any other text is cut to fit, so a
  // capacity of 4 holds three characters and the terminator.
  if (!pBuffer || capacity <= 0)
    return false;
  CopyToHostBuffer(pBuffer, static_cast<size_t>(capacity), text);
  return true;
}

} // namespace

// The ID table and the scratch buffers are built once here, and nothing in this file resizes them
// afterwards, so the pointer arrays handed to ProcessBlock stay valid; the host's info is not
// used.
IPlugAAX::IPlugAAX(const AAXInstanceInfo& info, const Config& config)
: IPlugAPIBase(config, kAPIAAX)
, IPlugProcessor(config, kAPIAAX)
, mEditorViewWidth(config.plugWidth)
, mEditorViewHeight(config.plugHeight)
{
  (void) info;
  SetHost(kAAXHostName, 0);

  // Parameter i gets the ID of i plus one, so index 0 is "1" and index 9 is "10"; LookUpParamID
  // reverses this.
  mParamIDs.reserve(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    mParamIDs.push_back(std::to_string(i + 1));

  // At least one scratch channel per direction, even for a plug-in without inputs or outputs, so
  // each pointer array has an element.
  const size_t nIn = static_cast<size_t>(std::max(MaxNChannels(kInput), 1));
  const size_t nOut = static_cast<size_t>(std::max(MaxNChannels(kOutput), 1));
  mInputScratch.assign(nIn, std::vector<sample>(kMaxBlockFrames, 0.0));
  mOutputScratch.assign(nOut, std::vector<sample>(kMaxBlockFrames, 0.0));
  mInputPtrs.assign(nIn, nullptr);
  mOutputPtrs.assign(nOut, nullptr);
  // Each pointer aims at its channel's vector storage, which stays in place as long as that vector
  // is not resized.
  for (size_t c = 0; c < nIn; ++c)
    mInputPtrs[c] = mInputScratch[c].data();
  for (size_t c = 0; c < nOut; ++c)
    mOutputPtrs[c] = mOutputScratch[c].data();
  SetBlockSize(kMaxBlockFrames);
}

IPlugAAX::~IPlugAAX() = default;

// Parameter identifiers ---------------------------------------------------------------------------

const char* IPlugAAX::GetParamID(int paramIdx) const
{
  // An index out of range gives an empty ID instead of reading past the table.
  return paramIdx >= 0 && paramIdx < NParams() ? mParamIDs[static_cast<size_t>(paramIdx)].c_str() : "";
}

int IPlugAAX::LookUpParamID(AAX_CParamID id) const
{
  if (!id)
    return -1;
  if (!std::strcmp(id, kMasterBypassID))
    return kMasterBypassIdx;
  // A decimal number 1..NParams() without sign, leading zero or anything after it.
  if (id[0] < '1' || id[0] > '9')
    return -1;
  // Accumulation stops once the number already exceeds NParams(), so the long reaches at most
  // NParams() * 10 + 9 and cannot overflow; with 12 parameters, "13" parses to 13 and fails the
  // final check, while "1234" fails at its fourth digit.
  long number = 0;
  for (const char* p = id; *p; ++p)
  {
    if (*p < '0' || *p > '9' || number > NParams())
      return -1;
    number = number * 10 + (*p - '0');
  }
  // IDs count from 1, so "1" gives index 0 and, with 12 parameters, "12" gives 11.
  return number <= NParams() ? static_cast<int>(number - 1) : -1;
}

int IPlugAAX::GetParamIdx(AAX_CParamID id) const
{
  const int idx = LookUpParamID(id);
  return idx >= 0 ? idx : -1;
}

// Plug-in to host ---------------------------------------------------------------------------------

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  // Nothing is posted for an invalid index, or while no automation delegate is held (before
  // Initialize or after Uninitialize).
  if (mAutomation && GetParam(paramIdx))
    mAutomation->PostTouchRequest(GetParamID(paramIdx));
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (!GetParam(paramIdx))
    return;
  // The change is counted even without an automation delegate, so GetNumberOfChanges still reports
  // it.
  ++mNumChanges;
  if (mAutomation)
    mAutomation->PostSetValueRequest(GetParamID(paramIdx), normalizedValue);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  if (mAutomation && GetParam(paramIdx))
    mAutomation->PostReleaseRequest(GetParamID(paramIdx));
}

void IPlugAAX::InformHostOfPresetChange()
{
  // Every parameter's normalized value is posted, so the host's copies match the new preset before
  // the change is counted.
  PostAllParamsToHost();
  ++mNumChanges;
}

void IPlugAAX::PostAllParamsToHost()
{
  if (!mAutomation)
    return;
  for (int i = 0; i < NParams(); ++i)
    mAutomation->PostSetValueRequest(GetParamID(i), GetParam(i)->GetNormalized());
}

void IPlugAAX::SetLatency(int latency)
{
  IPlugProcessor::SetLatency(latency);
  // The host hears of the new latency only while a controller is held; Initialize reports the
  // latency in force on its own.
  if (mController)
    mController->SetSignalLatency(latency);
}

// Life cycle --------------------------------------------------------------------------------------

AAX_Result IPlugAAX::Initialize(AAX_IController* pController)
{
  if (!pController)
    return AAX_ERROR_NULL_OBJECT;
  mController = pController;
  // The delegate may be null; every posting method in this file checks it before use.
  mAutomation = pController->GetAutomationDelegate();
  if (mAutomation)
  {
    // The bypass is registered first, then IDs "1" to "N", the same order GetParameterIDFromIndex
    // gives the host.
    mAutomation->RegisterParameter(kMasterBypassID);
    for (int i = 0; i < NParams(); ++i)
      mAutomation->RegisterParameter(GetParamID(i));
  }

  float sampleRate = 0.f;
  // A failed call or a rate of zero or less leaves the processor's rate as it was.
  if (pController->GetSampleRate(&sampleRate) == AAX_SUCCESS && sampleRate > 0.f)
    SetSampleRate(sampleRate);

  // The instance's layout; channels beyond what the plug-in offers stay unconnected.
  AAX_EStemFormat inFormat = AAX_eStemFormat_None;
  AAX_EStemFormat outFormat = AAX_eStemFormat_None;
  pController->GetInputStemFormat(&inFormat);
  pController->GetOutputStemFormat(&outFormat);
  const int nIn = std::min(AAX_StemFormatChannelCount(inFormat), MaxNChannels(kInput));
  const int nOut = std::min(AAX_StemFormatChannelCount(outFormat), MaxNChannels(kOutput));
  // Every channel is switched off first so connections of an earlier layout do not linger, then
  // the first nIn and nOut come on; a two-channel input format with a plug-in of one input gives
  // nIn = 1.
  SetChannelConnections(kInput, 0, kMaxChannels, false);
  SetChannelConnections(kInput, 0, nIn, true);
  SetChannelConnections(kOutput, 0, kMaxChannels, false);
  SetChannelConnections(kOutput, 0, nOut, true);

  bool isAudioSuite = false;
  pController->GetIsAudioSuite(&isAudioSuite);
  SetRenderingOffline(isAudioSuite);

  SetBlockSize(kMaxBlockFrames);
  // Reset and activation follow the rate, layout and block size set above, and the latency
  // reported next is the one they leave in force.
  OnReset();
  OnActivate(true);
  pController->SetSignalLatency(GetLatencyInForce());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::Uninitialize()
{
  // Without a controller (never initialized, or already uninitialized) there is nothing to undo,
  // so a second call does nothing.
  if (!mController)
    return AAX_SUCCESS;
  // Deactivation comes before unregistering, the reverse of Initialize; both pointers are then
  // cleared, so later posts from the editor are skipped.
  OnActivate(false);
  if (mAutomation)
  {
    mAutomation->UnregisterParameter(kMasterBypassID);
    for (int i = 0; i < NParams(); ++i)
      mAutomation->UnregisterParameter(GetParamID(i));
  }
  mAutomation = nullptr;
  mController = nullptr;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::TimerWakeup()
{
  // The host watches no descriptor of the editor's: its waiting events are served here.
  if (IsEditorOpen())
    ProcessEditorEvents();
  // OnHostTimer runs on every wakeup, after the editor's events, whether or not the editor is
  // open.
  OnHostTimer();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::ResetFieldData(AAX_CFieldIndex field, void* pData, uint32_t size) const
{
  if (!pData)
    return AAX_ERROR_NULL_OBJECT;
  // Every field starts zeroed; only the private-data field, when large enough, then gets this
  // instance's pointer, which AlgorithmProcessFunction reads to reach RenderAudio.
  std::memset(pData, 0, size);
  if (field == AAX_FIELD_INDEX(AAXRenderInfo, mPrivateData) && size >= sizeof(AAXPrivateData))
  {
    AAXPrivateData privateData{const_cast<IPlugAAX*>(this)};
    std::memcpy(pData, &privateData, sizeof(privateData));
  }
  return AAX_SUCCESS;
}

// Parameters --------------------------------------------------------------------------------------

AAX_Result IPlugAAX::GetNumberOfParameters(int32_t* pCount) const
{
  // The count includes the master bypass, which takes host index 0 ahead of the plug-in's
  // parameters.
  if (!pCount)
    return AAX_ERROR_NULL_OBJECT;
  *pCount = NParams() + 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetMasterBypassParameter(char* pBuffer, int32_t capacity) const
{
  return CopyText(pBuffer, capacity, kMasterBypassID) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAX::GetParameterIDFromIndex(int32_t index, char* pBuffer, int32_t capacity) const
{
  // Host index 0 is the bypass, and 1 to NParams() map to parameter index minus one, whose ID is
  // the same number: host index 3 gives ID "3".
  if (index < 0 || index > NParams())
    return AAX_ERROR_INVALID_PARAMETER_ID;
  const char* id = index == 0 ? kMasterBypassID : GetParamID(index - 1);
  return CopyText(pBuffer, capacity, id) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAX::GetParameterIndex(AAX_CParamID id, int32_t* pIndex) const
{
  if (!pIndex)
    return AAX_ERROR_NULL_OBJECT;
  // The inverse of GetParameterIDFromIndex: ID "3" gives parameter 2 and host index 3.
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  *pIndex = idx == kMasterBypassIdx ? 0 : idx + 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterName(AAX_CParamID id, char* pBuffer, int32_t capacity) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  const char* name = idx == kMasterBypassIdx ? "Master Bypass" : GetParam(idx)->GetName();
  return CopyText(pBuffer, capacity, name) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAX::GetParameterIsAutomatable(AAX_CParamID id, bool* pAutomatable) const
{
  // The ID is checked before the output pointer, so an unknown ID with a null pointer reports the
  // ID error.
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!pAutomatable)
    return AAX_ERROR_NULL_OBJECT;
  *pAutomatable = idx == kMasterBypassIdx || GetParam(idx)->GetCanAutomate();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* pSteps) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!pSteps)
    return AAX_ERROR_NULL_OBJECT;
  // The bypass has two values; a parameter whose NumSteps() is 4 reports 5, and one of 0 reports
  // 0.
  if (idx == kMasterBypassIdx)
  {
    *pSteps = 2;
    return AAX_SUCCESS;
  }
  // The host counts the values of a stepped parameter, 0 for a continuous one.
  const int steps = GetParam(idx)->NumSteps();
  *pSteps = steps > 0 ? steps + 1 : 0;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterNormalizedValue(AAX_CParamID id, double* pValue) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!pValue)
    return AAX_ERROR_NULL_OBJECT;
  *pValue = idx == kMasterBypassIdx ? (mMasterBypass.load() ? 1.0 : 0.0) : GetParam(idx)->GetNormalized();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* pValue) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!pValue)
    return AAX_ERROR_NULL_OBJECT;
  *pValue = idx == kMasterBypassIdx ? 0.0 : GetParam(idx)->GetDefault(true);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterValueString(AAX_CParamID id, double normalizedValue, char* pBuffer,
                                             int32_t capacity) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The bypass shows "On" from 0.5 up, the same threshold UpdateParameterNormalizedValue uses.
  if (idx == kMasterBypassIdx)
    return CopyText(pBuffer, capacity, normalizedValue >= 0.5 ? "On" : "Off") ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  const IParam* pParam = GetParam(idx);
  WDL_String text;
  // The value is clamped to 0..1 first, so a host asking for 1.2 gets the text of the maximum.
  pParam->GetDisplayWithLabel(pParam->FromNormalized(std::clamp(normalizedValue, 0.0, 1.0)), false, text);
  return CopyText(pBuffer, capacity, text.Get()) ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result IPlugAAX::GetParameterValueFromString(AAX_CParamID id, double* pNormalizedValue, const char* text) const
{
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!pNormalizedValue || !text)
    return AAX_ERROR_NULL_OBJECT;
  if (idx == kMasterBypassIdx)
  {
    // Only the exact, case-sensitive texts "On" and "Off" are taken for the bypass; "on" is
    // refused.
    if (std::strcmp(text, "On") && std::strcmp(text, "Off"))
      return AAX_ERROR_INVALID_PARAMETER_ID;
    *pNormalizedValue = std::strcmp(text, "On") ? 0.0 : 1.0;
    return AAX_SUCCESS;
  }
  const IParam* pParam = GetParam(idx);
  double plain = 0.0;
  // Text that is neither a display text nor a number is refused with the ID error; a parsed value
  // is constrained to the parameter's range before it is normalized.
  if (!ParseParamText(*pParam, text, &plain))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  *pNormalizedValue = pParam->ToNormalized(pParam->Constrain(plain));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue,
                                                    AAX_EUpdateSource source)
{
  (void) source;
  const int idx = LookUpParamID(id);
  if (idx == -1)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // A NaN or infinite value becomes 0 and anything else is clamped, so 1.5 is applied as 1.
  const double value = std::isfinite(normalizedValue) ? std::clamp(normalizedValue, 0.0, 1.0) : 0.0;
  if (idx == kMasterBypassIdx)
  {
    // RenderAudio reads this atomic on the audio side and passes it on to SetBypassed there.
    mMasterBypass = value >= 0.5;
  }
  else if (!ApplyHostParameterChange(idx, GetParam(idx)->FromNormalized(value), -1) && mAutomation)
  {
    // The parameter keeps its value in force; the host's copy follows it.
    mAutomation->PostSetValueRequest(id, GetParam(idx)->GetNormalized());
  }
  // Counted for every known ID, a refused change included, since the host's copy was rewritten
  // then.
  ++mNumChanges;
  return AAX_SUCCESS;
}

// State -------------------------------------------------------------------------------------------

AAX_Result IPlugAAX::GetNumberOfChunks(int32_t* pCount) const
{
  if (!pCount)
    return AAX_ERROR_NULL_OBJECT;
  *pCount = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* pChunkID) const
{
  if (!pChunkID)
    return AAX_ERROR_NULL_OBJECT;
  // Only chunk index 0 exists and it carries the plug-in's unique ID; other indices get ID 0 and
  // an error.
  if (index != 0)
  {
    *pChunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *pChunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* pSize) const
{
  if (!pSize)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
  {
    *pSize = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // mChunk and mPromisedChunkSize are written from this const method; the size remembered here is
  // the ceiling GetChunk enforces.
  mChunk.Clear();
  // A state that cannot be written leaves the size as it was.
  if (SerializeState(mChunk))
  {
    *pSize = static_cast<uint32_t>(mChunk.Size());
    mPromisedChunkSize = mChunk.Size();
  }
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* pChunk) const
{
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!pChunk)
    return AAX_ERROR_NULL_OBJECT;
  // The state is serialized again, so GetChunk hands over the state as it is now, not as it was
  // when its size was asked.
  mChunk.Clear();
  if (!SerializeState(mChunk))
    return AAX_ERROR_INVALID_CHUNK_ID;
  // The host allocated the record for the size it was last told; a state that has grown since
  // would overrun it.
  if (mChunk.Size() > mPromisedChunkSize)
    return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  // An empty state copies nothing and reports size 0.
  if (mChunk.Size() > 0)
    std::memcpy(pChunk->fData, mChunk.GetData(), static_cast<size_t>(mChunk.Size()));
  pChunk->fSize = mChunk.Size();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* pChunk)
{
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!pChunk)
    return AAX_ERROR_NULL_OBJECT;
  // A negative size is refused before any byte is read.
  if (pChunk->fSize < 0)
    return AAX_ERROR_INCORRECT_CHUNK_SIZE;

  IByteChunk data;
  // Any count from PutBytes other than fSize is refused.
  if (pChunk->fSize > 0 && data.PutBytes(pChunk->fData, pChunk->fSize) != pChunk->fSize)
    return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  // A state the plug-in does not take (nothing read, or refused) changed nothing.
  if (UnserializeState(data, 0) <= 0)
    return AAX_ERROR_INCORRECT_CHUNK_SIZE;

  // After a restore the host's copy of every parameter is updated, then OnRestoreState runs and
  // the change is counted.
  PostAllParamsToHost();
  OnRestoreState();
  ++mNumChanges;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetNumberOfChanges(int32_t* pChanges) const
{
  if (!pChanges)
    return AAX_ERROR_NULL_OBJECT;
  *pChanges = mNumChanges;
  return AAX_SUCCESS;
}

// Rendering ---------------------------------------------------------------------------------------

void IPlugAAX::AlgorithmProcessFunction(void* const instancesBegin[], const void* instancesEnd)
{
  if (!instancesBegin)
    return;
  // Each entry between the two pointers is one instance's render record; an entry without the
  // private data ResetFieldData writes is skipped.
  for (void* const* ppInstance = instancesBegin; ppInstance != instancesEnd; ++ppInstance)
  {
    auto* pInfo = static_cast<AAXRenderInfo*>(*ppInstance);
    if (pInfo && pInfo->mPrivateData && pInfo->mPrivateData->mPlug)
      pInfo->mPrivateData->mPlug->RenderAudio(pInfo);
  }
}

void IPlugAAX::ReadTransport(AAX_IMIDINode* pTransportNode)
{
  // A field whose transport call fails, or that gives a tempo or meter of zero or less, keeps
  // ITimeInfo's default.
  ITimeInfo timeInfo;
  AAX_ITransport* pTransport = pTransportNode ? pTransportNode->GetTransport() : nullptr;
  if (pTransport)
  {
    double tempo = 0.0;
    if (pTransport->GetCurrentTempo(&tempo) == AAX_SUCCESS && tempo > 0.0)
      timeInfo.mTempo = tempo;
    bool playing = false;
    if (pTransport->IsTransportPlaying(&playing) == AAX_SUCCESS)
      timeInfo.mTransportIsRunning = playing;
    int64_t samplePos = 0;
    if (pTransport->GetCurrentNativeSampleLocation(&samplePos) == AAX_SUCCESS)
      timeInfo.mSamplePos = static_cast<double>(samplePos);
    int64_t ticks = 0;
    // Ticks become quarter notes: a position of 2 × kTicksPerQuarter gives PPQ 2.0, and the loop
    // bounds below convert the same way.
    if (pTransport->GetCurrentTickPosition(&ticks) == AAX_SUCCESS)
      timeInfo.mPPQPos = static_cast<double>(ticks) / static_cast<double>(AAX_ITransport::kTicksPerQuarter);
    int32_t numerator = 0;
    int32_t denominator = 0;
    if (pTransport->GetCurrentMeter(&numerator, &denominator) == AAX_SUCCESS && numerator > 0 && denominator > 0)
    {
      timeInfo.mNumerator = numerator;
      timeInfo.mDenominator = denominator;
    }
    bool looping = false;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    if (pTransport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd) == AAX_SUCCESS)
    {
      timeInfo.mTransportLoopEnabled = looping;
      timeInfo.mCycleStart = static_cast<double>(loopStart) / static_cast<double>(AAX_ITransport::kTicksPerQuarter);
      timeInfo.mCycleEnd = static_cast<double>(loopEnd) / static_cast<double>(AAX_ITransport::kTicksPerQuarter);
    }
  }
  SetTimeInfo(timeInfo);
}

void IPlugAAX::PassThrough(const AAXRenderInfo& info, int nFrames, int nIn, int nOut)
{
  // Each output takes the input of the same number; an output without one, such as the second in a
  // one-in, two-out layout, is silenced, and a buffer shared by input and output is left as it is.
  for (int c = 0; c < nOut; ++c)
  {
    float* pOut = info.mAudioOutputs[c];
    if (!pOut)
      continue;
    const float* pIn = c < nIn && info.mAudioInputs ? info.mAudioInputs[c] : nullptr;
    if (!pIn)
      std::fill(pOut, pOut + nFrames, 0.f);
    else if (pIn != pOut)
      std::memmove(pOut, pIn, static_cast<size_t>(nFrames) * sizeof(float));
  }
}

void IPlugAAX::RenderAudio(AAXRenderInfo* pRenderInfo)
{
  // Nothing is rendered without a sample count or an output array; a count of zero or less returns
  // as well.
  if (!pRenderInfo || !pRenderInfo->mNumSamples || !pRenderInfo->mAudioOutputs)
    return;
  const AAXRenderInfo& info = *pRenderInfo;
  const int nFrames = *info.mNumSamples;
  if (nFrames <= 0)
    return;
  // nIn drops to 0 when the host gives no input array, which keeps every later mAudioInputs[c]
  // read behind c < nIn.
  const int nIn = info.mAudioInputs ? NInChansConnected() : 0;
  const int nOut = NOutChansConnected();

  const bool bypassed = mMasterBypass.load();
  // SetBypassed is called only when the host's bypass differs from the processor's, so it runs
  // once per switch, not once per call.
  if (bypassed != GetBypassed())
    SetBypassed(bypassed);
  if (bypassed)
  {
    // The host's master bypass: the audio passes unprocessed and the meter keeps its value.
    PassThrough(info, nFrames, nIn, nOut);
    return;
  }

  // The transport is read once per host call, so every sub-block below sees the same time info.
  ReadTransport(info.mTransportNode);
  const int nScratchIn = static_cast<int>(mInputScratch.size());
  const int nScratchOut = static_cast<int>(mOutputScratch.size());
  // The host's buffer runs in pieces of at most kMaxBlockFrames, the scratch length: 2.5 ×
  // kMaxBlockFrames frames run as two full blocks and one half block.
  for (int start = 0; start < nFrames; start += kMaxBlockFrames)
  {
    const int n = std::min(nFrames - start, kMaxBlockFrames);
    for (int c = 0; c < nScratchIn; ++c)
    {
      sample* pDest = mInputScratch[static_cast<size_t>(c)].data();
      // Scratch channels past the connected inputs are fed silence, so every input pointer
      // ProcessBlock reads holds this block's data.
      const float* pSrc = c < nIn ? info.mAudioInputs[c] : nullptr;
      if (pSrc)
        std::transform(pSrc + start, pSrc + start + n, pDest, [](float x) { return static_cast<sample>(x); });
      else
        std::fill(pDest, pDest + n, 0.0);
    }
    // Channels the plug-in leaves unwritten come out silent, not as the previous block.
    for (auto& channel : mOutputScratch)
      std::fill(channel.begin(), channel.begin() + n, 0.0);

    ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), n);

    // Only connected outputs that also have a scratch channel are copied, each to offset start in
    // the host's buffer.
    for (int c = 0; c < std::min(nOut, nScratchOut); ++c)
    {
      float* pDest = info.mAudioOutputs[c];
      if (!pDest)
        continue;
      const sample* pSrc = mOutputScratch[static_cast<size_t>(c)].data();
      std::transform(pSrc, pSrc + n, pDest + start, [](sample x) { return static_cast<float>(x); });
    }
  }

  // The first meter shows 1 minus the gain reduction: a reduction of 0.25 reads 0.75.
  if (info.mMeters && info.mMeters[0])
    *info.mMeters[0] = static_cast<float>(1.0 - GetGainReduction());
}

} // namespace iplug
