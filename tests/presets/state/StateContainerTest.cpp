// The state container: layout, round trips, the refusals, and every kind of damaged input.

#include "PresetTestSupport.h"
#include "util/DamagedStates.h"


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

// What the reader returns for each kind of input, and what it applied: a container is taken
// whole, a preset chunk without the A/B store, anything else not at all.
TEST_F(StateContainerTest, ReaderTakesAContainerWholeOrNotAtAll)
{
  FillState(*mPlug, 3);
  const iplug::IByteChunk good = Written(*mPlug);
  const std::string bytes = BytesOf(good);
  int32_t k = 0;
  good.Get(&k, 20);
  const int q = 24 + k + (k % 2);
  ASSERT_EQ(bytes.substr(q, 4), "KREA");
  const int end = static_cast<int>(bytes.size());

  auto withInt = [&](const std::string& from, int pos, int32_t v) {
    std::string b = from;
    std::memcpy(&b[pos], &v, 4);
    return b;
  };
  // A preset chunk: the parameter sub-chunk only, the container size ending with it.
  const std::string presetChunk = withInt(bytes.substr(0, q), 4, q - 8);

  struct Case
  {
    const char* what;
    std::string bytes;
    int result;
    bool paramsSet;
    bool abSet;
  } cases[] = {
    {"intact", bytes, end, true, true},
    {"preset chunk", presetChunk, q, true, false},
    {"empty chunk", "", 0, false, false},
    {"other first tag", "RIFX" + bytes.substr(4), 0, false, false},
    {"container version 2", withInt(bytes, 8, 2), -1, false, false},
    {"parameter version 2", withInt(bytes, 24, 2), -1, false, false},
    {"A/B version 2", withInt(bytes, q + 8, 2), -1, false, false},
    {"ends right after KREA", bytes.substr(0, q + 4), -1, false, false},
    {"parameter sub-chunk only, container size still reaching further", bytes.substr(0, q), -1, false, false},
    {"container size 2 bytes short", withInt(bytes, 4, end - 10), -1, false, false},
    {"container size 2 bytes long", withInt(bytes, 4, end - 6), -1, false, false},
    {"followed by a format's trailer", bytes + "tail", end, true, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    auto plug = MakePlug();
    const std::vector<double> params = ParamValues(*plug);
    const std::vector<double> ab = ABValues(*plug);
    const iplug::IByteChunk chunk = ChunkOf(c.bytes);
    EXPECT_EQ(plug->CheckState(chunk, 0), c.result);
    EXPECT_EQ(ParamValues(*plug), params) << "checking changes nothing";
    EXPECT_EQ(plug->ReadStateContainer(chunk, 0), c.result);
    EXPECT_EQ(ParamValues(*plug) == ParamValues(*mPlug), c.paramsSet);
    EXPECT_EQ(ParamValues(*plug) == params, !c.paramsSet);
    EXPECT_EQ(ABValues(*plug) == ABValues(*mPlug), c.abSet);
    EXPECT_EQ(ABValues(*plug) == ab, !c.abSet);
  }
}

// Writer and reader agree on a state whose A/B text could not be written (here: the store has lost
// its owner, whose parameter names the text needs): the writer reports failure, and the reader
// refuses what the writer left whole, changing nothing.
TEST_F(StateContainerTest, AStateWithoutItsABTextIsNeitherWrittenNorRead)
{
  FillState(*mPlug, 5);
  mPlug->InitABStore(nullptr, kPresetParamTable);
  iplug::IByteChunk chunk;
  EXPECT_FALSE(mPlug->WriteStateContainer(chunk));
  EXPECT_FALSE(mPlug->SerializeState(chunk));

  auto other = MakePlug();
  const std::vector<double> params = ParamValues(*other);
  const std::vector<double> ab = ABValues(*other);
  EXPECT_EQ(other->ReadStateContainer(chunk, 0), -1);
  EXPECT_EQ(ParamValues(*other), params);
  EXPECT_EQ(ABValues(*other), ab);
}

// Every damaged form of a state, read where a format's header leaves it: refused (a result not
// past the start), with the parameters, the A/B store and preset slot 0's name as they were.
TEST_F(StateContainerTest, DamagedStatesAreRefusedAndChangeNothing)
{
  FillState(*mPlug, 13);
  const std::string bytes = BytesOf(Written(*mPlug));
  const auto damaged = testutil::MakeDamagedStates(std::vector<unsigned char>(bytes.begin(), bytes.end()));
  ASSERT_GT(damaged.size(), 40u);
  auto plug = MakePlug();
  FillState(*plug, 17);
  std::snprintf(plug->GetPreset(0)->mName, iplug::kMaxPresetNameLen, "%s", "Before");
  const std::vector<double> params = ParamValues(*plug);
  const std::vector<double> ab = ABValues(*plug);
  for (const auto& state : damaged)
  {
    SCOPED_TRACE(state.what);
    for (int start : {0, 8})
    {
      const iplug::IByteChunk chunk = ChunkOf(std::string(start, 'h') + std::string(state.bytes.begin(), state.bytes.end()));
      EXPECT_LE(plug->ReadStateContainer(chunk, start), start);
      EXPECT_EQ(ParamValues(*plug), params);
      EXPECT_EQ(ABValues(*plug), ab);
      EXPECT_STREQ(plug->GetPreset(0)->mName, "Before");
    }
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

// Every truncation of a valid container: no read outside the bytes, and nothing applied until
// the whole container is there.
TEST_F(StateContainerTest, EveryPrefixOfAValidContainer)
{
  FillState(*mPlug, 5);
  const std::string bytes = BytesOf(Written(*mPlug));
  auto plug = MakePlug();
  const std::vector<double> defaults = ParamValues(*plug);
  const std::vector<double> ab = ABValues(*plug);
  for (size_t length = 0; length < bytes.size(); ++length)
  {
    // Each prefix lives in a buffer of exactly its length, so a read past it is caught.
    const iplug::IByteChunk chunk = ChunkOf(bytes.substr(0, length));
    const int result = plug->ReadStateContainer(chunk, 0);
    ASSERT_EQ(result, length < 4 ? 0 : -1) << "length " << length;
    ASSERT_EQ(ParamValues(*plug), defaults) << "length " << length;
    ASSERT_EQ(ABValues(*plug), ab) << "length " << length;
  }
  EXPECT_EQ(plug->ReadStateContainer(ChunkOf(bytes), 0), static_cast<int>(bytes.size()));
  EXPECT_EQ(ParamValues(*plug), ParamValues(*mPlug));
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
    const std::vector<double> before = ParamValues(*plug);
    const int result = plug->ReadStateContainer(chunk, 0);
    ASSERT_TRUE(result == -1 || result == 0 || result == static_cast<int>(b.size())) << "iteration " << iteration;
    if (result <= 0)
    {
      ASSERT_EQ(ParamValues(*plug), before) << "iteration " << iteration;
    }
    ASSERT_NE(plug->NEntries(), 0);
  }
}

} // namespace
