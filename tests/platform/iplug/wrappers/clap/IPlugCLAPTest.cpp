// IPlugCLAP driven through its clap_plugin record by a fake host, with a small test plug-in that
// records what reaches it.

#include "platform/iplug/wrappers/clap/IPlugCLAP.h"
#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace iplug;

namespace {

enum
{
  kGain = 0, // double, "dB"
  kMode,     // enum "A", "B", "C"
  kLocked,   // bool, cannot automate
  kNumTestParams
};

// Matches a substring anywhere in the host name. FakeHost's name contains it, so the tests expect
// 34; any other name gives 0.
int LookUpTestHost(const char* name)
{
  return std::strstr(name, "Bitwig") ? 34 : 0;
}

// The config announces no UI, which is why NoEditorIsOffered expects no gui extension.
Config MakeTestConfig()
{
  Config config;
  config.nParams = kNumTestParams;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "Test";
  config.hostLookup = LookUpTestHost;
  return config;
}

struct ParamChange
{
  int paramIdx;
  EParamSource source;
  int sampleOffset;
  double value;
};

// A snapshot taken on each ProcessBlock call, when recording is on.
struct BlockRecord
{
  int nFrames;
  double gain;
  ITimeInfo timeInfo;
  bool offline;
  int nInputsConnected;
};

class TestPlug final : public IPlugCLAP
{
public:
  explicit TestPlug(const CLAPInstanceInfo& info) : IPlugCLAP(info, MakeTestConfig())
  {
    // The last argument is the group, which the tests expect to come back as the CLAP module
    // "Levels".
    GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB", 0, "Levels");
    GetParam(kMode)->InitEnum("Mode", 1, 3);
    GetParam(kMode)->SetDisplayText(0, "A");
    GetParam(kMode)->SetDisplayText(1, "B");
    GetParam(kMode)->SetDisplayText(2, "C");
    GetParam(kLocked)->InitBool("Locked", false, "", IParam::kFlagCannotAutomate);
  }

  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
  {
    // Recording pushes onto vectors, which can allocate; mRecord lets the allocation test switch
    // it off.
    if (mRecord)
      mChanges.push_back({paramIdx, source, sampleOffset, GetParam(paramIdx)->Value()});
  }
  // Captures the rate, block size and offline flag as they stand at reset, so tests can check what
  // activation passed on.
  void OnReset() override
  {
    ++mResets;
    mResetSampleRate = GetSampleRate();
    mResetBlockSize = GetBlockSize();
    mResetOffline = GetRenderingOffline();
  }
  void OnActivate(bool active) override { mActivations.push_back(active); }
  void OnIdle() override { ++mIdles; }
  // Output channel c = input channel c * 0.5 + c, so that every channel's route shows.
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    if (mRecord)
      mBlocks.push_back({nFrames, GetParam(kGain)->Value(), GetTimeInfo(), GetRenderingOffline(), NInChansConnected()});
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i] * 0.5 + c;
  }
  int UnserializeState(const IByteChunk& chunk, int startPos) override
  {
    // Returning -1 refuses the state. The tests then expect load to fail and OnRestoreState not to
    // run.
    return mRefuseState ? -1 : IPlugCLAP::UnserializeState(chunk, startPos);
  }
  void OnRestoreState() override { ++mRestores; }

  std::vector<ParamChange> mChanges;
  std::vector<bool> mActivations;
  std::vector<BlockRecord> mBlocks;
  int mResets = 0;
  double mResetSampleRate = 0.0;
  int mResetBlockSize = 0;
  bool mResetOffline = false;
  int mIdles = 0;
  int mRestores = 0;
  bool mRefuseState = false;
  bool mRecord = true; // off where the test counts allocations
};

// The host side: the host record with the extensions the wrapper looks for, and counters.
struct FakeHost
{
  FakeHost()
  {
    // host_data is this, so Of() can recover the fixture. The version string is expected to become
    // (5 << 16) + (1 << 8) + 2 = 327938.
    mHost = {clap::kClapVersion, this, "Bitwig Studio", "Bitwig", nullptr, "5.1.2",
             GetExtension, RequestRestart, [](const clap_host_t*) {}, [](const clap_host_t*) {}};
  }

  static FakeHost& Of(const clap_host_t* pHost) { return *static_cast<FakeHost*>(pHost->host_data); }
  // Offers only params, latency and timer support; any other ID gives nullptr.
  static const void* GetExtension(const clap_host_t* pHost, const char* id)
  {
    FakeHost& self = Of(pHost);
    if (!std::strcmp(id, CLAP_EXT_PARAMS))
      return &self.mParams;
    if (!std::strcmp(id, CLAP_EXT_LATENCY))
      return &self.mLatency;
    if (!std::strcmp(id, CLAP_EXT_TIMER_SUPPORT))
      return &self.mTimer;
    return nullptr;
  }
  static void RequestRestart(const clap_host_t* pHost) { ++Of(pHost).mRestarts; }

