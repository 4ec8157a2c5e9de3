/*
 * Builds a test plug-in on IPlugAAX and the AAX effect description that creates it. TestPlug
 * writes each call it receives into public fields that tests read: parameter changes, resets,
 * activations, idles, block sizes and state restores. Other public fields let a test steer
 * processing and state saving. EnableEditor installs factories that build a FakeWindowGraphics,
 * which logs window opens, closes, event rounds and timer ticks into the plug-in's WindowLog.
 * MakeTestDescription hands the framework callbacks that create a TestPlug, kept in LastPlug(),
 * and an IPlugAAXEditor.
 */
#pragma once
// A small plug-in on IPlugAAX that records what reaches it, and its description through the
// framework's DescribeEffect into the host double.

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/wrappers/aax/IPlugAAX.h"
#include "platform/iplug/wrappers/aax/IPlugAAXDescribe.h"
#include "platform/iplug/wrappers/aax/IPlugAAXEditor.h"

#include "util/AAXTestHost.h"
#include "util/ThreadProbeControl.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace testplug {

using namespace iplug;

// Parameter indices; kNumTestParams is also the count given to config.nParams, so it must stay
// last.
enum
{
  kGain = 0, // double -24..24 dB
  kMode,     // enum "A", "B", "C"
  kLocked,   // bool, cannot automate
  kNumTestParams
};

// Used both as the config's uniqueID and as the description's productID, so the two always agree.
constexpr AAX_CTypeID kTestUniqueID = AAX_MakeTypeID('T', 'E', 'S', 'T');

// A function-local static gives every translation unit that includes this header one shared
// string. LookUpTestHost overwrites it on each call.
inline std::string& LastHostName()
{
  static std::string name;
  return name;
}

// Stores the name before comparing, so the last name asked about is kept even when it does not
// match. Returns 2 only for an exact match of the one name compared and 0 otherwise. name must be
// a valid C string, because strcmp reads it.
inline int LookUpTestHost(const char* name)
{
  LastHostName() = name;
  return std::strcmp(name, "ProTools") == 0 ? 2 : 0;
}

// The channel string holds two space-separated in-out layouts, and the size matches the 640 x 480
// that EnableEditor's graphics use.
inline Config MakeTestConfig()
{
  Config config;
  config.nParams = kNumTestParams;
  config.nPresets = 1;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Test";
  config.uniqueID = static_cast<int>(kTestUniqueID);
  config.plugWidth = 640;
  config.plugHeight = 480;
  config.plugHasUI = true; // an editor once the test gives it a make-graphics function
  config.hostLookup = LookUpTestHost;
  return config;
}

// One OnParamChange call, with the value read back from the parameter at the time of the call.
struct ParamChange
{
  int paramIdx;
  EParamSource source;
  double value;
};

// What happened to the editor's window.
struct WindowLog
{
  // OpenWindow succeeds only for a parent in this set, so a test must fill it before the editor is
  // opened.
  std::set<uintptr_t> existingParents; // the native window ids that name a window
  // Each parent that was opened successfully, in order; refused parents are not added.
  std::vector<uintptr_t> openedIn;
  // Counts only closes of a window that was open, so closing twice counts once.
  int closes = 0;
  int eventRounds = 0;
  int ticks = 0;
};

// Graphics with a stand-in window: it opens inside the parents the test declares to exist.
class FakeWindowGraphics final : public igraphics::IGraphics
{
public:
  FakeWindowGraphics(IGEditorDelegate& dlg, int w, int h, float scale, WindowLog& log)
  : IGraphics(dlg, w, h, scale)
  , mLog(log)
  {
  }
  // Returns parent + 1 as a non-null handle that differs from the parent, for example 0x10 gives
  // 0x11. An undeclared parent gives nullptr and leaves the log and mOpen unchanged.
  void* OpenWindow(void* pParent) override
  {
    const uintptr_t parent = reinterpret_cast<uintptr_t>(pParent);
    if (!mLog.existingParents.count(parent))
      return nullptr;
    mLog.openedIn.push_back(parent);
    mOpen = true;
    return reinterpret_cast<void*>(parent + 1);
  }
  // mOpen makes a close without a successful open count nothing, and it resets so a second close
  // is not counted.
  void CloseWindow() override
  {
    mLog.closes += mOpen ? 1 : 0;
    mOpen = false;
  }
  void ProcessEvents() override { ++mLog.eventRounds; }
  void OnTimerTick() override { ++mLog.ticks; }

private:
  WindowLog& mLog;
  bool mOpen = false;
};

