/*
 * Connects the framework's plug-in to a VST2 host. The constructor fills an AEffect record whose
 * function pointers are the free functions below; each recovers the instance from the record's
 * object field and forwards to Dispatch, the parameter calls or ProcessFromHost. Dispatch turns
 * host opcodes into preset, chunk, editor, bus and activation calls on the framework bases, while
 * the plug-in-to-host overrides reach the host back through HostCall. Activation through
 * effMainsChanged sizes the scratch buffers that ProcessFromHost uses on the audio thread. Chunk
 * reads and writes run under the state lock and keep their buffers as members until the next
 * request.
 */
#include "platform/iplug/wrappers/vst2/IPlugVST2.h"

#include "platform/iplug/wrappers/ParamText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace iplug {

namespace {

// 20 log10 |g| as ln |g| times 20 / ln 10.
constexpr double kLnToDb = 8.685889638065037;
// The largest block handed to ProcessBlock; longer host blocks are split.
constexpr int kMaxScratchFrames = 65536;

// Each host entry point does nothing, or answers zero, when FromAEffect finds no instance: either
// the record is null or its magic no longer matches.
VstIntPtr VSTCALLBACK DispatcherProc(AEffect* pEffect, int opcode, int index, VstIntPtr value, void* pData,
                                     float opt)
{
  IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect);
  return pPlug ? pPlug->Dispatch(opcode, index, value, pData, opt) : 0;
}

void VSTCALLBACK SetParameterProc(AEffect* pEffect, int paramIdx, float value)
{
  if (IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect))
    pPlug->SetParameterFromHost(paramIdx, value);
}

float VSTCALLBACK GetParameterProc(AEffect* pEffect, int paramIdx)
{
  IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect);
  return pPlug ? pPlug->GetParameterForHost(paramIdx) : 0.f;
}

// The legacy process call adds into the host's outputs, while the two replacing calls below
// overwrite them.
void VSTCALLBACK ProcessAccumulatingProc(AEffect* pEffect, float** inputs, float** outputs, int nFrames)
{
  if (IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect))
    pPlug->ProcessFromHost(inputs, outputs, nFrames, true);
}

void VSTCALLBACK ProcessReplacingProc(AEffect* pEffect, float** inputs, float** outputs, int nFrames)
{
  if (IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect))
    pPlug->ProcessFromHost(inputs, outputs, nFrames, false);
}

void VSTCALLBACK ProcessDoubleReplacingProc(AEffect* pEffect, double** inputs, double** outputs, int nFrames)
{
  if (IPlugVST2* pPlug = IPlugVST2::FromAEffect(pEffect))
    pPlug->ProcessFromHost(inputs, outputs, nFrames, false);
}

// 1000 x major + 100 x minor + 10 x patch of a framework version (major * 65536 + minor * 256 + patch).
int VST2Version(int frameworkVersion)
{
  // Example: version 0x010203 gives 1000 + 200 + 30 = 1230. Minor and patch are each taken as 8
  // bits.
  return 1000 * ((frameworkVersion >> 16) & 0xFFFF) + 100 * ((frameworkVersion >> 8) & 0xFF)
         + 10 * (frameworkVersion & 0xFF);
}

} // namespace

