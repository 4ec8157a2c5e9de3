/*
 * Each double owns what it makes through unique_ptr: the collection owns its effect descriptors,
 * each descriptor owns its components and property maps, and each component owns its own maps. The
 * raw pointers handed to the plug-in therefore stay valid for as long as the collection lives.
 * Every object keeps a reference to the collection's mFailing set rather than a copy, so a name
 * added to that set later still makes their calls fail, and the collection must outlive all of
 * them. AAXHostInstance takes one registered descriptor and one of its components, builds the
 * plug-in's parameter and GUI objects, and renders by filling pointer slots that the context
 * record already points at.
 */
#pragma once
// A host-side test double of the AAX interface: a description collection that records what a
// plug-in describes (and can make chosen calls fail), and a host instance that creates an effect
// from a described algorithm, lays out its context record as the algorithm declared it, renders
// blocks through the registered processing function and records what the instance tells it.

#include "platform/aax/AAX.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testutil {

// Calls that answer with this code when the test asks them to fail.
constexpr AAX_Result kInjectedFailure = -20099;

// The names of the calls to fail, shared by every object of one collection.
using FailingCalls = std::set<std::string>;

// Stores property values by ID. Only AddProperty honours the failing set, so a property whose add
// failed is simply absent, and Get reports the fallback for it.
class AAXPropertyMapDouble final : public AAX_IPropertyMap
{
public:
  explicit AAXPropertyMapDouble(const FailingCalls& failing) : mFailing(failing) {}

  AAX_Result AddProperty(AAX_EProperty property, int32_t value) override
  {
    if (mFailing.count("AddProperty"))
      return kInjectedFailure;
    // A repeated property overwrites the earlier value.
    mValues[property] = value;
    return AAX_SUCCESS;
  }
  // When the property is absent, *pValue is left untouched.
  bool GetProperty(AAX_EProperty property, int32_t* pValue) const override
  {
    const auto it = mValues.find(property);
    if (it == mValues.end())
      return false;
    *pValue = it->second;
    return true;
  }
  // The value, or the given fallback when the property was never added.
  int64_t Get(AAX_EProperty property, int64_t fallback = -1) const
  {
    const auto it = mValues.find(property);
    return it == mValues.end() ? fallback : it->second;
  }

  // Keyed by the property's integer value, and public so that a test can inspect every property
  // the plug-in set.
  std::map<int32_t, int32_t> mValues;

private:
  const FailingCalls& mFailing;
};

// Records each declared field in declaration order. None of the Add calls can be made to fail;
// only NewPropertyMap and AddProcessProc honour the failing set.
class AAXComponentDouble final : public AAX_IComponentDescriptor
{
public:
  enum class EField
  {
    kAudioIn,
    kAudioOut,
    kBufferLength,
    kMeters,
    kMIDINode,
    kAuxOutput,
    kSideChainIn,
    kPrivateData
  };
  // Only the members that match kind are filled; the others keep their defaults.
  struct Field
  {
    Field(EField k, AAX_CFieldIndex i) : kind(k), index(i) {}

    EField kind;
    AAX_CFieldIndex index;
    std::vector<AAX_CTypeID> meterIDs;
    AAX_EMIDINodeType nodeType = AAX_eMIDINodeType_LocalInput;
    std::string name;
    uint32_t mask = 0;
    int32_t size = 0;
    AAX_EStemFormat format = AAX_eStemFormat_None;
  };

  explicit AAXComponentDouble(const FailingCalls& failing) : mFailing(failing) {}

