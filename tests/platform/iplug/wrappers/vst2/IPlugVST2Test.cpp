// IPlugVST2 driven through its AEffect record by a fake host callback, with a small test plug-in
// that records what reaches it.

#include "platform/iplug/wrappers/vst2/IPlugVST2.h"
#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace iplug;

namespace {

// Drives IPlugVST2 only through its AEffect record and dispatcher, as a host would. FakeHost
// stands in for the host's callback, and TestPlug records every hook that fires. Each test gets a
// fresh plug-in: SetUp points FakeHost::sCurrent at the fixture's host, builds the plug-in, fills
// its empty program slots and sends effOpen, and TearDown sends effClose. The expected chunk bytes
// are built by hand with ChunkHeader and Append, so the tests pin the stored layout and not just a
// round trip. The enum's values are the parameter indices passed to the dispatcher, and
// kNumTestParams is the configured parameter count.
enum
{
  kGain = 0, // double, "dB"
  kMode,     // enum "A", "B", "C"
  kLocked,   // bool, cannot automate
  kNumTestParams
};

// Maps the host's product string to a host id by substring: a match gives 1, anything else 0. The
// fake host's product string matches, so GetHost reads 1.
int LookUpTestHost(const char* name)
{
  return std::strstr(name, "REAPER") ? 1 : 0;
}

// The version packs 1, 0 and 3 as 65539, while the tests expect the effect record to carry 1030,
// not this packed value. The two layouts give one input to one output and two to two, hence the
// mono flag and two channels in the record.
Config MakeTestConfig()
{
  Config config;
  config.nParams = kNumTestParams;
  config.nPresets = 1;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Test";
  config.productName = "Test Product";
  config.mfrName = "Maker";
  config.vendorVersion = (1 << 16) + (0 << 8) + 3;
  config.uniqueID = MakeFourCC('K', 'S', '8', '4');
  config.plugDoesChunks = true;
  config.hostLookup = LookUpTestHost;
  return config;
}

// Its overrides only record what the wrapper delivers, so each test can check which hook ran, with
// what source, offset or state, and in what order.
class TestPlug final : public IPlugVST2
{
public:
  TestPlug(const VST2InstanceInfo& info) : IPlugVST2(info, MakeTestConfig())
  {
    // Gain spans 48 dB, so a normalized 0.75 maps to -24 + 0.75 * 48 = 12 dB. Mode defaults to
    // index 1, shown as B. Locked carries the flag that makes the host see it as not automatable.
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB");
    GetParam(kMode)->InitEnum("Mode", 1, 3);
    GetParam(kMode)->SetDisplayText(0, "A");
    GetParam(kMode)->SetDisplayText(1, "B");
    GetParam(kMode)->SetDisplayText(2, "C");
    GetParam(kLocked)->InitBool("Locked", false, "", IParam::kFlagCannotAutomate);
  }

  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    mChanges.push_back({paramIdx, source, sampleOffset});
  }
  void OnReset() override
  {
    ++mResets;
    // Captures the offline flag and set-up at reset time, so a test can tell the state the plug-in
    // was reset with from the state later seen in blocks.
    mResetOffline = GetRenderingOffline();
    mResetSampleRate = GetSampleRate();
    mResetBlockSize = GetBlockSize();
  }
  void OnActivate(bool active) override { mActivations.push_back(active); }
  void OnBypassChanged() override { mBypassChanges.push_back(GetBypassed()); }
  void OnIdle() override { ++mIdles; }
  double GetGainReduction() override { return mGainReduction; }
  void OnRestoreState() override { ++mRestores; }
  // Output channel c = input channel c * 0.5 + c.
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    // Recording pushes into vectors and so allocates; ProcessingAllocatesNothing turns it off.
    if (mRecord)
    {
      mBlockFrames.push_back(nFrames);
      mBlockOffline.push_back(GetRenderingOffline());
      mBlockTimeInfo.push_back(GetTimeInfo());
    }
    // Adding the channel index makes the channels distinguishable: left keeps half its input,
    // right gets half plus 1.
    for (int c = 0; c < NOutChansConnected(); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i] * 0.5 + c;
  }

  struct Change
  {
    int paramIdx;
    EParamSource source;
    int sampleOffset;
  };
  std::vector<Change> mChanges;
  std::vector<bool> mActivations;
  std::vector<bool> mBypassChanges;
  std::vector<int> mBlockFrames;
  std::vector<bool> mBlockOffline;
  std::vector<ITimeInfo> mBlockTimeInfo;
  int mResets = 0;
  bool mResetOffline = false;
  double mResetSampleRate = 0.0;
  int mResetBlockSize = 0;
  int mIdles = 0;
  int mRestores = 0;
  double mGainReduction = 1.0;
  bool mRecord = true; // off where the test counts allocations
};