IPlugVST2::IPlugVST2(const VST2InstanceInfo& info, const Config& config)
: IPlugAPIBase(config, kAPIVST2)
, IPlugProcessor(config, kAPIVST2)
, mHostCallback(info.hostCallback)
{
  std::memset(&mAEffect, 0, sizeof(mAEffect));
  mAEffect.magic = kEffectMagic;
  mAEffect.dispatcher = DispatcherProc;
  mAEffect.process = ProcessAccumulatingProc;
  mAEffect.setParameter = SetParameterProc;
  mAEffect.getParameter = GetParameterProc;
  // Hosts are shown at least one program even when the config declares no presets.
  mAEffect.numPrograms = std::max(config.nPresets, 1);
  mAEffect.numParams = config.nParams;
  mAEffect.numInputs = MaxNChannels(kInput);
  mAEffect.numOutputs = MaxNChannels(kOutput);
  int flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (config.plugDoesChunks)
    flags |= effFlagsProgramChunks;
  // Mono capability is advertised when any I/O configuration has exactly one input channel.
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    if (GetIOConfig(i)->GetTotalNChannels(kInput) == 1)
      flags |= vst2::kEffFlagsCanMono;
  }
  if (config.plugType == kInstrument)
    flags |= effFlagsIsSynth;
  // The has-editor flag waits for GetAEffect, once the plug-in's editor is known.
  mAEffect.flags = flags;
  mAEffect.initialDelay = config.latency;
  mAEffect.float1 = 1.f; // ioRatio
  // This is the back pointer that FromAEffect follows, so every callback above depends on it.
  mAEffect.object = this;
  mAEffect.uniqueID = config.uniqueID;
  mAEffect.version = VST2Version(config.vendorVersion);
  mAEffect.processReplacing = ProcessReplacingProc;
  mAEffect.processDoubleReplacing = ProcessDoubleReplacingProc;
  // The scratch is sized from the block size in force at construction, so processing has buffers
  // even before the host sets a block size.
  ResizeScratch();
}

IPlugVST2::~IPlugVST2()
{
  // Clearing the two fields that FromAEffect checks stops the record from resolving to this
  // instance.
  mAEffect.object = nullptr;
  mAEffect.magic = 0;
}

AEffect* IPlugVST2::GetAEffect()
{
  // The flag is re-evaluated on every call, so it reflects whether an editor is offered at the
  // moment the host asks.
  if (OffersEditor())
    mAEffect.flags |= effFlagsHasEditor;
  else
    mAEffect.flags &= ~effFlagsHasEditor;
  return &mAEffect;
}

void IPlugVST2::FillEmptyProgramSlots()
{
  for (int i = 0; i < NPresets(); ++i)
  {
    IPreset* pPreset = GetPreset(i);
    // Slots the plug-in already filled keep their state; only uninitialised ones receive a
    // snapshot of the current state.
    if (pPreset->mInitialized)
      continue;
    pPreset->mInitialized = true;
    std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", "Empty");
    pPreset->mChunk.Clear();
    SerializeState(pPreset->mChunk);
  }
  mAEffect.numPrograms = std::max(mAEffect.numPrograms, 1);
}

VstIntPtr IPlugVST2::HostCall(int opcode, int index, VstIntPtr value, void* pData, float opt)
{
  // Without a host callback every host call returns 0, so queries such as the process level or the
  // time info come back empty.
  return mHostCallback ? mHostCallback(&mAEffect, opcode, index, value, pData, opt) : 0;
}

// Plug-in to host ---------------------------------------------------------------------------------

void IPlugVST2::BeginInformHostOfParamChange(int paramIdx)
{
  // Unknown indices are dropped here and in the two calls below, so the host only hears about
  // existing parameters.
  if (GetParam(paramIdx))
    HostCall(audioMasterBeginEdit, paramIdx);
}

