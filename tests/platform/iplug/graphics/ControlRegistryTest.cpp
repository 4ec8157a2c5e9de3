/*
 * Tests how IGraphics routes input, parameter values and redraws among attached controls in a
 * headless editor made by GraphicsTestPlug. The areas covered are hit testing, mouse capture,
 * gestures around parameter changes, dirty marking and value propagation, and lookup by tag, group
 * and parameter. Also covered are mouse-over, delegate messages, window open and close, resizing,
 * drops, keys and dirty regions. Most tests attach RecordingControl instances, whose logs, draw
 * counts and dirty calls record what the editor did to them. The plug-in records begin, change and
 * end events, which the gesture tests clear and then compare. SlotStripControl is a
 * three-parameter control for checking per-slot gestures.
 */
#include "GraphicsTestPlug.h"

#include "platform/iplug/graphics/ICornerResizerControl.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphicstest;

namespace {

class EditorTest : public ::testing::Test
{
protected:
  // Opens the editor window; the ASSERT ends the test early when no IGraphics exists, because
  // every test body uses mGraphics.
  void SetUp() override
  {
    mPlug = std::make_unique<GraphicsTestPlug>();
    mPlug->OpenWindow(nullptr);
    ASSERT_NE(mPlug->GetUI(), nullptr);
    mGraphics = mPlug->GetUI();
  }

  // Attaches a RecordingControl with an optional parameter, tag and group, and casts the returned
  // base pointer back to the type just created.
  RecordingControl* Attach(const IRECT& r, int paramIdx = kNoParameter, int tag = kNoTag, const char* group = "")
  {
    return static_cast<RecordingControl*>(mGraphics->AttachControl(new RecordingControl(r, paramIdx), tag, group));
  }

  std::unique_ptr<GraphicsTestPlug> mPlug;
  IGraphics* mGraphics = nullptr;
};

} // namespace