// The host side, found by the callback through a static: one test runs at a time.
struct FakeHost
{
  // Must point at the current fixture's host whenever the plug-in may call back, since Callback
  // uses it without a check.
  static FakeHost* sCurrent;

  // Answers only the opcodes the tests observe and records the plug-in's automation, edit
  // gestures, IO changes and idle requests; every other opcode returns 0.
  static VstIntPtr Callback(AEffect* pEffect, int opcode, int index, VstIntPtr value, void* pData, float opt)
  {
    (void) pEffect;
    (void) value;
    FakeHost& self = *sCurrent;
    switch (opcode)
    {
      case audioMasterGetProductString:
        // Writes into the plug-in's buffer; this is the name LookUpTestHost maps to 1.
        std::strcpy(static_cast<char*>(pData), "REAPER");
        return 1;
      case audioMasterGetVendorVersion:
        return 6;
      case audioMasterGetCurrentProcessLevel:
        return self.mProcessLevel;
      case audioMasterGetTime:
        // With mHasTime false the host reports no time info, which the plug-in shows as tempo -1.
        return self.mHasTime ? reinterpret_cast<VstIntPtr>(&self.mTime) : 0;
      case audioMasterAutomate:
        // Stores the parameter index with the normalized value the plug-in sent.
        self.mAutomation.emplace_back(index, opt);
        return 0;
      case audioMasterBeginEdit:
      case audioMasterEndEdit:
        self.mEdits.push_back(opcode);
        return 0;
      case vst2::kAudioMasterIOChanged:
        ++self.mIOChanged;
        return 1;
      case vst2::kAudioMasterNeedIdle:
        ++self.mNeedIdle;
        return 1;
      default:
        return 0;
    }
  }

  int mProcessLevel = kVstProcessLevelRealtime;
  bool mHasTime = false;
  VstTimeInfo mTime{};
  std::vector<std::pair<int, float>> mAutomation;
  std::vector<int> mEdits;
  int mIOChanged = 0;
  int mNeedIdle = 0;
};

FakeHost* FakeHost::sCurrent = nullptr;

class IPlugVST2Test : public ::testing::Test
{
protected:
  // The host pointer is set before the plug-in exists, so any callback made during construction or
  // effOpen finds this host; effOpen is where the plug-in asks for the host's name and version.
  void SetUp() override
  {
    FakeHost::sCurrent = &mHost;
    mPlug = new TestPlug(VST2InstanceInfo{FakeHost::Callback});
    // Fills slot 0 with the default state, which EmptyProgramSlotsAreFilledWithTheCurrentState
    // compares byte for byte.
    mPlug->FillEmptyProgramSlots();
    mEffect = mPlug->GetAEffect();
    Dispatch(effOpen);
  }
  void TearDown() override
  {
    // Closes only if an effect record was obtained.
    if (mEffect)
      Dispatch(effClose);
    FakeHost::sCurrent = nullptr;
  }

  VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* pData = nullptr, float opt = 0.f)
  {
    return mEffect->dispatcher(mEffect, opcode, index, value, pData, opt);
  }
  // Rate and block size go first, so that switching mains on (value 1) resets the plug-in with
  // them.
  void Resume(float sampleRate = 48000.f, int blockSize = 64)
  {
    Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(effSetBlockSize, 0, blockSize);
    Dispatch(effMainsChanged, 0, 1);
  }
  std::string Text(int opcode, int index)
  {
    // Zeroed so that a query the plug-in leaves unanswered reads back as an empty string, as with
    // parameter index 3.
    char buffer[256] = {};
    Dispatch(opcode, index, 0, buffer);
    return buffer;
  }
  std::vector<uint8_t> GetChunk(bool isBank)
  {
    void* pData = nullptr;
    // Index 0 asks for the bank and 1 for the current program; the plug-in hands back a pointer to
    // its own bytes and their size, which are copied out.
    const VstIntPtr size = Dispatch(effGetChunk, isBank ? 0 : 1, 0, &pData);
    // A nonpositive size or a null pointer becomes an empty vector, which never equals an expected
    // chunk.
    if (size <= 0 || !pData)
      return {};
    return std::vector<uint8_t>(static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + size);
  }
  // Taken by value so the dispatcher gets a writable buffer; the byte count travels in the value
  // argument.
  VstIntPtr SetChunk(bool isBank, std::vector<uint8_t> data)
  {
    return Dispatch(effSetChunk, isBank ? 0 : 1, static_cast<VstIntPtr>(data.size()), data.data());
  }
  // The plug-in's own serialization, the reference the chunk tests compare against.
  std::vector<uint8_t> SerializedState()
  {
    IByteChunk chunk;
    EXPECT_TRUE(mPlug->SerializeState(chunk));
    return std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size());
  }

  FakeHost mHost;
  TestPlug* mPlug = nullptr;
  AEffect* mEffect = nullptr;
};

std::vector<uint8_t> ChunkHeader()
{
  // 'pfft' and 0x10000, each a little-endian int32.
  return {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
}

// Appends the raw in-memory bytes of value, so an int32_t follows the machine's byte order and
// matches the little-endian header only on little-endian machines.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

} // namespace

// Every number here comes from MakeTestConfig and the three parameters; numInputs and numOutputs
// follow the widest layout, two channels.
TEST_F(IPlugVST2Test, TheEffectRecordCarriesTheConfiguration)
{
  EXPECT_EQ(mEffect->magic, 0x56737450);
  EXPECT_EQ(mEffect->uniqueID, 0x4B533834);
  EXPECT_EQ(mEffect->version, 1030);
  EXPECT_EQ(Dispatch(effGetVendorVersion), 1030);
  EXPECT_EQ(mEffect->numParams, 3);
  EXPECT_EQ(mEffect->numPrograms, 1);
  EXPECT_EQ(mEffect->numInputs, 2);
  EXPECT_EQ(mEffect->numOutputs, 2);
  EXPECT_EQ(mEffect->flags, 16 | 4096 | 32 | 8); // replacing, double replacing, chunks, mono; no editor
  EXPECT_EQ(mEffect->initialDelay, 0);
  EXPECT_EQ(mEffect->float1, 1.f);
  EXPECT_EQ(Dispatch(effGetPlugCategory), 4);
  EXPECT_EQ(Text(effGetEffectName, 0), "Test");
  EXPECT_EQ(Text(effGetProductString, 0), "Test Product");
  EXPECT_EQ(Text(effGetVendorString, 0), "Maker");
  EXPECT_EQ(Dispatch(effGetVstVersion), 2400);
  // No editor is set up, so the rectangle query answers 0.
  EXPECT_EQ(Dispatch(effEditGetRect), 0);
  EXPECT_STREQ(mPlug->GetAPIStr(), "VST2");
}

// effOpen in SetUp has already read the product string and vendor version and asked for idle calls
// once; both idle opcodes then reach OnIdle.
TEST_F(IPlugVST2Test, OpeningLearnsTheHostAndAsksForIdleCalls)
{
  EXPECT_EQ(mPlug->GetHost(), 1);
  EXPECT_EQ(mPlug->GetHostVersion(), 6);
  EXPECT_EQ(mHost.mNeedIdle, 1);
  Dispatch(effEditIdle);
  Dispatch(vst2::kEffIdle);
  EXPECT_EQ(mPlug->mIdles, 2);
}

