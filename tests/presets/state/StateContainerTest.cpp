// The state container: layout, round trips, the refusals, and every kind of damaged input.

#include "PresetTestSupport.h"

#include <set>

using namespace presettest;

namespace {

class StateContainerTest : public ::testing::Test
{
protected:
  ScopedDataHome mHome;
  std::unique_ptr<Sheercut> mPlug = MakePlug();

  // Gives every parameter and every A/B entry a value of its own.
  void FillState(Sheercut& plug, unsigned seed)
  {
    SetAllToOtherValues(plug, seed);
    std::mt19937 rng(seed + 1);
    for (int i = 0; i < plug.NEntries(); ++i)
      plug.SetStoredValue(i, OtherValue(*plug.GetParam(plug.GetEntryParamIdx(i)), rng));
  }

  iplug::IByteChunk Written(const Sheercut& plug)
  {
    iplug::IByteChunk chunk;
    EXPECT_TRUE(plug.WriteStateContainer(chunk));
    return chunk;
  }
};

// The container built by hand around two texts, with the pads and sizes of the format.
std::string HandBuiltContainer(const std::string& paramText, const std::string& abText, bool withAB = true)
{
  std::string params = Int32(1) + LengthPrefixed(paramText);
  const int32_t k = static_cast<int32_t>(params.size());
  if (k % 2)
    params += '\0';
  std::string body = "KRCM" + std::string("KRCS") + Int32(k) + params;
  if (withAB)
  {
    std::string ab = Int32(1) + LengthPrefixed(abText);
    const int32_t a = static_cast<int32_t>(ab.size());
    if (a % 2)
      ab += '\0';
    body += "KREA" + Int32(a) + ab;
  }
  const std::string afterSize = Int32(1) + body;
  std::string container = "RIFF" + Int32(static_cast<int32_t>(afterSize.size())) + afterSize;
  if (afterSize.size() % 2)
    container += '\0';
  return container;
}

TEST_F(StateContainerTest, LayoutMatchesAContainerBuiltByHand)
{
  // Preset names of one and two characters give parameter texts of both parities.
  for (const char* pName : {"A", "AB"})
  {
    SCOPED_TRACE(pName);
    std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", pName);
    iplug::IByteChunk paramText, abText;
    ASSERT_TRUE(mPlug->SerializeParams2XMLString(mPlug.get(), paramText));
    ASSERT_TRUE(mPlug->CMABStore_Serialize(abText));
    const std::string expected = HandBuiltContainer(TextAt(paramText, 0), TextAt(abText, 0));
    EXPECT_EQ(BytesOf(Written(*mPlug)), expected);
    EXPECT_EQ(expected.size() % 2, 0u);
  }
  // The odd case: k odd, and a zero byte between the parameter text and "KREA".
  std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "A");
  const iplug::IByteChunk chunk = Written(*mPlug);
  int32_t k = 0;
  chunk.Get(&k, 20);
  const int oddName = k % 2;
  std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "AB");
  const iplug::IByteChunk other = Written(*mPlug);
  int32_t k2 = 0;
  other.Get(&k2, 20);
  const iplug::IByteChunk& odd = oddName ? chunk : other;
  const int32_t kOdd = oddName ? k : k2;
  ASSERT_EQ(kOdd % 2, 1);
  EXPECT_EQ(odd.GetData()[24 + kOdd], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(odd.GetData()) + 24 + kOdd + 1, 4), "KREA");
}

TEST_F(StateContainerTest, RoundTripRestoresEveryParameterAndTheABStore)
{
  FillState(*mPlug, 7);
  std::snprintf(mPlug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "Saved");
  const iplug::IByteChunk chunk = Written(*mPlug);

  auto other = MakePlug();
  EXPECT_EQ(other->ReadStateContainer(chunk, 0), chunk.Size());
  EXPECT_EQ(chunk.Size() % 2, 0);
  EXPECT_EQ(ParamValues(*other), ParamValues(*mPlug));
  EXPECT_EQ(ABValues(*other), ABValues(*mPlug));
  EXPECT_EQ(other->NEntries(), 131);
  EXPECT_STREQ(other->GetPreset(0)->mName, "Saved");

  // Through the framework's calls as a format wrapper makes them.
  auto third = MakePlug();
  iplug::IByteChunk viaFramework;
  ASSERT_TRUE(mPlug->SerializeState(viaFramework));
  EXPECT_EQ(third->UnserializeState(viaFramework, 0), viaFramework.Size());
  EXPECT_EQ(ParamValues(*third), ParamValues(*mPlug));
}