TEST_F(EditorTest, HitTestingPicksTheLastAttachedVisibleEnabledControl)
{
  RecordingControl* pBottom = Attach(IRECT(0, 0, 100, 100));
  RecordingControl* pTop = Attach(IRECT(50, 50, 150, 150));
  // The last attached control wins where controls overlap, so (75, 75) goes to pTop; (500, 500)
  // lies outside both controls.
  EXPECT_EQ(mGraphics->GetMouseControl(75, 75), pTop);
  EXPECT_EQ(mGraphics->GetMouseControl(25, 25), pBottom);
  EXPECT_EQ(mGraphics->GetMouseControl(125, 125), pTop);
  EXPECT_EQ(mGraphics->GetMouseControl(500, 500), nullptr);

  // Hidden, disabled and mouse-ignoring each remove a control from hit testing; each state is
  // undone before the next is tried.
  pTop->Hide(true);
  EXPECT_EQ(mGraphics->GetMouseControl(75, 75), pBottom);
  pTop->Hide(false);
  pTop->SetDisabled(true);
  EXPECT_EQ(mGraphics->GetMouseControl(75, 75), pBottom);
  pTop->SetDisabled(false);
  pTop->SetIgnoreMouse(true);
  EXPECT_EQ(mGraphics->GetMouseControl(75, 75), pBottom);
  pTop->SetIgnoreMouse(false);

  // The target rectangle decides, not the drawing rectangle.
  pTop->SetTargetRECT(IRECT(140, 140, 150, 150));
  EXPECT_EQ(mGraphics->GetMouseControl(75, 75), pBottom);
  EXPECT_EQ(mGraphics->GetMouseControl(145, 145), pTop);

  // The press goes to the control that the hit test finds, and pBottom hears nothing.
  mGraphics->OnMouseDown(145, 145, IMouseMod(true));
  mGraphics->OnMouseUp(145, 145, IMouseMod(true));
  EXPECT_EQ(pTop->mLog, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(pBottom->mLog.empty());
}

TEST_F(EditorTest, TheControlPressedOwnsTheDragUntilRelease)
{
  RecordingControl* pA = Attach(IRECT(0, 0, 100, 100));
  RecordingControl* pB = Attach(IRECT(200, 0, 300, 100));
  // The pressed control captures the mouse: drags over pB and the release still go to pA, while
  // neither the second button nor the wheel turn reaches any control.
  mGraphics->OnMouseDown(50, 50, IMouseMod(true));
  mGraphics->OnMouseDrag(150, 50, 100, 0, IMouseMod(true));
  mGraphics->OnMouseDrag(250, 50, 100, 0, IMouseMod(true)); // over B now
  mGraphics->OnMouseDown(250, 50, IMouseMod(false, true)); // a second button while dragging
  mGraphics->OnMouseWheel(250, 50, IMouseMod(), 1.f);      // and a wheel turn
  mGraphics->OnMouseUp(250, 50, IMouseMod(true));
  EXPECT_EQ(pA->mLog, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  // Positions reach the capturing control even outside its own bounds.
  EXPECT_FLOAT_EQ(pA->mLastX, 250.f);
  EXPECT_TRUE(pB->mLog.empty());
  EXPECT_EQ(mGraphics->GetCapturedControl(), nullptr);

  // After release, a drag without a press goes nowhere.
  mGraphics->OnMouseDrag(260, 50, 10, 0, IMouseMod(true));
  EXPECT_EQ(pA->mLog.size(), 4u);
  EXPECT_TRUE(pB->mLog.empty());
}

TEST_F(EditorTest, GesturesBracketTheParameterChangesOfAPress)
{
  // A press begins a gesture on the control's parameter, a value set during the press goes out as
  // a change, and the release ends the gesture; 0.8 normalized is 8.0 for kGain.
  RecordingControl* pKnob = Attach(IRECT(0, 0, 100, 100), kGain);
  mPlug->mEvents.clear();
  mGraphics->OnMouseDown(10, 10, IMouseMod(true));
  pKnob->SetValue(0.8);
  pKnob->SetDirty(true);
  mGraphics->OnMouseUp(10, 10, IMouseMod(true));
  ASSERT_EQ(mPlug->mEvents.size(), 3u);
  EXPECT_EQ(mPlug->mEvents[0].what, "begin");
  EXPECT_EQ(mPlug->mEvents[1].what, "change");
  EXPECT_DOUBLE_EQ(mPlug->mEvents[1].value, 8.0);
  EXPECT_EQ(mPlug->mEvents[2].what, "end");
}

namespace {

// Three slots side by side, each 100 wide: gain, mode, frequency. A press edits the slot under it:
// a drag moves that slot's value and reports that slot only. Left of x = 0 nothing is addressed,
// and a press there changes the mode (as a click that selects something while addressing no
// slot); right of x = 300 the default answer (every slot).
class SlotStripControl : public IControl
{
public:
  // Slots 0, 1 and 2 bind kGain, kMode and kFreq; the events name parameters by index, so kFreq
  // appears as 3.
  SlotStripControl() : IControl(IRECT(-100, 0, 400, 100), {kGain, kMode, kFreq}) {}

  int GetValIdxForPos(float x, float y) const override
  {
    (void) y;
    if (x < 0.f)
      return kNoSlotValIdx;
    if (x >= 300.f)
      return kNoValIdx;
    // Truncation picks the slot: x = 250 gives slot 2 and x = 50 gives slot 0.
    return static_cast<int>(x / 100.f);
  }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override
  {
    // The answer is kept for the drag and release of this press.
    mSlot = GetValIdxForPos(x, y);
    if (mSlot == kNoSlotValIdx)
    {
      // Changing slot 1 in a press that addressed no slot lets the test check that a slot can join
      // the gesture late.
      SetValue(1.0, 1);
      SetDirty(true, 1);
    }
    (void) mod;
  }
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override
  {
    (void) x; (void) y; (void) dY; (void) mod;
    // Skips the drag unless the press addressed a slot, that is, an index of 0 or more.
    if (mSlot < 0)
      return;
    // Each 10-pixel step adds 0.01 to the pressed slot and reports that slot only.
    SetValue(GetValue(mSlot) + dX / 1000.0, mSlot);
    SetDirty(true, mSlot);
  }
  void OnMouseUp(float x, float y, const IMouseMod& mod) override
  {
    (void) x; (void) y; (void) mod;
    // When set, the release resets the pressed slot, so the test can check that a report made
    // inside OnMouseUp still falls within the gesture.
    if (mSendOnRelease && mSlot >= 0)
    {
      SetValue(0.0, mSlot);
      SetDirty(true, mSlot);
    }
  }
  void Draw(IGraphics& g) override { (void) g; }

  // Holds the answer GetValIdxForPos gave for the last press until the next press.
  int mSlot = kNoValIdx;
  bool mSendOnRelease = false;
};

// The plug-in's record as "begin 3", "change 3", "end 3".
std::vector<std::string> EventTexts(const GraphicsTestPlug& plug)
{
  std::vector<std::string> texts;
  for (const GraphicsTestPlug::Event& e : plug.mEvents)
    texts.push_back(e.what + " " + std::to_string(e.paramIdx));
  return texts;
}

} // namespace

TEST_F(EditorTest, APressBeginsTheGestureOfTheSlotItAddressesAndADragSendsOnlyThatSlot)
{
  auto* pStrip = static_cast<SlotStripControl*>(mGraphics->AttachControl(new SlotStripControl()));
  mPlug->mEvents.clear();
  // x = 250 addresses slot 2; the three drags report kFreq three times between its begin and end,
  // and no gesture stays open afterwards.
  mGraphics->OnMouseDown(250, 50, IMouseMod(true)); // the frequency slot
  for (int i = 0; i < 3; ++i)
    mGraphics->OnMouseDrag(250 + 10 * i, 50, 10, 0, IMouseMod(true));
  mGraphics->OnMouseUp(280, 50, IMouseMod(true));
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 3", "change 3", "change 3", "change 3", "end 3"}));
  EXPECT_TRUE(mGraphics->GetGestureParams().empty());

  // A press that changes nothing still makes one gesture (a touch), of its slot only.
  mPlug->mEvents.clear();
  // Slot 0 is begun and ended even though nothing changed.
  mGraphics->OnMouseDown(50, 50, IMouseMod(true));
  mGraphics->OnMouseUp(50, 50, IMouseMod(true));
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 0", "end 0"}));

  // A press that addresses no slot begins nothing; a slot it changes joins the gesture before its
  // value goes out, and ends with the others at the release.
  mPlug->mEvents.clear();
  // No gesture starts at the press; the change to slot 1 inside OnMouseDown begins one just before
  // its value goes out.
  mGraphics->OnMouseDown(-50, 50, IMouseMod(true));
  mGraphics->OnMouseUp(-50, 50, IMouseMod(true));
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 1", "change 1", "end 1"}));

  // Every slot where the control answers kNoValIdx, as before: each begun and ended once.
  mPlug->mEvents.clear();
  // kNoValIdx addresses every slot, so each bound parameter is begun in slot order and ended in
  // the same order.
  mGraphics->OnMouseDown(350, 50, IMouseMod(true));
  mGraphics->OnMouseUp(350, 50, IMouseMod(true));
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 0", "begin 1", "begin 3", "end 0", "end 1", "end 3"}));

  // A change reported while the control handles the release still lies inside the gesture.
  pStrip->mSendOnRelease = true;
  mPlug->mEvents.clear();
  mGraphics->OnMouseDown(150, 50, IMouseMod(true));
  mGraphics->OnMouseUp(150, 50, IMouseMod(true));
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 1", "change 1", "end 1"}));

  // Outside a press, a report carries no gesture (text entry and menus send values so).
  mPlug->mEvents.clear();
  // Outside a press, SetDirty sends the change with no begin or end around it.
  pStrip->SetDirty(true, 0);
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"change 0"}));
}