  AAX_Result AddAudioIn(AAX_CFieldIndex field) override { return Add(Field(EField::kAudioIn, field)); }
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override { return Add(Field(EField::kAudioOut, field)); }
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override { return Add(Field(EField::kBufferLength, field)); }
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* pMeterIDs, uint32_t count) override
  {
    Field f(EField::kMeters, field);
    // The IDs are copied, so the plug-in's array need not outlive the call. A count of 0 gives an
    // empty list.
    f.meterIDs.assign(pMeterIDs, pMeterIDs + count);
    return Add(f);
  }
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, uint32_t mask) override
  {
    Field f(EField::kMIDINode, field);
    f.nodeType = type;
    // A null name is stored as an empty string and is never dereferenced.
    f.name = name ? name : "";
    f.mask = mask;
    return Add(f);
  }
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) override
  {
    Field f(EField::kAuxOutput, field);
    f.format = format;
    f.name = name ? name : "";
    return Add(f);
  }
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override { return Add(Field(EField::kSideChainIn, field)); }
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size) override
  {
    Field f(EField::kPrivateData, field);
    f.size = size;
    return Add(f);
  }
  // This call fails under the name NewComponentPropertyMap. The effect descriptor's own
  // NewPropertyMap never fails, so a test can fail the component's map alone.
  AAX_IPropertyMap* NewPropertyMap() override
  {
    if (mFailing.count("NewComponentPropertyMap"))
      return nullptr;
    mMaps.push_back(std::make_unique<AAXPropertyMapDouble>(mFailing));
    return mMaps.back().get();
  }
  AAX_Result AddProcessProc(AAX_CProcessProc proc, AAX_IPropertyMap* pProperties) override
  {
    if (mFailing.count("AddProcessProc"))
      return kInjectedFailure;
    mProc = proc;
    // Only one process proc is kept: a second call replaces the first proc together with its
    // properties. The cast requires the map to come from one of these doubles. A failed call
    // leaves mProc null.
    mProcProperties = static_cast<AAXPropertyMapDouble*>(pProperties);
    return AAX_SUCCESS;
  }

  // The returned pointers point into mFields and stay valid only until another field is added.
  std::vector<const Field*> FindAll(EField kind) const
  {
    std::vector<const Field*> found;
    for (const Field& f : mFields)
      if (f.kind == kind)
        found.push_back(&f);
    return found;
  }
  const Field* Find(EField kind) const
  {
    const auto found = FindAll(kind);
    return found.empty() ? nullptr : found.front();
  }
  // Returns -1 both when no process proc was added and when the property was never set on its map.
  int64_t Property(AAX_EProperty property) const { return mProcProperties ? mProcProperties->Get(property) : -1; }

  std::vector<Field> mFields;
  AAX_CProcessProc mProc = nullptr;
  AAXPropertyMapDouble* mProcProperties = nullptr;

private:
  AAX_Result Add(const Field& field)
  {
    mFields.push_back(field);
    return AAX_SUCCESS;
  }

  const FailingCalls& mFailing;
  // Owns the maps it hands out; mProcProperties only borrows one of them.
  std::vector<std::unique_ptr<AAXPropertyMapDouble>> mMaps;
};

// Only AddCategory honours the failing set. Every component made here is owned by mMadeComponents,
// but only those passed to AddComponent appear in mComponents, in the order they were added.
class AAXEffectDescriptorDouble final : public AAX_IEffectDescriptor
{
public:
  struct Meter
  {
    AAX_CTypeID id;
    std::string name;
    AAXPropertyMapDouble* properties;
  };
  struct Proc
  {
    AAX_CProcPtr proc;
    AAX_EProcPtrID id;
  };

  explicit AAXEffectDescriptorDouble(const FailingCalls& failing) : mFailing(failing) {}