TEST_F(StateContainerTest, ContainerAfterAWrapperHeaderAndBeforeATrailer)
{
  FillState(*mPlug, 11);
  iplug::IByteChunk chunk;
  chunk.PutBytes("header!!", 8);
  ASSERT_TRUE(mPlug->WriteStateContainer(chunk));
  const int end = chunk.Size();
  const int32_t bypass = 1;
  chunk.Put(&bypass);

  auto other = MakePlug();
  EXPECT_EQ(other->ReadStateContainer(chunk, 8), end);
  EXPECT_EQ(ParamValues(*other), ParamValues(*mPlug));
  int32_t trailer = 0;
  EXPECT_EQ(chunk.Get(&trailer, end), end + 4);
  EXPECT_EQ(trailer, 1);
}

// Each damage in the table: which fields it touches, what the reader returns, and what it applied.
TEST_F(StateContainerTest, RefusalsFollowTheFailureTable)
{
  FillState(*mPlug, 3);
  const iplug::IByteChunk good = Written(*mPlug);
  const std::string bytes = BytesOf(good);
  int32_t k = 0;
  good.Get(&k, 20);
  const int q = 24 + k + (k % 2);
  ASSERT_EQ(bytes.substr(q, 4), "KREA");
  const int end = static_cast<int>(bytes.size());

  auto withInt = [&](int pos, int32_t v) {
    std::string b = bytes;
    std::memcpy(&b[pos], &v, 4);
    return b;
  };
  auto withTag = [&](int pos, const char* tag) {
    std::string b = bytes;
    std::memcpy(&b[pos], tag, 4);
    return b;
  };
  // A/B text from another plug-in: swap the name inside the A/B text only.
  std::string foreignAB = bytes;
  const size_t abName = foreignAB.find("<PluginName>Sheercut</PluginName>", q);
  ASSERT_NE(abName, std::string::npos);
  foreignAB.replace(abName + 12, 8, "Sheerkut");
  std::string foreignParams = bytes;
  const size_t paramName = foreignParams.find("<PluginName>Sheercut</PluginName>");
  ASSERT_LT(paramName, static_cast<size_t>(q));
  foreignParams.replace(paramName + 12, 8, "Sheerkut");

  struct Case
  {
    const char* what;
    std::string bytes;
    int result;
    bool paramsSet;
    bool abSet;
  } cases[] = {
    {"intact", bytes, end, true, true},
    {"empty chunk", "", 0, false, false},
    {"other first tag", withTag(0, "RIFX"), 0, false, false},
    {"container version 2", withInt(8, 2), 12, false, false},
    {"other form tag", withTag(12, "KRCX"), 12, false, false},
    {"other parameter tag", withTag(16, "KRCT"), 16, false, false},
    {"parameter size 0", withInt(20, 0), 28, false, false},
    {"parameter version 2", withInt(24, 2), 28, false, false},
    {"negative parameter size", withInt(20, -8), -1, false, false},
    {"negative container size", withInt(4, -2), -1, false, false},
    {"ends inside the container size", bytes.substr(0, 6), -1, false, false},
    {"ends inside the parameter version", bytes.substr(0, 26), -1, false, false},
    {"ends right after KREA", bytes.substr(0, q + 4), -1, true, false},
    {"preset chunk: no KREA", bytes.substr(0, q), q, true, false},
    {"other tag instead of KREA", withTag(q, "KREB"), q, true, false},
    {"A/B size 0", withInt(q + 4, 0), q + 12, true, false},
    {"A/B version 2", withInt(q + 8, 2), q + 12, true, false},
    {"A/B text from another plug-in", foreignAB, end, true, false},
    {"parameter text from another plug-in", foreignParams, end, false, true},
    {"container size disagreeing", withInt(4, 100), 108, true, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto plug = MakePlug();
    const std::vector<double> params = ParamValues(*plug);
    const std::vector<double> ab = ABValues(*plug);
    EXPECT_EQ(plug->ReadStateContainer(ChunkOf(c.bytes), 0), c.result);
    EXPECT_EQ(ParamValues(*plug) == ParamValues(*mPlug), c.paramsSet);
    EXPECT_EQ(ParamValues(*plug) == params, !c.paramsSet);
    EXPECT_EQ(ABValues(*plug) == ABValues(*mPlug), c.abSet);
    EXPECT_EQ(ABValues(*plug) == ab, !c.abSet);
  }
}

TEST_F(StateContainerTest, ReaderStartsOnlyWhereAContainerFitsInside)
{
  const iplug::IByteChunk good = Written(*mPlug);
  for (int start : {-5, -1, good.Size(), good.Size() + 3})
  {
    SCOPED_TRACE(start);
    EXPECT_EQ(mPlug->ReadStateContainer(good, start), start);
  }
}

// Every truncation of a valid container: no read outside the bytes, a result from the table, and
// either nothing or all of the parameters applied.
TEST_F(StateContainerTest, EveryPrefixOfAValidContainer)
{
  FillState(*mPlug, 5);
  const std::string bytes = BytesOf(Written(*mPlug));
  int32_t k = 0;
  std::memcpy(&k, &bytes[20], 4);
  const int q = 24 + k + (k % 2);
  const std::set<int> results = {-1, 0, 12, 16, 28, q, q + 12, static_cast<int>(bytes.size())};

  auto plug = MakePlug();
  const std::vector<double> defaults = ParamValues(*plug);
  const std::vector<double> full = ParamValues(*mPlug);
  for (size_t length = 0; length <= bytes.size(); ++length)
  {
    for (int i = 0; i < kNumParams; ++i)
      plug->GetParam(i)->Set(defaults[i]);
    // Each prefix lives in a buffer of exactly its length, so a read past it is caught.
    const iplug::IByteChunk chunk = ChunkOf(bytes.substr(0, length));
    const int result = plug->ReadStateContainer(chunk, 0);
    ASSERT_EQ(results.count(result), 1u) << "length " << length << " gave " << result;
    const std::vector<double> now = ParamValues(*plug);
    ASSERT_TRUE(now == defaults || now == full) << "length " << length;
    ASSERT_EQ(now == full, static_cast<int>(length) >= 24 + k) << "length " << length;
  }
}

// A bounded, repeatable storm of damage: byte flips, random sizes and truncations.
TEST_F(StateContainerTest, RandomMutationsNeverReadOutsideTheChunk)
{
  FillState(*mPlug, 9);
  const std::string bytes = BytesOf(Written(*mPlug));
  auto plug = MakePlug();
  std::mt19937 rng(20261213);
  const int32_t sizes[] = {0, 1, -1, 3, 0x7fffffff, -0x7fffffff - 1, 0x40000000, 1000, 24};
  const int sizeFields[] = {4, 8, 20, 24, 28}; // sizes, versions and the parameter text length
  for (int iteration = 0; iteration < 600; ++iteration)
  {
    std::string b = bytes;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e)
    {
      switch (rng() % 4)
      {
        case 0: b[rng() % b.size()] = static_cast<char>(rng()); break;
        case 1: b[rng() % 64] = static_cast<char>(rng()); break; // the frame
        case 2:
        {
          const int field = sizeFields[rng() % 5];
          const int32_t v = sizes[rng() % (sizeof(sizes) / sizeof(sizes[0]))];
          std::memcpy(&b[static_cast<size_t>(field)], &v, 4);
          break;
        }
        case 3: b.resize(rng() % b.size()); break;
      }
      if (b.size() < 64)
        break;
    }
    const iplug::IByteChunk chunk = ChunkOf(b);
    const int result = plug->ReadStateContainer(chunk, 0);
    ASSERT_GE(result, -1) << "iteration " << iteration;
    ASSERT_NE(plug->NEntries(), 0);
  }
}

} // namespace
