// Sheercut.aaxplugin as a host sees it: the bundle's shared object is loaded, asked for its
// effect description, and its instances are created, rendered, saved and restored through the
// host double, then everything is unloaded. Where a virtual X server is at hand (SHEERCUT_XVFB),
// the editor view opens in a host window of the test's.

#if defined(SHEERCUT_XVFB)
#include "util/XServer.h" // before GoogleTest: see there
#include "tools/host/HostEditorWindow.h"
#include "util/PngPixels.h"
#include "util/TempFolder.h"
#endif

#include "util/AAXTestHost.h"
#include "plugin/Sheercut.h"
#include "util/AllocationCounter.h"
#include "util/DamagedStates.h"
#include "util/StateText.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using testutil::AAXCollectionDouble;
using testutil::AAXComponentDouble;
using testutil::AAXHostInstance;

namespace {

// Four-character type ID, used below as the one chunk ID the instance answers to.
constexpr AAX_CTypeID kSheercutID = AAX_MakeTypeID('K', 'S', '8', '4');
// Parameter count. The round-trip test expects one set request per parameter, with IDs "1" to
// "149" in order.
constexpr int kNumParams = 149;

// The loaded bundle and the description it gave; unloaded when destroyed.
class LoadedBundle
{
public:
  LoadedBundle()
  {
    // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here instead of at
    // first call. RTLD_LOCAL keeps the bundle's symbols out of later lookups.
    mHandle = dlopen(SHEERCUT_AAX_BINARY, RTLD_NOW | RTLD_LOCAL);
    if (!mHandle)
    {
      mError = dlerror();
      return;
    }
    using DescribeProc = AAX_Result (*)(AAX_ICollection*);
    auto describe = reinterpret_cast<DescribeProc>(dlsym(mHandle, "GetEffectDescriptions"));
    if (!describe)
    {
      mError = "GetEffectDescriptions is not exported";
      return;
    }
    // Fills mCollection with what the bundle describes. The result code is kept for
    // DescribesTheEffect to check.
    mDescribeResult = describe(&mCollection);
  }
  ~LoadedBundle()
  {
    // Unloads the code that every instance made from this bundle runs. Instances must be destroyed
    // first, which holds wherever they are declared after the bundle or live in a test body.
    if (mHandle)
      dlclose(mHandle);
  }

  // A handle alone is not enough: a bundle without the describe export counts as not loaded.
  bool Loaded() const { return mHandle && mError.empty(); }
  const std::string& Error() const { return mError; }
  AAX_Result DescribeResult() const { return mDescribeResult; }
  const AAXCollectionDouble& Collection() const { return mCollection; }
  // No bounds check. SetUp asserts there are exactly two components.
  const AAXComponentDouble& Algorithm(int i) const { return *mCollection.Effect()->mComponents[static_cast<size_t>(i)]; }

  // An instance of algorithm 0 (mono) or 1 (stereo).
  std::unique_ptr<AAXHostInstance> MakeInstance(int algorithm, float sampleRate = 48000.f) const
  {
    return std::make_unique<AAXHostInstance>(*mCollection.Effect(), Algorithm(algorithm), sampleRate);
  }

private:
  void* mHandle = nullptr;
  std::string mError;
  AAXCollectionDouble mCollection;
  // Stays -1 when loading or the export lookup failed.
  AAX_Result mDescribeResult = -1;
};

class AAXDeliverableTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A failed assertion in SetUp skips the test body, so tests can use the collection and both
    // algorithms without checking again.
    ASSERT_TRUE(mBundle.Loaded()) << mBundle.Error();
    ASSERT_NE(mBundle.Collection().Effect(), nullptr);
    ASSERT_EQ(mBundle.Collection().Effect()->mComponents.size(), 2u);
  }

  LoadedBundle mBundle;
};