  clap_host_t mHost;
  int mRestarts = 0;
  int mLatencyChanged = 0;
  int mFlushRequests = 0;
  uint32_t mTimerPeriod = 0;
  int mTimersRegistered = 0;
  clap_host_params_t mParams = {[](const clap_host_t*, clap_param_rescan_flags) {},
                                [](const clap_host_t*, clap_id, clap_param_clear_flags) {},
                                [](const clap_host_t* pHost) { ++Of(pHost).mFlushRequests; }};
  clap_host_latency_t mLatency = {[](const clap_host_t* pHost) { ++Of(pHost).mLatencyChanged; }};
  // Registration records the period, counts up and returns ID 42. Unregistering counts down for
  // any ID but succeeds only for 42.
  clap_host_timer_support_t mTimer = {
    [](const clap_host_t* pHost, uint32_t periodMs, clap_id* pId) {
      Of(pHost).mTimerPeriod = periodMs;
      ++Of(pHost).mTimersRegistered;
      *pId = 42;
      return true;
    },
    [](const clap_host_t* pHost, clap_id id) {
      --Of(pHost).mTimersRegistered;
      return id == 42;
    }};
};

// A list of input events of any kind, laid out as the host would hand them.
struct EventList
{
  // Each event is stored as a raw copy of its bytes, so events of different types and sizes share
  // one list, as a host hands them over.
  std::vector<std::vector<uint8_t>> mEvents;

  template <class T>
  void Add(const T& event)
  {
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&event);
    // Copies sizeof(T) bytes, so the header's size field should match the type added.
    mEvents.emplace_back(pBytes, pBytes + sizeof(T));
  }
  // The header is set as size, time, space, type and flags. The default space is the core space;
  // the event tests pass another space to check that such events are ignored.
  void AddParam(clap_id paramId, double value, uint32_t time, uint16_t space = CLAP_CORE_EVENT_SPACE_ID)
  {
    clap_event_param_value_t event{};
    event.header = {sizeof(event), time, space, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = paramId;
    event.note_id = -1;
    event.value = value;
    Add(event);
  }
  clap_input_events_t In()
  {
    return {this,
            [](const clap_input_events_t* pList) {
              return static_cast<uint32_t>(static_cast<EventList*>(pList->ctx)->mEvents.size());
            },
            [](const clap_input_events_t* pList, uint32_t i) {
              return reinterpret_cast<const clap_event_header_t*>(static_cast<EventList*>(pList->ctx)->mEvents[i].data());
            }};
  }
};

struct OutEvents
{
  std::vector<clap_event_param_value_t> mValues;
  std::vector<uint16_t> mTypes;
  clap_output_events_t Out()
  {
    return {this, [](const clap_output_events_t* pList, const clap_event_header_t* pEvent) {
              auto* pSelf = static_cast<OutEvents*>(pList->ctx);
              pSelf->mTypes.push_back(pEvent->type);
              if (pEvent->type == CLAP_EVENT_PARAM_VALUE)
                pSelf->mValues.push_back(*reinterpret_cast<const clap_event_param_value_t*>(pEvent));
              return true;
            }};
  }
};

class IPlugCLAPTest : public ::testing::Test
{
protected:
  // Fails the test early if init or the params extension fails, since every test uses both.
  void SetUp() override
  {
    mDescriptor.id = "test.plugin";
    mPlug = new TestPlug({&mDescriptor, &mFakeHost.mHost});
    mPlugin = mPlug->GetClapPlugin();
    ASSERT_TRUE(mPlugin->init(mPlugin));
    mParams = static_cast<const clap_plugin_params_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_PARAMS));
    ASSERT_NE(mParams, nullptr);
  }
  void TearDown() override
  {
    // Skipped when a test has already destroyed the plug-in and nulled mPlugin.
    if (mPlugin)
      mPlugin->destroy(mPlugin);
  }

  template <class T>
  const T* Extension(const char* id)
  {
    return static_cast<const T*>(mPlugin->get_extension(mPlugin, id));
  }

  // One 64-bit stereo block with the given events; returns the process status.
  clap_process_status Process64(std::vector<std::vector<double>>& in, std::vector<std::vector<double>>& out,
                                EventList* pEvents = nullptr, const clap_event_transport_t* pTransport = nullptr,
                                OutEvents* pOut = nullptr)
  {
    // in and out may be the same vectors, which is how the in-place case is tested.
    double* inPtrs[2] = {in[0].data(), in[1].data()};
    double* outPtrs[2] = {out[0].data(), out[1].data()};
    // Only the 64-bit pointers are set; the 32-bit pointer is null.
    clap_audio_buffer_t inBuffer{nullptr, inPtrs, 2, 0, 0};
    clap_audio_buffer_t outBuffer{nullptr, outPtrs, 2, 0, 0};
    // An empty list and a discarding sink stand in when the caller passes none. They live until
    // process returns.
    EventList none;
    clap_input_events_t inEvents = (pEvents ? pEvents : &none)->In();
    OutEvents discard;
    clap_output_events_t outEvents = (pOut ? pOut : &discard)->Out();
    clap_process_t process{};
    // -1 tells the plug-in that no steady time is available.
    process.steady_time = -1;
    // The frame count comes from input channel 0, so the outputs must be at least as long.
    process.frames_count = static_cast<uint32_t>(in[0].size());
    process.transport = pTransport;
    process.audio_inputs = &inBuffer;
    process.audio_outputs = &outBuffer;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &inEvents;
    process.out_events = &outEvents;
    return mPlugin->process(mPlugin, &process);
  }

  clap_plugin_descriptor_t mDescriptor{};
  FakeHost mFakeHost;
  TestPlug* mPlug = nullptr;
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_params_t* mParams = nullptr;
};