class TestPlug final : public IPlugAAX
{
public:
  // The instance info is value-initialised, so nothing host-specific reaches the base.
  TestPlug() : IPlugAAX(AAXInstanceInfo{}, MakeTestConfig())
  {
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB");
    // Three values, with index 1 as the default, so the parameter starts on "B".
    GetParam(kMode)->InitEnum("Mode", 1, 3);
    GetParam(kMode)->SetDisplayText(0, "A");
    GetParam(kMode)->SetDisplayText(1, "B");
    GetParam(kMode)->SetDisplayText(2, "C");
    // Marked as not automatable, which sets it apart from the other two parameters.
    GetParam(kLocked)->InitBool("Locked", false, "", IParam::kFlagCannotAutomate);
    // Reserves room for at least 64 sizes. ProcessBlock stops appending once the capacity is
    // reached, so recording never reallocates inside a block; later block sizes are dropped.
    mBlocks.reserve(64);
  }

  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    (void) sampleOffset;
    // The value is read through GetParam when the call arrives, so it is the value after the
    // change.
    mChanges.push_back({paramIdx, source, GetParam(paramIdx)->Value()});
  }
  void OnReset() override { ++mResets; }
  void OnActivate(bool active) override { mActivations.push_back(active); }
  void OnIdle() override { ++mIdles; }
  // Output channel c = input channel c * 0.5 + c, so that every channel's route shows.
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    if (mBlocks.size() < mBlocks.capacity())
      mBlocks.push_back(nFrames);
    // Keeps only the latest block's time info; each block overwrites it.
    mTimeInfoSeen = GetTimeInfo();
    // Loops over the connected outputs and reads the input of the same index. For example, input
    // 0.2 on channel 1 gives 0.2 * 0.5 + 1 = 1.1.
    for (int c = 0; c < NOutChansConnected(); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i] * 0.5 + c;
    // The default of -1 leaves the latency alone. Any value of 0 or more is reported again from
    // every block.
    if (mLatencyToReport >= 0)
      SetLatency(mLatencyToReport);
  }
  double GetGainReduction() override { return mGainReduction; }
  bool SerializeState(IByteChunk& chunk) const override
  {
    // Refusing happens before anything is written, so the chunk stays as the caller passed it.
    if (mRefuseToSave)
      return false;
    // Writes zero pad bytes ahead of the framework's state, and UnserializeState skips the same
    // count. For example, 3 gives three zero bytes, and restoring then starts at startPos + 3.
    // Both sides must see the same mExtraStateBytes.
    for (int i = 0; i < mExtraStateBytes; ++i)
    {
      const uint8_t pad = 0;
      chunk.Put(&pad);
    }
    return IPlugAAX::SerializeState(chunk);
  }
  int UnserializeState(const IByteChunk& chunk, int startPos) override
  {
    return IPlugAAX::UnserializeState(chunk, startPos + mExtraStateBytes);
  }
  void OnRestoreState() override { ++mRestores; }

  // An editor at the configured size times scale, holding a probe of the gain.
  void EnableEditor(float scale)
  {
    // Captures this and the scale. The graphics write into mWindowLog by reference, so the plug-in
    // must outlive them.
    mMakeGraphicsFunc = [this, scale]() { return new FakeWindowGraphics(*this, 640, 480, scale, mWindowLog); };
    mLayoutFunc = [](igraphics::IGraphics* pGraphics) {
      // The probe is the only control attached, which is why Probe() reads it at index 0.
      pGraphics->AttachControl(new testutil::ThreadProbeControl(kGain));
    };
  }
  testutil::ThreadProbeControl* Probe() const
  {
    // Gives null when there is no UI. The cast relies on control 0 being the probe from
    // EnableEditor's layout.
    return GetUI() ? static_cast<testutil::ThreadProbeControl*>(GetUI()->GetControl(0)) : nullptr;
  }

  std::vector<ParamChange> mChanges;
  std::vector<bool> mActivations;
  std::vector<int> mBlocks;
  ITimeInfo mTimeInfoSeen;
  int mResets = 0;
  int mIdles = 0;
  int mRestores = 0;
  int mLatencyToReport = -1;
  double mGainReduction = 1.0;
  bool mRefuseToSave = false;
  int mExtraStateBytes = 0;
  WindowLog mWindowLog;
};

// The instance most recently made by the creation callback.
inline TestPlug*& LastPlug()
{
  // Holds a pointer without owning it; each CreateTestParameters call overwrites it.
  static TestPlug* pPlug = nullptr;
  return pPlug;
}

inline void* CreateTestParameters()
{
  LastPlug() = new TestPlug();
  // Casts to the AAX_IEffectParameters base before the void* cast, so the pointer refers to that
  // base subobject when the caller converts it back.
  return static_cast<void*>(static_cast<AAX_IEffectParameters*>(LastPlug()));
}

inline void* CreateTestGUI()
{
  // As above, the cast goes through AAX_IEffectGUI first so the void* points at that base.
  return static_cast<void*>(static_cast<AAX_IEffectGUI*>(new IPlugAAXEditor()));
}

inline AAXEffectDescription MakeTestDescription(const char* channelIOStr = "1-1 2-2")
{
  // The ID arrays are static, so the pointers stored in the returned description stay valid after
  // the function returns. nTypeIDs = 3 matches the length of both arrays.
  static const AAX_CTypeID kNative[] = {AAX_MakeTypeID('T', 'N', 'T', '1'), AAX_MakeTypeID('T', 'N', 'T', '2'),
                                        AAX_MakeTypeID('T', 'N', 'T', '3')};
  static const AAX_CTypeID kSuite[] = {AAX_MakeTypeID('T', 'A', 'S', '1'), AAX_MakeTypeID('T', 'A', 'S', '2'),
                                       AAX_MakeTypeID('T', 'A', 'S', '3')};
  AAXEffectDescription effect;
  effect.nameText = "Test\nTst";
  effect.category = 2;
  effect.channelIOStr = channelIOStr;
  effect.nativeIDs = kNative;
  effect.audioSuiteIDs = kSuite;
  effect.nTypeIDs = 3;
  effect.manufacturerID = AAX_MakeTypeID('M', 'F', 'R', 'X');
  effect.productID = kTestUniqueID;
  effect.midiNodeName = "Test Midi";
  effect.midiChannelMask = 1;
  effect.needsTransport = true;
  effect.hasMeter = true;
  effect.createEffectParameters = CreateTestParameters;
  effect.createEffectGUI = CreateTestGUI;
  effect.effectID = "com.test.aax.Test";
  effect.manufacturerName = "Tester";
  effect.packageVersion = 0x20001;
  return effect;
}

} // namespace testplug