TEST_F(IPlugVST2Test, EmptyProgramSlotsAreFilledWithTheCurrentState)
{
  EXPECT_EQ(Text(effGetProgramNameIndexed, 0), "Empty");
  // Only one program exists, so index 1 is out of range and answers 0.
  EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 1), 0);
  IPreset* pPreset = mPlug->GetPreset(0);
  ASSERT_TRUE(pPreset->mInitialized);
  EXPECT_EQ(std::vector<uint8_t>(pPreset->mChunk.GetData(), pPreset->mChunk.GetData() + pPreset->mChunk.Size()),
            SerializedState());

  // A slot that already holds a state keeps it.
  std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", "Init");
  // A named slot counts as filled: a second fill leaves its name alone.
  mPlug->FillEmptyProgramSlots();
  EXPECT_EQ(Text(effGetProgramName, 0), "Init");
  char name[] = "Renamed";
  Dispatch(effSetProgramName, 0, 0, name);
  EXPECT_EQ(Text(effGetProgramName, 0), "Renamed");
}

TEST_F(IPlugVST2Test, ParametersShowNameUnitDisplayAndAutomation)
{
  struct Case
  {
    int idx;
    const char* name;
    const char* label;
    const char* display;
    VstIntPtr automatable;
  };
  // Gain's default of 0 dB displays with two decimals, the enum shows its default text, and the
  // bool reads off and is not automatable.
  const Case cases[] = {{kGain, "Gain", "dB", "0.00", 1}, {kMode, "Mode", "", "B", 1}, {kLocked, "Locked", "", "off", 0}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(Text(effGetParamName, c.idx), c.name);
    EXPECT_EQ(Text(effGetParamLabel, c.idx), c.label);
    EXPECT_EQ(Text(effGetParamDisplay, c.idx), c.display);
    EXPECT_EQ(Dispatch(effCanBeAutomated, c.idx), c.automatable);
  }
  // Index 3 is one past the last parameter: not automatable, and the name buffer stays empty.
  EXPECT_EQ(Dispatch(effCanBeAutomated, 3), 0);
  EXPECT_EQ(Text(effGetParamName, 3), "");
}

TEST_F(IPlugVST2Test, HostAutomationIsAppliedAtOnceWithTheHostSource)
{
  // A normalized 0.75 is 12 dB on the -24 to 24 range; the change arrives from the host with
  // offset -1 rather than a position in a block.
  mEffect->setParameter(mEffect, kGain, 0.75f);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 12.0);
  EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, kGain), 0.75f);
  ASSERT_EQ(mPlug->mChanges.size(), 1u);
  EXPECT_EQ(mPlug->mChanges[0].source, kHost);
  EXPECT_EQ(mPlug->mChanges[0].sampleOffset, -1);

  mEffect->setParameter(mEffect, 99, 0.5f); // out of range: ignored
  EXPECT_EQ(mEffect->getParameter(mEffect, 99), 0.f);
  EXPECT_EQ(mPlug->mChanges.size(), 1u);

  char text[] = "C";
  // Text goes through the parameter's display mapping: C is enum index 2 and a number is taken as
  // dB. Text that is neither is refused with 0 and changes nothing, leaving three recorded changes
  // in all.
  EXPECT_EQ(Dispatch(effString2Parameter, kMode, 0, text), 1);
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 2.0);
  char number[] = "-6.5";
  EXPECT_EQ(Dispatch(effString2Parameter, kGain, 0, number), 1);
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), -6.5);
  char garbage[] = "loud";
  EXPECT_EQ(Dispatch(effString2Parameter, kGain, 0, garbage), 0);
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), -6.5);
  EXPECT_EQ(mPlug->mChanges.size(), 3u);
}