// Every sample differs by channel and frame: at frame 10 they are 0.01 and -0.02, and frame 0 is 0
// on both.
std::vector<std::vector<double>> Ramp(int nFrames)
{
  std::vector<std::vector<double>> channels(2, std::vector<double>(static_cast<size_t>(nFrames)));
  for (int i = 0; i < nFrames; ++i)
  {
    channels[0][static_cast<size_t>(i)] = 0.001 * i;
    channels[1][static_cast<size_t>(i)] = -0.002 * i;
  }
  return channels;
}

} // namespace

TEST_F(IPlugCLAPTest, HostNameAndVersionReachTheHostTableAtConstruction)
{
  EXPECT_EQ(mPlug->GetHost(), 34);
  EXPECT_EQ(mPlug->GetHostVersion(), (5 << 16) + (1 << 8) + 2);
  EXPECT_EQ(mPlugin->desc, &mDescriptor);
  EXPECT_STREQ(mPlug->GetAPIStr(), "CLAP");
}

TEST_F(IPlugCLAPTest, ParameterInfoCarriesNameGroupRangeDefaultAndFlags)
{
  ASSERT_EQ(mParams->count(mPlugin), 3u);
  struct Expected
  {
    const char* name;
    const char* module;
    double min, max, def;
    uint32_t flags;
  };
  // Locked cannot be automated, so it is read-only and has no automatable flag. Mode and Locked
  // are both stepped enums.
  const Expected expected[] = {
    {"Gain", "Levels", -24.0, 24.0, 0.0, CLAP_PARAM_IS_AUTOMATABLE},
    {"Mode", "", 0.0, 2.0, 1.0, CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM},
    {"Locked", "", 0.0, 1.0, 0.0, CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM | CLAP_PARAM_IS_READONLY},
  };
  for (uint32_t i = 0; i < 3; ++i)
  {
    clap_param_info_t info;
    // Filling with 0xAB shows any field left unwritten, and forces the strings to come back
    // terminated.
    std::memset(&info, 0xAB, sizeof(info));
    ASSERT_TRUE(mParams->get_info(mPlugin, i, &info));
    EXPECT_EQ(info.id, i);
    EXPECT_STREQ(info.name, expected[i].name);
    EXPECT_STREQ(info.module, expected[i].module);
    EXPECT_EQ(info.min_value, expected[i].min);
    EXPECT_EQ(info.max_value, expected[i].max);
    EXPECT_EQ(info.default_value, expected[i].def);
    EXPECT_EQ(info.flags, expected[i].flags) << i;
  }
  clap_param_info_t info{};
  EXPECT_FALSE(mParams->get_info(mPlugin, 3, &info));
  double value = 0.0;
  EXPECT_FALSE(mParams->get_value(mPlugin, 3, &value));
  // CLAP_INVALID_ID is refused like any unknown ID.
  EXPECT_FALSE(mParams->get_value(mPlugin, CLAP_INVALID_ID, &value));
}