// The identifier of the parameter with this name, or "".
std::string FindParamID(AAXHostInstance& host, const char* name)
{
  // Linear scan by exact name that returns the first match. IDs and names longer than the 32- and
  // 64-byte buffers would be cut.
  int32_t count = 0;
  host.Params()->GetNumberOfParameters(&count);
  for (int32_t i = 0; i < count; ++i)
  {
    char id[32] = {};
    char paramName[64] = {};
    host.Params()->GetParameterIDFromIndex(i, id, sizeof(id));
    host.Params()->GetParameterName(id, paramName, sizeof(paramName));
    if (std::string(paramName) == name)
      return id;
  }
  return "";
}

std::vector<std::vector<float>> Noise(int nChannels, int nFrames, float level, unsigned seed)
{
  // Seeded, so each seed gives the same noise on every run.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-level, level);
  std::vector<std::vector<float>> channels(static_cast<size_t>(nChannels), std::vector<float>(static_cast<size_t>(nFrames)));
  for (auto& channel : channels)
    for (float& x : channel)
      x = uniform(random);
  return channels;
}

std::vector<float*> Pointers(std::vector<std::vector<float>>& channels)
{
  // The pointers stay valid only while the vectors are not resized or destroyed.
  std::vector<float*> pointers;
  for (auto& channel : channels)
    pointers.push_back(channel.data());
  return pointers;
}

TEST_F(AAXDeliverableTest, DescribesTheEffect)
{
  const AAXCollectionDouble& collection = mBundle.Collection();
  EXPECT_EQ(mBundle.DescribeResult(), AAX_SUCCESS);
  EXPECT_TRUE(collection.mAssertions.empty());
  EXPECT_EQ(collection.mEffects[0].first, "com.Kestrune.aax.Sheercut");
  EXPECT_EQ(collection.mManufacturerName, "Kestrune");
  EXPECT_EQ(collection.mPackageVersion, 0x10003u);
  EXPECT_EQ(collection.mPackageNames, std::vector<std::string>{"Sheercut"});

  const auto& effect = *collection.Effect();
  EXPECT_EQ(effect.mNames, std::vector<std::string>{"Sheercut"});
  EXPECT_EQ(effect.mCategories, std::vector<uint32_t>{2});
  ASSERT_EQ(effect.mProcs.size(), 2u);
  EXPECT_EQ(effect.mProcs[0].id, AAX_eProcPtrID_Create_EffectParameters);
  EXPECT_EQ(effect.mProcs[1].id, AAX_eProcPtrID_Create_EffectGUI);
  ASSERT_FALSE(effect.mMeters.empty());
  for (const auto& meter : effect.mMeters)
  {
    EXPECT_EQ(meter.id, 0x4752434Cu); // 'GRCL'
    EXPECT_EQ(meter.name, "Gain Reduction Meter");
    EXPECT_EQ(meter.properties->Get(AAX_eProperty_Meter_Type), 2);
    EXPECT_EQ(meter.properties->Get(AAX_eProperty_Meter_Orientation), 1);
  }
}

TEST_F(AAXDeliverableTest, TwoAlgorithmsMonoAndStereo)
{
  struct Expected
  {
    uint32_t native;
    uint32_t audioSuite;
    int64_t stem;
  };
  const Expected expected[] = {{0x49454631, 0x49454131, 0x1},      // 'IEF1', 'IEA1', mono
                               {0x49454632, 0x49454132, 0x10002}}; // 'IEF2', 'IEA2', stereo
  for (int i = 0; i < 2; ++i)
  {
    const AAXComponentDouble& algorithm = mBundle.Algorithm(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_PlugInID_Native), expected[i].native);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_PlugInID_AudioSuite), expected[i].audioSuite);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_InputStemFormat), expected[i].stem);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_OutputStemFormat), expected[i].stem);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_ManufacturerID), 0x4B535452); // 'KSTR'
    EXPECT_EQ(algorithm.Property(AAX_eProperty_ProductID), 0x4B533834);      // 'KS84'
    EXPECT_EQ(algorithm.Property(AAX_eProperty_CanBypass), 1);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_SupportsMultiMono), 1);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_UsesHostGeneratedGUI), 0);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_LatencyContribution), 0);
    EXPECT_EQ(algorithm.Property(AAX_eProperty_HybridInputStemFormat), -1); // none: not said
    EXPECT_NE(algorithm.mProc, nullptr);

    // One gain-reduction meter tap, the transport node, no MIDI in or out, no side chain.
    const auto* pMeters = algorithm.Find(AAXComponentDouble::EField::kMeters);
    ASSERT_NE(pMeters, nullptr);
    EXPECT_EQ(pMeters->meterIDs, std::vector<AAX_CTypeID>{0x4752434C});
    const auto nodes = algorithm.FindAll(AAXComponentDouble::EField::kMIDINode);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->nodeType, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(nodes[0]->name, "Transport");
    EXPECT_EQ(algorithm.Find(AAXComponentDouble::EField::kSideChainIn), nullptr);
    EXPECT_TRUE(algorithm.FindAll(AAXComponentDouble::EField::kAuxOutput).empty());
  }
}