TEST_F(IPlugVST2Test, PlugInParameterChangesReachTheHost)
{
  // The begin and end calls become the host's begin and end edit opcodes around one automate call
  // carrying the normalized value.
  mPlug->BeginInformHostOfParamChange(kGain);
  mPlug->SetParameterValue(kGain, 0.25);
  mPlug->EndInformHostOfParamChange(kGain);
  EXPECT_EQ(mHost.mEdits, std::vector<int>({audioMasterBeginEdit, audioMasterEndEdit}));
  ASSERT_EQ(mHost.mAutomation.size(), 1u);
  EXPECT_EQ(mHost.mAutomation[0].first, kGain);
  EXPECT_FLOAT_EQ(mHost.mAutomation[0].second, 0.25f);
}

TEST_F(IPlugVST2Test, ResumeReachesResetAndActivateWithRateAndBlockSize)
{
  // 88200 Hz and 128 frames differ from the defaults, so the values seen in OnReset must come from
  // this resume.
  Resume(88200.f, 128);
  EXPECT_EQ(mPlug->mResetSampleRate, 88200.0);
  EXPECT_EQ(mPlug->mResetBlockSize, 128);
  EXPECT_EQ(mPlug->mActivations, std::vector<bool>({true}));
  // Mains off reaches OnActivate(false).
  Dispatch(effMainsChanged, 0, 0);
  EXPECT_EQ(mPlug->mActivations, std::vector<bool>({true, false}));
}

TEST_F(IPlugVST2Test, AudioPassesIn32And64BitInPlaceAndAccumulating)
{
  Resume(48000.f, 32);
  std::vector<double> left(32), right(32);
  for (int i = 0; i < 32; ++i)
  {
    left[i] = 0.01 * i;
    right[i] = -0.02 * i;
  }
  // 64-bit, outputs sharing the inputs' buffers.
  std::vector<double> l64 = left, r64 = right;
  double* io64[2] = {l64.data(), r64.data()};
  mEffect->processDoubleReplacing(mEffect, io64, io64, 32);
  // 32-bit.
  std::vector<float> l32(left.begin(), left.end()), r32(right.begin(), right.end());
  // Outputs start at 9, so any sample left unwritten fails the check.
  std::vector<float> outL(32, 9.f), outR(32, 9.f);
  float* in32[2] = {l32.data(), r32.data()};
  float* out32[2] = {outL.data(), outR.data()};
  mEffect->processReplacing(mEffect, in32, out32, 32);
  for (int i = 0; i < 32; ++i)
  {
    EXPECT_DOUBLE_EQ(l64[i], left[i] * 0.5);
    EXPECT_DOUBLE_EQ(r64[i], right[i] * 0.5 + 1.0);
    EXPECT_FLOAT_EQ(outL[i], static_cast<float>(l32[i] * 0.5));
    EXPECT_FLOAT_EQ(outR[i], static_cast<float>(r32[i] * 0.5 + 1.0));
  }
  // The old accumulating call adds to what the outputs hold.
  std::vector<float> accL(32, 1.f), accR(32, 1.f);
  float* acc[2] = {accL.data(), accR.data()};
  // process adds onto outputs that already hold 1, so each result is 1 plus what the replacing
  // call would write.
  mEffect->process(mEffect, in32, acc, 32);
  EXPECT_FLOAT_EQ(accL[10], 1.f + static_cast<float>(l32[10] * 0.5));
  EXPECT_FLOAT_EQ(accR[10], 1.f + static_cast<float>(r32[10] * 0.5 + 1.0));
}

TEST_F(IPlugVST2Test, BlocksLongerThanAnnouncedAreSplit)
{
  // With an announced block of 16, a 40-frame call reaches ProcessBlock as 16, 16 and 8 frames;
  // the last left sample, 0.5 * 0.5 + 0, shows the final piece was processed.
  Resume(48000.f, 16);
  std::vector<float> l(40, 0.5f), r(40, 0.5f);
  float* io[2] = {l.data(), r.data()};
  mEffect->processReplacing(mEffect, io, io, 40);
  EXPECT_EQ(mPlug->mBlockFrames, std::vector<int>({16, 16, 8}));
  EXPECT_FLOAT_EQ(l[39], 0.25f);
}