TEST_F(EditorTest, GesturesOpenWhenThePressedControlGoesAreEnded)
{
  mGraphics->AttachControl(new SlotStripControl());
  mPlug->mEvents.clear();
  // Removing the pressed control ends its open gesture at once, so the later release has nothing
  // left to end.
  mGraphics->OnMouseDown(250, 50, IMouseMod(true));
  mGraphics->RemoveAllControls();
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 3", "end 3"}));
  mGraphics->OnMouseUp(250, 50, IMouseMod(true)); // nothing more
  EXPECT_EQ(mPlug->mEvents.size(), 2u);

  // The editor closing during a press.
  mGraphics->AttachControl(new SlotStripControl());
  mPlug->mEvents.clear();
  mGraphics->OnMouseDown(50, 50, IMouseMod(true));
  // Closing the window likewise ends the gesture of a press in progress.
  mPlug->CloseWindow();
  EXPECT_EQ(EventTexts(*mPlug), (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST_F(EditorTest, DoubleClicksResetToTheDefaultOrCountAsSingleClicks)
{
  RecordingControl* pKnob = Attach(IRECT(0, 0, 100, 100), kGain);
  // kGain maps 0.9 to 9.0 and its default 0.5 to 5.0.
  pKnob->SetValue(0.9);
  pKnob->SetDirty(true);
  ASSERT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 9.0);
  // A double click on a parameter control resets it to the default and reports the event as
  // handled.
  EXPECT_TRUE(mGraphics->OnMouseDblClick(10, 10, IMouseMod(true)));
  mGraphics->OnMouseUp(10, 10, IMouseMod(true));
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 5.0);
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 0.5);

  RecordingControl* pButton = Attach(IRECT(200, 0, 300, 100));
  // With double clicks taken as single clicks, the control sees a plain down and up and nothing is
  // reset.
  pButton->SetMouseDblAsSingleClick(true);
  EXPECT_TRUE(mGraphics->OnMouseDblClick(210, 10, IMouseMod(true)));
  mGraphics->OnMouseUp(210, 10, IMouseMod(true));
  EXPECT_EQ(pButton->mLog, (std::vector<std::string>{"down", "up"}));
  // Over no control, the double click reports the event as unhandled.
  EXPECT_FALSE(mGraphics->OnMouseDblClick(500, 500, IMouseMod(true)));
}

