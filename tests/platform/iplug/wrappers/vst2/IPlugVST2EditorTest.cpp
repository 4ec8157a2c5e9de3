// IPlugVST2's editor calls (effEditGetRect, effEditOpen, effEditClose, effEditIdle, the has-editor
// flag and audioMasterSizeWindow) driven by a fake host, with a stand-in window that needs no
// display: it opens inside the parent ids the test declares to exist and records what reaches it.

#include "platform/iplug/graphics/IGraphics.h"
#include "platform/iplug/wrappers/vst2/IPlugVST2.h"
#include "util/ThreadProbeControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace iplug;

namespace {

// Tests the VST2 wrapper's editor opcodes by building an EditorPlug over a fake host callback and
// dispatching opcodes through its AEffect as a host would. FakeWindowGraphics, made through the
// plug's make-graphics function, writes each open attempt, close, event round and tick into a
// WindowLog owned by the test, so the results stay checkable after the instance ends. SizeHost's
// static callback answers only audioMasterSizeWindow, recording each request and replying with
// mAcceptsSize; SetUp points sCurrent at the fixture's host and TearDown clears it. An open
// succeeds only after the test inserts the parent id into existingParents, and TearDown sends
// effClose only while mEffect is set, so tests that close the instance themselves null it.
constexpr int kEditorW = 300;
constexpr int kEditorH = 200;

// What happened to the editor's windows; it outlives the instance, so that effClose can be checked.
struct WindowLog
{
  // Decides whether OpenWindow succeeds; a parent id not inserted here behaves like a window that
  // is gone.
  std::set<uintptr_t> existingParents; // the X window ids that name a window
  std::vector<uintptr_t> openedIn;     // the parent of each successful open
  int openAttempts = 0;
  int closes = 0;
  int eventRounds = 0;
  int ticks = 0;
  int uiOpens = 0;
  int uiCloses = 0;
};

class FakeWindowGraphics final : public igraphics::IGraphics
{
public:
  FakeWindowGraphics(IGEditorDelegate& dlg, int w, int h, float scale, WindowLog& log)
  : IGraphics(dlg, w, h, scale)
  , mLog(log)
  {
  }

  // Counts every attempt, failed ones included, then refuses with nullptr for an unknown parent.
  // On success it returns parent + 1, a non-null handle unlike the parent: kHostWindow plus one.
  void* OpenWindow(void* pParent) override
  {
    ++mLog.openAttempts;
    const uintptr_t parent = reinterpret_cast<uintptr_t>(pParent);
    if (!mLog.existingParents.count(parent))
      return nullptr;
    mLog.openedIn.push_back(parent);
    mOpen = true;
    return reinterpret_cast<void*>(parent + 1);
  }
  // Only closing an open window counts, so a second close, or a close after a failed open, leaves
  // closes unchanged.
  void CloseWindow() override
  {
    if (mOpen)
      ++mLog.closes;
    mOpen = false;
  }
  // Hands out a descriptor only while the window is open and -1 otherwise.
  int GetEventFD() const override { return mOpen ? 7 : -1; }
  void ProcessEvents() override { ++mLog.eventRounds; }
  void OnTimerTick() override { ++mLog.ticks; }

private:
  WindowLog& mLog;
  bool mOpen = false;
};

// One parameter, one preset, stereo in and out, 300 by 200; plugHasUI is the only part that
// varies, one of the two switches the has-editor flag needs.
Config MakeEditorConfig(bool hasUI)
{
  Config config;
  config.nParams = 1;
  config.nPresets = 1;
  config.channelIOStr = "2-2";
  config.pluginName = "EditorTest";
  config.plugHasUI = hasUI;
  config.plugWidth = kEditorW;
  config.plugHeight = kEditorH;
  return config;
}

class EditorPlug final : public IPlugVST2
{
public:
  // With makesGraphics false no make-graphics function is set, the other switch. The graphics is
  // built at the given scale, so GetRect's answer is scaled. The layout attaches a single
  // ThreadProbeControl, which the threading test finds as control 0.
  EditorPlug(const VST2InstanceInfo& info, WindowLog& log, bool hasUI, bool makesGraphics, float scale)
  : IPlugVST2(info, MakeEditorConfig(hasUI))
  , mLog(log)
  {
    GetParam(0)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB");
    if (makesGraphics)
      mMakeGraphicsFunc = [this, scale]() { return new FakeWindowGraphics(*this, kEditorW, kEditorH, scale, mLog); };
    mLayoutFunc = [](igraphics::IGraphics* pGraphics) {
      pGraphics->AttachControl(new testutil::ThreadProbeControl(0));
    };
  }