TEST_F(IPlugCLAPTest, ValueAndTextConvertBothWays)
{
  struct Case
  {
    clap_id id;
    double value;
    const char* text;
  };
  // Each case converts value to text and back; the bool shows "on" for 1.
  const Case cases[] = {{kGain, -3.5, "-3.50 dB"}, {kMode, 2.0, "C"}, {kLocked, 1.0, "on"}};
  for (const Case& c : cases)
  {
    char buffer[64];
    ASSERT_TRUE(mParams->value_to_text(mPlugin, c.id, c.value, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, c.text);
    double value = -100.0;
    ASSERT_TRUE(mParams->text_to_value(mPlugin, c.id, c.text, &value));
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  // A short buffer gets a cut, terminated text.
  char shortBuffer[4];
  ASSERT_TRUE(mParams->value_to_text(mPlugin, kGain, -3.5, shortBuffer, sizeof(shortBuffer)));
  // A 4-byte buffer holds three characters plus the terminator.
  EXPECT_STREQ(shortBuffer, "-3.");

  double value = 7.0;
  EXPECT_FALSE(mParams->text_to_value(mPlugin, kGain, "loud", &value));
  EXPECT_FALSE(mParams->text_to_value(mPlugin, kGain, nullptr, &value));
  EXPECT_FALSE(mParams->text_to_value(mPlugin, 99, "1", &value));
  // Failed conversions leave the output untouched.
  EXPECT_EQ(value, 7.0);
  char buffer[16];
  EXPECT_FALSE(mParams->value_to_text(mPlugin, 99, 0.0, buffer, sizeof(buffer)));
}

TEST_F(IPlugCLAPTest, ActivationReachesResetAndActivateWithRateAndBlockSize)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 96000.0, 32, 256));
  EXPECT_EQ(mPlug->mResets, 1);
  EXPECT_EQ(mPlug->mResetSampleRate, 96000.0);
  // Reset sees the maximum frame count, 256, as the block size.
  EXPECT_EQ(mPlug->mResetBlockSize, 256);
  EXPECT_EQ(mPlug->mActivations, std::vector<bool>({true}));
  EXPECT_FALSE(mPlugin->activate(mPlugin, 48000.0, 32, 256)); // already active

  ASSERT_TRUE(mPlugin->start_processing(mPlugin));
  mPlugin->reset(mPlugin);
  EXPECT_EQ(mPlug->mResets, 2);
  mPlugin->stop_processing(mPlugin);
  mPlugin->deactivate(mPlugin);
  EXPECT_EQ(mPlug->mActivations, std::vector<bool>({true, false}));

  auto in = Ramp(16), out = Ramp(16);
  // An inactive plug-in refuses to process, and no block reaches it.
  EXPECT_EQ(Process64(in, out), CLAP_PROCESS_ERROR); // inactive
  EXPECT_TRUE(mPlug->mBlocks.empty());
  // A zero rate and a zero maximum frame count are both refused.
  EXPECT_FALSE(mPlugin->activate(mPlugin, 0.0, 1, 256));
  EXPECT_FALSE(mPlugin->activate(mPlugin, 48000.0, 1, 0));
}

TEST_F(IPlugCLAPTest, HostAutomationArrivesBeforeTheBlockWithItsSampleOffset)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  EventList events;
  events.AddParam(kGain, 6.0, 5);
  events.AddParam(kMode, 0.0, 17);
  // Of the five events, only the first two reach the plug-in: this one is in another space, the
  // next has an unknown ID, and the gesture is not a value change.
  events.AddParam(kGain, 1.0, 3, 1);   // another event space: not ours
  events.AddParam(99, 1.0, 0);         // unknown parameter
  clap_event_param_gesture_t gesture{{sizeof(gesture), 0, 0, CLAP_EVENT_PARAM_GESTURE_BEGIN, 0}, kGain};
  events.Add(gesture);
  auto in = Ramp(32), out = Ramp(32);
  ASSERT_EQ(Process64(in, out, &events), CLAP_PROCESS_CONTINUE);

  ASSERT_EQ(mPlug->mChanges.size(), 2u);
  EXPECT_EQ(mPlug->mChanges[0].paramIdx, kGain);
  EXPECT_EQ(mPlug->mChanges[0].source, kHost);
  // The sample offset is the event's time within the block.
  EXPECT_EQ(mPlug->mChanges[0].sampleOffset, 5);
  EXPECT_EQ(mPlug->mChanges[0].value, 6.0);
  EXPECT_EQ(mPlug->mChanges[1].paramIdx, kMode);
  EXPECT_EQ(mPlug->mChanges[1].sampleOffset, 17);
  ASSERT_EQ(mPlug->mBlocks.size(), 1u);
  // There is one block even though events fall at frames 5 and 17, so the events do not split it.
  EXPECT_EQ(mPlug->mBlocks[0].gain, 6.0); // the block already sees the new value
}

TEST_F(IPlugCLAPTest, FlushAppliesParametersWhileInactive)
{
  EventList events;
  // 30 lies outside -24..24 and is expected to read back as 24.
  events.AddParam(kGain, 30.0, 0); // clamped to the range
  clap_input_events_t in = events.In();
  OutEvents out;
  clap_output_events_t outList = out.Out();
  mParams->flush(mPlugin, &in, &outList);
  double value = 0.0;
  ASSERT_TRUE(mParams->get_value(mPlugin, kGain, &value));
  EXPECT_EQ(value, 24.0);
  ASSERT_EQ(mPlug->mChanges.size(), 1u);
  EXPECT_EQ(mPlug->mChanges[0].source, kHost);
}

