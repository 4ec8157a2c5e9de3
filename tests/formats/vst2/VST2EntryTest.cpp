// The VST2 Sheercut.so as a VST2 host finds it: both entry names, the identity in the AEffect
// record and the dispatcher, program slots, chunks, the gain-reduction vendor call and the host
// bypass.

#include "plugin/Sheercut.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST2HostedPlugin.h"
#include "util/RenderModeSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace sheercut_host;

namespace {

class VST2EntryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    mModule = PluginModule::Load(SHEERCUT_VST2_PATH, error);
    ASSERT_NE(mModule, nullptr) << error;
    mPlugin = std::make_unique<VST2HostedPlugin>(mModule, error);
    ASSERT_TRUE(mPlugin->IsValid()) << error;
    mEffect = mPlugin->GetAEffect();
  }

  std::string Text(int opcode, int index = 0)
  {
    char text[256] = {};
    mPlugin->Dispatch(opcode, index, 0, text);
    return text;
  }

  std::shared_ptr<PluginModule> mModule;
  std::unique_ptr<VST2HostedPlugin> mPlugin;
  AEffect* mEffect = nullptr;
};

VstIntPtr NoHost(AEffect*, int, int, VstIntPtr, void*, float)
{
  return 0;
}

} // namespace

TEST_F(VST2EntryTest, IdentityComesFromThePlugInsConfiguration)
{
  EXPECT_EQ(mEffect->magic, 0x56737450);     // 'VstP'
  EXPECT_EQ(mEffect->uniqueID, 0x4B533834);  // 'KS84'
  EXPECT_EQ(mEffect->version, 1030);
  EXPECT_EQ(mEffect->numParams, 149);
  EXPECT_EQ(mEffect->numPrograms, 1);
  EXPECT_EQ(mEffect->numInputs, 2);
  EXPECT_EQ(mEffect->numOutputs, 2);
  // Has editor, replacing, double replacing, program chunks, mono.
  EXPECT_EQ(mEffect->flags, 1 | 16 | 4096 | 32 | 8);
  EXPECT_EQ(mEffect->initialDelay, 0);
  EXPECT_EQ(mEffect->float1, 1.f);
  EXPECT_EQ(mPlugin->Dispatch(effGetVendorVersion), 1030);
  EXPECT_EQ(mPlugin->Dispatch(effGetPlugCategory), 4);
  EXPECT_EQ(Text(effGetEffectName), "Sheercut");
  EXPECT_EQ(Text(effGetProductString), "Sheercut");
  EXPECT_EQ(Text(effGetVendorString), "Kestrune");
}

TEST_F(VST2EntryTest, BothEntryNamesCreateAnInstance)
{
  using EntryProc = AEffect* (*)(audioMasterCallback);
  for (const char* name : {"VSTPluginMain", "main"})
  {
    auto entry = reinterpret_cast<EntryProc>(mModule->FindSymbol(name));
    ASSERT_NE(entry, nullptr) << name;
    AEffect* pEffect = entry(NoHost);
    ASSERT_NE(pEffect, nullptr) << name;
    EXPECT_EQ(pEffect->uniqueID, 0x4B533834);
    pEffect->dispatcher(pEffect, effClose, 0, 0, nullptr, 0.f);
  }
  EXPECT_EQ(mModule->FindSymbol("clap_entry"), nullptr);
}

TEST_F(VST2EntryTest, FreshInstanceHasOneProgramSlotFilledByItsConstruction)
{
  // The construction filled the slot (with "Init", there being no default preset in the test's
  // data folder), so the entry left it alone: only a slot without a state becomes "Empty".
  EXPECT_EQ(mEffect->numPrograms, 1);
  char name[64] = {};
  EXPECT_EQ(mPlugin->Dispatch(effGetProgramNameIndexed, 0, 0, name), 1);
  EXPECT_STREQ(name, "Init");
  EXPECT_EQ(mPlugin->Dispatch(effGetProgram), 0);
  EXPECT_EQ(mPlugin->Dispatch(effGetProgramNameIndexed, 1, 0, name), 0);
}

