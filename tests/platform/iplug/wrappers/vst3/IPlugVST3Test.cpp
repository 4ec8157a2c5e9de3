// IPlugVST3 driven through its VST3 interfaces by a fake host, with a small test plug-in that
// records what reaches it: parameter queues, host bypass, transport, set-up and activation,
// latency restarts from either thread, the run loop's timer, the host's name, and host changes
// reaching the editor's controls.

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
#include "tools/host/VST3HostObjects.h"
#include "util/ThreadProbeControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace iplug;
using namespace sheercut_host;

namespace {

// Drives IPlugVST3 through its component and controller interfaces as a host would. FakeHost owns
// the host application, the component handler, the idle run loop and one TestPlug. Each test
// builds its own FakeHost, which initializes the plug-in and sets the handler. SetUp then sends a
// processing set-up and an activation, and Process builds one 64-bit stereo block with optional
// parameter changes and process context. TestPlug records the hooks it is given while the handler
// and run loop record what the plug-in asks of the host, so a test can read both sides; the enum
// values serve as both parameter indices and ids.
enum
{
  kGain = 0, // double, dB
  kMode,     // enum of three
  kNumTestParams
};

// Maps by substring: a name with a match gives 3, any other name 0.
int LookUpTestHost(const char* name)
{
  return std::strstr(name, "Cubase") ? 3 : 0;
}

Config MakeTestConfig()
{
  Config config;
  config.nParams = kNumTestParams;
  config.nPresets = 1;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Test";
  config.hostLookup = LookUpTestHost;
  return config;
}

// value is read inside OnParamChange, so it is the plain value the parameter holds when the hook
// runs.
struct ParamChange
{
  int paramIdx;
  EParamSource source;
  int sampleOffset;
  double value;
};

class TestPlug final : public IPlugVST3
{
public:
  TestPlug() : IPlugVST3(VST3InstanceInfo{}, MakeTestConfig())
  {
    // Gain on -24 to 24 dB maps a normalized 0.75 to 12; Mode has three steps, so a normalized 1.0
    // is index 2.
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB");
    GetParam(kMode)->InitEnum("Mode", 0, 3);
  }

  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    mChanges.push_back({paramIdx, source, sampleOffset, GetParam(paramIdx)->Value()});
  }
  void OnReset() override
  {
    ++mResets;
    mResetRate = GetSampleRate();
    mResetBlock = GetBlockSize();
    mResetOffline = GetRenderingOffline();
  }
  void OnActivate(bool active) override { mActivations.push_back(active); }
  void OnBypassChanged() override { mBypassFlips.push_back(GetBypassed()); }
  void OnIdle() override { ++mIdles; }
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    // Copied each block, so a test can read the last block's transport after process returns.
    mTimeInfo = GetTimeInfo();
    // Doubles every sample, so the inputs 0.25 and -0.5 give 0.5 and -1.0.
    for (int c = 0; c < NOutChansConnected(); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i] * 2.0;
  }

  // An editor without a window holding a probe of the gain.
  testutil::ThreadProbeControl* OpenEditorWithProbe()
  {
    // The editor is built without a native window; its single control, index 0, probes the gain.
    mMakeGraphicsFunc = [this]() { return new igraphics::IGraphics(*this, 100, 100); };
    mLayoutFunc = [](igraphics::IGraphics* pGraphics) { pGraphics->AttachControl(new testutil::ThreadProbeControl(kGain)); };
    OpenWindow(nullptr);
    return static_cast<testutil::ThreadProbeControl*>(GetUI()->GetControl(0));
  }

  std::vector<ParamChange> mChanges;
  std::vector<bool> mActivations;
  std::vector<bool> mBypassFlips;
  int mResets = 0;
  double mResetRate = 0.0;
  int mResetBlock = 0;
  bool mResetOffline = false;
  int mIdles = 0;
  ITimeInfo mTimeInfo;
};

// The host: context, handler and run loop, and one plug-in that it releases at the end.
struct FakeHost
{
  // Offering no run loop leaves the plug-in to drive its idle work from controller calls; the
  // destructor terminates the plug-in before releasing it.
  explicit FakeHost(const char* name = "Steinberg Cubase 13", bool offerRunLoop = true)
  : app(name, offerRunLoop ? &runLoop : nullptr)
  {
    pPlug = new TestPlug();
    pPlug->initialize(&app);
    pPlug->setComponentHandler(&handler);
  }
  ~FakeHost()
  {
    pPlug->terminate();
    pPlug->release();
  }