  AAX_IComponentDescriptor* NewComponentDescriptor() override
  {
    mMadeComponents.push_back(std::make_unique<AAXComponentDouble>(mFailing));
    return mMadeComponents.back().get();
  }
  AAX_Result AddComponent(AAX_IComponentDescriptor* pComponent) override
  {
    mComponents.push_back(static_cast<AAXComponentDouble*>(pComponent));
    return AAX_SUCCESS;
  }
  AAX_Result AddName(const char* name) override
  {
    mNames.push_back(name ? name : "");
    return AAX_SUCCESS;
  }
  AAX_Result AddCategory(uint32_t category) override
  {
    if (mFailing.count("AddCategory"))
      return kInjectedFailure;
    mCategories.push_back(category);
    return AAX_SUCCESS;
  }
  AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_EProcPtrID id) override
  {
    mProcs.push_back({proc, id});
    return AAX_SUCCESS;
  }
  AAX_IPropertyMap* NewPropertyMap() override
  {
    mMaps.push_back(std::make_unique<AAXPropertyMapDouble>(mFailing));
    return mMaps.back().get();
  }
  AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* pProperties) override
  {
    // The properties pointer may be null and is kept exactly as given.
    mMeters.push_back({meterID, name ? name : "", static_cast<AAXPropertyMapDouble*>(pProperties)});
    return AAX_SUCCESS;
  }

  // Returns the first proc registered under id, or null. Later duplicates are never returned.
  AAX_CProcPtr FindProc(AAX_EProcPtrID id) const
  {
    for (const Proc& p : mProcs)
      if (p.id == id)
        return p.proc;
    return nullptr;
  }

  std::vector<AAXComponentDouble*> mComponents;
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::vector<Proc> mProcs;
  std::vector<Meter> mMeters;

private:
  const FailingCalls& mFailing;
  std::vector<std::unique_ptr<AAXComponentDouble>> mMadeComponents;
  std::vector<std::unique_ptr<AAXPropertyMapDouble>> mMaps;
};

// The collection serves as its own host services, so assertion failures reported through
// GetHostServices land in mAssertions. Only NewDescriptor honours the failing set; it returns null
// when told to fail.
class AAXCollectionDouble final : public AAX_ICollection, public AAX_IHostServices
{
public:
  struct Assertion
  {
    std::string file;
    int32_t line;
    std::string note;
  };

  AAX_IEffectDescriptor* NewDescriptor() override
  {
    if (mFailing.count("NewDescriptor"))
      return nullptr;
    mDescriptors.push_back(std::make_unique<AAXEffectDescriptorDouble>(mFailing));
    return mDescriptors.back().get();
  }
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* pDescriptor) override
  {
    // Duplicate effect IDs are kept as separate entries. In that case Effect() returns null,
    // because it needs exactly one entry.
    mEffects.push_back({effectID ? effectID : "", static_cast<AAXEffectDescriptorDouble*>(pDescriptor)});
    return AAX_SUCCESS;
  }
  AAX_Result SetManufacturerName(const char* name) override
  {
    mManufacturerName = name ? name : "";
    return AAX_SUCCESS;
  }
  AAX_Result AddPackageName(const char* name) override
  {
    mPackageNames.push_back(name ? name : "");
    return AAX_SUCCESS;
  }
  AAX_Result SetPackageVersion(uint32_t version) override
  {
    mPackageVersion = version;
    return AAX_SUCCESS;
  }
  AAX_IHostServices* GetHostServices() override { return this; }
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note) override
  {
    mAssertions.push_back({file ? file : "", line, note ? note : ""});
    return AAX_SUCCESS;
  }

  // The one registered effect, or null.
  const AAXEffectDescriptorDouble* Effect() const { return mEffects.size() == 1 ? mEffects[0].second : nullptr; }

  // The test fills this set before the plug-in describes itself; every descriptor, component and
  // map refers to it.
  FailingCalls mFailing;
  std::vector<std::unique_ptr<AAXEffectDescriptorDouble>> mDescriptors;
  std::vector<std::pair<std::string, AAXEffectDescriptorDouble*>> mEffects;
  std::string mManufacturerName;
  std::vector<std::string> mPackageNames;
  uint32_t mPackageVersion = 0;
  std::vector<Assertion> mAssertions;
};