TEST_F(EditorTest, SetDirtySendsOnlyTheSlotsAskedForThenRunsTheAction)
{
  // Slot 1 binds no parameter, so only slots 0 and 2 can reach the plug-in.
  auto* pMulti = static_cast<RecordingControl*>(
    mGraphics->AttachControl(new RecordingControl(IRECT(0, 0, 100, 100), {kGain, kNoParameter, kFreq})));
  RecordingControl* pPeer = Attach(IRECT(200, 0, 300, 100), kGain);
  std::vector<double> gainSeenByAction;
  pMulti->SetActionFunction([&](IControl*) { gainSeenByAction.push_back(mPlug->GetParam(kGain)->Value()); });
  mPlug->mEvents.clear();
  mPlug->mInformedParamChanges.clear();

  pMulti->SetValue(0.2, 0);
  pMulti->SetValue(0.7, 1);
  pMulti->SetValue(1.0, 2);

  // SetDirty(false) only marks for redraw: nothing is sent and the action does not run.
  pMulti->SetDirty(false);
  EXPECT_TRUE(pMulti->IsDirty());
  EXPECT_TRUE(mPlug->mEvents.empty());
  EXPECT_TRUE(gainSeenByAction.empty());

  // 1.0 on kFreq gives 20000; kGain keeps its default 5.0 because slot 0 was not sent, and the
  // action runs once.
  pMulti->SetDirty(true, 2); // only the frequency slot
  EXPECT_EQ(mPlug->ChangedParams(), std::vector<int>{kFreq});
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kFreq)->Value(), 20000.0);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 5.0);
  ASSERT_EQ(gainSeenByAction.size(), 1u);

  pMulti->SetDirty(true, 1); // the unbound slot sends nothing, the action still runs
  EXPECT_EQ(mPlug->ChangedParams().size(), 1u);
  EXPECT_EQ(gainSeenByAction.size(), 2u);

  mPlug->mEvents.clear();
  // Sending every slot puts kGain at 0.2 → 2.0 before the action runs, so the action sees 2.0;
  // kFreq is the last change the plug-in is told of.
  pMulti->SetDirty(true, kNoValIdx); // every bound slot, in slot order, before the action
  EXPECT_EQ(mPlug->ChangedParams(), (std::vector<int>{kGain, kFreq}));
  ASSERT_EQ(gainSeenByAction.size(), 3u);
  EXPECT_DOUBLE_EQ(gainSeenByAction.back(), 2.0);
  ASSERT_GE(mPlug->mInformedParamChanges.size(), 2u);
  EXPECT_EQ(mPlug->mInformedParamChanges.back().paramIdx, kFreq);

  // The other control on the same parameter follows without sending again.
  EXPECT_DOUBLE_EQ(pPeer->GetValue(), 0.2);
  ASSERT_FALSE(pPeer->mDirtyCalls.empty());
  // pPeer is updated with triggerAction false, so its own action does not run for this change.
  EXPECT_FALSE(pPeer->mDirtyCalls.back().triggerAction);
}

TEST_F(EditorTest, ValueSettersGoThroughTheVirtualSetDirty)
{
  RecordingControl* pKnob = Attach(IRECT(0, 0, 100, 100), kGain);
  pKnob->mDirtyCalls.clear();
  mPlug->mEvents.clear();

  // A delegate value marks the control dirty without the action and sends nothing; an equal value
  // does nothing at all.
  pKnob->SetValueFromDelegate(0.3);
  ASSERT_EQ(pKnob->mDirtyCalls.size(), 1u);
  EXPECT_FALSE(pKnob->mDirtyCalls[0].triggerAction);
  pKnob->SetValueFromDelegate(0.3); // unchanged: nothing
  EXPECT_EQ(pKnob->mDirtyCalls.size(), 1u);
  EXPECT_TRUE(mPlug->mEvents.empty());

  // User input marks slot 0 dirty with the action, which sends 6.0 to kGain; repeating the same
  // value does nothing.
  pKnob->SetValueFromUserInput(0.6);
  ASSERT_EQ(pKnob->mDirtyCalls.size(), 2u);
  EXPECT_TRUE(pKnob->mDirtyCalls[1].triggerAction);
  EXPECT_EQ(pKnob->mDirtyCalls[1].valIdx, 0);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 6.0);
  pKnob->SetValueFromUserInput(0.6); // the same value again: nothing sent
  EXPECT_EQ(pKnob->mDirtyCalls.size(), 2u);

  // Resetting to the default goes the same way and sends 5.0.
  pKnob->SetValueToDefault();
  ASSERT_EQ(pKnob->mDirtyCalls.size(), 3u);
  EXPECT_TRUE(pKnob->mDirtyCalls[2].triggerAction);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kGain)->Value(), 5.0);

  // Values stay inside 0..1.
  pKnob->SetValue(1.7);
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 1.0);
  pKnob->SetValue(-3.0);
  EXPECT_DOUBLE_EQ(pKnob->GetValue(), 0.0);
}

