/*
 * Tests ProcessorChain, an ordered list of IChainProcessor objects with a cursor, which deletes
 * the processors added to it when it is destroyed. FakeProcessor applies a gain and an offset and
 * logs its configuration calls and its deletion. The tests use it to see the order in which Init
 * configures processors, which ones Process runs, and how Seek and GetProcessor move the cursor.
 * They also check that processing within the block size allocates nothing. A last test covers
 * CopyChannels on its own.
 */
#include "formats/aax/analysis/ProcessorChain.h"

#include "util/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// out = in x gain + offset on every channel; logs its configuration calls and its deletion.
class FakeProcessor : public IChainProcessor
{
public:
  FakeProcessor(std::string name, std::vector<std::string>& log, double gain, double offset, bool enabled = true)
    : mName(std::move(name)), mLog(log), mGain(gain), mOffset(offset), mEnabled(enabled)
  {
  }
  ~FakeProcessor() override { mLog.push_back(mName + " deleted"); }

  // Until SetChannels is called mChannels is 0, and Process writes nothing.
  void Process(double** pInputs, double** pOutputs, int nFrames) override
  {
    ++processCalls;
    for (int c = 0; c < mChannels; ++c)
      for (int i = 0; i < nFrames; ++i)
        pOutputs[c][i] = pInputs[c][i] * mGain + mOffset;
  }
  void SetChannels(int n) override
  {
    mChannels = n;
    mLog.push_back(mName + " channels " + std::to_string(n));
  }
  void SetBlockSize(int n) override { mLog.push_back(mName + " block " + std::to_string(n)); }
  void SetSampleRate(double rate) override { mLog.push_back(mName + " rate " + std::to_string(static_cast<int>(rate))); }
  bool IsEnabled() const override { return mEnabled; }

  // Counts Process calls, so a test can tell whether a disabled processor was run.
  int processCalls = 0;

private:
  std::string mName;
  std::vector<std::string>& mLog;
  double mGain, mOffset;
  bool mEnabled;
  int mChannels = 0;
};

struct StereoBuffers
{
  // The input channels hold +inputValue and -inputValue; the outputs start at 99, so any sample
  // left unwritten is visible.
  explicit StereoBuffers(int n, double inputValue = 0.5)
    : in{std::vector<double>(static_cast<size_t>(n), inputValue), std::vector<double>(static_cast<size_t>(n), -inputValue)},
      out{std::vector<double>(static_cast<size_t>(n), 99.0), std::vector<double>(static_cast<size_t>(n), 99.0)}
  {
    pIn[0] = in[0].data();
    pIn[1] = in[1].data();
    pOut[0] = out[0].data();
    pOut[1] = out[1].data();
  }
  std::vector<double> in[2], out[2];
  double* pIn[2];
  double* pOut[2];
};

TEST(ProcessorChain, EmptyChainCopiesInputsAndHasNoCursor)
{
  ProcessorChain chain;
  chain.Init(2, 64, 48000.0);
  EXPECT_EQ(chain.GetCount(), 0);
  EXPECT_EQ(chain.GetCursorIndex(), -1);
  // With no nodes Seek returns 1 for any step, and the cursor stays at -1.
  EXPECT_EQ(chain.Seek(0), 1);
  EXPECT_EQ(chain.Seek(1), 1);
  EXPECT_EQ(chain.GetProcessor(0), nullptr);
  StereoBuffers b(64);
  // An empty chain still fills the outputs with copies of the inputs.
  chain.Process(b.pIn, b.pOut, 64);
  EXPECT_EQ(b.out[0], b.in[0]);
  EXPECT_EQ(b.out[1], b.in[1]);
}

TEST(ProcessorChain, AddMovesTheCursorAndSeekStopsAtTheEnds)
{
  std::vector<std::string> log;
  ProcessorChain chain;
  auto* pA = new FakeProcessor("a", log, 1, 0);
  auto* pB = new FakeProcessor("b", log, 1, 0);
  auto* pC = new FakeProcessor("c", log, 1, 0);
  // Add puts the cursor on the node just added: 0 after a, 2 after c.
  EXPECT_TRUE(chain.Add(pA));
  EXPECT_EQ(chain.GetCursorIndex(), 0);
  EXPECT_TRUE(chain.Add(pB));
  EXPECT_TRUE(chain.Add(pC));
  EXPECT_EQ(chain.GetCount(), 3);
  EXPECT_EQ(chain.GetCursorIndex(), 2);
  // A null processor is refused, and the count stays at 3.
  EXPECT_FALSE(chain.Add(nullptr));
  EXPECT_EQ(chain.GetCount(), 3);

  // Seek moves relative to the cursor and returns 0 when it covers the whole distance: from 2, a
  // step of -2 lands on 0.
  EXPECT_EQ(chain.Seek(-2), 0);
  EXPECT_EQ(chain.GetCursorIndex(), 0);
  // From 0, a step of -1 cannot move, so Seek returns 1 and the cursor stays.
  EXPECT_EQ(chain.Seek(-1), 1);
  EXPECT_EQ(chain.GetCursorIndex(), 0);
  EXPECT_EQ(chain.Seek(5), 1); // runs off the end: stays on the last node reached
  EXPECT_EQ(chain.GetCursorIndex(), 2);
  // A zero step on a non-empty chain returns 0.
  EXPECT_EQ(chain.Seek(0), 0);

  // GetProcessor also moves the cursor to the index it returns.
  EXPECT_EQ(chain.GetProcessor(1), pB);
  EXPECT_EQ(chain.GetProcessor(0), pA);
  EXPECT_EQ(chain.GetProcessor(2), pC);
  // Beyond either end: the processor at that end.
  EXPECT_EQ(chain.GetProcessor(7), pC);
  EXPECT_EQ(chain.GetCursorIndex(), 2);
  EXPECT_EQ(chain.GetProcessor(-3), pA);
  EXPECT_EQ(chain.GetCursorIndex(), 0);
}