TEST_F(AAXDeliverableTest, MeterShowsNoReductionAfterEveryProcessedBlock)
{
  for (int algorithm : {0, 1})
  {
    auto host = mBundle.MakeInstance(algorithm);
    ASSERT_EQ(host->mInitResult, AAX_SUCCESS);
    ASSERT_EQ(host->NInputs(), algorithm + 1);
    // The seed changes per block size, so each block gets different noise.
    unsigned seed = 1;
    for (int nFrames : {64, 1, 1024, 2500, 333})
    {
      auto in = Noise(host->NInputs(), nFrames, 1.5f, seed++);
      // Output is prefilled with 9. Any sample the render leaves unwritten fails the bound of 4
      // below.
      std::vector<std::vector<float>> out(in.size(), std::vector<float>(static_cast<size_t>(nFrames), 9.f));
      // Reset to the double's untouched marker before each block, so an exact 0 afterwards proves
      // this block wrote the meter. Block sizes 1 and 2500 are included.
      host->mMeters[0] = AAXHostInstance::kMeterUntouched;
      host->Render(Pointers(in), Pointers(out), nFrames);
      EXPECT_EQ(host->mMeters[0], 0.0f) << nFrames << " frames";
      for (const auto& channel : out)
        for (float x : channel)
          ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 4.f);
    }
  }
}

TEST_F(AAXDeliverableTest, MasterBypassPassesTheInputAndKeepsTheMeter)
{
  auto host = mBundle.MakeInstance(1);
  ASSERT_EQ(host->SetParam("MasterBypassID", 1.0), AAX_SUCCESS);
  // Level 1.5 on two channels for 700 frames.
  auto in = Noise(2, 700, 1.5f, 11); // well above the ceiling: processing would change it
  std::vector<std::vector<float>> out(2, std::vector<float>(700, 0.f));
  // A value the processing itself would not write. Bypass must leave it as it is.
  host->mMeters[0] = 0.75f;
  host->Render(Pointers(in), Pointers(out), 700);
  EXPECT_EQ(out, in);
  EXPECT_EQ(host->mMeters[0], 0.75f);

  ASSERT_EQ(host->SetParam("MasterBypassID", 0.0), AAX_SUCCESS);
  host->Render(Pointers(in), Pointers(out), 700);
  EXPECT_NE(out, in);
  // Once bypass is off, the meter is written again and reads 0.
  EXPECT_EQ(host->mMeters[0], 0.0f);
}

TEST_F(AAXDeliverableTest, RenderAllocatesNothing)
{
  for (int algorithm : {0, 1})
  {
    auto host = mBundle.MakeInstance(algorithm);
    // Marked as playing so the render runs with the transport on.
    host->mPlaying = true;
    auto in = Noise(host->NInputs(), 2500, 1.2f, 5);
    std::vector<std::vector<float>> out(in.size(), std::vector<float>(2500));
    const auto ins = Pointers(in);
    const auto outs = Pointers(out);
    // The first block is rendered before counting starts. Only the blocks after it, of 2500, 64, 1
    // and 256 frames, must not allocate.
    host->Render(ins, outs, 2500); // the first block after set-up
    testutil::CountAllocations count;
    for (int nFrames : {2500, 64, 1})
      host->Render(ins, outs, nFrames);
    // The bypass change goes through the parameter manager mid-stream, so the switch must not
    // allocate either.
    host->Params()->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter);
    host->Render(ins, outs, 256);
    EXPECT_EQ(count.Count(), 0u) << "algorithm " << algorithm;
  }
}