TEST_F(EditorTest, HiddenAndDisabledAreIndependentStates)
{
  RecordingControl* p = Attach(IRECT(0, 0, 100, 100));
  // Disabling sets the blend weight to kDisabledBlendWeight, and enabling restores it to 1.
  p->SetDisabled(true);
  EXPECT_FLOAT_EQ(p->GetBlend()->mWeight, kDisabledBlendWeight);
  p->Hide(true);
  p->Hide(false);
  EXPECT_TRUE(p->IsDisabled()); // showing does not enable
  p->Hide(true);
  p->SetDisabled(false);
  EXPECT_TRUE(p->IsHidden()); // enabling does not show
  EXPECT_FLOAT_EQ(p->GetBlend()->mWeight, 1.f);

  // A hidden control is not drawn, even by DrawAll.
  mGraphics->DrawAll();
  const int drawsWhileHidden = p->mDraws;
  EXPECT_EQ(drawsWhileHidden, 0);
  // Showing the control marks its own bounds dirty; one Draw of that area draws it once and clears
  // the dirty state.
  p->Hide(false);
  IRECT area;
  ASSERT_TRUE(mGraphics->IsDirty(area));
  EXPECT_EQ(area, IRECT(0, 0, 100, 100));
  mGraphics->Draw(area);
  EXPECT_EQ(p->mDraws, 1);
  EXPECT_FALSE(mGraphics->IsDirty(area));
}

TEST_F(EditorTest, TagsGroupsAndParametersFindControls)
{
  // Tags, groups and parameters are independent: two controls share kGain and group Clip0, and
  // only pB has tag 8.
  Attach(IRECT(0, 0, 10, 10), kGain, 7, "Clip0");
  RecordingControl* pB = Attach(IRECT(0, 0, 10, 10), kFreq, 8, "Clip1");
  Attach(IRECT(0, 0, 10, 10), kGain, kNoTag, "Clip0");
  EXPECT_EQ(mGraphics->NControls(), 3);
  EXPECT_EQ(mGraphics->GetControlWithTag(8), pB);
  EXPECT_EQ(mGraphics->GetControlWithTag(99), nullptr);
  // kNoTag finds nothing, even though one control was attached with it.
  EXPECT_EQ(mGraphics->GetControlWithTag(kNoTag), nullptr);
  EXPECT_EQ(mGraphics->GetControlIdx(pB), 1);
  // Indices outside 0..NControls()-1 return null.
  EXPECT_EQ(mGraphics->GetControl(3), nullptr);
  EXPECT_EQ(mGraphics->GetControl(-1), nullptr);

  int inGroup = 0, withGain = 0;
  // The group visit and the parameter visit each reach both Clip0/kGain controls; the group visit
  // hides them and leaves pB shown.
  mGraphics->ForControlInGroup("Clip0", [&](IControl* c) { ++inGroup; c->Hide(true); });
  mGraphics->ForControlWithParam(kGain, [&](IControl*) { ++withGain; });
  EXPECT_EQ(inGroup, 2);
  EXPECT_EQ(withGain, 2);
  EXPECT_TRUE(mGraphics->GetControl(0)->IsHidden());
  EXPECT_FALSE(pB->IsHidden());
}