  void OnUIOpen() override { ++mLog.uiOpens; }
  void OnUIClose() override { ++mLog.uiCloses; }
  // Counts OnIdle calls; the idle test expects one per effEditIdle whether or not an editor is
  // open.
  void OnIdle() override { ++mIdles; }

  int mIdles = 0;

private:
  WindowLog& mLog;
};

struct SizeHost
{
  static SizeHost* sCurrent;

  // Every other opcode, and any call with no current host, answers 0. index carries the width and
  // value the height, stored as a (width, height) pair.
  static VstIntPtr Callback(AEffect*, int opcode, int index, VstIntPtr value, void*, float)
  {
    if (opcode != audioMasterSizeWindow || !sCurrent)
      return 0;
    sCurrent->mSizeRequests.emplace_back(index, static_cast<int>(value));
    return sCurrent->mAcceptsSize ? 1 : 0;
  }

  bool mAcceptsSize = true;
  std::vector<std::pair<int, int>> mSizeRequests;
};

SizeHost* SizeHost::sCurrent = nullptr;

class IPlugVST2EditorTest : public ::testing::Test
{
protected:
  void SetUp() override { SizeHost::sCurrent = &mHost; }
  void TearDown() override
  {
    if (mEffect)
      Dispatch(effClose);
    SizeHost::sCurrent = nullptr;
  }

  // Starts at scale 1 unless told otherwise and sends effOpen at once. The fixture never deletes
  // mPlug; the instance is ended through effClose.
  void Create(bool hasUI = true, bool makesGraphics = true, float scale = 1.f)
  {
    mPlug = new EditorPlug(VST2InstanceInfo{SizeHost::Callback}, mLog, hasUI, makesGraphics, scale);
    mEffect = mPlug->GetAEffect();
    Dispatch(effOpen);
  }
  VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* pData = nullptr, float opt = 0.f)
  {
    return mEffect->dispatcher(mEffect, opcode, index, value, pData, opt);
  }
  VstIntPtr Open(uintptr_t parent) { return Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)); }

  // Counts as an existing parent only once a test inserts it into existingParents.
  static constexpr uintptr_t kHostWindow = 0x2400007;

  WindowLog mLog;
  SizeHost mHost;
  EditorPlug* mPlug = nullptr;
  AEffect* mEffect = nullptr;
};

} // namespace

TEST_F(IPlugVST2EditorTest, HasEditorFlagNeedsBothTheConfigsUIAndAMakeGraphicsFunction)
{
  struct Case
  {
    bool hasUI;
    bool makesGraphics;
  };
  // All four combinations; only the first should offer an editor.
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}})
  {
    SCOPED_TRACE(testing::Message() << "plugHasUI " << c.hasUI << ", make-graphics " << c.makesGraphics);
    WindowLog log;
    log.existingParents.insert(kHostWindow);
    auto* pPlug = new EditorPlug(VST2InstanceInfo{SizeHost::Callback}, log, c.hasUI, c.makesGraphics, 1.f);
    AEffect* pEffect = pPlug->GetAEffect();
    const bool offered = c.hasUI && c.makesGraphics;
    EXPECT_EQ((pEffect->flags & effFlagsHasEditor) != 0, offered);
    // The other flags are untouched by the editor's.
    EXPECT_EQ(pEffect->flags & ~effFlagsHasEditor, effFlagsCanReplacing | effFlagsCanDoubleReplacing);

    // Starts as a non-null dummy, so the next check shows whether a refused GetRect writes a null
    // back.
    ERect* pRect = reinterpret_cast<ERect*>(uintptr_t{1});
    EXPECT_EQ(pEffect->dispatcher(pEffect, effEditGetRect, 0, 0, &pRect, 0.f), offered ? 1 : 0);
    EXPECT_EQ(pRect != nullptr, offered);
    EXPECT_EQ(pEffect->dispatcher(pEffect, effEditOpen, 0, 0, reinterpret_cast<void*>(kHostWindow), 0.f),
              offered ? 1 : 0);
    EXPECT_EQ(log.openAttempts, offered ? 1 : 0);
    // Each case ends its own instance, since the fixture's mEffect is not used here.
    pEffect->dispatcher(pEffect, effClose, 0, 0, nullptr, 0.f);
  }
}