// One instance of a described effect, running one of its algorithms.
class AAXHostInstance final : public AAX_IController,
                              public AAX_IAutomationDelegate,
                              public AAX_ITransport,
                              public AAX_IMIDINode
{
public:
  // Every meter slot starts at this value, so a test can compare against it to see whether the
  // process proc wrote that meter.
  static constexpr float kMeterUntouched = 0.5f;

  // Builds the instance in a fixed order. It reads the stem formats from the algorithm's process
  // properties, creates the parameter and GUI objects through the effect's create procs,
  // initializes each one, and then lays out the context record. Without a parameter object it
  // stops early, leaving mInitResult at kInjectedFailure and the record empty.
  AAXHostInstance(const AAXEffectDescriptorDouble& effect, const AAXComponentDouble& algorithm, float sampleRate,
                  bool audioSuite = false)
  : mAlgorithm(algorithm)
  , mSampleRate(sampleRate)
  , mAudioSuite(audioSuite)
  {
    // Read from the map passed to AddProcessProc, so an algorithm without such a map gets -1 here.
    mInputFormat = static_cast<AAX_EStemFormat>(algorithm.Property(AAX_eProperty_InputStemFormat));
    mOutputFormat = static_cast<AAX_EStemFormat>(algorithm.Property(AAX_eProperty_OutputStemFormat));
    if (AAX_CProcPtr create = effect.FindProc(AAX_eProcPtrID_Create_EffectParameters))
      mParams = static_cast<AAX_IEffectParameters*>(create());
    if (AAX_CProcPtr create = effect.FindProc(AAX_eProcPtrID_Create_EffectGUI))
      mGUI = static_cast<AAX_IEffectGUI*>(create());
    if (!mParams)
      return;
    // The GUI is initialized with the parameter object, and only after that object has been
    // initialized.
    mInitResult = mParams->Initialize(this);
    if (mGUI)
      mGUIInitResult = mGUI->Initialize(mParams);

    // The context record, up to the highest declared field.
    AAX_CFieldIndex highest = 0;
    for (const auto& field : algorithm.mFields)
      highest = std::max(highest, field.index);
    // One slot per index from 0 up to the highest; indices that no field declares stay null. For
    // example, fields 0, 1 and 4 give five slots, with slots 2 and 3 null.
    mRecord.assign(static_cast<size_t>(highest) + 1, nullptr);
    for (const auto& field : algorithm.mFields)
    {
      // A reference into mRecord. The record is not resized inside this loop, so the reference
      // stays valid.
      void*& slot = mRecord[static_cast<size_t>(field.index)];
      switch (field.kind)
      {
        // The audio slots point at the pointer arrays themselves, not at their contents, so Render
        // only has to copy new buffer pointers into those arrays before each call.
        case AAXComponentDouble::EField::kAudioIn: slot = mInputPtrs.data(); break;
        case AAXComponentDouble::EField::kAudioOut: slot = mOutputPtrs.data(); break;
        case AAXComponentDouble::EField::kBufferLength: slot = &mNumSamples; break;
        case AAXComponentDouble::EField::kMeters:
          // Each meter starts at kMeterUntouched. The process proc receives an array holding a
          // pointer to each element of mMeters.
          mMeters.assign(field.meterIDs.size(), kMeterUntouched);
          for (float& meter : mMeters)
            mMeterPtrs.push_back(&meter);
          slot = mMeterPtrs.data();
          break;
        case AAXComponentDouble::EField::kMIDINode:
          // Only a transport node gets an object, and that object is this instance; every other
          // MIDI node type gets null.
          slot = field.nodeType == AAX_eMIDINodeType_Transport ? static_cast<AAX_IMIDINode*>(this) : nullptr;
          break;
        case AAXComponentDouble::EField::kPrivateData:
          // The block is filled with 0xEE before ResetFieldData runs, so a test can see which
          // bytes the plug-in left unwritten. A later push may reallocate the outer vector, but
          // each inner buffer moves with its vector, so the slot pointers stay valid.
          mPrivateBlocks.push_back(std::vector<unsigned char>(static_cast<size_t>(field.size), 0xEE));
          mParams->ResetFieldData(field.index, mPrivateBlocks.back().data(), static_cast<uint32_t>(field.size));
          slot = mPrivateBlocks.back().data();
          break;
        // Side-chain and aux output fields fall through to here and keep a null slot.
        default: break;
      }
    }
  }

  // The GUI is torn down first, since it was initialized with the parameter object. Each object is
  // uninitialized before it is deleted, because the instance owns what the create procs returned.
  ~AAXHostInstance()
  {
    if (mGUI)
    {
      mGUI->Uninitialize();
      delete mGUI;
    }
    if (mParams)
    {
      mParams->Uninitialize();
      delete mParams;
    }
  }

  // Copying is deleted because the record holds pointers into this object's own vectors and
  // members.
  AAXHostInstance(const AAXHostInstance&) = delete;
  AAXHostInstance& operator=(const AAXHostInstance&) = delete;

  AAX_IEffectParameters* Params() { return mParams; }
  AAX_IEffectGUI* GUI() { return mGUI; }
  int NInputs() const { return AAX_StemFormatChannelCount(mInputFormat); }
  int NOutputs() const { return AAX_StemFormatChannelCount(mOutputFormat); }

  // One render call of the host: inputs and outputs hold one buffer per stem channel (in and out
  // may be the same buffers).
  void Render(const std::vector<float*>& inputs, const std::vector<float*>& outputs, int nFrames)
  {
    // Each side fits at most 16 buffers, the size of the fixed arrays. A shorter list overwrites
    // only the leading slots, and the remaining slots keep pointers from earlier calls.
    std::copy(inputs.begin(), inputs.end(), mInputPtrs.begin());
    std::copy(outputs.begin(), outputs.end(), mOutputPtrs.begin());
    mNumSamples = nFrames;
    // A single instance: the proc receives the begin and end of a one-element array of context
    // records.
    void* const instances[1] = {mRecord.data()};
    mAlgorithm.mProc(instances, instances + 1);
  }

  // Sets a parameter as the host's automation does.
  AAX_Result SetParam(const std::string& id, double normalized)
  {
    // The call goes straight to the parameter object, so it needs an instance whose parameter
    // object was created.
    return mParams->UpdateParameterNormalizedValue(id.c_str(), normalized, AAX_eUpdateSource_Parameter);
  }
  double GetParam(const std::string& id) const
  {
    // If the call leaves the value unwritten, -1 is returned; the call's result code is dropped.
    double value = -1.0;
    mParams->GetParameterNormalizedValue(id.c_str(), &value);
    return value;
  }

  // The single chunk as a host saves it: size, then a record of that size. Empty on failure.
  std::vector<unsigned char> SaveChunk(AAX_CTypeID chunkID, AAX_Result* pResult = nullptr)
  {
    uint32_t size = 0;
    AAX_Result result = mParams->GetChunkSize(chunkID, &size);
    std::vector<unsigned char> record;
    if (result == AAX_SUCCESS)
    {
      // The buffer is sized by AAX_ChunkRecordSize from the reported data size and is zeroed
      // before GetChunk writes into it.
      record.assign(AAX_ChunkRecordSize(size), 0);
      result = mParams->GetChunk(chunkID, reinterpret_cast<AAX_SPlugInChunk*>(record.data()));
    }
    if (pResult)
      *pResult = result;
    // A failure from either call empties the record; pResult tells which code came back.
    if (result != AAX_SUCCESS)
      record.clear();
    return record;
  }
  AAX_Result LoadChunk(AAX_CTypeID chunkID, const std::vector<unsigned char>& record)
  {
    return mParams->SetChunk(chunkID, reinterpret_cast<const AAX_SPlugInChunk*>(record.data()));
  }

  // Controller.
  AAX_Result GetSampleRate(float* pSampleRate) const override
  {
    *pSampleRate = mSampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* pFormat) const override
  {
    *pFormat = mInputFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* pFormat) const override
  {
    *pFormat = mOutputFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetIsAudioSuite(bool* pIsAudioSuite) const override
  {
    *pIsAudioSuite = mAudioSuite;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    // Every latency report is kept in order. GetSignalLatency answers with the latest one, or 0
    // before any report.
    mLatencies.push_back(samples);
    return AAX_SUCCESS;
  }
  AAX_Result GetSignalLatency(int32_t* pSamples) const override
  {
    *pSamples = mLatencies.empty() ? 0 : mLatencies.back();
    return AAX_SUCCESS;
  }
  AAX_IAutomationDelegate* GetAutomationDelegate() override { return this; }

  // Automation delegate.
  AAX_Result RegisterParameter(AAX_CParamID id) override
  {
    // A set: registering an ID twice keeps one entry, and unregistering an unknown ID does
    // nothing.
    mRegistered.insert(id);
    return AAX_SUCCESS;
  }
  AAX_Result UnregisterParameter(AAX_CParamID id) override
  {
    mRegistered.erase(id);
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override
  {
    // Set requests are only recorded; they are never applied to the parameter object.
    mSetRequests.push_back({id, normalizedValue});
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) override
  {
    // Touches and releases go into one list, prefixed "touch " or "release ", so a test can check
    // their order.
    mGestures.push_back(std::string("touch ") + id);
    return AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override
  {
    mGestures.push_back(std::string("release ") + id);
    return AAX_SUCCESS;
  }

  // Transport.
  AAX_Result GetCurrentTempo(double* pBpm) const override
  {
    *pBpm = mTempo;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(bool* pPlaying) const override
  {
    *pPlaying = mPlaying;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* pSamples) const override
  {
    *pSamples = mSamplePos;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentTickPosition(int64_t* pTicks) const override
  {
    *pTicks = mTicks;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentMeter(int32_t* pNumerator, int32_t* pDenominator) const override
  {
    *pNumerator = mNumerator;
    *pDenominator = mDenominator;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentLoopPosition(bool* pLooping, int64_t* pStart, int64_t* pEnd) const override
  {
    *pLooping = mLooping;
    *pStart = mLoopStart;
    *pEnd = mLoopEnd;
    return AAX_SUCCESS;
  }
  AAX_ITransport* GetTransport() override { return this; }

  // Each result stays kInjectedFailure when the matching object was never created or never
  // initialized.
  AAX_Result mInitResult = kInjectedFailure;
  AAX_Result mGUIInitResult = kInjectedFailure;
  std::vector<float> mMeters;
  std::vector<int32_t> mLatencies;
  std::set<std::string> mRegistered;
  std::vector<std::pair<std::string, double>> mSetRequests;
  std::vector<std::string> mGestures;
  double mTempo = 120.0;
  bool mPlaying = false;
  int64_t mSamplePos = 0;
  int64_t mTicks = 0;
  int32_t mNumerator = 4;
  int32_t mDenominator = 4;
  bool mLooping = false;
  int64_t mLoopStart = 0;
  int64_t mLoopEnd = 0;

private:
  // Borrowed: the component must outlive this instance, because Render calls its process proc.
  const AAXComponentDouble& mAlgorithm;
  float mSampleRate;
  bool mAudioSuite;
  AAX_EStemFormat mInputFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mOutputFormat = AAX_eStemFormat_None;
  AAX_IEffectParameters* mParams = nullptr;
  AAX_IEffectGUI* mGUI = nullptr;
  std::vector<void*> mRecord;
  // Fixed at 16 entries and never resized, so the data() pointers stored in the record remain
  // valid.
  std::vector<float*> mInputPtrs = std::vector<float*>(16, nullptr);
  std::vector<float*> mOutputPtrs = std::vector<float*>(16, nullptr);
  int32_t mNumSamples = 0;
  // Points into mMeters; the constructor fills both together.
  std::vector<float*> mMeterPtrs;
  std::vector<std::vector<unsigned char>> mPrivateBlocks;
};

} // namespace testutil
