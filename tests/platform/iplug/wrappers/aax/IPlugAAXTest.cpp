// IPlugAAX driven by the host double: a test plug-in described through the framework, created by
// its creation callback and rendered through the registered processing function.

#include "TestPlugAAX.h"
#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using namespace testplug;
using testutil::AAXCollectionDouble;
using testutil::AAXHostInstance;

namespace {

// Each test starts from an effect described into the collection double. MakeInstance then builds a
// host instance on one of its components and refreshes mPlug to the plug-in that construction
// created, so after a second MakeInstance, mPlug points at the newer plug-in.
class IPlugAAXTest : public ::testing::Test
{
protected:
  // A failed description aborts the test before any instance is made.
  void SetUp() override { ASSERT_EQ(DescribeEffect(&mCollection, MakeTestDescription()), AAX_SUCCESS); }

  // An instance of the mono (0) or stereo (1) algorithm.
  std::unique_ptr<AAXHostInstance> MakeInstance(int algorithm, float sampleRate = 48000.f, bool audioSuite = false)
  {
    const auto* pEffect = mCollection.Effect();
    // The algorithm index selects the component directly, so it must be below the number of
    // components described.
    auto pInstance = std::make_unique<AAXHostInstance>(*pEffect, *pEffect->mComponents[static_cast<size_t>(algorithm)],
                                                       sampleRate, audioSuite);
    // Read after construction so it names the plug-in this instance made.
    mPlug = LastPlug();
    // EXPECT rather than ASSERT because GoogleTest's fatal assertions need a void function, and
    // this one returns the instance.
    EXPECT_EQ(pInstance->mInitResult, AAX_SUCCESS);
    return pInstance;
  }