void IPlugVST2::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  if (GetParam(paramIdx))
    HostCall(audioMasterAutomate, paramIdx, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPlugVST2::EndInformHostOfParamChange(int paramIdx)
{
  if (GetParam(paramIdx))
    HostCall(audioMasterEndEdit, paramIdx);
}

void IPlugVST2::InformHostOfPresetChange()
{
  HostCall(vst2::kAudioMasterUpdateDisplay);
}

void IPlugVST2::SetLatency(int latency)
{
  // The comparison is made before the base stores the new value; made afterwards, it would never
  // see a change and the host would never be told.
  const bool changed = latency != GetLatency();
  IPlugProcessor::SetLatency(latency);
  mAEffect.initialDelay = latency;
  if (changed)
    HostCall(vst2::kAudioMasterIOChanged);
}

void IPlugVST2::SetLatencyInForce(int latency)
{
  IPlugProcessor::SetLatencyInForce(latency);
  mAEffect.initialDelay = latency;
}

bool IPlugVST2::EditorResize(int width, int height)
{
  // The host returns nonzero when it accepted the resize; a 0 answer, including when there is no
  // callback, reads as a refusal.
  if (!IsEditorOpen() || width <= 0 || height <= 0)
    return false;
  return HostCall(audioMasterSizeWindow, width, height) != 0;
}

// Host to plug-in ---------------------------------------------------------------------------------

void IPlugVST2::OnHostOpen()
{
  char product[256] = {};
  HostCall(audioMasterGetProductString, 0, 0, product);
  // The buffer is forced to end in a terminator in case the host filled all of it.
  product[sizeof(product) - 1] = '\0';
  const int version = static_cast<int>(HostCall(audioMasterGetVendorVersion));
  SetHost(product, version);
  // Hosts that still offer it then send idle calls, which drive the idle task.
  HostCall(vst2::kAudioMasterNeedIdle);
}

void IPlugVST2::ResizeScratch()
{
  // Example: a block size of 0 gives 1 frame and 100000 gives 65536; longer host blocks are then
  // processed in several passes.
  const int frames = std::clamp(GetBlockSize(), 1, kMaxScratchFrames);
  if (frames == mScratchFrames && !mInputScratch.empty())
    return;
  mScratchFrames = frames;
  // At least one channel is allocated on each side, so the pointer arrays are never empty, even
  // for a plug-in with no inputs.
  const size_t nIn = static_cast<size_t>(std::max(MaxNChannels(kInput), 1));
  const size_t nOut = static_cast<size_t>(std::max(MaxNChannels(kOutput), 1));
  mInputScratch.assign(nIn, std::vector<sample>(static_cast<size_t>(frames), 0.0));
  mOutputScratch.assign(nOut, std::vector<sample>(static_cast<size_t>(frames), 0.0));
  mInputPtrs.assign(nIn, nullptr);
  mOutputPtrs.assign(nOut, nullptr);
}

void IPlugVST2::Resume()
{
  // A host that already renders offline says so here, so that the set-up is the offline one.
  const VstIntPtr level = HostCall(audioMasterGetCurrentProcessLevel);
  // Any other level leaves the previous offline setting unchanged.
  if (level == kVstProcessLevelOffline || level == kVstProcessLevelRealtime)
    SetRenderingOffline(level == kVstProcessLevelOffline);
  // The buffers are resized before mResumed is set, while the audio thread is not yet processing.
  ResizeScratch();
  mResumed = true;
  OnReset();
  OnActivate(true);
}

void IPlugVST2::Suspend()
{
  mResumed = false;
  OnActivate(false);
}

void IPlugVST2::SetParameterFromHost(int paramIdx, float normalizedValue)
{
  // The host's normalised value is mapped into the parameter's own range before it is applied.
  if (const IParam* pParam = GetParam(paramIdx))
    ApplyHostParameterChangeOrAnswer(paramIdx, pParam->FromHostNormalized(normalizedValue));
}

void IPlugVST2::ApplyHostParameterChangeOrAnswer(int paramIdx, double value)
{
  // A parameter that keeps its value in force tells the host that value, as an edit of its own.
  if (!ApplyHostParameterChange(paramIdx, value, -1))
    HostCall(audioMasterAutomate, paramIdx, 0, nullptr, static_cast<float>(GetParam(paramIdx)->GetNormalized()));
}

float IPlugVST2::GetParameterForHost(int paramIdx) const
{
  const IParam* pParam = GetParam(paramIdx);
  return pParam ? static_cast<float>(pParam->GetNormalized()) : 0.f;
}

void IPlugVST2::ReadBlockContext()
{
  // The host's process level holds for this block; the plug-in follows a change inside its block
  // processing, without a reset on this thread.
  SetRenderingOffline(HostCall(audioMasterGetCurrentProcessLevel) == kVstProcessLevelOffline);

  ITimeInfo timeInfo;
  timeInfo.mTempo = -1.0; // no tempo: nothing follows the host's transport
  const VstIntPtr wanted = kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;
  // The flag mask asks the host to fill those fields. Each flagged field is copied only when the
  // host sets its flag, so missing fields keep ITimeInfo's defaults, and a null answer leaves only
  // the -1 tempo set.
  if (const auto* pTime = reinterpret_cast<const VstTimeInfo*>(HostCall(audioMasterGetTime, 0, wanted)))
  {
    const int flags = pTime->flags;
    timeInfo.mSamplePos = pTime->samplePos;
    if (flags & kVstTempoValid)
      timeInfo.mTempo = pTime->tempo;
    if (flags & kVstPpqPosValid)
      timeInfo.mPPQPos = pTime->ppqPos;
    if (flags & kVstBarsValid)
      timeInfo.mLastBar = pTime->barStartPos;
    if (flags & kVstCyclePosValid)
    {
      timeInfo.mCycleStart = pTime->cycleStartPos;
      timeInfo.mCycleEnd = pTime->cycleEndPos;
    }
    if (flags & kVstTimeSigValid)
    {
      timeInfo.mNumerator = pTime->timeSigNumerator;
      timeInfo.mDenominator = pTime->timeSigDenominator;
    }
    timeInfo.mTransportIsRunning = (flags & kVstTransportPlaying) != 0;
    timeInfo.mTransportLoopEnabled = (flags & kVstTransportCycleActive) != 0;
  }
  SetTimeInfo(timeInfo);
}

template <class T>
void IPlugVST2::ProcessFromHost(T** inputs, T** outputs, int nFrames, bool accumulate)
{
  // mScratchFrames is at least 1 once the constructor has run ResizeScratch, so in practice this
  // check catches empty host blocks.
  if (nFrames <= 0 || mScratchFrames <= 0)
    return;
  ReadBlockContext();

  const int nIn = static_cast<int>(mInputScratch.size());
  const int nOut = static_cast<int>(mOutputScratch.size());
  // Host buffers beyond the connected channels or the declared pin count are ignored, and a null
  // array counts as zero channels.
  const int hostIn = inputs ? std::min(NInChansConnected(), mAEffect.numInputs) : 0;
  const int hostOut = outputs ? std::min(NOutChansConnected(), mAEffect.numOutputs) : 0;
  constexpr bool isDouble = std::is_same<T, double>::value;

  // Example: 1000 frames with a 512-frame scratch runs two passes, of 512 and 488 frames, each
  // offset by start into the host buffers.
  for (int start = 0; start < nFrames; start += mScratchFrames)
  {
    const int n = std::min(nFrames - start, mScratchFrames);
    for (int c = 0; c < nIn; ++c)
    {
      sample* pDest = mInputScratch[static_cast<size_t>(c)].data();
      // Inputs are always copied into the scratch and converted to sample; missing or unconnected
      // channels are fed silence.
      if (c < hostIn && inputs[c])
        std::transform(inputs[c] + start, inputs[c] + start + n, pDest, [](T x) { return static_cast<sample>(x); });
      else
        std::fill(pDest, pDest + n, 0.0);
      mInputPtrs[static_cast<size_t>(c)] = pDest;
    }
    for (int c = 0; c < nOut; ++c)
    {
      // Only a double replacing call writes straight into the host's buffer. Float calls need a
      // conversion, and accumulating calls need the scratch to add from.
      const bool direct = isDouble && !accumulate && c < hostOut && outputs[c];
      mOutputPtrs[static_cast<size_t>(c)] =
        direct ? reinterpret_cast<sample*>(outputs[c] + start) : mOutputScratch[static_cast<size_t>(c)].data();
    }

    ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), n);

    // Copy-back touches only host channels. Direct double channels were already written in place,
    // so the replacing double case does nothing here.
    for (int c = 0; c < hostOut; ++c)
    {
      if (!outputs[c])
        continue;
      const sample* pSrc = mOutputScratch[static_cast<size_t>(c)].data();
      T* pDest = outputs[c] + start;
      if (accumulate)
      {
        for (int i = 0; i < n; ++i)
          pDest[i] += static_cast<T>(pSrc[i]);
      }
      else if (!isDouble)
      {
        std::transform(pSrc, pSrc + n, pDest, [](sample x) { return static_cast<T>(x); });
      }
    }
  }
}