TEST_F(VST2EntryTest, ProgramChunkIsTheHeaderAndTheContainer)
{
  mPlugin->SetParamValue(kMBCeil_dBFS, 0.25f);
  std::vector<unsigned char> chunk;
  ASSERT_TRUE(mPlugin->GetChunk(false, chunk));
  ASSERT_GE(chunk.size(), 8u);
  EXPECT_EQ(std::vector<unsigned char>(chunk.begin(), chunk.begin() + 8),
            std::vector<unsigned char>({0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));

  // Without the header the container alone is read from its start.
  std::vector<unsigned char> container(chunk.begin() + 8, chunk.end());
  std::string error;
  VST2HostedPlugin fresh(mModule, error);
  ASSERT_EQ(fresh.SetChunk(false, container), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(fresh.GetParamValue(kMBCeil_dBFS)), 0.25f);
}

TEST_F(VST2EntryTest, BankChunkCarriesTheProgramSlotsIntoAFreshInstance)
{
  mPlugin->SetParamValue(kClipStageBase + kStageMix_pct, 0.5f);
  char name[] = "Loud";
  mPlugin->Dispatch(effSetProgramName, 0, 0, name);
  std::vector<unsigned char> bank;
  ASSERT_TRUE(mPlugin->GetChunk(true, bank));

  std::string error;
  VST2HostedPlugin fresh(mModule, error);
  ASSERT_EQ(fresh.SetChunk(true, bank), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(fresh.GetParamValue(kClipStageBase + kStageMix_pct)), 0.5f);
  char freshName[64] = {};
  fresh.Dispatch(effGetProgramName, 0, 0, freshName);
  EXPECT_STREQ(freshName, "Loud");
}

TEST_F(VST2EntryTest, GainReductionVendorCallAnswersZeroDecibels)
{
  for (bool bypassed : {false, true, false})
  {
    EXPECT_TRUE(mPlugin->SetBypass(bypassed));
    float db = 99.f;
    EXPECT_EQ(mPlugin->Dispatch(effVendorSpecific, 0x50726553, 0x47526442, &db), 1); // 'PreS', 'GRdB'
    EXPECT_EQ(db, 0.f);
  }
  float db = 99.f;
  EXPECT_EQ(mPlugin->Dispatch(effVendorSpecific, 0x50726553, 0x12345678, &db), 0);
  EXPECT_EQ(db, 99.f);
}

TEST_F(VST2EntryTest, HostBypassIsAcceptedEveryTimeAndAudioKeepsFlowing)
{
  ASSERT_TRUE(mPlugin->Activate(48000.0, 64));
  std::vector<float> l(64, 0.1f), r(64, 0.1f), outL(64), outR(64);
  float* in[2] = {l.data(), r.data()};
  float* out[2] = {outL.data(), outR.data()};
  for (VstIntPtr value : {1, 1, 0, 0, 2, -1})
  {
    EXPECT_EQ(mPlugin->Dispatch(iplug::vst2::kEffSetBypass, 0, value), 1) << value;
    EXPECT_TRUE(mPlugin->Process(in, out, 64));
  }
  // The plug-in's own bypass parameter stays an ordinary parameter.
  EXPECT_EQ(mEffect->numParams, 149);
}

TEST_F(VST2EntryTest, TheEditorIsOfferedAtItsSizeAndAWindowThatDoesNotExistOpensNothing)
{
  EXPECT_EQ(mEffect->flags & effFlagsHasEditor, effFlagsHasEditor);
  EXPECT_TRUE(mPlugin->HasEditor());
  ERect* pRect = nullptr;
  ASSERT_EQ(mPlugin->Dispatch(effEditGetRect, 0, 0, &pRect), 1);
  ASSERT_NE(pRect, nullptr);
  EXPECT_EQ(pRect->left, 0);
  EXPECT_EQ(pRect->top, 0);
  EXPECT_EQ(pRect->right, 960);
  EXPECT_EQ(pRect->bottom, 720);
  // No X window has this id (or there is no display at all): the editor stays closed.
  EXPECT_EQ(mPlugin->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x2400007})), 0);
  EXPECT_EQ(mPlugin->Dispatch(effEditIdle), 0);
  EXPECT_EQ(mPlugin->Dispatch(effEditClose), 0);
}