  bool SetUp(int32 mode = kRealtime, int32 sampleSize = kSample64, double rate = 48000.0, int32 block = 64)
  {
    // Both steps must succeed; setupProcessing is refused while active, so callers deactivate
    // before setting up again.
    ProcessSetup setup{mode, sampleSize, block, rate};
    return pPlug->setupProcessing(setup) == kResultOk && pPlug->setActive(true) == kResultOk;
  }

  // One 64-bit stereo block of nFrames with the given parameter changes and transport.
  tresult Process(HostParameterChanges* pChanges, ProcessContext* pContext = nullptr, int nFrames = 16)
  {
    // The buffers are members, so they outlive process and the test can read outL and outR
    // afterwards; each call resizes them to nFrames.
    inL.assign(static_cast<size_t>(nFrames), 0.25);
    inR.assign(static_cast<size_t>(nFrames), -0.5);
    outL.assign(static_cast<size_t>(nFrames), 0.0);
    outR.assign(static_cast<size_t>(nFrames), 0.0);
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {outL.data(), outR.data()};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers64 = in;
    outBus.numChannels = 2;
    outBus.channelBuffers64 = out;
    ProcessData data;
    // The mode here is always realtime; the offline case comes only through SetUp.
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample64;
    data.numSamples = nFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = pChanges;
    data.processContext = pContext;
    return pPlug->process(data);
  }

  HostIdleRunLoop runLoop;
  HostApplication app;
  HostComponentHandler handler;
  TestPlug* pPlug;
  std::vector<double> inL, inR, outL, outR;
};

// Takes the last parameter the controller lists as the host bypass, which the tests rely on.
ParamID BypassID(IEditController& controller)
{
  ParameterInfo info{};
  controller.getParameterInfo(controller.getParameterCount() - 1, info);
  return info.id;
}

} // namespace

TEST(IPlugVST3, TheLastPointOfEachQueueReachesOnParamChangeWithItsOffset)
{
  FakeHost host;
  ASSERT_TRUE(host.SetUp());
  // Cleared so that only the changes from this block are counted.
  host.pPlug->mChanges.clear();
  HostParameterChanges changes;
  changes.Add(kGain, 0.2, 3);
  changes.Add(kGain, 0.75, 11);
  changes.Add(kMode, 1.0, 5);
  // Of the two gain points only the last, 0.75 at offset 11, is delivered, giving 12 dB. Mode 1.0
  // at offset 5 gives index 2, and the unknown id adds nothing.
  changes.Add(4711, 0.5, 0); // no such parameter
  ASSERT_EQ(host.Process(&changes), kResultOk);

  ASSERT_EQ(host.pPlug->mChanges.size(), 2u);
  EXPECT_EQ(host.pPlug->mChanges[0].paramIdx, kGain);
  EXPECT_EQ(host.pPlug->mChanges[0].source, kHost);
  EXPECT_EQ(host.pPlug->mChanges[0].sampleOffset, 11);
  EXPECT_DOUBLE_EQ(host.pPlug->mChanges[0].value, 12.0);
  EXPECT_EQ(host.pPlug->mChanges[1].paramIdx, kMode);
  EXPECT_EQ(host.pPlug->mChanges[1].sampleOffset, 5);
  EXPECT_EQ(host.pPlug->mChanges[1].value, 2.0);
  EXPECT_EQ(host.outL[0], 0.5);
  EXPECT_EQ(host.outR[0], -1.0);
}

TEST(IPlugVST3, HostBypassFlipsOnlyWhenItsStateChanges)
{
  FakeHost host;
  ASSERT_TRUE(host.SetUp());
  const ParamID bypass = BypassID(*host.pPlug);
  const struct
  {
    double last;
    std::vector<bool> flipsAfter;
  } blocks[] = {{0.7, {true}}, {0.6, {true}}, {0.5, {true, false}}, {0.2, {true, false}}, {1.0, {true, false, true}}};
  for (const auto& block : blocks)
  {
    HostParameterChanges changes;
    changes.Add(bypass, 1.0 - block.last, 0); // an earlier point that does not count
    changes.Add(bypass, block.last, 7);
    ASSERT_EQ(host.Process(&changes), kResultOk);
    EXPECT_EQ(host.pPlug->mBypassFlips, block.flipsAfter) << block.last;
    // Like every stepped parameter, the host bypass shows the step it took: on above one half.
    EXPECT_EQ(host.pPlug->getParamNormalized(bypass), block.last > 0.5 ? 1.0 : 0.0);
  }
  EXPECT_TRUE(host.pPlug->mChanges.empty()) << "the host bypass is no plug-in parameter";
}