TEST_F(IPlugVST2Test, MonoLayoutIsAcceptedAndUnknownLayoutsRefused)
{
  struct Arrangement
  {
    int type;
    int numChannels;
  };
  // Arrangement mirrors only the leading type and channel-count fields of the host's speaker
  // record. Mono in with stereo out matches no layout, so it is refused and the connected channels
  // stay at 2; mono to mono matches the one-to-one layout.
  Arrangement mono{kSpeakerArrMono, 1}, stereo{kSpeakerArrStereo, 2};
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &stereo), 0);
  EXPECT_EQ(mPlug->NInChansConnected(), 2);
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
  EXPECT_EQ(mPlug->NInChansConnected(), 1);
  EXPECT_EQ(mPlug->NOutChansConnected(), 1);
}

TEST_F(IPlugVST2Test, ProcessLevelAndTimeInfoAreReadEveryBlock)
{
  Resume(48000.f, 16);
  std::vector<float> l(16), r(16);
  float* io[2] = {l.data(), r.data()};

  // The level is realtime and no time info is given, so the first block is online with tempo -1.
  mEffect->processReplacing(mEffect, io, io, 16);
  EXPECT_FALSE(mPlug->mBlockOffline.back());
  EXPECT_EQ(mPlug->mBlockTimeInfo.back().mTempo, -1.0); // no time info from the host

  const int resets = mPlug->mResets;
  mHost.mProcessLevel = kVstProcessLevelOffline;
  mHost.mHasTime = true;
  mHost.mTime.tempo = 90.0;
  mHost.mTime.ppqPos = 3.25;
  mHost.mTime.samplePos = 1000.0;
  mHost.mTime.barStartPos = 2.0;
  mHost.mTime.timeSigNumerator = 3;
  mHost.mTime.timeSigDenominator = 4;
  mHost.mTime.flags = kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid | kVstTransportPlaying;
  // Each block reads the process level and time info again; the switch to offline shows in the
  // block but fires no extra reset.
  mEffect->processReplacing(mEffect, io, io, 16);
  EXPECT_TRUE(mPlug->mBlockOffline.back());
  EXPECT_EQ(mPlug->mResets, resets); // the plug-in follows the switch inside its block processing
  const ITimeInfo& t = mPlug->mBlockTimeInfo.back();
  EXPECT_EQ(t.mTempo, 90.0);
  EXPECT_EQ(t.mPPQPos, 3.25);
  EXPECT_EQ(t.mSamplePos, 1000.0);
  EXPECT_EQ(t.mLastBar, 2.0);
  EXPECT_EQ(t.mNumerator, 3);
  EXPECT_TRUE(t.mTransportIsRunning);

  mHost.mProcessLevel = kVstProcessLevelRealtime;
  mEffect->processReplacing(mEffect, io, io, 16);
  EXPECT_FALSE(mPlug->mBlockOffline.back());
  EXPECT_EQ(mPlug->mResets, resets);

  // A host that resumes the plug-in for an offline render says so at the resume: the set-up is
  // the offline one.
  Dispatch(effMainsChanged, 0, 0);
  mHost.mProcessLevel = kVstProcessLevelOffline;
  Resume(48000.f, 16);
  EXPECT_TRUE(mPlug->mResetOffline);
}

TEST_F(IPlugVST2Test, LatencyReachesTheEffectRecordAndTheHost)
{
  // Latency goes into initialDelay and is reported to the host once through the IO-changed opcode;
  // setting the same value again sends nothing.
  mPlug->SetLatency(256);
  EXPECT_EQ(mEffect->initialDelay, 256);
  EXPECT_EQ(mHost.mIOChanged, 1);
  mPlug->SetLatency(256);
  EXPECT_EQ(mHost.mIOChanged, 1);
}