// These are explicit instantiations for the two sample widths that the process procs use.
template void IPlugVST2::ProcessFromHost<float>(float**, float**, int, bool);
template void IPlugVST2::ProcessFromHost<double>(double**, double**, int, bool);

VstIntPtr IPlugVST2::GetChunk(void** ppData, bool isBank)
{
  if (!ppData)
    return 0;
  // The lock keeps the state steady while it is serialised. The buffer stays a member because the
  // host reads *ppData after this call returns.
  os::CriticalSectionLock lock(GetStateLock());
  IByteChunk& chunk = isBank ? mBankChunk : mProgramChunk;
  chunk.Clear();
  // An 8-byte header of magic and version comes before the payload; SetChunk uses it to tell
  // framed chunks from bare ones.
  const int32_t magic = vst2::kChunkMagic;
  const int32_t version = vst2::kChunkVersion;
  chunk.Put(&magic);
  chunk.Put(&version);

  bool ok = true;
  if (!isBank)
  {
    ok = SerializeState(chunk);
  }
  else
  {
    ModifyCurrentPreset();
    for (int i = 0; i < NPresets() && ok; ++i)
    {
      const IPreset* pPreset = GetPreset(i);
      // Each program record is its name, then an initialised byte, then its state chunk when the
      // preset is initialised and non-empty.
      const uint8_t initialized = pPreset->mInitialized ? 1 : 0;
      ok = chunk.PutStr(pPreset->mName) > 0 && chunk.Put(&initialized) > 0;
      if (ok && initialized && pPreset->mChunk.Size() > 0)
        ok = chunk.PutChunk(&pPreset->mChunk) > 0;
    }
  }
  // Any failed write answers 0, so the host receives no data.
  if (!ok || chunk.Size() == 0)
    return 0;
  *ppData = chunk.GetData();
  return chunk.Size();
}