TEST_F(IPlugCLAPTest, PlugInParameterChangesReachTheHostAsEvents)
{
  mPlug->BeginInformHostOfParamChange(kGain);
  mPlug->SetParameterValue(kGain, 0.75); // normalised: 12 dB
  mPlug->EndInformHostOfParamChange(kGain);
  // Begin, set and end each ask the host for a flush.
  EXPECT_EQ(mFakeHost.mFlushRequests, 3);

  EventList none;
  clap_input_events_t in = none.In();
  OutEvents out;
  clap_output_events_t outList = out.Out();
  mParams->flush(mPlugin, &in, &outList);
  EXPECT_EQ(out.mTypes, std::vector<uint16_t>({CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                               CLAP_EVENT_PARAM_GESTURE_END}));
  ASSERT_EQ(out.mValues.size(), 1u);
  EXPECT_EQ(out.mValues[0].param_id, static_cast<clap_id>(kGain));
  EXPECT_DOUBLE_EQ(out.mValues[0].value, 12.0); // plain, as the host's automation lanes hold it

  // Sent once only.
  OutEvents again;
  clap_output_events_t againList = again.Out();
  // The queue is drained by the first flush, so a second flush sends nothing.
  mParams->flush(mPlugin, &in, &againList);
  EXPECT_TRUE(again.mTypes.empty());
}

TEST_F(IPlugCLAPTest, AudioPassesIn32And64BitAndInPlace)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  const auto in = Ramp(48);

  // 64-bit, the output sharing the input's buffers.
  auto shared = in;
  ASSERT_EQ(Process64(shared, shared), CLAP_PROCESS_CONTINUE);
  for (size_t i = 0; i < 48; ++i)
  {
    EXPECT_DOUBLE_EQ(shared[0][i], in[0][i] * 0.5);
    // Channel 1 also gets + 1.0, which shows the channels were not swapped.
    EXPECT_DOUBLE_EQ(shared[1][i], in[1][i] * 0.5 + 1.0);
  }

  // 32-bit.
  std::vector<std::vector<float>> in32(2), out32(2, std::vector<float>(48, -9.f));
  for (int c = 0; c < 2; ++c)
    in32[c].assign(in[c].begin(), in[c].end());
  float* inPtrs[2] = {in32[0].data(), in32[1].data()};
  float* outPtrs[2] = {out32[0].data(), out32[1].data()};
  clap_audio_buffer_t inBuffer{inPtrs, nullptr, 2, 0, 0};
  clap_audio_buffer_t outBuffer{outPtrs, nullptr, 2, 0, 0};
  clap_process_t process{};
  process.frames_count = 48;
  process.audio_inputs = &inBuffer;
  process.audio_outputs = &outBuffer;
  process.audio_inputs_count = 1;
  process.audio_outputs_count = 1;
  ASSERT_EQ(mPlugin->process(mPlugin, &process), CLAP_PROCESS_CONTINUE);
  for (size_t i = 0; i < 48; ++i)
  {
    EXPECT_FLOAT_EQ(out32[0][i], static_cast<float>(in32[0][i] * 0.5));
    EXPECT_FLOAT_EQ(out32[1][i], static_cast<float>(in32[1][i] * 0.5 + 1.0));
  }

  // Without an input port the plug-in hears silence.
  process.audio_inputs_count = 0;
  ASSERT_EQ(mPlugin->process(mPlugin, &process), CLAP_PROCESS_CONTINUE);
  EXPECT_EQ(out32[0][10], 0.f);
  EXPECT_EQ(out32[1][10], 1.f);
  EXPECT_EQ(mPlug->mBlocks.back().nInputsConnected, 0);
}

TEST_F(IPlugCLAPTest, BlocksLongerThanAnnouncedAreSplit)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 16));
  auto in = Ramp(40), out = Ramp(40);
  ASSERT_EQ(Process64(in, out), CLAP_PROCESS_CONTINUE);
  // With a maximum of 16 frames, 40 frames become blocks of 16, 16 and 8, and the last sample is
  // still processed.
  ASSERT_EQ(mPlug->mBlocks.size(), 3u);
  EXPECT_EQ(mPlug->mBlocks[0].nFrames, 16);
  EXPECT_EQ(mPlug->mBlocks[2].nFrames, 8);
  EXPECT_DOUBLE_EQ(out[0][39], in[0][39] * 0.5);
}