// The host's process level turns offline and back while the plug-in runs (none online, 8x
// offline): the block that first reads the new level runs the new factor, the effect record's
// initialDelay is the delay applied from that block on, and the host hears of the change through
// audioMasterIOChanged from its idle call, not from the audio thread.
TEST_F(VST2EntryTest, ProcessLevelSwitchChangesTheDelayAtThatBlockAndReportsIt)
{
  ASSERT_TRUE(mPlugin->LoadState(testutil::StateWithOversampling(0, 4)));
  ASSERT_TRUE(mPlugin->Activate(48000.0, 64));
  EXPECT_EQ(testutil::ImpulseDelay(*mPlugin, 64), mPlugin->GetLatency());
  int lastDelay = mPlugin->GetLatency();
  for (bool offline : {true, false, true})
  {
    const int reports = mPlugin->mIOChangedCalls;
    ASSERT_TRUE(mPlugin->SetOffline(offline));
    const int delay = testutil::ImpulseDelay(*mPlugin, 64);
    EXPECT_NE(delay, lastDelay) << offline;
    EXPECT_EQ(mPlugin->GetLatency(), delay) << offline;
    EXPECT_EQ(mPlugin->mIOChangedCalls, reports) << offline;
    mPlugin->Idle();
    EXPECT_EQ(mPlugin->mIOChangedCalls, reports + 1) << offline;
    lastDelay = delay;
  }
}

// A host that keeps its own copy of every parameter in a project, as text of six significant
// digits (Qtractor), sets each one back after the chunk as it opens the project. The copies of
// values the host cannot change (a GUI scale dragged to 1.345679, oversampling, multiband) are no
// change, and the host hears nothing back, which it would take for an edit; a real change still
// is answered with the value in force.
TEST_F(VST2EntryTest, AHostSettingBackItsOwnCopiesAfterTheChunkHearsNothingBack)
{
  Sheercut source{iplug::InstanceInfo{}};
  const std::pair<int, double> values[] = {{kGUIScale, 1.345679}, {kOSMode, 2}, {kEnableMultiBand, 1},
                                           {kPeakDisplaySpeed, 5}, {kMB0CrossOverFreq, 317}};
  for (const auto& [idx, value] : values)
    source.SetParameterValue(idx, source.GetParam(idx)->ToNormalized(value));
  iplug::IByteChunk chunk;
  ASSERT_TRUE(source.SerializeState(chunk));
  ASSERT_TRUE(mPlugin->LoadState(std::vector<unsigned char>(chunk.GetData(), chunk.GetData() + chunk.Size())));
  for (int i = 0; i < mEffect->numParams; ++i)
  {
    char copy[32];
    std::snprintf(copy, sizeof(copy), "%g", mEffect->getParameter(mEffect, i));
    mEffect->setParameter(mEffect, i, std::strtof(copy, nullptr));
  }
  mPlugin->Idle();
  EXPECT_TRUE(mPlugin->mAutomation.empty()) << "first answer: parameter " << mPlugin->mAutomation[0].first;
  EXPECT_FLOAT_EQ(static_cast<float>(mPlugin->GetParamValue(kGUIScale)),
                  static_cast<float>(source.GetParam(kGUIScale)->GetNormalized()));

  mEffect->setParameter(mEffect, kGUIScale, 0.5f);
  ASSERT_EQ(mPlugin->mAutomation.size(), 1u);
  EXPECT_EQ(mPlugin->mAutomation[0].first, kGUIScale);
  EXPECT_FLOAT_EQ(mPlugin->mAutomation[0].second, static_cast<float>(source.GetParam(kGUIScale)->GetNormalized()));
}