// A tag finds the first control attached with it, through controls attached and removed between
// look-ups.
TEST_F(EditorTest, ATagFindsItsFirstControlAsControlsComeAndGo)
{
  RecordingControl* pFirst = Attach(IRECT(0, 0, 10, 10), kGain, 5);
  EXPECT_EQ(mGraphics->GetControlWithTag(5), pFirst);
  EXPECT_EQ(mGraphics->GetControlWithTag(6), nullptr);
  // A second control with tag 5 does not replace the first one in look-ups.
  RecordingControl* pSecond = Attach(IRECT(0, 0, 10, 10), kGain, 5);
  RecordingControl* pOther = Attach(IRECT(0, 0, 10, 10), kFreq, 6);
  EXPECT_EQ(mGraphics->GetControlWithTag(5), pFirst);
  EXPECT_EQ(mGraphics->GetControlWithTag(6), pOther);
  // Removing the first control makes the next one with that tag the answer.
  mGraphics->RemoveControl(pFirst);
  EXPECT_EQ(mGraphics->GetControlWithTag(5), pSecond);
  mGraphics->RemoveControlWithTag(5);
  EXPECT_EQ(mGraphics->GetControlWithTag(5), nullptr);
  EXPECT_EQ(mGraphics->GetControlWithTag(6), pOther);
  mGraphics->RemoveAllControls();
  EXPECT_EQ(mGraphics->GetControlWithTag(6), nullptr);
}

TEST_F(EditorTest, AttachedControlsStartFromTheirParametersValues)
{
  // kFreq set to 20000 maps to 1.0, so a control attached afterwards starts there rather than at
  // 0.
  mPlug->GetParam(kFreq)->Set(20000.0);
  RecordingControl* p = Attach(IRECT(0, 0, 10, 10), kFreq);
  EXPECT_DOUBLE_EQ(p->GetValue(), 1.0);
  EXPECT_EQ(p->GetParam(), mPlug->GetParam(kFreq));
}

TEST_F(EditorTest, MouseOverFollowsTheMouseAcrossControls)
{
  RecordingControl* pA = Attach(IRECT(0, 0, 100, 100));
  RecordingControl* pB = Attach(IRECT(200, 0, 300, 100));
  // Mouse-over stays off until it is enabled, so nothing is logged and the call reports the event
  // as unhandled.
  EXPECT_FALSE(mGraphics->OnMouseOver(50, 50, IMouseMod())); // switched off by default
  EXPECT_TRUE(pA->mLog.empty());

  mGraphics->EnableMouseOver(true);
  pA->SetTooltip("A's tip");
  EXPECT_TRUE(mGraphics->OnMouseOver(50, 50, IMouseMod()));
  EXPECT_TRUE(pA->GetMouseIsOver());
  EXPECT_EQ(mGraphics->GetMouseOverIdx(), 0);
  // The tooltip of the control under the mouse is returned only once tooltips are enabled.
  EXPECT_EQ(mGraphics->GetTooltipToShow(), nullptr); // tooltips off
  mGraphics->EnableTooltips(true);
  EXPECT_STREQ(mGraphics->GetTooltipToShow(), "A's tip");

  // Moving onto pB sends pA out and pB over; pB has no tooltip, so none is shown.
  mGraphics->OnMouseOver(250, 50, IMouseMod());
  EXPECT_FALSE(pA->GetMouseIsOver());
  EXPECT_TRUE(pB->GetMouseIsOver());
  EXPECT_EQ(pA->mLog, (std::vector<std::string>{"over", "out"}));
  EXPECT_EQ(mGraphics->GetTooltipToShow(), nullptr); // B has none

  // Leaving the editor resets the hovered index to -1.
  mGraphics->OnMouseOut();
  EXPECT_FALSE(pB->GetMouseIsOver());
  EXPECT_EQ(mGraphics->GetMouseOverIdx(), -1);
}

TEST_F(EditorTest, TheDelegateRoutesValuesAndMessagesToControls)
{
  RecordingControl* pA = Attach(IRECT(0, 0, 10, 10), kFreq, 3);
  RecordingControl* pB = Attach(IRECT(0, 0, 10, 10), kGain, 4);
  // kFreq at 20000 reaches pA as 1.0 and 0 as 0.0; an unknown parameter index is ignored.
  mPlug->SendParameterValueFromDelegate(kFreq, 20000.0, false);
  EXPECT_DOUBLE_EQ(pA->GetValue(), 1.0);
  mPlug->SendParameterValueFromDelegate(kFreq, 0.0, true);
  EXPECT_DOUBLE_EQ(pA->GetValue(), 0.0);
  mPlug->SendParameterValueFromDelegate(99, 1.0, true); // no such parameter: ignored
  // Messages go to the control with tag 4, which logs the message tag and data size, 0 and 16.
  mPlug->SendControlMsgFromDelegate(4, 0, 16, "0123456789abcdef");
  mPlug->SendControlMsgFromDelegate(42, 0, 0, nullptr); // no such tag: ignored
  EXPECT_EQ(pB->mLog, std::vector<std::string>{"msg0:16"});
  // A control value from the delegate updates the control with that tag without sending anything
  // to the plug-in.
  mPlug->SendControlValueFromDelegate(4, 0.25);
  EXPECT_DOUBLE_EQ(pB->GetValue(), 0.25);
  EXPECT_TRUE(mPlug->ChangedParams().empty()); // nothing travels back to the plug-in
}