TEST_F(IPlugVST2Test, SetBypassNotifiesOnlyOnAChange)
{
  struct Step
  {
    VstIntPtr value;
    bool bypassed;
    size_t notifications;
  };
  // Values above zero bypass, while zero and negative values do not. OnBypassChanged fires only
  // when the state flips, so the six steps give two notifications, true then false, and every call
  // answers 1.
  const Step steps[] = {{0, false, 0}, {1, true, 1}, {1, true, 1}, {5, true, 1}, {0, false, 2}, {-3, false, 2}};
  for (const Step& step : steps)
  {
    EXPECT_EQ(Dispatch(vst2::kEffSetBypass, 0, step.value), 1);
    EXPECT_EQ(mPlug->GetBypassed(), step.bypassed) << step.value;
    EXPECT_EQ(mPlug->mBypassChanges.size(), step.notifications) << step.value;
  }
  EXPECT_EQ(mPlug->mBypassChanges, std::vector<bool>({true, false}));
  EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>("bypass")), 1);
}

TEST_F(IPlugVST2Test, VendorCallAnswersTheGainReductionInDecibels)
{
  struct Case
  {
    double gain;
    bool bypassed;
    float db;
  };
  // Reported as 20 * log10(gain): 1.0 gives 0 and 0.5 gives about -6.0206 dB. A bypassed plug-in
  // reports 0, and the negative gain -0.1 is expected as -20 dB.
  const Case cases[] = {{1.0, false, 0.f}, {0.5, false, -6.0206f}, {0.5, true, 0.f}, {-0.1, false, -20.f}};
  for (const Case& c : cases)
  {
    mPlug->mGainReduction = c.gain;
    Dispatch(vst2::kEffSetBypass, 0, c.bypassed ? 1 : 0);
    float db = 99.f;
    EXPECT_EQ(Dispatch(effVendorSpecific, 0x50726553, 0x47526442, &db), 1);
    EXPECT_NEAR(db, c.db, 1e-4) << c.gain;
  }
  float db = 99.f;
  // A different second code, a different first code and a null buffer are each refused with 0, and
  // the first two refusals leave the buffer at 99.
  EXPECT_EQ(Dispatch(effVendorSpecific, 0x50726553, 0x47527878, &db), 0);
  EXPECT_EQ(Dispatch(effVendorSpecific, 0x41626364, 0x47526442, &db), 0);
  EXPECT_EQ(db, 99.f);
  EXPECT_EQ(Dispatch(effVendorSpecific, 0x50726553, 0x47526442, nullptr), 0);
}

TEST_F(IPlugVST2Test, ProgramChunkIsTheHeaderFollowedByTheState)
{
  // -4 dB makes the state differ from the default, so a chunk holding the stored default state
  // would not pass.
  mPlug->GetParam(kGain)->Set(-4.0);
  std::vector<uint8_t> expected = ChunkHeader();
  const std::vector<uint8_t> state = SerializedState();
  expected.insert(expected.end(), state.begin(), state.end());
  EXPECT_EQ(GetChunk(false), expected);
}

TEST_F(IPlugVST2Test, ProgramChunkIsReadWithOrWithoutItsHeader)
{
  mPlug->GetParam(kGain)->Set(5.5);
  const std::vector<uint8_t> state = SerializedState();
  std::vector<uint8_t> withHeader = ChunkHeader();
  withHeader.insert(withHeader.end(), state.begin(), state.end());

  // Both the headed chunk and the bare state must restore 5.5 dB, fire OnRestoreState once and
  // store the bare state in program slot 0.
  for (const auto& data : {withHeader, state})
  {
    mPlug->GetParam(kGain)->Set(0.0);
    const int restores = mPlug->mRestores;
    ASSERT_EQ(SetChunk(false, data), 1);
    EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 5.5);
    EXPECT_EQ(mPlug->mRestores, restores + 1);
    // The current program slot takes the new state.
    const IByteChunk& slot = mPlug->GetPreset(0)->mChunk;
    EXPECT_EQ(std::vector<uint8_t>(slot.GetData(), slot.GetData() + slot.Size()), state);
  }
}