TEST_F(IPlugVST2EditorTest, GetRectAnswersTheEditorsSizeInPixelsFromARectangleItKeeps)
{
  struct Case
  {
    float scale;
    short right;
    short bottom;
  };
  // Pixel size is base size times scale: 300 by 200 gives 450 by 300 at 1.5 and 600 by 400 at 2.
  for (const Case c : {Case{1.f, kEditorW, kEditorH}, Case{1.5f, 450, 300}, Case{2.f, 600, 400}})
  {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    Create(true, true, c.scale);
    ERect* pRect = nullptr;
    ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &pRect), 1);
    ASSERT_NE(pRect, nullptr);
    EXPECT_EQ(pRect->top, 0);
    EXPECT_EQ(pRect->left, 0);
    EXPECT_EQ(pRect->bottom, c.bottom);
    EXPECT_EQ(pRect->right, c.right);
    // The rectangle lives in the instance: the same one after the open, still readable.
    ERect* pAgain = nullptr;
    mLog.existingParents.insert(kHostWindow);
    ASSERT_EQ(Open(kHostWindow), 1);
    ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &pAgain), 1);
    EXPECT_EQ(pAgain, pRect);
    EXPECT_EQ(pAgain->right, c.right);
    Dispatch(effClose);
    // Cleared so TearDown does not close this instance again; the next Create replaces it.
    mEffect = nullptr;
  }
  // A host that passes no place for the answer gets a refusal.
  Create();
  EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(IPlugVST2EditorTest, GetRectFollowsTheEditorsOwnResize)
{
  Create();
  mLog.existingParents.insert(kHostWindow);
  ASSERT_EQ(Open(kHostWindow), 1);
  // Same base size at scale 2, so GetRect must now report 600 by 400.
  mPlug->GetUI()->Resize(kEditorW, kEditorH, 2.f);
  ERect* pRect = nullptr;
  ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &pRect), 1);
  EXPECT_EQ(pRect->right, 2 * kEditorW);
  EXPECT_EQ(pRect->bottom, 2 * kEditorH);
}

TEST_F(IPlugVST2EditorTest, OpenEmbedsInTheHostsWindowAndCallsOutOfOrderAreRefused)
{
  Create();
  mLog.existingParents.insert(kHostWindow);
  EXPECT_EQ(Dispatch(effEditClose), 0); // close before any open
  EXPECT_EQ(Open(0), 0);                // a null parent makes no window
  // Neither the early close nor the null-parent open reached OpenWindow.
  EXPECT_EQ(mLog.openAttempts, 0);

  ASSERT_EQ(Open(kHostWindow), 1);
  EXPECT_EQ(mLog.openedIn, std::vector<uintptr_t>{kHostWindow});
  EXPECT_TRUE(mPlug->IsEditorOpen());
  EXPECT_EQ(Open(kHostWindow), 0); // open twice
  // The second open was refused before reaching the window.
  EXPECT_EQ(mLog.openAttempts, 1);

  EXPECT_EQ(Dispatch(effEditClose), 1);
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->GetUI(), nullptr);
  EXPECT_EQ(mLog.closes, 1);
  EXPECT_EQ(Dispatch(effEditClose), 0); // close twice
  EXPECT_EQ(mLog.closes, 1);

  // The host may open the editor again after closing it.
  ASSERT_EQ(Open(kHostWindow), 1);
  // OnUIOpen and OnUIClose follow each successful open and close: two opens, one close so far.
  EXPECT_EQ(mLog.openedIn.size(), 2u);
  EXPECT_EQ(mLog.uiOpens, 2);
  EXPECT_EQ(mLog.uiCloses, 1);
}

TEST_F(IPlugVST2EditorTest, OpenInAWindowThatDoesNotExistAnswers0AndLeavesNoEditorBehind)
{
  Create();
  ERect* pRect = nullptr;
  ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &pRect), 1); // the graphics exists before the open
  // This parent was never inserted, so OpenWindow returns nullptr.
  EXPECT_EQ(Open(0xDEAD0001), 0);
  EXPECT_EQ(mLog.openAttempts, 1);
  EXPECT_FALSE(mPlug->IsEditorOpen());
  EXPECT_EQ(mPlug->GetUI(), nullptr);
  // Equal counts mean any OnUIOpen during the failed open was paired with an OnUIClose.
  EXPECT_EQ(mLog.uiOpens, mLog.uiCloses);
  EXPECT_EQ(Dispatch(effEditClose), 0);
  EXPECT_EQ(Dispatch(effEditIdle), 0);
  EXPECT_EQ(mLog.ticks, 0);

  // A later open in a window that exists works.
  mLog.existingParents.insert(kHostWindow);
  EXPECT_EQ(Open(kHostWindow), 1);
  EXPECT_TRUE(mPlug->IsEditorOpen());
}