TEST(IPlugVST3, TransportComesFromTheProcessContext)
{
  FakeHost host;
  ASSERT_TRUE(host.SetUp());
  ProcessContext context{};
  // Every validity flag is set along with playing and cycle, so each field reaches ITimeInfo.
  context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid
                  | ProcessContext::kProjectTimeMusicValid | ProcessContext::kCycleActive;
  context.tempo = 133.0;
  context.timeSigNumerator = 3;
  context.timeSigDenominator = 8;
  context.projectTimeMusic = 17.5;
  context.projectTimeSamples = 4800;
  ASSERT_EQ(host.Process(nullptr, &context), kResultOk);
  const ITimeInfo& info = host.pPlug->mTimeInfo;
  EXPECT_EQ(info.mTempo, 133.0);
  EXPECT_EQ(info.mNumerator, 3);
  EXPECT_EQ(info.mDenominator, 8);
  EXPECT_EQ(info.mPPQPos, 17.5);
  EXPECT_EQ(info.mSamplePos, 4800.0);
  EXPECT_TRUE(info.mTransportIsRunning);
  EXPECT_TRUE(info.mTransportLoopEnabled);

  context.state = 0; // nothing valid, stopped
  ASSERT_EQ(host.Process(nullptr, &context), kResultOk);
  // Without the tempo flag, or with no context at all, tempo reads -1.
  EXPECT_EQ(host.pPlug->mTimeInfo.mTempo, -1.0);
  EXPECT_FALSE(host.pPlug->mTimeInfo.mTransportIsRunning);
  ASSERT_EQ(host.Process(nullptr, nullptr), kResultOk);
  EXPECT_EQ(host.pPlug->mTimeInfo.mTempo, -1.0);
}