TEST_F(IPlugVST2Test, DamagedChunksAreRefused)
{
  const int restores = mPlug->mRestores;
  const std::vector<uint8_t> state = SerializedState();
  const std::vector<uint8_t> shortHeader = {0x74, 0x66, 0x66, 0x70, 0x00};

  std::vector<uint8_t> truncatedProgram = ChunkHeader();
  // A program chunk one byte short, a five-byte header cut inside its version word, and three
  // bytes that are no chunk at all.
  truncatedProgram.insert(truncatedProgram.end(), state.begin(), state.end() - 1);
  for (const auto& data : {truncatedProgram, shortHeader, std::vector<uint8_t>{1, 2, 3}})
    EXPECT_EQ(SetChunk(false, data), 0);

  // Bank records whose contents fall short of their declared lengths: a name claiming 100 bytes
  // with one present, and a record whose state is one byte short.
  std::vector<uint8_t> truncatedName = ChunkHeader();
  Append(truncatedName, int32_t(100));
  truncatedName.push_back('x');
  std::vector<uint8_t> truncatedState = ChunkHeader();
  Append(truncatedState, int32_t(1));
  truncatedState.push_back('x');
  truncatedState.push_back(1);
  truncatedState.insert(truncatedState.end(), state.begin(), state.end() - 1);
  for (const auto& data : {shortHeader, truncatedName, truncatedState})
    EXPECT_EQ(SetChunk(true, data), 0);

  // A null buffer with zero size is refused too, and no damaged chunk ever reaches OnRestoreState.
  EXPECT_EQ(Dispatch(effSetChunk, 1, 0, nullptr), 0);
  EXPECT_EQ(mPlug->mRestores, restores);
}

TEST_F(IPlugVST2Test, BankChunkHoldsEveryProgramRecord)
{
  // Mode 0 differs from the default state stored in the slot, so the bank must carry the current
  // state, not the stored one.
  mPlug->GetParam(kMode)->Set(0);
  std::vector<uint8_t> bank = GetChunk(true);

  // Built by hand: header, then per slot the name with its length, the state flag and the state.
  std::vector<uint8_t> expected = ChunkHeader();
  // The one slot is named Empty, five bytes written without a terminator, followed by the state
  // flag 1 and the state.
  Append(expected, int32_t(5));
  for (char c : std::string("Empty"))
    expected.push_back(static_cast<uint8_t>(c));
  expected.push_back(1);
  const std::vector<uint8_t> state = SerializedState();
  expected.insert(expected.end(), state.begin(), state.end());
  EXPECT_EQ(bank, expected);

  // Read back into a changed instance.
  mPlug->GetParam(kMode)->Set(2);
  std::snprintf(mPlug->GetPreset(0)->mName, kMaxPresetNameLen, "%s", "Other");
  ASSERT_EQ(SetChunk(true, bank), 1);
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 0.0);
  EXPECT_EQ(Text(effGetProgramName, 0), "Empty");
}

TEST_F(IPlugVST2Test, ProcessingAllocatesNothing)
{
  Resume(48000.f, 32);
  // Recording is off while time info and the offline level are on, so the per-block host queries
  // and time parsing run without the test's own vectors allocating.
  mPlug->mRecord = false;
  mHost.mHasTime = true;
  mHost.mTime.tempo = 120.0;
  mHost.mTime.flags = kVstTempoValid | kVstTransportPlaying;
  mHost.mProcessLevel = kVstProcessLevelOffline;
  std::vector<float> l(100, 0.25f), r(100, 0.25f);
  std::vector<double> l64(100, 0.25), r64(100, 0.25);
  float* io[2] = {l.data(), r.data()};
  double* io64[2] = {l64.data(), r64.data()};
  size_t allocations = 0;
  {
    testutil::CountAllocations count;
    // 100 frames exceed the announced 32, so each of the three calls also runs the splitting path.
    mEffect->processReplacing(mEffect, io, io, 100);
    mEffect->processDoubleReplacing(mEffect, io64, io64, 100);
    mEffect->process(mEffect, io, io, 100);
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0u);
}