TEST_F(IPlugVST2EditorTest, IdleRunsTheIdleTaskAndServesTheOpenEditor)
{
  Create();
  // Without an editor only the idle task runs.
  EXPECT_EQ(Dispatch(effEditIdle), 0);
  EXPECT_EQ(mPlug->mIdles, 1);
  EXPECT_EQ(mLog.eventRounds, 0);
  EXPECT_EQ(mLog.ticks, 0);

  mLog.existingParents.insert(kHostWindow);
  ASSERT_EQ(Open(kHostWindow), 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Dispatch(effEditIdle), 1);
  // One idle from before the open plus three after it.
  EXPECT_EQ(mPlug->mIdles, 4);
  // Each idle with an editor open runs one event round and one timer tick.
  EXPECT_EQ(mLog.eventRounds, 3); // the window's waiting events, as no descriptor is watched
  EXPECT_EQ(mLog.ticks, 3);       // the editor's timer tick

  Dispatch(effEditClose);
  // After the close, idle answers 0 and no longer reaches the window.
  EXPECT_EQ(Dispatch(effEditIdle), 0);
  EXPECT_EQ(mLog.eventRounds, 3);
  EXPECT_EQ(mLog.ticks, 3);
}

TEST_F(IPlugVST2EditorTest, HostChangesFromAnyThreadReachTheEditorsControlsAtTheNextIdleOnTheEditorThread)
{
  Create();
  mLog.existingParents.insert(kHostWindow);
  ASSERT_EQ(Open(kHostWindow), 1);
  auto* pProbe = static_cast<testutil::ThreadProbeControl*>(mPlug->GetUI()->GetControl(0));
  pProbe->mValues.clear();
  pProbe->mThreads.clear();

  // Two host threads at once, as VST2 hosts may call setParameter from either.
  std::thread first([&] {
    for (int i = 0; i < 1000; ++i)
      mEffect->setParameter(mEffect, 0, 0.25f);
  });
  std::thread second([&] {
    for (int i = 0; i < 1000; ++i)
      mEffect->setParameter(mEffect, 0, 0.25f);
  });
  first.join();
  second.join();
  // Two thousand setParameter calls with one value leave the control untouched until idle.
  EXPECT_TRUE(pProbe->mValues.empty());
  Dispatch(effEditIdle);
  // Idle delivers that value once, on the thread that dispatched it.
  EXPECT_EQ(pProbe->mValues, std::vector<double>{0.25});
  EXPECT_TRUE(pProbe->AllOn(std::this_thread::get_id()));
}

TEST_F(IPlugVST2EditorTest, EditorResizeAsksTheHostAndReportsItsAnswer)
{
  Create();
  // No editor open: the host is not asked.
  EXPECT_FALSE(mPlug->EditorResize(400, 300));
  EXPECT_TRUE(mHost.mSizeRequests.empty());

  mLog.existingParents.insert(kHostWindow);
  ASSERT_EQ(Open(kHostWindow), 1);
  // The editor scales itself: the host hears the new size in pixels.
  mPlug->GetUI()->Resize(kEditorW, kEditorH, 1.5f);
  ASSERT_EQ(mHost.mSizeRequests.size(), 1u);
  EXPECT_EQ(mHost.mSizeRequests[0], std::make_pair(450, 300));

  // EditorResize returns the host's answer; a refused request is still recorded, making three in
  // all.
  EXPECT_TRUE(mPlug->EditorResize(500, 320));
  mHost.mAcceptsSize = false;
  EXPECT_FALSE(mPlug->EditorResize(520, 330));
  ASSERT_EQ(mHost.mSizeRequests.size(), 3u);
  EXPECT_EQ(mHost.mSizeRequests[2], std::make_pair(520, 330));
}

TEST_F(IPlugVST2EditorTest, ClosingTheInstanceWithItsEditorOpenClosesTheEditorFirst)
{
  Create();
  mLog.existingParents.insert(kHostWindow);
  ASSERT_EQ(Open(kHostWindow), 1);
  Dispatch(effClose);
  mEffect = nullptr;
  // The editor's window and UI were each closed exactly once by effClose alone.
  EXPECT_EQ(mLog.closes, 1);
  EXPECT_EQ(mLog.uiCloses, 1);
}