int IPlugVST2::UnserializeBank(const IByteChunk& chunk, int pos)
{
  // Every program record is checked before a slot or a parameter changes.
  struct Record
  {
    WDL_String name;
    bool initialized = false;
    int statePos = 0;
    int endPos = 0;
  };
  // The first pass only walks positions. It fails with -1 on any read error, or on a state that
  // CheckState does not advance past.
  std::vector<Record> records(static_cast<size_t>(NPresets()));
  for (Record& record : records)
  {
    uint8_t initialized = 0;
    pos = chunk.GetStr(record.name, pos);
    if (pos >= 0)
      pos = chunk.Get(&initialized, pos);
    if (pos < 0)
      return -1;
    record.initialized = initialized != 0;
    record.statePos = pos;
    // An initialised record must end after statePos, so an empty or unreadable state fails the
    // whole bank.
    if (record.initialized && (pos = CheckState(chunk, record.statePos)) <= record.statePos)
      return -1;
    record.endPos = pos;
  }

  // The second pass copies each record's state bytes into its slot, so slots change only after the
  // whole bank has parsed.
  for (int i = 0; i < NPresets(); ++i)
  {
    const Record& record = records[static_cast<size_t>(i)];
    IPreset* pPreset = GetPreset(i);
    pPreset->mChunk.Clear();
    if (record.initialized)
      pPreset->mChunk.PutBytes(chunk.GetData() + record.statePos, record.endPos - record.statePos);
    pPreset->mInitialized = record.initialized;
    std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", record.name.Get());
  }
  // The current program index is kept and restored from the new bank contents.
  RestorePreset(GetCurrentPresetIdx());
  // This is the end of the last record, which SetChunk compares with the end of the header.
  return pos;
}

