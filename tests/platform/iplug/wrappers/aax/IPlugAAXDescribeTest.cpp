// The framework's AAX description: stem formats, the layouts described, and how failing host
// calls are reported.

#include "TestPlugAAX.h"

#include <gtest/gtest.h>

using namespace testplug;
using testutil::AAXCollectionDouble;
using testutil::AAXComponentDouble;

namespace {

TEST(AAXStemFormat, FollowsTheChannelCountOfTheBus)
{
  struct Case
  {
    int channels;
    uint32_t format;
  };
  // Each supported count maps to its own format; every other count, including 0, negatives, 11 to
  // 15 and anything above 16, gives one shared fallback value, the same one the setup info uses
  // for its hybrid stem formats.
  const Case cases[] = {{1, 0x1},       {2, 0x10002},   {3, 0x20003},      {4, 0xE0004},     {5, 0x50005},
                        {6, 0x60006},   {7, 0xB0007},   {8, 0xC0008},      {9, 0x120009},    {10, 0xD000A},
                        {16, 0x130010}, {0, 0xFF9C0000}, {11, 0xFF9C0000}, {12, 0xFF9C0000}, {13, 0xFF9C0000},
                        {14, 0xFF9C0000}, {15, 0xFF9C0000}, {17, 0xFF9C0000}, {64, 0xFF9C0000}, {-1, 0xFF9C0000}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(GetStemFormatForChannels(c.channels)), c.format) << c.channels << " channels";
}

TEST(AAXSetupInfo, StartsAtWhatAHostAssumes)
{
  // A default-constructed setup must carry the values a host would assume when the plug-in sets
  // nothing.
  const AAX_SIPlugSetupInfo setup;
  EXPECT_FALSE(setup.mNeedsGlobalMIDI);
  EXPECT_STREQ(setup.mGlobalMIDINodeName, "GlobalMIDI");
  EXPECT_EQ(setup.mGlobalMIDIEventMask, 0xFFFFu);
  EXPECT_FALSE(setup.mNeedsInputMIDI);
  EXPECT_STREQ(setup.mInputMIDINodeName, "InputMIDI");
  EXPECT_EQ(setup.mInputMIDIChannelMask, 0xFFFFu);
  EXPECT_EQ(setup.mNumAdditionalInputMIDINodes, 0);
  EXPECT_FALSE(setup.mNeedsOutputMIDI);
  EXPECT_STREQ(setup.mOutputMIDINodeName, "OutputMIDI");
  EXPECT_EQ(setup.mOutputMIDIChannelMask, 0xFFFFu);
  EXPECT_FALSE(setup.mNeedsTransport);
  EXPECT_STREQ(setup.mTransportMIDINodeName, "Transport");
  EXPECT_EQ(setup.mNumAuxOutputStems, 0);
  for (int i = 0; i < AAX_SIPlugSetupInfo::kMaxAuxOutputStems; ++i)
  {
    EXPECT_EQ(setup.mAuxOutputStemNames[i], nullptr);
    // Aux stems, like the main input and output below, start at the one-channel format from the
    // stem table.
    EXPECT_EQ(setup.mAuxOutputStemFormats[i], 0x1);
  }
  EXPECT_EQ(static_cast<uint32_t>(setup.mHybridInputStemFormat), 0xFF9C0000u);
  EXPECT_EQ(static_cast<uint32_t>(setup.mHybridOutputStemFormat), 0xFF9C0000u);
  EXPECT_EQ(setup.mInputStemFormat, 0x1);
  EXPECT_EQ(setup.mOutputStemFormat, 0x1);
  EXPECT_FALSE(setup.mUseHostGeneratedGUI);
  EXPECT_TRUE(setup.mCanBypass);
  EXPECT_FALSE(setup.mWantsSideChain);
  for (AAX_CTypeID id : {setup.mManufacturerID, setup.mProductID, setup.mPluginID, setup.mAudiosuiteID})
    EXPECT_EQ(id, 0x6E6F6E65u); // 'none'
  EXPECT_TRUE(setup.mMultiMonoSupport);
  EXPECT_EQ(setup.mLatency, 0);
  EXPECT_FALSE(setup.mHasMeter);
  EXPECT_EQ(setup.mMeterID, 0x4752434Cu); // 'GRCL'
  EXPECT_STREQ(setup.mMeterName, "Gain Reduction Meter");
}

TEST(AAXDescribe, OneAlgorithmPerLayoutWithItsTypeIDs)
{
  AAXCollectionDouble collection;
  // The channel text "1-1 2-2" names a mono and a stereo layout, giving one component each.
  ASSERT_EQ(DescribeEffect(&collection, MakeTestDescription("1-1 2-2")), AAX_SUCCESS);
  const auto* pEffect = collection.Effect();
  ASSERT_NE(pEffect, nullptr);
  EXPECT_EQ(pEffect->mNames, (std::vector<std::string>{"Test", "Tst"}));
  // The effect names and the package names come from the same two strings.
  EXPECT_EQ(collection.mPackageNames, (std::vector<std::string>{"Test", "Tst"}));
  ASSERT_EQ(pEffect->mComponents.size(), 2u);
  // Type IDs end in the layout's 1-based position, so the first layout's native ID ends in '1' and
  // the second layout's AudioSuite ID ends in '2'.
  EXPECT_EQ(pEffect->mComponents[0]->Property(AAX_eProperty_PlugInID_Native), AAX_MakeTypeID('T', 'N', 'T', '1'));
  EXPECT_EQ(pEffect->mComponents[1]->Property(AAX_eProperty_PlugInID_AudioSuite), AAX_MakeTypeID('T', 'A', 'S', '2'));
  EXPECT_EQ(pEffect->mComponents[1]->Property(AAX_eProperty_InputStemFormat), AAX_eStemFormat_Stereo);
  // No layout here has a second input bus, so no side-chain input is described.
  EXPECT_EQ(pEffect->mComponents[0]->Find(AAXComponentDouble::EField::kSideChainIn), nullptr);
  // A clean description reports no failed calls.
  EXPECT_TRUE(collection.mAssertions.empty());
}

TEST(AAXDescribe, WithSideChainLayoutsOnlyThoseWithTwoInputBusesAreDescribed)
{
  AAXCollectionDouble collection;
  // "1-1" has a single input bus, so once side-chain layouts exist it is left out, and the
  // remaining two keep IDs 2 and 3 from their positions.
  ASSERT_EQ(DescribeEffect(&collection, MakeTestDescription("1-1 1.1-1 2.1-2")), AAX_SUCCESS);
  const auto& components = collection.Effect()->mComponents;
  ASSERT_EQ(components.size(), 2u);
  // Type IDs follow the layout's position in the channel text.
  EXPECT_EQ(components[0]->Property(AAX_eProperty_PlugInID_Native), AAX_MakeTypeID('T', 'N', 'T', '2'));
  // The input stem format follows the main input bus alone: 1.1 gives mono, 2.1 gives stereo.
  EXPECT_EQ(components[0]->Property(AAX_eProperty_InputStemFormat), AAX_eStemFormat_Mono);
  EXPECT_EQ(components[1]->Property(AAX_eProperty_PlugInID_Native), AAX_MakeTypeID('T', 'N', 'T', '3'));
  EXPECT_EQ(components[1]->Property(AAX_eProperty_InputStemFormat), AAX_eStemFormat_Stereo);
  for (const auto* pComponent : components)
    EXPECT_NE(pComponent->Find(AAXComponentDouble::EField::kSideChainIn), nullptr);
}

TEST(AAXDescribe, FailingCallsAreReportedAndTheDescriptionGoesOn)
{
  struct Case
  {
    const char* failing;
    size_t minAssertions; // at least one report per failing call
  };
  // Each name selects one host call that the collection double makes fail.
  const Case cases[] = {{"AddCategory", 1}, {"NewComponentPropertyMap", 2}, {"AddProperty", 2}};
  for (const Case& c : cases)
  {
    AAXCollectionDouble collection;
    collection.mFailing.insert(c.failing);
    const AAX_Result result = DescribeEffect(&collection, MakeTestDescription());
    // The failure still makes the overall result an error, even though the description carries on.
    EXPECT_NE(result, AAX_SUCCESS) << c.failing;
    EXPECT_GE(collection.mAssertions.size(), c.minAssertions) << c.failing;
    for (const auto& assertion : collection.mAssertions)
      EXPECT_EQ(assertion.note, "err == AAX_SUCCESS");
    // Still registered with its identity and creation callbacks.
    ASSERT_NE(collection.Effect(), nullptr) << c.failing;
    EXPECT_EQ(collection.mEffects[0].first, "com.test.aax.Test");
    EXPECT_EQ(collection.mManufacturerName, "Tester");
    EXPECT_EQ(collection.Effect()->mProcs.size(), 2u);
  }
}

TEST(AAXDescribe, WithoutADescriptorNothingIsDescribed)
{
  AAXCollectionDouble collection;
  // Without a descriptor, no effect or package name is registered and an error is returned.
  collection.mFailing.insert("NewDescriptor");
  EXPECT_NE(DescribeEffect(&collection, MakeTestDescription()), AAX_SUCCESS);
  EXPECT_TRUE(collection.mEffects.empty());
  EXPECT_TRUE(collection.mPackageNames.empty());
  // A null collection yields the null-object error rather than a crash.
  EXPECT_EQ(DescribeEffect(nullptr, MakeTestDescription()), AAX_ERROR_NULL_OBJECT);
}

} // namespace