TEST_F(IPlugCLAPTest, TransportReachesTheTimeInfo)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  clap_event_transport_t transport{};
  transport.header = {sizeof(transport), 0, 0, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                    | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_LOOP_ACTIVE;
  transport.tempo = 128.0;
  // Beats are fixed-point in units of CLAP_BEATTIME_FACTOR: six and a half factors give 6.5 beats.
  transport.song_pos_beats = 6 * CLAP_BEATTIME_FACTOR + CLAP_BEATTIME_FACTOR / 2;
  transport.bar_start = 4 * CLAP_BEATTIME_FACTOR;
  // 2 seconds at 48000 Hz is a sample position of 96000.
  transport.song_pos_seconds = 2 * CLAP_SECTIME_FACTOR;
  transport.loop_start_beats = 8 * CLAP_BEATTIME_FACTOR;
  transport.loop_end_beats = 16 * CLAP_BEATTIME_FACTOR;
  transport.tsig_num = 7;
  transport.tsig_denom = 8;
  auto in = Ramp(8), out = Ramp(8);
  ASSERT_EQ(Process64(in, out, nullptr, &transport), CLAP_PROCESS_CONTINUE);
  const ITimeInfo& t = mPlug->mBlocks.back().timeInfo;
  EXPECT_EQ(t.mTempo, 128.0);
  EXPECT_EQ(t.mPPQPos, 6.5);
  EXPECT_EQ(t.mLastBar, 4.0);
  EXPECT_EQ(t.mSamplePos, 96000.0);
  EXPECT_EQ(t.mCycleStart, 8.0);
  EXPECT_EQ(t.mCycleEnd, 16.0);
  EXPECT_EQ(t.mNumerator, 7);
  EXPECT_EQ(t.mDenominator, 8);
  EXPECT_TRUE(t.mTransportIsRunning);
  EXPECT_TRUE(t.mTransportLoopEnabled);

  // A free-running host has no tempo to follow.
  ASSERT_EQ(Process64(in, out), CLAP_PROCESS_CONTINUE);
  // With no transport the tempo is -1 and the transport is not running.
  EXPECT_EQ(mPlug->mBlocks.back().timeInfo.mTempo, -1.0);
  EXPECT_FALSE(mPlug->mBlocks.back().timeInfo.mTransportIsRunning);
}

TEST_F(IPlugCLAPTest, OfflineRenderingReachesThePlugIn)
{
  const auto* pRender = Extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
  ASSERT_NE(pRender, nullptr);
  EXPECT_FALSE(pRender->has_hard_realtime_requirement(mPlugin));
  // 5 is no render mode, so it is refused.
  EXPECT_FALSE(pRender->set(mPlugin, 5));

  // Chosen while inactive: in force from the activation's reset on.
  ASSERT_TRUE(pRender->set(mPlugin, CLAP_RENDER_OFFLINE));
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  EXPECT_TRUE(mPlug->mResetOffline);

  // Chosen while active: in force from the next block on, which the plug-in follows without a
  // reset on the audio thread.
  auto in = Ramp(8), out = Ramp(8);
  ASSERT_EQ(Process64(in, out), CLAP_PROCESS_CONTINUE);
  EXPECT_TRUE(mPlug->mBlocks.back().offline);
  ASSERT_TRUE(pRender->set(mPlugin, CLAP_RENDER_REALTIME));
  // The realtime choice waits for the next block, so the flag is still offline here.
  EXPECT_TRUE(mPlug->GetRenderingOffline()); // not under the block still running
  const int resets = mPlug->mResets;
  ASSERT_EQ(Process64(in, out), CLAP_PROCESS_CONTINUE);
  EXPECT_FALSE(mPlug->mBlocks.back().offline);
  ASSERT_EQ(Process64(in, out), CLAP_PROCESS_CONTINUE);
  // Switching modes while active caused no reset.
  EXPECT_EQ(mPlug->mResets, resets);
}

TEST_F(IPlugCLAPTest, LatencyChangeWhileActiveAsksForARestartAndIsReportedOnReactivation)
{
  const auto* pLatency = Extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
  ASSERT_NE(pLatency, nullptr);
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  EXPECT_EQ(mFakeHost.mLatencyChanged, 0);

  mPlug->SetLatency(123);
  // A change while active asks the host to restart, once per distinct value.
  EXPECT_EQ(mFakeHost.mRestarts, 1);
  mPlug->SetLatency(123); // unchanged: no second request
  EXPECT_EQ(mFakeHost.mRestarts, 1);

  mPlugin->deactivate(mPlugin);
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  // Reactivation reports the new latency once, and get gives 123.
  EXPECT_EQ(mFakeHost.mLatencyChanged, 1);
  EXPECT_EQ(pLatency->get(mPlugin), 123u);

  mPlugin->deactivate(mPlugin);
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  EXPECT_EQ(mFakeHost.mLatencyChanged, 1); // nothing new to report
}