VstIntPtr IPlugVST2::SetChunk(const void* pData, VstIntPtr size, bool isBank)
{
  // Sizes above 0x7FFFFFFF are refused because the copy length is an int.
  if (!pData || size <= 0 || size > 0x7FFFFFFF)
    return 0;
  os::CriticalSectionLock lock(GetStateLock());
  IByteChunk& chunk = isBank ? mBankChunk : mProgramChunk;
  chunk.Clear();
  if (!chunk.PutBytes(pData, static_cast<int>(size)))
    return 0;

  int pos = 0;
  int32_t version = 0;
  int32_t magic = 0;
  // Without the magic, pos stays 0 and version stays 0, so the whole buffer is read as a bare
  // state from its start. With the magic, reading begins after the 8-byte header.
  if (chunk.Get(&magic, 0) > 0 && magic == vst2::kChunkMagic)
    pos = chunk.Get(&version, 4) > 0 ? 8 : -1;
  if (pos < 0)
    return 0;

  // A chunk the plug-in does not take (nothing read, or refused) changed nothing.
  const int end = isBank && version >= vst2::kChunkVersion ? UnserializeBank(chunk, pos) : UnserializeState(chunk, pos);
  // A failed parse (-1) and a parse that consumed nothing both give an end no greater than pos.
  if (end <= pos)
    return 0;
  // Only a single-state load goes through ModifyCurrentPreset; a bank load already rewrote every
  // slot and restored the current one.
  if (!isBank || version < vst2::kChunkVersion)
    ModifyCurrentPreset();
  OnRestoreState();
  return 1;
}

VstIntPtr IPlugVST2::SetBypassFromHost(VstIntPtr value)
{
  // Any value of 1 or more means bypassed. OnBypassChanged runs only on an actual change, and the
  // host always gets 1.
  const bool bypassed = value >= 1;
  if (bypassed != GetBypassed())
  {
    SetBypassed(bypassed);
    OnBypassChanged();
  }
  return 1;
}

VstIntPtr IPlugVST2::VendorSpecific(int index, VstIntPtr value, void* pData)
{
  // Only this one vendor query is answered; anything else returns 0 without touching pData.
  if (index != vst2::kVendorPreSonus || value != vst2::kVendorGainReductionDb || !pData)
    return 0;
  // Example: a gain of 0.5 gives ln 0.5 × 8.6859 ≈ -6.02 dB. When bypassed, 0 dB is reported.
  const float db = GetBypassed() ? 0.f : static_cast<float>(std::log(std::fabs(GetGainReduction())) * kLnToDb);
  std::memcpy(pData, &db, sizeof(db));
  return 1;
}

VstIntPtr IPlugVST2::EditGetRect(ERect** ppRect)
{
  if (!ppRect)
    return 0;
  *ppRect = nullptr;
  int w = 0;
  int h = 0;
  // Any failure here leaves *ppRect null, as it was set above.
  if (!OffersEditor() || !GetEditorSize(w, h) || w <= 0 || h <= 0)
    return 0;
  // The rectangle's fields are 16-bit.
  mEditRect.top = 0;
  mEditRect.left = 0;
  // Example: an editor 40000 pixels wide reports a width of 32767.
  mEditRect.bottom = static_cast<short>(std::min(h, 0x7FFF));
  mEditRect.right = static_cast<short>(std::min(w, 0x7FFF));
  *ppRect = &mEditRect;
  return 1;
}

VstIntPtr IPlugVST2::EditOpen(void* pParent)
{
  // A null parent would make a top-level window of its own, which a VST2 host never asks for.
  if (!pParent || !OffersEditor() || IsEditorOpen())
    return 0;
  return OpenWindowInHost(pParent) ? 1 : 0;
}

VstIntPtr IPlugVST2::EditClose()
{
  // Closing an editor that is not open just answers 0, so effClose can call this unconditionally.
  if (!IsEditorOpen())
    return 0;
  CloseWindow();
  return 1;
}

VstIntPtr IPlugVST2::EditIdle()
{
  // VST2 hosts on Linux watch no descriptor of the plug-in's: the editor's waiting events are
  // handled on the host's idle call, which also drives the editor timer.
  const bool open = IsEditorOpen();
  if (open)
    ProcessEditorEvents();
  // The timer runs on every idle call, whether or not the editor is open; the return value says
  // whether an editor was served.
  OnHostTimer();
  return open ? 1 : 0;
}