TEST(ProcessorChain, InitConfiguresEveryProcessorInOrder)
{
  std::vector<std::string> log;
  ProcessorChain chain;
  chain.Add(new FakeProcessor("a", log, 1, 0));
  chain.Add(new FakeProcessor("b", log, 1, 0, false)); // disabled ones are configured too
  chain.Init(2, 128, 44100.0);
  EXPECT_EQ(chain.GetChannelCount(), 2);
  EXPECT_EQ(chain.GetBlockSize(), 128);
  EXPECT_EQ(chain.GetSampleRate(), 44100.0);
  // Each processor gets its channels, block size and rate before the next one starts.
  const std::vector<std::string> expected = {"a channels 2", "a block 128", "a rate 44100",
                                             "b channels 2", "b block 128", "b rate 44100"};
  EXPECT_EQ(log, expected);
}

TEST(ProcessorChain, EnabledProcessorsRunInOrderOnEachOthersResult)
{
  std::vector<std::string> log;
  ProcessorChain chain;
  chain.Add(new FakeProcessor("double", log, 2.0, 0.0));
  auto* pSkipped = new FakeProcessor("skipped", log, 100.0, 100.0, false);
  chain.Add(pSkipped);
  chain.Add(new FakeProcessor("plus one", log, 1.0, 1.0));
  chain.Init(2, 32, 48000.0);
  StereoBuffers b(32, 0.25);
  chain.Process(b.pIn, b.pOut, 32);
  // (x * 2) + 1, not (x + 1) * 2: order kept, the disabled one passed over.
  for (int i = 0; i < 32; ++i)
  {
    // 0.25 x 2 + 1 = 1.5 on the left, and -0.25 x 2 + 1 = 0.5 on the right.
    ASSERT_DOUBLE_EQ(b.out[0][static_cast<size_t>(i)], 1.5);
    ASSERT_DOUBLE_EQ(b.out[1][static_cast<size_t>(i)], 0.5);
  }
  EXPECT_EQ(pSkipped->processCalls, 0);
  EXPECT_EQ(b.in[0][0], 0.25); // the inputs are left alone
}

TEST(ProcessorChain, WithNoProcessorEnabledTheOutputsAreNotWritten)
{
  std::vector<std::string> log;
  ProcessorChain chain;
  chain.Add(new FakeProcessor("off", log, 2.0, 0.0, false));
  chain.Init(2, 16, 48000.0);
  StereoBuffers b(16);
  chain.Process(b.pIn, b.pOut, 16);
  // With every processor disabled not even a copy is made: the 99 fill remains, unlike with the
  // empty chain.
  EXPECT_EQ(b.out[0], std::vector<double>(16, 99.0));
  EXPECT_EQ(b.out[1], std::vector<double>(16, 99.0));
}

TEST(ProcessorChain, ProcessingWithinTheBlockSizeAllocatesNothing)
{
  std::vector<std::string> log;
  ProcessorChain chain;
  chain.Add(new FakeProcessor("a", log, 0.5, 0.0));
  chain.Add(new FakeProcessor("b", log, 3.0, 0.0));
  chain.Init(2, 256, 48000.0);
  StereoBuffers b(256);
  {
    testutil::CountAllocations counter;
    // Lengths from 1 up to the block size given to Init; none of them may allocate.
    for (int n : {256, 1, 100, 256})
      chain.Process(b.pIn, b.pOut, n);
    EXPECT_EQ(counter.Count(), 0u);
  }
  // A block longer than promised still works.
  StereoBuffers longer(1000);
  // 1000 exceeds the 256 given to Init; 0.5 x 0.5 x 3 = 0.75 shows that both processors still ran.
  chain.Process(longer.pIn, longer.pOut, 1000);
  EXPECT_DOUBLE_EQ(longer.out[0][999], 0.75);
}

TEST(ProcessorChain, DestructionDeletesEveryProcessor)
{
  std::vector<std::string> log;
  {
    ProcessorChain chain;
    chain.Add(new FakeProcessor("a", log, 1, 0));
    chain.Add(new FakeProcessor("b", log, 1, 0, false));
  }
  const std::vector<std::string> expected = {"a deleted", "b deleted"};
  // The processors are deleted in the order they were added, the disabled one included.
  EXPECT_EQ(log, expected);
}

TEST(CopyChannels, CopiesChannelsWithBothPointersFromTheOffset)
{
  std::vector<double> s0 = {1, 2, 3, 4}, s1 = {5, 6, 7, 8}, s2 = {9, 9, 9, 9};
  std::vector<double> d0(4, 0.0), d1(4, 0.0), d2(4, 0.0);
  double* pSource[3] = {s0.data(), nullptr, s2.data()};
  double* pDestination[3] = {d0.data(), d1.data(), nullptr};
  // Only indices 1 and 2 of channel 0 are copied; channel 1 has no source and channel 2 no
  // destination, so neither is written.
  CopyChannels(pDestination, pSource, 2, 3, 1);
  EXPECT_EQ(d0, (std::vector<double>{0, 2, 3, 0}));
  EXPECT_EQ(d1, (std::vector<double>{0, 0, 0, 0}));
  CopyChannels(nullptr, pSource, 2, 3, 0); // no channel arrays: nothing to do
}

} // namespace