  AAXCollectionDouble mCollection;
  TestPlug* mPlug = nullptr;
};

struct StereoBuffers
{
  // Inputs carry a sine at 0.8 amplitude, each channel phase-shifted by one radian; outputs start
  // at -9 so any sample left unwritten shows up.
  explicit StereoBuffers(int n) : in(2, std::vector<float>(static_cast<size_t>(n))), out(2, std::vector<float>(static_cast<size_t>(n), -9.f))
  {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        in[static_cast<size_t>(c)][static_cast<size_t>(i)] = static_cast<float>(std::sin(0.01 * i + c)) * 0.8f;
  }
  // The pointers stay valid only while the vectors keep their size.
  std::vector<float*> Inputs() { return {in[0].data(), in[1].data()}; }
  std::vector<float*> Outputs() { return {out[0].data(), out[1].data()}; }
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
};

TEST_F(IPlugAAXTest, InitializeTakesTheHostsLayoutRateAndRegistersEveryParameter)
{
  auto mono = MakeInstance(0, 44100.f);
  EXPECT_EQ(mPlug->NInChansConnected(), 1);
  EXPECT_EQ(mPlug->NOutChansConnected(), 1);
  EXPECT_EQ(mPlug->GetSampleRate(), 44100.0);
  EXPECT_FALSE(mPlug->GetRenderingOffline());
  // Exactly one activation, with true, after Initialize.
  EXPECT_EQ(mPlug->mActivations, std::vector<bool>{true});
  // Parameters register under their 1-based index written as text, plus the bypass identifier.
  EXPECT_EQ(mono->mRegistered, (std::set<std::string>{"MasterBypassID", "1", "2", "3"}));

  // The third argument asks for an AudioSuite instance, which the plug-in sees as offline
  // rendering.
  auto stereo = MakeInstance(1, 96000.f, true);
  EXPECT_EQ(mPlug->NInChansConnected(), 2);
  EXPECT_EQ(mPlug->NOutChansConnected(), 2);
  EXPECT_TRUE(mPlug->GetRenderingOffline());
  // Known to the plug-in as Pro Tools from construction on.
  EXPECT_EQ(LastHostName(), "ProTools");
  EXPECT_EQ(mPlug->GetHost(), 2);
  EXPECT_STREQ(mPlug->GetAPIStr(), "AAX");
}

TEST_F(IPlugAAXTest, RenderConvertsExactlyAndSplitsLongCalls)
{
  auto host = MakeInstance(1);
  const int n = 2500;
  StereoBuffers buffers(n);
  // 2500 samples exceed the 1024-sample block, so the plug-in sees 1024, 1024 and the 452 left
  // over.
  host->Render(buffers.Inputs(), buffers.Outputs(), n);
  EXPECT_EQ(mPlug->mBlocks, (std::vector<int>{1024, 1024, 452}));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(buffers.out[c][i], static_cast<float>(static_cast<double>(buffers.in[c][i]) * 0.5 + c))
        << "channel " << c << " sample " << i;

  // In place: the host hands the same buffers for input and output.
  StereoBuffers inPlace(300);
  const auto original = inPlace.in;
  // The same pointers serve both sides, and the results must still match the out-of-place formula.
  host->Render(inPlace.Inputs(), inPlace.Inputs(), 300);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(inPlace.in[c][i], static_cast<float>(static_cast<double>(original[c][i]) * 0.5 + c));
}

TEST_F(IPlugAAXTest, MeterIsWrittenAfterEveryProcessedBlockFromTheGainReductionQuery)
{
  auto host = MakeInstance(1);
  StereoBuffers buffers(64);
  for (double g : {1.0, 0.25, 0.5, 1.0})
  {
    mPlug->mGainReduction = g;
    // Reset to a sentinel each round so the check proves this render wrote the meter.
    host->mMeters[0] = AAXHostInstance::kMeterUntouched;
    host->Render(buffers.Inputs(), buffers.Outputs(), 64);
    // The meter shows 1 - g: 0 for g = 1, 0.75 for 0.25, 0.5 for 0.5.
    EXPECT_EQ(host->mMeters[0], static_cast<float>(1.0 - g)) << "g = " << g;
  }
}

TEST_F(IPlugAAXTest, MasterBypassPassesAudioThroughAndKeepsTheMeter)
{
  auto host = MakeInstance(1);
  mPlug->mGainReduction = 0.5;
  StereoBuffers buffers(128);
  host->mMeters[0] = 0.125f;
  // Bypass is set through the host by its identifier, as automation would set it.
  ASSERT_EQ(host->SetParam("MasterBypassID", 1.0), AAX_SUCCESS);
  EXPECT_EQ(host->GetParam("MasterBypassID"), 1.0);
  host->Render(buffers.Inputs(), buffers.Outputs(), 128);
  // While bypassed, the plug-in processes no block, the output is a copy of the input, and the
  // meter keeps its earlier 0.125.
  EXPECT_TRUE(mPlug->mBlocks.empty());
  EXPECT_EQ(buffers.out, buffers.in);
  EXPECT_EQ(host->mMeters[0], 0.125f);
  EXPECT_TRUE(mPlug->GetBypassed());

  ASSERT_EQ(host->SetParam("MasterBypassID", 0.0), AAX_SUCCESS);
  host->Render(buffers.Inputs(), buffers.Outputs(), 128);
  // 128 samples fit in one block, and the meter now reads 1 - 0.5.
  EXPECT_EQ(mPlug->mBlocks.size(), 1u);
  EXPECT_EQ(host->mMeters[0], 0.5f);
  EXPECT_FALSE(mPlug->GetBypassed());
}

TEST_F(IPlugAAXTest, RenderAllocatesNothing)
{
  auto host = MakeInstance(1);
  host->mPlaying = true;
  StereoBuffers buffers(3000);
  const auto ins = buffers.Inputs();
  const auto outs = buffers.Outputs();
  host->Render(ins, outs, 3000);
  // Counting starts after a first render, so only the steady state is measured.
  testutil::CountAllocations count;
  host->Render(ins, outs, 3000);
  // Toggling bypass and then a shorter render must also allocate nothing.
  host->Params()->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter);
  host->Render(ins, outs, 500);
  EXPECT_EQ(count.Count(), 0u);
}

TEST_F(IPlugAAXTest, TransportReachesTheTimeInfo)
{
  auto host = MakeInstance(0);
  host->mTempo = 96.0;
  host->mPlaying = true;
  host->mSamplePos = 123456;
  host->mTicks = 960000 * 5 / 2; // 2.5 quarter notes
  host->mNumerator = 7;
  host->mDenominator = 8;
  host->mLooping = true;
  // Loop points use the same ticks: 4 and 8 quarter notes, reported as cycle start 4.0 and cycle
  // end 8.0.
  host->mLoopStart = 960000 * 4;
  host->mLoopEnd = 960000 * 8;
  std::vector<float> in(32, 0.f), out(32, 0.f);
  host->Render({in.data()}, {out.data()}, 32);
  // What the plug-in saw during processing, not merely what the host set.
  const ITimeInfo& t = mPlug->mTimeInfoSeen;
  EXPECT_EQ(t.mTempo, 96.0);
  EXPECT_TRUE(t.mTransportIsRunning);
  EXPECT_EQ(t.mSamplePos, 123456.0);
  EXPECT_EQ(t.mPPQPos, 2.5);
  EXPECT_EQ(t.mNumerator, 7);
  EXPECT_EQ(t.mDenominator, 8);
  EXPECT_TRUE(t.mTransportLoopEnabled);
  EXPECT_EQ(t.mCycleStart, 4.0);
  EXPECT_EQ(t.mCycleEnd, 8.0);
}