bool IPlugVST2::SetSpeakerArrangement(const VstSpeakerArrangement* pIn, const VstSpeakerArrangement* pOut)
{
  if (!pIn || !pOut || !LegalIO(pIn->numChannels, pOut->numChannels))
    return false;
  // All channels are disconnected first and then the first numChannels are reconnected, so a
  // narrower arrangement drops the upper channels.
  SetChannelConnections(kInput, 0, kMaxChannels, false);
  SetChannelConnections(kInput, 0, pIn->numChannels, true);
  SetChannelConnections(kOutput, 0, kMaxChannels, false);
  SetChannelConnections(kOutput, 0, pOut->numChannels, true);
  return true;
}

VstIntPtr IPlugVST2::Dispatch(int opcode, int index, VstIntPtr value, void* pData, float opt)
{
  char* pText = static_cast<char*>(pData);
  switch (opcode)
  {
    case effOpen:
      OnHostOpen();
      return 0;
    case effClose:
      // A host that ends the instance with its editor open still lets the editor close first.
      EditClose();
      // Nothing may touch members after this line, which is why the case returns directly.
      delete this;
      return 1;
    case effSetProgram:
      // Out-of-range program numbers are ignored, and OnRestoreState runs only when the restore
      // succeeded.
      if (value >= 0 && value < NPresets() && RestorePreset(static_cast<int>(value)))
        OnRestoreState();
      return 0;
    case effGetProgram:
      return GetCurrentPresetIdx();
    case effSetProgramName:
      if (pText)
      {
        os::CriticalSectionLock lock(GetStateLock());
        // The host's name is cut to the program-name capacity less one byte for the terminator.
        if (IPreset* pPreset = GetPreset(GetCurrentPresetIdx()))
          std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%.*s", vst2::kProgramNameCapacity - 1, pText);
      }
      return 0;
    case effGetProgramName:
    {
      os::CriticalSectionLock lock(GetStateLock());
      CopyToHostBuffer(pText, vst2::kProgramNameCapacity, GetPresetName(GetCurrentPresetIdx()));
      return 0;
    }
    case effGetParamLabel:
      if (const IParam* pParam = GetParam(index))
        CopyToHostBuffer(pText, vst2::kParamTextCapacity, pParam->GetLabel());
      return 0;
    case effGetParamDisplay:
      if (const IParam* pParam = GetParam(index))
      {
        WDL_String display;
        pParam->GetDisplay(display);
        CopyToHostBuffer(pText, vst2::kParamTextCapacity, display.Get());
      }
      return 0;
    case effGetParamName:
      if (const IParam* pParam = GetParam(index))
        CopyToHostBuffer(pText, vst2::kParamTextCapacity, pParam->GetName());
      return 0;
    case effSetSampleRate:
      // Non-positive rates are ignored. While suspended, the reset waits for Resume, which calls
      // OnReset.
      if (opt > 0.f)
      {
        SetSampleRate(opt);
        if (mResumed)
          OnReset();
      }
      return 0;
    case effSetBlockSize:
      if (value > 0 && value <= 0x7FFFFFFF)
      {
        SetBlockSize(static_cast<int>(value));
        // While resumed the audio thread may be using the scratch: longer blocks are split instead.
        if (!mResumed)
          ResizeScratch();
      }
      return 0;
    case effMainsChanged:
      // Only real on/off transitions act, so repeated on or off calls neither reset nor deactivate
      // twice.
      if (value && !mResumed)
        Resume();
      else if (!value && mResumed)
        Suspend();
      return 0;
    case effEditGetRect:
      return EditGetRect(static_cast<ERect**>(pData));
    case effEditOpen:
      return EditOpen(pData);
    case effEditClose:
      return EditClose();
    case effEditIdle:
      return EditIdle();
    case vst2::kEffIdle:
      OnHostTimer();
      return 1;
    case effIdentify:
      return CCONST('N', 'v', 'E', 'f');
    case effGetChunk:
      // Index 0 selects the bank; any other index selects a single program.
      return GetChunk(static_cast<void**>(pData), index == 0);
    case effSetChunk:
      return SetChunk(pData, value, index == 0);
    case effProcessEvents:
      return 0;
    case effCanBeAutomated:
    {
      const IParam* pParam = GetParam(index);
      return pParam && pParam->GetCanAutomate() ? 1 : 0;
    }
    case effString2Parameter:
    {
      IParam* pParam = GetParam(index);
      if (!pParam)
        return 0;
      // With no text, an existing parameter answers 1 without any change.
      if (!pText)
        return 1;
      double plain = 0.0;
      // Text the parameter cannot parse answers 0 and changes nothing. Parsed text yields a plain
      // value, which is applied like host automation.
      if (!ParseParamText(*pParam, pText, &plain))
        return 0;
      ApplyHostParameterChangeOrAnswer(index, plain);
      return 1;
    }
    case effGetProgramNameIndexed:
      if (index < 0 || index >= NPresets())
        return 0;
      {
        os::CriticalSectionLock lock(GetStateLock());
        CopyToHostBuffer(pText, vst2::kProgramNameCapacity, GetPresetName(index));
      }
      return 1;
    case effGetInputProperties:
    case effGetOutputProperties:
    {
      const bool isInput = opcode == effGetInputProperties;
      const int nChannels = isInput ? mAEffect.numInputs : mAEffect.numOutputs;
      auto* pProps = static_cast<VstPinProperties*>(pData);
      if (!pProps || index < 0 || index >= nChannels)
        return 0;
      std::memset(pProps, 0, sizeof(*pProps));
      // Pins are numbered from 1, so index 0 gets the labels "Input 1" and "In1".
      const std::string number = std::to_string(index + 1);
      CopyToHostBuffer(pProps->label, sizeof(pProps->label), ((isInput ? "Input " : "Output ") + number).c_str());
      CopyToHostBuffer(pProps->shortLabel, sizeof(pProps->shortLabel), ((isInput ? "In" : "Out") + number).c_str());
      pProps->flags = vst2::kPinIsActive;
      // Only a two-channel side is described as stereo; every other channel count gets mono pins.
      if (nChannels == 2)
      {
        pProps->flags |= vst2::kPinIsStereo;
        pProps->arrangementType = kSpeakerArrStereo;
      }
      else
      {
        pProps->arrangementType = kSpeakerArrMono;
      }
      return 1;
    }
    case effGetPlugCategory:
      return (mAEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategMastering;
    case effSetSpeakerArrangement:
      // The input arrangement arrives in value and the output arrangement in pData.
      return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                                   static_cast<const VstSpeakerArrangement*>(pData))
               ? 1
               : 0;
    case vst2::kEffSetBypass:
      return SetBypassFromHost(value);
    case effGetEffectName:
      CopyToHostBuffer(pText, vst2::kEffectNameCapacity, GetPluginName());
      return 1;
    case effGetVendorString:
      CopyToHostBuffer(pText, vst2::kVendorTextCapacity, GetMfrName());
      return 1;
    case effGetProductString:
      CopyToHostBuffer(pText, vst2::kVendorTextCapacity, GetProductName());
      return 1;
    case effGetVendorVersion:
      return mAEffect.version;
    case effVendorSpecific:
      return VendorSpecific(index, value, pData);
    case effCanDo:
      if (!pText)
        return 0;
      // Supported features answer 1, the event features declined here answer -1, and anything
      // unrecognised answers 0.
      if (!std::strcmp(pText, "receiveVstTimeInfo") || !std::strcmp(pText, "bypass"))
        return 1;
      if (!std::strcmp(pText, "sendVstEvents") || !std::strcmp(pText, "sendVstMidiEvent")
          || !std::strcmp(pText, "receiveVstEvents") || !std::strcmp(pText, "receiveVstMidiEvent"))
        return -1;
      return 0;
    case vst2::kEffGetTailSize:
      return GetTailSize();
    case effGetVstVersion:
      return kVstVersion;
    case effSetProcessPrecision:
      // Both precisions are accepted, matching the single and double replacing flags the record
      // advertises.
      return 1;
    default:
      return 0;
  }
}

} // namespace iplug
