// The host tool's VST2 side of the editor, in process, with the VST2 editor probe on a private
// virtual X server: the editor is created, attached and closed in the order a host keeps, calls
// out of that order are refused, and the idle timer lives on the run loop exactly while the
// editor is open.

#include "formats/editor/VST2EditorFixture.h"

#include <chrono>

#ifdef EDITOR_PROBE_VST2_PATH

using namespace sheercut_host;

namespace {

// An X window id that names no window on a fresh server.
constexpr unsigned long kNoSuchWindow = 0x1FFFFF00;

class VST2EditorHostTest : public VST2EditorFixture
{
protected:
  void SetUp() override
  {
    Open(EDITOR_PROBE_VST2_PATH, "VST2EditorHostTest");
    mContext.onParamFromEditor = [](int) {};
  }
};


} // namespace

TEST_F(VST2EditorHostTest, EditorIsCreatedAttachedAndClosedWithItsIdleTimer)
{
  ASSERT_TRUE(mPlugin->HasEditor());
  int w = 0;
  int h = 0;
  ASSERT_TRUE(mPlugin->CreateEditor(mContext, w, h));
  EXPECT_EQ(w, 280);
  EXPECT_EQ(h, 180);
  EXPECT_EQ(mLoop.NTimers(), 0);

  ASSERT_TRUE(mPlugin->AttachEditor(mWindow.GetWindowID()));
  EXPECT_EQ(mLoop.NTimers(), 1);
  EXPECT_EQ(mResizes, 0); // the size after the open is the one read before it
  mLoop.Run(std::chrono::milliseconds(100));

  mPlugin->CloseEditor();
  EXPECT_EQ(mLoop.NTimers(), 0);
  EXPECT_EQ(mPlugin->Dispatch(effEditClose), 0); // the plug-in's editor is closed too

  // A second session works as the first did.
  ASSERT_TRUE(mPlugin->CreateEditor(mContext, w, h));
  ASSERT_TRUE(mPlugin->AttachEditor(mWindow.GetWindowID()));
  EXPECT_EQ(mLoop.NTimers(), 1);
  // Ending the instance with its editor open takes the timer off the loop.
  mPlugin.reset();
  EXPECT_EQ(mLoop.NTimers(), 0);
}

TEST_F(VST2EditorHostTest, CallsOutOfOrderAreRefused)
{
  int w = 0;
  int h = 0;
  EXPECT_FALSE(mPlugin->AttachEditor(mWindow.GetWindowID())); // attach before create
  mPlugin->CloseEditor();                                     // close before create
  HostEditorContext noLoop = mContext;
  noLoop.pLoop = nullptr;
  EXPECT_FALSE(mPlugin->CreateEditor(noLoop, w, h));

  ASSERT_TRUE(mPlugin->CreateEditor(mContext, w, h));
  EXPECT_FALSE(mPlugin->CreateEditor(mContext, w, h)); // create twice
  EXPECT_FALSE(mPlugin->AttachEditor(0));
  EXPECT_FALSE(mPlugin->AttachEditor(kNoSuchWindow));
  EXPECT_EQ(mLoop.NTimers(), 0);

  // After the refusals the editor still opens in a real window, once.
  ASSERT_TRUE(mPlugin->AttachEditor(mWindow.GetWindowID()));
  EXPECT_FALSE(mPlugin->AttachEditor(mWindow.GetWindowID()));
  EXPECT_EQ(mLoop.NTimers(), 1);
  mPlugin->CloseEditor();
  mPlugin->CloseEditor(); // close twice
  EXPECT_EQ(mLoop.NTimers(), 0);
}

#endif