TEST_F(IPlugCLAPTest, LatencySetWhileInactiveIsReportedDuringTheNextActivation)
{
  mPlug->SetLatency(64);
  // While inactive no restart is needed; the change is reported at the next activation.
  EXPECT_EQ(mFakeHost.mRestarts, 0);
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  EXPECT_EQ(mFakeHost.mLatencyChanged, 1);
}

TEST_F(IPlugCLAPTest, HostTimerDrivesTheIdleTask)
{
  // The timer is registered at init with the idle interval.
  EXPECT_EQ(mFakeHost.mTimersRegistered, 1);
  EXPECT_EQ(mFakeHost.mTimerPeriod, static_cast<uint32_t>(kIdleTimerIntervalMs));
  const auto* pTimer = Extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  ASSERT_NE(pTimer, nullptr);
  pTimer->on_timer(mPlugin, 42);
  pTimer->on_timer(mPlugin, 42);
  pTimer->on_timer(mPlugin, 7); // not ours
  // Only the two ticks with the registered ID 42 reach OnIdle.
  EXPECT_EQ(mPlug->mIdles, 2);

  mPlugin->destroy(mPlugin);
  // Nulling mPlugin stops TearDown from destroying the plug-in a second time; the destroy has
  // unregistered the timer.
  mPlugin = nullptr;
  EXPECT_EQ(mFakeHost.mTimersRegistered, 0);
}

TEST_F(IPlugCLAPTest, NoEditorIsOffered)
{
  EXPECT_EQ(mPlugin->get_extension(mPlugin, "clap.gui"), nullptr);
  EXPECT_EQ(mPlugin->get_extension(mPlugin, "clap.posix-fd-support"), nullptr);
  EXPECT_EQ(mPlugin->get_extension(mPlugin, "clap.params.extra"), nullptr);
  // Unknown IDs and a null ID give nullptr as well.
  EXPECT_EQ(mPlugin->get_extension(mPlugin, nullptr), nullptr);
}

TEST_F(IPlugCLAPTest, AudioPortsFollowTheChannelLayout)
{
  const auto* pPorts = Extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  ASSERT_NE(pPorts, nullptr);
  for (bool isInput : {true, false})
  {
    // The "2-2" layout gives one main stereo port each way, with 64-bit support and no in-place
    // pair; index 1 is refused.
    ASSERT_EQ(pPorts->count(mPlugin, isInput), 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(pPorts->get(mPlugin, 0, isInput, &info));
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, CLAP_PORT_STEREO);
    EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    EXPECT_EQ(info.in_place_pair, CLAP_INVALID_ID);
    EXPECT_FALSE(pPorts->get(mPlugin, 1, isInput, &info));
  }
}

// State streams -----------------------------------------------------------------------------------

namespace {

// An output stream that takes at most mMaxPerWrite bytes per call.
struct ChunkedOutput
{
  std::vector<uint8_t> mBytes;
  int64_t mMaxPerWrite = 1 << 30;
  bool mFail = false;
  clap_ostream_t Stream()
  {
    // Takes at most mMaxPerWrite bytes per call, so the plug-in must loop. With 5, a 12-byte state
    // would take writes of 5, 5 and 2. mFail makes every write return -1.
    return {this, [](const clap_ostream_t* pStream, const void* pBuffer, uint64_t size) -> int64_t {
              auto* pSelf = static_cast<ChunkedOutput*>(pStream->ctx);
              if (pSelf->mFail)
                return -1;
              const int64_t n = std::min<int64_t>(static_cast<int64_t>(size), pSelf->mMaxPerWrite);
              const auto* pBytes = static_cast<const uint8_t*>(pBuffer);
              pSelf->mBytes.insert(pSelf->mBytes.end(), pBytes, pBytes + n);
              return n;
            }};
  }
};

struct RecordingInput
{
  std::vector<uint8_t> mBytes;
  size_t mPos = 0;
  std::vector<uint64_t> mRequests;
  bool mFailAtEnd = false;
  clap_istream_t Stream()
  {
    // Records each request size, then copies whatever remains up to that size. At the end it
    // returns 0, or -1 when mFailAtEnd is set.
    return {this, [](const clap_istream_t* pStream, void* pBuffer, uint64_t size) -> int64_t {
              auto* pSelf = static_cast<RecordingInput*>(pStream->ctx);
              pSelf->mRequests.push_back(size);
              const size_t n = std::min<size_t>(static_cast<size_t>(size), pSelf->mBytes.size() - pSelf->mPos);
              if (n == 0 && pSelf->mFailAtEnd)
                return -1;
              std::memcpy(pBuffer, pSelf->mBytes.data() + pSelf->mPos, n);
              pSelf->mPos += n;
              return static_cast<int64_t>(n);
            }};
  }
};

} // namespace