TEST(IPlugVST3, SetUpAndActivationReachOnResetAndOnActivate)
{
  FakeHost host;
  // Offline, 32-bit, 96 kHz and an odd block of 333 all reach one OnReset, and activation reaches
  // OnActivate(true).
  ASSERT_TRUE(host.SetUp(kOffline, kSample32, 96000.0, 333));
  EXPECT_EQ(host.pPlug->mResets, 1);
  EXPECT_EQ(host.pPlug->mResetRate, 96000.0);
  EXPECT_EQ(host.pPlug->mResetBlock, 333);
  EXPECT_TRUE(host.pPlug->mResetOffline);
  EXPECT_EQ(host.pPlug->mActivations, std::vector<bool>{true});
  EXPECT_EQ(host.pPlug->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(host.pPlug->canProcessSampleSize(kSample64), kResultTrue);

  // No new set-up while active.
  ProcessSetup setup{kRealtime, kSample64, 64, 44100.0};
  EXPECT_NE(host.pPlug->setupProcessing(setup), kResultOk);
  host.pPlug->setActive(false);
  EXPECT_EQ(host.pPlug->mActivations, (std::vector<bool>{true, false}));
  host.pPlug->setActive(false); // a repeated call changes nothing
  EXPECT_EQ(host.pPlug->mActivations.size(), 2u);
  // Set up again after deactivation, now realtime, so the reset sees online.
  ASSERT_TRUE(host.SetUp(kRealtime, kSample64, 44100.0, 64));
  EXPECT_FALSE(host.pPlug->mResetOffline);
}

TEST(IPlugVST3, LatencyRestartsAreAskedOnTheMainThreadOnly)
{
  FakeHost host;
  ASSERT_TRUE(host.SetUp());
  // On the test's own thread the restart goes straight to the handler.
  host.pPlug->SetLatency(128);
  ASSERT_EQ(host.handler.mRestarts, std::vector<int32>{kLatencyChanged});
  EXPECT_EQ(host.pPlug->getLatencySamples(), 128u);
  host.pPlug->SetLatency(128); // unchanged: no request
  EXPECT_EQ(host.handler.mRestarts.size(), 1u);

  // From another thread (the audio thread, say) the request waits for the main thread.
  std::thread other([&] { host.pPlug->SetLatency(256); });
  other.join();
  EXPECT_EQ(host.handler.mRestarts.size(), 1u);
  // The value changes at once; only the restart waits, going out on the next tick and only once.
  EXPECT_EQ(host.pPlug->getLatencySamples(), 256u);
  host.runLoop.Tick();
  EXPECT_EQ(host.handler.mRestarts, (std::vector<int32>{kLatencyChanged, kLatencyChanged}));
  host.runLoop.Tick();
  EXPECT_EQ(host.handler.mRestarts.size(), 2u);
}

TEST(IPlugVST3, TheHostsRunLoopTimerDrivesTheIdleTask)
{
  FakeHost host;
  // initialize registered one 20 ms timer on the host's run loop; terminate removes it.
  ASSERT_EQ(host.runLoop.mTimers.size(), 1u);
  EXPECT_EQ(host.runLoop.mTimers[0].second, 20u);
  const int before = host.pPlug->mIdles;
  for (int i = 0; i < 3; ++i)
    host.runLoop.Tick();
  EXPECT_EQ(host.pPlug->mIdles, before + 3);
  host.pPlug->terminate();
  EXPECT_TRUE(host.runLoop.mTimers.empty());
}

TEST(IPlugVST3, WithoutARunLoopTheControllersCallsDriveTheIdleTaskEvery20ms)
{
  FakeHost host("Some Host", false);
  EXPECT_TRUE(host.runLoop.mTimers.empty());
  const int before = host.pPlug->mIdles;
  // After one interval has passed, the first controller call runs the idle task and the second,
  // coming straight after, does not.
  std::this_thread::sleep_for(std::chrono::milliseconds(kIdleTimerIntervalMs + 5));
  host.pPlug->getParamNormalized(kGain);
  host.pPlug->getParamNormalized(kGain);
  EXPECT_EQ(host.pPlug->mIdles, before + 1);
}

TEST(IPlugVST3, HostChangesReachTheEditorsControlsAtTheNextTickOnTheMainThread)
{
  FakeHost host;
  ASSERT_TRUE(host.SetUp());
  // Values recorded while opening are dropped, so only the host's changes are counted.
  testutil::ThreadProbeControl* pProbe = host.pPlug->OpenEditorWithProbe();
  pProbe->mValues.clear();
  pProbe->mThreads.clear();

  // The processor's queues, applied on the audio thread.
  std::thread([&] {
    HostParameterChanges changes;
    changes.Add(kGain, 0.75, 3);
    EXPECT_EQ(host.Process(&changes), kResultOk);
  }).join();
  // A change applied on the audio thread does not reach the control during process; the next tick
  // delivers the normalized 0.75. The controller's own value likewise waits for a tick, and both
  // arrive on this thread.
  EXPECT_TRUE(pProbe->mValues.empty());
  host.runLoop.Tick();
  EXPECT_EQ(pProbe->mValues, std::vector<double>{0.75});

  // The controller's value from the host's main thread.
  ASSERT_EQ(host.pPlug->setParamNormalized(kGain, 0.25), kResultOk);
  EXPECT_EQ(pProbe->mValues.size(), 1u);
  host.runLoop.Tick();
  EXPECT_EQ(pProbe->mValues, (std::vector<double>{0.75, 0.25}));
  EXPECT_TRUE(pProbe->AllOn(std::this_thread::get_id()));
  host.pPlug->CloseWindow();
}

TEST(IPlugVST3, HostNameIdentifiesTheHostOnce)
{
  // The default host name matches and gives 3, while Some Host gives 0; a second initialize with a
  // matching name keeps the first answer.
  FakeHost cubase("Steinberg Cubase 13");
  EXPECT_EQ(cubase.pPlug->GetHost(), 3);
  FakeHost other("Some Host");
  EXPECT_EQ(other.pPlug->GetHost(), 0);
  // A second initialisation (through the controller side) keeps the first host.
  HostApplication later("Cubase");
  other.pPlug->initialize(&later);
  EXPECT_EQ(other.pPlug->GetHost(), 0);
}

TEST(IPlugVST3, PluginsOwnChangesGoToTheComponentHandler)
{
  FakeHost host;
  // A UI gesture becomes one begin edit, one perform edit with the normalized value and one end
  // edit at the handler, and the plug-in hears the change with source kUI.
  host.pPlug->BeginInformHostOfParamChangeFromUI(kGain);
  host.pPlug->SendParameterValueFromUI(kGain, 0.25);
  host.pPlug->EndInformHostOfParamChangeFromUI(kGain);
  EXPECT_EQ(host.handler.mBeginEdits, 1);
  EXPECT_EQ(host.handler.mEndEdits, 1);
  ASSERT_EQ(host.handler.mEdits.size(), 1u);
  EXPECT_EQ(host.handler.mEdits[0].first, static_cast<ParamID>(kGain));
  EXPECT_EQ(host.handler.mEdits[0].second, 0.25);
  ASSERT_FALSE(host.pPlug->mChanges.empty());
  EXPECT_EQ(host.pPlug->mChanges.back().source, kUI);

  // A preset change asks the host for a restart with parameter values changed.
  host.pPlug->InformHostOfPresetChange();
  ASSERT_FALSE(host.handler.mRestarts.empty());
  EXPECT_EQ(host.handler.mRestarts.back(), kParamValuesChanged);
}