TEST_F(AAXDeliverableTest, ChunkCallsAnswerWithTheirCodes)
{
  auto host = mBundle.MakeInstance(1);
  AAX_IEffectParameters* pParams = host->Params();
  int32_t nChunks = 0;
  EXPECT_EQ(pParams->GetNumberOfChunks(&nChunks), AAX_SUCCESS);
  EXPECT_EQ(nChunks, 1);
  AAX_CTypeID id = 0;
  EXPECT_EQ(pParams->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kSheercutID);
  // Set to a nonzero value first, so the reset to 0 on the out-of-range index is observed.
  id = 0x12345678;
  EXPECT_EQ(pParams->GetChunkIDFromIndex(1, &id), -20006);
  EXPECT_EQ(id, 0u);

  const AAX_CTypeID otherID = AAX_MakeTypeID('K', 'S', 'T', 'R');
  // Starts at 99 to show that an unknown chunk ID also zeroes the size.
  uint32_t size = 99;
  EXPECT_EQ(pParams->GetChunkSize(otherID, &size), -20007);
  EXPECT_EQ(size, 0u);
  // Filled with 0x5A, so an unchanged record after GetChunk with a foreign ID proves nothing was
  // written.
  std::vector<unsigned char> record(AAX_ChunkRecordSize(16), 0x5A);
  EXPECT_EQ(pParams->GetChunk(otherID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20007);
  EXPECT_EQ(record, std::vector<unsigned char>(AAX_ChunkRecordSize(16), 0x5A));
  EXPECT_EQ(pParams->SetChunk(otherID, reinterpret_cast<AAX_SPlugInChunk*>(record.data())), -20007);

  ASSERT_EQ(pParams->GetChunkSize(kSheercutID, &size), AAX_SUCCESS);
  EXPECT_GT(size, 0u);
}

TEST_F(AAXDeliverableTest, StateRoundTripThroughTheChunk)
{
  auto first = mBundle.MakeInstance(1);
  // A few parameters away from their defaults, of several kinds: those a host cannot automate
  // come from an edited saved state (plain values), the others from the host.
  const std::vector<std::pair<const char*, double>> fromState = {
    {"Enable MB", 1.0}, {"MB filter slope", 1.0}, {"Peak display speed", 3.0}};
  AAX_Result result = -1;
  auto edited = first->SaveChunk(kSheercutID, &result);
  ASSERT_EQ(result, AAX_SUCCESS);
  for (const auto& change : fromState)
  {
    edited = testutil::WithParamValue(edited, change.first, change.second);
    ASSERT_FALSE(edited.empty()) << change.first;
  }
  // Loading the edited state makes the later saved chunk hold these plain values alongside the
  // host-set ones.
  ASSERT_EQ(first->LoadChunk(kSheercutID, edited), AAX_SUCCESS);
  const std::vector<std::pair<const char*, double>> changes = {
    {"MB output volume", 0.8}, {"MB co freq 1", 0.3}, {"Enable MB", 1.0}, {"MB filter slope", 1.0},
    {"Delta mode", 1.0},       {"Peak display speed", 0.5}};
  for (const auto& change : changes)
  {
    const std::string id = FindParamID(*first, change.first);
    ASSERT_FALSE(id.empty()) << change.first;
    ASSERT_EQ(first->SetParam(id, change.second), AAX_SUCCESS);
  }
  const auto saved = first->SaveChunk(kSheercutID, &result);
  ASSERT_EQ(result, AAX_SUCCESS);

  // The stereo instance's state is loaded into a mono instance.
  auto second = mBundle.MakeInstance(0);
  int32_t changesBefore = 0;
  second->Params()->GetNumberOfChanges(&changesBefore);
  ASSERT_EQ(second->LoadChunk(kSheercutID, saved), AAX_SUCCESS);
  int32_t changesAfter = 0;
  second->Params()->GetNumberOfChanges(&changesAfter);
  // Loading must raise the host's change counter.
  EXPECT_GT(changesAfter, changesBefore);

  // Exactly one set request per parameter, in index order, each carrying the value the instance
  // then holds.
  ASSERT_EQ(second->mSetRequests.size(), static_cast<size_t>(kNumParams));
  for (int i = 0; i < kNumParams; ++i)
  {
    const std::string id = std::to_string(i + 1);
    // Plain values travel as text with three decimals: the last digits of a normalised value may move.
    EXPECT_NEAR(second->GetParam(id), first->GetParam(id), 1e-6) << id;
    EXPECT_EQ(second->mSetRequests[static_cast<size_t>(i)].first, id);
    EXPECT_EQ(second->mSetRequests[static_cast<size_t>(i)].second, second->GetParam(id)) << id;
  }
  for (const auto& change : changes)
    EXPECT_NEAR(second->GetParam(FindParamID(*second, change.first)), change.second, 1e-3) << change.first;
}

// A chunk record holding the container, as a host hands it back.
std::vector<unsigned char> ChunkRecord(const std::vector<unsigned char>& container)
{
  // AAX_ChunkRecordSize gives the header plus data length. fSize holds only the data length, and
  // the rest of the record starts zeroed.
  std::vector<unsigned char> record(AAX_ChunkRecordSize(container.size()), 0);
  auto* pChunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  pChunk->fSize = static_cast<int32_t>(container.size());
  pChunk->fChunkID = kSheercutID;
  if (!container.empty())
    std::memcpy(pChunk->fData, container.data(), container.size());
  return record;
}

// Every damaged form of a state: refused with an error code, and the instance's parameters and
// A/B store (what it saves next) exactly as they were; the host hears of no change.
TEST_F(AAXDeliverableTest, DamagedStatesAreRefusedAndChangeNothing)
{
  // A plugin object without a host, used only to build state containers: container 1 is loaded
  // first, and the damaged forms are built from container 2.
  Sheercut headless{iplug::InstanceInfo{}};
  auto host = mBundle.MakeInstance(1);
  ASSERT_EQ(host->LoadChunk(kSheercutID, ChunkRecord(testutil::DistinctStateContainer(headless, 1))), AAX_SUCCESS);
  // Snapshot of what the instance saves before any damaged load. Each refusal must leave the saved
  // chunk byte-identical to it.
  const auto before = host->SaveChunk(kSheercutID);
  ASSERT_FALSE(before.empty());
  int32_t changesBefore = 0;
  host->Params()->GetNumberOfChanges(&changesBefore);
  const size_t setRequestsBefore = host->mSetRequests.size();

  const auto damaged = testutil::MakeDamagedStates(testutil::DistinctStateContainer(headless, 2));
  // At least 41 damaged forms are expected, so a generator producing too few cannot pass silently.
  ASSERT_GT(damaged.size(), 40u);
  for (const auto& state : damaged)
  {
    SCOPED_TRACE(state.what);
    EXPECT_NE(host->LoadChunk(kSheercutID, ChunkRecord(state.bytes)), AAX_SUCCESS);
    EXPECT_TRUE(host->SaveChunk(kSheercutID) == before);
  }
  int32_t changesAfter = 0;
  host->Params()->GetNumberOfChanges(&changesAfter);
  EXPECT_EQ(changesAfter, changesBefore);
  EXPECT_EQ(host->mSetRequests.size(), setRequestsBefore);
}

TEST_F(AAXDeliverableTest, LatencyIsToldAtInitializeAndStaysWhileNothingChangesIt)
{
  for (float rate : {44100.f, 96000.f})
  {
    auto host = mBundle.MakeInstance(1, rate);
    // One latency report, of 0, made during initialisation.
    EXPECT_EQ(host->mLatencies, std::vector<int32_t>{0}) << rate; // no oversampling by default
    int32_t latency = -1;
    host->GetSignalLatency(&latency);
    EXPECT_EQ(latency, 0);

    // "OS mode" cannot be automated: the host's attempt changes neither processing nor latency.
    const std::string osMode = FindParamID(*host, "OS mode");
    ASSERT_FALSE(osMode.empty());
    bool automatable = true;
    ASSERT_EQ(host->Params()->GetParameterIsAutomatable(osMode.c_str(), &automatable), AAX_SUCCESS);
    EXPECT_FALSE(automatable);
    // Result not checked. What matters is that the value is echoed back unchanged.
    host->SetParam(osMode, 0.5);
    auto in = Noise(2, 256, 0.5f, 3);
    std::vector<std::vector<float>> out(2, std::vector<float>(256));
    host->Render(Pointers(in), Pointers(out), 256);
    EXPECT_EQ(host->mLatencies, std::vector<int32_t>{0}) << rate;
    // The value stays, and the host's parameter manager is told it back.
    EXPECT_EQ(host->GetParam(osMode), 0.0);
    ASSERT_FALSE(host->mSetRequests.empty());
    // The last set request sends the unchanged 0 back for this parameter.
    EXPECT_EQ(host->mSetRequests.back(), std::make_pair(osMode, 0.0));
  }
}

// A session saved with oversampling on: Pro Tools learns the latency from the first block after
// the state arrives, without an idle call, and the delay is what it learns.
TEST_F(AAXDeliverableTest, LatencyAfterAStateLoadIsTheImpulseDelay)
{
  auto host = mBundle.MakeInstance(1);
  AAX_Result result = -1;
  // The saved state is edited to set "OS mode" to 2 and then loaded, without any idle or timer
  // call.
  const auto state = testutil::WithParamValue(host->SaveChunk(kSheercutID, &result), "OS mode", 2.0);
  ASSERT_FALSE(state.empty());
  ASSERT_EQ(host->LoadChunk(kSheercutID, state), AAX_SUCCESS);

  constexpr int kImpulseAt = 700;
  std::vector<std::vector<float>> in(2, std::vector<float>(4096, 0.f));
  // An impulse only on channel 0.
  in[0][kImpulseAt] = 1e-3f;
  std::vector<std::vector<float>> out(2, std::vector<float>(4096));
  // Sixteen 256-frame blocks. The latency in effect is the one last reported during these renders.
  for (int start = 0; start < 4096; start += 256)
    host->Render({in[0].data() + start, in[1].data() + start}, {out[0].data() + start, out[1].data() + start}, 256);
  ASSERT_FALSE(host->mLatencies.empty());
  const int32_t latency = host->mLatencies.back();
  EXPECT_GT(latency, 0);
  // Largest absolute sample, first if tied. Its index must equal the impulse position plus the
  // reported latency.
  const auto peak = std::max_element(out[0].begin(), out[0].end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_EQ(peak - out[0].begin(), kImpulseAt + latency);
}

TEST_F(AAXDeliverableTest, TheEditorViewHasTheEditorsSizeAndAWindowThatDoesNotExistOpensNothing)
{
  auto host = mBundle.MakeInstance(1);
  ASSERT_NE(host->GUI(), nullptr);
  ASSERT_EQ(host->mGUIInitResult, AAX_SUCCESS);
  int32_t width = 0, height = 0;
  ASSERT_EQ(host->GUI()->GetViewSize(&width, &height), AAX_SUCCESS);
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 720);
  // No X window has this id (or there is no display at all).
  EXPECT_NE(host->GUI()->CreateViewContents(reinterpret_cast<void*>(uintptr_t{0x1fffffe})), AAX_SUCCESS);
  EXPECT_NE(host->GUI()->CreateViewContents(nullptr), AAX_SUCCESS);
  // Deleting view contents that were never created still succeeds, and the timer works without a
  // view.
  EXPECT_EQ(host->GUI()->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_EQ(host->Params()->TimerWakeup(), AAX_SUCCESS);
}

#if defined(SHEERCUT_XVFB)
TEST_F(AAXDeliverableTest, TheEditorViewOpensInTheHostsWindowAndTheTimerServesIt)
{
  // Skipped, not failed, when the shared virtual X server is not running.
  if (!testutil::SharedXServer(SHEERCUT_XVFB).Running())
    GTEST_SKIP() << "the virtual X server did not start";
  auto host = mBundle.MakeInstance(1);
  int32_t width = 0, height = 0;
  ASSERT_EQ(host->GUI()->GetViewSize(&width, &height), AAX_SUCCESS);
  sheercut_host::HostEditorWindow window;
  std::string error;
  ASSERT_TRUE(window.Create("aax view", width, height, error)) << error;
  window.Show();
  ASSERT_EQ(host->GUI()->CreateViewContents(reinterpret_cast<void*>(uintptr_t{window.GetWindowID()})), AAX_SUCCESS);
  // Ten timer wakeups with event processing and 20 ms pauses give the editor time to draw before
  // the capture.
  for (int i = 0; i < 10; ++i)
  {
    EXPECT_EQ(host->Params()->TimerWakeup(), AAX_SUCCESS);
    window.ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  testutil::TempFolder folder;
  const std::string path = folder / "view.png";
  ASSERT_TRUE(window.SaveAsPNG(path));
  // Pixels are read back from the saved PNG and checked at two points for the editor's colours.
  const testutil::PngPixels image(path);
  ASSERT_TRUE(image.Valid());
  EXPECT_EQ(image.At(700, 10), iplug::igraphics::IColor(255, 40, 42, 44)); // the editor's top bar
  EXPECT_EQ(image.At(480, 700), iplug::igraphics::IColor(255, 20, 22, 24));
  EXPECT_EQ(host->GUI()->DeleteViewContents(), AAX_SUCCESS);
}
#endif

TEST(AAXDeliverable, LoadsProcessesAndUnloadsRepeatedly)
{
  for (int round = 0; round < 3; ++round)
  {
    // Declared before the instances, so each round destroys them before the bundle is unloaded.
    LoadedBundle bundle;
    ASSERT_TRUE(bundle.Loaded()) << bundle.Error();
    auto mono = bundle.MakeInstance(0, 44100.f);
    auto stereo = bundle.MakeInstance(1, 96000.f);
    auto in = Noise(2, 512, 0.5f, 7);
    std::vector<std::vector<float>> out(2, std::vector<float>(512));
    auto inPtrs = Pointers(in);
    auto outPtrs = Pointers(out);
    mono->Render({inPtrs[0]}, {outPtrs[0]}, 512);
    stereo->Render(inPtrs, outPtrs, 512);
    // A timer call between rendering and unloading. The meter must still read 0.
    stereo->Params()->TimerWakeup();
    EXPECT_EQ(stereo->mMeters[0], 0.0f);
  }
}

TEST(AAXDeliverable, TheEditorIsMadeAgainAfterTheBundleWasUnloadedAndLoaded)
{
  // Each round lays the editor out (its pictures drawn by the SVG library), whether or not a
  // window opens, and unloads the bundle at its end, as a host that rescans its plug-ins does.
  for (int round = 0; round < 3; ++round)
  {
    LoadedBundle bundle;
    ASSERT_TRUE(bundle.Loaded()) << bundle.Error();
    auto host = bundle.MakeInstance(1);
    ASSERT_NE(host->GUI(), nullptr);
    // The result is ignored: the editor is built whether or not a window opens.
    host->GUI()->CreateViewContents(reinterpret_cast<void*>(uintptr_t{0x1fffffe}));
    int32_t width = 0, height = 0;
    EXPECT_EQ(host->GUI()->GetViewSize(&width, &height), AAX_SUCCESS) << round;
    EXPECT_EQ(width, 960) << round;
  }
}

} // namespace

#if defined(SHEERCUT_XVFB)
// Under LeakSanitizer: cairo and fontconfig keep their per-display records and font caches to the
// end of the process; the editor draws with them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcairo.so\nleak:libfontconfig.so\n"; }
#endif