TEST(IGEditorDelegate, OpeningCreatesLaysOutThenAnnouncesAndClosingDeletes)
{
  // Draw scale 2 on a 960 × 720 editor gives a back buffer 1920 wide.
  GraphicsTestPlug plug(2.f);
  int layouts = 0;
  // The layout function runs on every open but only builds controls when the editor is empty.
  plug.mLayoutFunc = [&](IGraphics* pGraphics) {
    ++layouts;
    if (pGraphics->NControls() > 0)
      return;
    pGraphics->AttachControl(new RecordingControl(IRECT(0, 0, 10, 10)));
    pGraphics->AttachControl(new RecordingControl(IRECT(0, 0, 10, 10)));
  };
  // When headless, OpenWindow returns no native view but still creates the IGraphics.
  EXPECT_EQ(plug.OpenWindow(nullptr), nullptr); // headless: no window
  ASSERT_NE(plug.GetUI(), nullptr);
  EXPECT_EQ(plug.GetUI()->Width(), 960);
  EXPECT_EQ(plug.GetUI()->Height(), 720);
  EXPECT_FLOAT_EQ(plug.GetUI()->GetDrawScale(), 2.f);
  EXPECT_EQ(plug.GetUI()->BackBufferWidth(), 1920);
  EXPECT_EQ(plug.mUIOpenedWithControls, 2); // OnUIOpen comes after the layout

  // Closing deletes the IGraphics and counts one close; a second close finds nothing to close.
  plug.CloseWindow();
  EXPECT_EQ(plug.GetUI(), nullptr);
  EXPECT_EQ(plug.mUICloses, 1);
  plug.CloseWindow(); // twice is harmless
  EXPECT_EQ(plug.mUICloses, 1);

  // Reopening builds a new IGraphics, so the layout runs again and attaches a fresh pair of
  // controls.
  plug.OpenWindow(nullptr);
  EXPECT_EQ(layouts, 2);
  EXPECT_EQ(plug.GetUI()->NControls(), 2); // a fresh set, built once
}

TEST_F(EditorTest, ResizeKeepsTheControlsAndHonoursTheScaleLimits)
{
  for (int i = 0; i < 5; ++i)
    Attach(IRECT(0, 0, 10, 10));
  RecordingControl* pFirst = static_cast<RecordingControl*>(mGraphics->GetControl(0));
  // The grip is a 16-square control in the editor's corner; scale limits of 1..3 clamp the later
  // resizes.
  mGraphics->AttachCornerResizer(new ICornerResizerControl(mGraphics->GetBounds(), 16.f));
  mGraphics->SetScaleConstraints(1.f, 3.f);

  // Scale 2 doubles the back buffer and rescales each control once.
  mGraphics->Resize(960, 720, 2.f);
  EXPECT_EQ(mGraphics->NControls(), 5);
  EXPECT_FLOAT_EQ(mGraphics->GetDrawScale(), 2.f);
  EXPECT_EQ(mGraphics->BackBufferWidth(), 1920);
  EXPECT_EQ(mGraphics->BackBufferHeight(), 1440);
  EXPECT_EQ(pFirst->mRescales, 1);

  // 5 clamps to 3 and 0.2 clamps to 1; the last call asks for scale 1 while already at 1, so the
  // count stays at three rescales.
  mGraphics->Resize(960, 720, 5.f);
  EXPECT_FLOAT_EQ(mGraphics->GetDrawScale(), 3.f);
  mGraphics->Resize(960, 720, 0.2f);
  EXPECT_FLOAT_EQ(mGraphics->GetDrawScale(), 1.f);
  mGraphics->Resize(960, 720, 1.f); // no change: no rescale
  EXPECT_EQ(pFirst->mRescales, 3);

  // The grip follows the corner when the size changes.
  mGraphics->Resize(800, 600, 1.f);
  EXPECT_EQ(mGraphics->GetCornerResizer()->GetRECT(), IRECT(784, 584, 800, 600));
  EXPECT_EQ(mGraphics->NControls(), 5);
}