TEST_F(IPlugAAXTest, ParametersByIdentifier)
{
  auto host = MakeInstance(1);
  AAX_IEffectParameters* pParams = host->Params();
  int32_t count = 0;
  ASSERT_EQ(pParams->GetNumberOfParameters(&count), AAX_SUCCESS);
  // The extra parameter is the bypass, which takes index 0, so index 2 maps to identifier "2".
  EXPECT_EQ(count, kNumTestParams + 1);
  char id[32];
  ASSERT_EQ(pParams->GetParameterIDFromIndex(0, id, sizeof(id)), AAX_SUCCESS);
  EXPECT_STREQ(id, "MasterBypassID");
  ASSERT_EQ(pParams->GetParameterIDFromIndex(2, id, sizeof(id)), AAX_SUCCESS);
  EXPECT_STREQ(id, "2");
  char name[32];
  ASSERT_EQ(pParams->GetParameterName("2", name, sizeof(name)), AAX_SUCCESS);
  EXPECT_STREQ(name, "Mode");

  // The host's automation: plain value from the normalised one, OnParamChange from the host.
  ASSERT_EQ(host->SetParam("1", 0.75), AAX_SUCCESS);
  ASSERT_EQ(mPlug->mChanges.size(), 1u);
  EXPECT_EQ(mPlug->mChanges[0].paramIdx, kGain);
  // The change is tagged as coming from the host.
  EXPECT_EQ(mPlug->mChanges[0].source, kHost);
  EXPECT_DOUBLE_EQ(mPlug->mChanges[0].value, 12.0);
  EXPECT_DOUBLE_EQ(host->GetParam("1"), 0.75);

  char text[32];
  ASSERT_EQ(pParams->GetParameterValueString("2", 1.0, text, sizeof(text)), AAX_SUCCESS);
  // The mode parameter at its top normalised value shows "C", and it reports three steps below.
  EXPECT_STREQ(text, "C");
  double normalized = -1.0;
  ASSERT_EQ(pParams->GetParameterValueFromString("1", &normalized, "-12 dB"), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(normalized, 0.25);
  bool automatable = true;
  ASSERT_EQ(pParams->GetParameterIsAutomatable("3", &automatable), AAX_SUCCESS);
  // Parameter 3 reports itself as not automatable.
  EXPECT_FALSE(automatable);
  int32_t steps = 0;
  ASSERT_EQ(pParams->GetParameterNumberOfSteps("2", &steps), AAX_SUCCESS);
  EXPECT_EQ(steps, 3);

  // Identifiers that name no parameter.
  for (const char* bad : {"0", "4", "01", "1x", "-1", "", "99999999999999999999", "masterbypassid"})
  {
    EXPECT_EQ(host->SetParam(bad, 0.5), AAX_ERROR_INVALID_PARAMETER_ID) << "'" << bad << "'";
    double value = 0.0;
    EXPECT_EQ(pParams->GetParameterNormalizedValue(bad, &value), AAX_ERROR_INVALID_PARAMETER_ID) << bad;
  }
  // A null identifier gets the same error.
  EXPECT_EQ(pParams->GetParameterNormalizedValue(nullptr, &normalized), AAX_ERROR_INVALID_PARAMETER_ID);
  // No rejected call reached the plug-in's change handler; only the earlier 0.75 change is
  // recorded.
  EXPECT_EQ(mPlug->mChanges.size(), 1u);
}

TEST_F(IPlugAAXTest, ChangesFromTheEditorGoThroughTheHostsParameterManager)
{
  auto host = MakeInstance(1);
  mPlug->BeginInformHostOfParamChangeFromUI(kMode);
  mPlug->SendParameterValueFromUI(kMode, 0.0);
  mPlug->EndInformHostOfParamChangeFromUI(kMode);
  // The begin and end calls become a touch and a release of identifier "2", and the value sent in
  // between becomes one set request.
  EXPECT_EQ(host->mGestures, (std::vector<std::string>{"touch 2", "release 2"}));
  ASSERT_EQ(host->mSetRequests.size(), 1u);
  EXPECT_EQ(host->mSetRequests[0].first, "2");
  EXPECT_EQ(host->mSetRequests[0].second, 0.0);

  // A preset recall inside the plug-in: the host hears every value and sees the state changed.
  int32_t changesBefore = 0;
  host->Params()->GetNumberOfChanges(&changesBefore);
  // Setting the value inside the plug-in does not by itself add a request; the preset-change call
  // then sends every parameter.
  mPlug->GetParam(kGain)->Set(6.0);
  mPlug->InformHostOfPresetChange();
  ASSERT_EQ(host->mSetRequests.size(), 1u + kNumTestParams);
  EXPECT_EQ(host->mSetRequests[1].first, "1");
  // Gain 6.0 goes out as 0.625 normalised.
  EXPECT_DOUBLE_EQ(host->mSetRequests[1].second, 0.625);
  int32_t changesAfter = 0;
  host->Params()->GetNumberOfChanges(&changesAfter);
  EXPECT_GT(changesAfter, changesBefore);
}

TEST_F(IPlugAAXTest, LatencyReachesTheController)
{
  auto host = MakeInstance(1);
  EXPECT_EQ(host->mLatencies, std::vector<int32_t>{0}); // told at Initialize
  mPlug->mLatencyToReport = 77;                        // from the render thread, as Pro Tools wants it
  StereoBuffers buffers(16);
  // The new latency is passed on during this render.
  host->Render(buffers.Inputs(), buffers.Outputs(), 16);
  EXPECT_EQ(host->mLatencies.back(), 77);
  EXPECT_EQ(mPlug->GetLatency(), 77);
}

TEST_F(IPlugAAXTest, ChunkCallsAnswerWithTheirCodes)
{
  auto host = MakeInstance(1);
  AAX_IEffectParameters* pParams = host->Params();
  int32_t nChunks = 0;
  ASSERT_EQ(pParams->GetNumberOfChunks(&nChunks), AAX_SUCCESS);
  EXPECT_EQ(nChunks, 1);

  struct IndexCase
  {
    int32_t index;
    AAX_Result result;
    AAX_CTypeID id;
  };
  // Only index 0 is a chunk; any other index gives the same error code and clears the ID to 0.
  for (const IndexCase& c : {IndexCase{0, AAX_SUCCESS, kTestUniqueID}, IndexCase{1, -20006, 0},
                             IndexCase{-1, -20006, 0}, IndexCase{7, -20006, 0}})
  {
    // Pre-filled so the test can see the call overwrite the ID.
    AAX_CTypeID id = 0xDEADBEEF;
    EXPECT_EQ(pParams->GetChunkIDFromIndex(c.index, &id), c.result) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
  }

  const AAX_CTypeID wrongID = AAX_MakeTypeID('K', 'S', '8', '5');
  uint32_t size = 1234;
  EXPECT_EQ(pParams->GetChunkSize(wrongID, &size), -20007);
  // On failure the size out-value is zeroed, not left as it was.
  EXPECT_EQ(size, 0u);
  std::vector<unsigned char> record(AAX_ChunkRecordSize(64), 0xAB);
  EXPECT_EQ(pParams->GetChunk(wrongID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20007);
  // With a wrong ID, neither the read nor the write below touches the record, and nothing is
  // restored.
  EXPECT_EQ(record, std::vector<unsigned char>(AAX_ChunkRecordSize(64), 0xAB));
  EXPECT_EQ(pParams->SetChunk(wrongID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20007);
  EXPECT_EQ(mPlug->mRestores, 0);

  // The right ID: the state's own size, then exactly those bytes.
  ASSERT_EQ(pParams->GetChunkSize(kTestUniqueID, &size), AAX_SUCCESS);
  // The test state is one double per parameter.
  EXPECT_EQ(size, kNumTestParams * sizeof(double));
  AAX_Result result = -1;
  const auto saved = host->SaveChunk(kTestUniqueID, &result);
  ASSERT_EQ(result, AAX_SUCCESS);
  // The saved record's size field matches what GetChunkSize reported.
  EXPECT_EQ(reinterpret_cast<const AAX_SPlugInChunk*>(saved.data())->fSize, static_cast<int32_t>(size));
}

TEST_F(IPlugAAXTest, StateRoundTripThroughTheChunk)
{
  auto first = MakeInstance(1);
  TestPlug* pFirst = mPlug;
  first->SetParam("1", 0.9);
  first->SetParam("2", 0.0);
  first->SetParam("3", 1.0);
  const auto saved = first->SaveChunk(kTestUniqueID);
  ASSERT_FALSE(saved.empty());

  // The chunk saved from the stereo instance loads into a mono one; mPlug now names this second
  // plug-in while pFirst keeps the first.
  auto second = MakeInstance(0);
  int32_t changesBefore = 0;
  second->Params()->GetNumberOfChanges(&changesBefore);
  ASSERT_EQ(second->LoadChunk(kTestUniqueID, saved), AAX_SUCCESS);
  for (int i = 0; i < kNumTestParams; ++i)
    EXPECT_EQ(mPlug->GetParam(i)->Value(), pFirst->GetParam(i)->Value()) << i;
  EXPECT_EQ(mPlug->mRestores, 1);
  int32_t changesAfter = 0;
  second->Params()->GetNumberOfChanges(&changesAfter);
  EXPECT_GT(changesAfter, changesBefore);
  // Every parameter's new value went to the host's parameter manager.
  ASSERT_EQ(second->mSetRequests.size(), static_cast<size_t>(kNumTestParams));
  for (int i = 0; i < kNumTestParams; ++i)
  {
    EXPECT_EQ(second->mSetRequests[i].first, std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(second->mSetRequests[i].second, pFirst->GetParam(i)->GetNormalized());
  }
}

TEST_F(IPlugAAXTest, ARefusedChunkLeavesTheStateAsItWas)
{
  auto host = MakeInstance(1);
  host->SetParam("1", 0.8);
  auto saved = host->SaveChunk(kTestUniqueID);
  host->SetParam("1", 0.2);
  host->SetParam("2", 1.0);

  // Cut after the first value: the first parameter would load, the others not.
  auto* pRecord = reinterpret_cast<AAX_SPlugInChunk*>(saved.data());
  // One double plus three bytes of the next: the partial record is refused as a whole, so neither
  // parameter, the restore count nor the host's requests change.
  pRecord->fSize = sizeof(double) + 3;
  EXPECT_NE(host->LoadChunk(kTestUniqueID, saved), AAX_SUCCESS);
  EXPECT_DOUBLE_EQ(host->GetParam("1"), 0.2);
  EXPECT_DOUBLE_EQ(host->GetParam("2"), 1.0);
  EXPECT_EQ(mPlug->mRestores, 0);
  EXPECT_TRUE(host->mSetRequests.empty());

  // A negative size is refused too.
  pRecord->fSize = -5;
  EXPECT_NE(host->LoadChunk(kTestUniqueID, saved), AAX_SUCCESS);
  // A null chunk gives the null-object error.
  EXPECT_EQ(host->Params()->SetChunk(kTestUniqueID, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(IPlugAAXTest, ChunkIsNeverWrittenPastTheSizeTheHostWasGiven)
{
  auto host = MakeInstance(1);
  AAX_IEffectParameters* pParams = host->Params();
  uint32_t size = 0;
  ASSERT_EQ(pParams->GetChunkSize(kTestUniqueID, &size), AAX_SUCCESS);
  // The state grows between the two calls.
  mPlug->mExtraStateBytes = 16;
  std::vector<unsigned char> record(AAX_ChunkRecordSize(size) + 16, 0xCD);
  // The record has room for the grown state, yet the data call fails with its own code and writes
  // nothing, since the host was told the smaller size.
  EXPECT_EQ(pParams->GetChunk(kTestUniqueID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20008);
  EXPECT_EQ(record, std::vector<unsigned char>(AAX_ChunkRecordSize(size) + 16, 0xCD));

  // A state that cannot be written: the size stays as it was, the data call fails.
  mPlug->mRefuseToSave = true;
  // Pre-filled to show that GetChunkSize leaves the value alone when the state cannot be saved,
  // while still returning success.
  size = 4321;
  EXPECT_EQ(pParams->GetChunkSize(kTestUniqueID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 4321u);
  // The data call then fails with the same code as for a wrong ID.
  EXPECT_EQ(pParams->GetChunk(kTestUniqueID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20007);
}

TEST_F(IPlugAAXTest, IdleCallsAndTheEditorObject)
{
  auto host = MakeInstance(1);
  host->Params()->TimerWakeup();
  host->Params()->TimerWakeup();
  // Each wake-up runs the plug-in's idle once.
  EXPECT_EQ(mPlug->mIdles, 2);
  ASSERT_NE(host->GUI(), nullptr);
  EXPECT_EQ(host->mGUIInitResult, AAX_SUCCESS);
  int32_t width = 0, height = 0;
  ASSERT_EQ(host->GUI()->GetViewSize(&width, &height), AAX_SUCCESS);
  // With no editor enabled, the view size is 640 by 480.
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

} // namespace

namespace {

TEST_F(IPlugAAXTest, TheViewOpensTheEditorInTheHostsWindowAtItsScaledSize)
{
  auto host = MakeInstance(1);
  mPlug->EnableEditor(2.f);
  AAX_IEffectGUI* pGUI = host->GUI();
  int32_t width = 0, height = 0;
  ASSERT_EQ(pGUI->GetViewSize(&width, &height), AAX_SUCCESS);
  // Scale 2 doubles the 640 by 480 size.
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 960);

  // No parent, or one that names no window: nothing opens and nothing is left behind.
  EXPECT_NE(pGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  // This handle is not among the window log's existing parents, so it names no window.
  EXPECT_NE(pGUI->CreateViewContents(reinterpret_cast<void*>(uintptr_t{0x600001})), AAX_SUCCESS);
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->GetUI(), nullptr);

  const uintptr_t parent = 0x500001;
  // Registering the handle makes the window double accept it as a parent.
  mPlug->mWindowLog.existingParents.insert(parent);
  ASSERT_EQ(pGUI->CreateViewContents(reinterpret_cast<void*>(parent)), AAX_SUCCESS);
  EXPECT_TRUE(mPlug->IsEditorOpen());
  // The editor opened once, in this parent.
  EXPECT_EQ(mPlug->mWindowLog.openedIn, std::vector<uintptr_t>{parent});
  EXPECT_NE(pGUI->CreateViewContents(reinterpret_cast<void*>(parent)), AAX_SUCCESS); // one view at a time

  // The timer wake-up serves the window's events, the idle task and the editor's tick.
  const int idles = mPlug->mIdles;
  host->Params()->TimerWakeup();
  // One wake-up gives one event round, one tick and one idle.
  EXPECT_EQ(mPlug->mWindowLog.eventRounds, 1);
  EXPECT_EQ(mPlug->mWindowLog.ticks, 1);
  EXPECT_EQ(mPlug->mIdles, idles + 1);

  EXPECT_EQ(pGUI->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->mWindowLog.closes, 1);
  host->Params()->TimerWakeup();
  // After the view is deleted, a wake-up no longer serves window events.
  EXPECT_EQ(mPlug->mWindowLog.eventRounds, 1);

  // A view the host leaves open closes with the editor object, before the instance goes.
  ASSERT_EQ(pGUI->CreateViewContents(reinterpret_cast<void*>(parent)), AAX_SUCCESS);
  // Uninitialize on the editor object closes the still-open view, raising the close count to 2.
  pGUI->Uninitialize();
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->mWindowLog.closes, 2);
}

TEST_F(IPlugAAXTest, HostChangesReachTheEditorsControlsAtTheNextWakeUpOnTheMainThread)
{
  auto host = MakeInstance(1);
  mPlug->EnableEditor(1.f);
  const uintptr_t parent = 0x500001;
  mPlug->mWindowLog.existingParents.insert(parent);
  ASSERT_EQ(host->GUI()->CreateViewContents(reinterpret_cast<void*>(parent)), AAX_SUCCESS);
  testutil::ThreadProbeControl* pProbe = mPlug->Probe();
  ASSERT_NE(pProbe, nullptr);
  // Cleared after opening so only the update below is recorded.
  pProbe->mValues.clear();
  pProbe->mThreads.clear();

  // The update comes from another thread, and join ensures it has finished before the checks.
  std::thread([&] {
    EXPECT_EQ(host->Params()->UpdateParameterNormalizedValue("1", 0.75, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
  }).join();
  // The control is not touched on the updating thread.
  EXPECT_TRUE(pProbe->mValues.empty());
  host->Params()->TimerWakeup();
  EXPECT_EQ(pProbe->mValues, std::vector<double>{0.75});
  // Every call the probe recorded ran on the test's own thread, where TimerWakeup was called.
  EXPECT_TRUE(pProbe->AllOn(std::this_thread::get_id()));
}

} // namespace