TEST_F(IPlugCLAPTest, SavedStateIsTheSerializedStateUnchanged)
{
  mPlug->GetParam(kGain)->Set(-7.25);
  mPlug->GetParam(kMode)->Set(2);
  IByteChunk expected;
  ASSERT_TRUE(mPlug->SerializeState(expected));

  const auto* pState = Extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  ASSERT_NE(pState, nullptr);
  // The saved bytes must match SerializeState's output whether the stream takes everything at once
  // or 5 bytes per call.
  for (int64_t maxPerWrite : {int64_t(1) << 30, int64_t(5)})
  {
    ChunkedOutput out;
    out.mMaxPerWrite = maxPerWrite;
    clap_ostream_t stream = out.Stream();
    ASSERT_TRUE(pState->save(mPlugin, &stream));
    EXPECT_EQ(out.mBytes, std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.Size()));
  }
  ChunkedOutput failing;
  failing.mFail = true;
  clap_ostream_t stream = failing.Stream();
  EXPECT_FALSE(pState->save(mPlugin, &stream));
}

TEST_F(IPlugCLAPTest, LoadedStateIsReadInPiecesAndRestored)
{
  mPlug->GetParam(kGain)->Set(9.5);
  mPlug->GetParam(kLocked)->Set(1);
  IByteChunk saved;
  ASSERT_TRUE(mPlug->SerializeState(saved));
  mPlug->GetParam(kGain)->Set(0.0);
  mPlug->GetParam(kLocked)->Set(0);

  const auto* pState = Extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  RecordingInput in;
  in.mBytes.assign(saved.GetData(), saved.GetData() + saved.Size());
  clap_istream_t stream = in.Stream();
  ASSERT_TRUE(pState->load(mPlugin, &stream));
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 9.5);
  EXPECT_EQ(mPlug->GetParam(kLocked)->Value(), 1.0);
  EXPECT_EQ(mPlug->mRestores, 1);
  // Every read asks for 256 bytes, however much remains.
  for (uint64_t request : in.mRequests)
    EXPECT_EQ(request, 256u);
}

TEST_F(IPlugCLAPTest, StateLoadFailuresAreRefused)
{
  const auto* pState = Extension<clap_plugin_state_t>(CLAP_EXT_STATE);
  IByteChunk saved;
  ASSERT_TRUE(mPlug->SerializeState(saved));

  // A stream error.
  RecordingInput failing;
  failing.mBytes.assign(saved.GetData(), saved.GetData() + saved.Size());
  failing.mFailAtEnd = true;
  clap_istream_t stream = failing.Stream();
  // The stream errs at the end instead of returning 0, and load must fail.
  EXPECT_FALSE(pState->load(mPlugin, &stream));

  // A truncated state.
  RecordingInput truncated;
  truncated.mBytes.assign(saved.GetData(), saved.GetData() + saved.Size() - 3);
  stream = truncated.Stream();
  // Three bytes short is enough for load to fail.
  EXPECT_FALSE(pState->load(mPlugin, &stream));

  // A state the plug-in refuses.
  mPlug->mRefuseState = true;
  RecordingInput refused;
  refused.mBytes.assign(saved.GetData(), saved.GetData() + saved.Size());
  stream = refused.Stream();
  EXPECT_FALSE(pState->load(mPlugin, &stream));
  // A refused state never reaches OnRestoreState.
  EXPECT_EQ(mPlug->mRestores, 0);
}

TEST_F(IPlugCLAPTest, ProcessingAllocatesNothing)
{
  ASSERT_TRUE(mPlugin->activate(mPlugin, 48000.0, 1, 64));
  // Recording off keeps the test plug-in's own push_back out of the count.
  mPlug->mRecord = false;
  EventList events;
  events.AddParam(kGain, 3.0, 0);
  events.AddParam(kMode, 2.0, 9);
  clap_event_transport_t transport{};
  transport.header = {sizeof(transport), 0, 0, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
  transport.tempo = 100.0;
  const auto* pRender = Extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
  ASSERT_TRUE(pRender->set(mPlugin, CLAP_RENDER_OFFLINE));
  // Queued before counting, so that sending it to the host happens on the counted path.
  mPlug->SetParameterValue(kGain, 0.5); // queued for the host
  auto in = Ramp(200), out = Ramp(200);
  OutEvents sent;
  // Reserved so the sink's own push_back does not allocate while counting.
  sent.mValues.reserve(8);
  sent.mTypes.reserve(8);
  size_t allocations = 0;
  {
    // Only allocations made within this scope are counted, which covers just the Process64 call.
    testutil::CountAllocations count;
    Process64(in, out, &events, &transport, &sent);
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0u);
  // The queued value leaves during process as one value event.
  EXPECT_EQ(sent.mValues.size(), 1u);
}