TEST_F(EditorTest, DraggingTheCornerGripScalesTheEditor)
{
  Attach(IRECT(0, 0, 10, 10));
  mGraphics->SetScaleConstraints(1.f, 3.f);
  mGraphics->AttachCornerResizer(new ICornerResizerControl(mGraphics->GetBounds(), 16.f));
  // The press at (955, 715) lands in the 944..960 by 704..720 grip and starts resizing.
  mGraphics->OnMouseDown(955, 715, IMouseMod(true));
  EXPECT_TRUE(mGraphics->GetResizingInProcess());
  // Dragging the corner to (1440, 1080), 1.5 times (960, 720), sets the scale to 1.5 while the
  // logical width stays 960.
  mGraphics->OnMouseDrag(1440, 1080, 485, 365, IMouseMod(true)); // to 1.5 times the corner
  EXPECT_FLOAT_EQ(mGraphics->GetDrawScale(), 1.5f);
  mGraphics->OnMouseUp(960, 720, IMouseMod(true));
  EXPECT_FALSE(mGraphics->GetResizingInProcess());
  EXPECT_EQ(mGraphics->NControls(), 1);
  EXPECT_EQ(mGraphics->Width(), 960);
}

TEST_F(EditorTest, DropsGoToTheControlUnderThePointAndKeysToTheOneUnderTheMouse)
{
  RecordingControl* pA = Attach(IRECT(0, 0, 100, 100));
  RecordingControl* pB = Attach(IRECT(200, 0, 300, 100));
  mGraphics->OnDrop("/home/user/My 100% preset.krs", 250, 50);
  mGraphics->OnDrop("/elsewhere.krs", 500, 500); // over nothing
  EXPECT_EQ(pB->mLog, std::vector<std::string>{"drop:/home/user/My 100% preset.krs"});
  EXPECT_TRUE(pA->mLog.empty());

  mGraphics->EnableMouseOver(true);
  mGraphics->OnMouseOver(50, 50, IMouseMod());
  EXPECT_TRUE(mGraphics->OnKeyDown(50, 50, IKeyPress("q", kVK_NONE)));
  EXPECT_EQ(pA->mLog.back(), "key:q");
  pA->SetDisabled(true); // a disabled control hears no keys
  EXPECT_FALSE(mGraphics->OnKeyDown(50, 50, IKeyPress("w", kVK_NONE)));
  EXPECT_EQ(pA->mLog.back(), "out");
}

TEST_F(EditorTest, DirtyControlsFarApartRedrawAsSeparateRegionsAndHiddenOnesOnlyToLeaveTheScreen)
{
  RecordingControl* pA = Attach(IRECT(0, 0, 10, 10));
  RecordingControl* pOverA = Attach(IRECT(5, 5, 20, 20));
  RecordingControl* pBetween = Attach(IRECT(100, 0, 110, 10));
  RecordingControl* pFar = Attach(IRECT(200, 200, 210, 210));
  RecordingControl* pHidden = Attach(IRECT(100, 100, 150, 150));
  // Hidden before the first draw, so it has never been on the screen.
  pHidden->Hide(true);
  mGraphics->DrawAll();

  // Two regions: the overlapping pair joined, the far one alone; nothing between them is drawn.
  pA->SetDirty(false);
  pOverA->SetDirty(false);
  pFar->SetDirty(false);
  pHidden->SetDirty(false); // hidden when last drawn: nothing of it is on the screen
  std::vector<IRECT> regions;
  ASSERT_TRUE(mGraphics->DirtyRegions(regions));
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0], IRECT(0, 0, 20, 20));
  EXPECT_EQ(regions[1], IRECT(200, 200, 210, 210));
  const int betweenDraws = pBetween->mDraws;
  const int hiddenDraws = pHidden->mDraws;
  ASSERT_TRUE(mGraphics->DrawDirty());
  EXPECT_EQ(pBetween->mDraws, betweenDraws);
  EXPECT_EQ(pHidden->mDraws, hiddenDraws);
  // Once drawn, nothing is left dirty.
  EXPECT_FALSE(mGraphics->DrawDirty());

  // Shown and drawn, then hidden: its area is redrawn once to clear it, later requests are not.
  pHidden->Hide(false);
  ASSERT_TRUE(mGraphics->DrawDirty());
  pHidden->Hide(true);
  ASSERT_TRUE(mGraphics->DirtyRegions(regions));
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0], IRECT(100, 100, 150, 150));
  mGraphics->DrawDirty();
  EXPECT_EQ(mGraphics->GetPixel(120, 120).A, 0) << "cleared";
  // After that clearing draw, marking the hidden control dirty adds no region.
  pHidden->SetDirty(false);
  EXPECT_FALSE(mGraphics->DirtyRegions(regions));
}
