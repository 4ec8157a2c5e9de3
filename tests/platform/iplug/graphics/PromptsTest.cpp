/*
 * Drives the editor's popup menus, text entry, message boxes, file dialogs and address opening
 * through simulated mouse and key events. Each test works on one fresh editor whose platform
 * dialogs are replaced by ScriptedPrompts, with a CallerControl that opens prompts and logs what
 * comes back and a full-editor RecordingControl that would log any event leaking past a prompt.
 * Popup choices reach CallerControl through OnPopupMenuSelection, with a null menu for a
 * dismissal, and committed text through OnTextEntryCompletion. Message box answers arrive later
 * through the callback given to ShowMessageBox, not as its return value.
 */
#include "GraphicsTestPlug.h"

#include "platform/iplug/graphics/IMessageBoxControl.h"
#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/ITextEntryControl.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphicstest;

namespace {

// A control that opens prompts and records what comes back.
class CallerControl : public RecordingControl
{
public:
  using RecordingControl::RecordingControl;

  // Logs the menu that held the choice, its chosen index (-2 when the menu is null, which is a
  // dismissal) and the valIdx given when the popup was created, then lets IControl's handling run
  // as well.
  void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx) override
  {
    mSelections.push_back({pSelectedMenu, pSelectedMenu ? pSelectedMenu->GetChosenItemIdx() : -2, valIdx});
    IControl::OnPopupMenuSelection(pSelectedMenu, valIdx);
  }
  // Logs the committed text before IControl's handling runs; a cancelled entry adds nothing here,
  // which the text entry test counts on.
  void OnTextEntryCompletion(const char* str, int valIdx) override
  {
    mEntries.push_back(str);
    IControl::OnTextEntryCompletion(str, valIdx);
  }

  struct Selection
  {
    IPopupMenu* menu;
    int chosen;
    int valIdx;
  };
  std::vector<Selection> mSelections;
  std::vector<std::string> mEntries;
};

// Scripted platform dialogs: each answers from the script and records the question.
class ScriptedPrompts : public IPlatformPrompts
{
public:
  struct FileQuestion
  {
    std::string startFolder;
    EFileAction action;
    std::string ext;
  };

  // Records start folder, action and extension first, so cancelled dialogs are recorded too. An
  // empty scripted answer cancels and clears fileName; otherwise the answer becomes the file name
  // and its part before the last '/' the folder, e.g. a/b/c.krs gives a/b. An answer with no '/'
  // makes rfind return npos, so the whole answer becomes the folder.
  bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action, const char* ext) override
  {
    mFileQuestions.push_back({path.Get(), action, ext});
    if (mFileAnswer.empty())
    {
      fileName.Set("");
      return false;
    }
    fileName.Set(mFileAnswer.c_str());
    path.Set(mFileAnswer.substr(0, mFileAnswer.rfind('/')).c_str());
    return true;
  }
  // Shares mFileAnswer with the file dialog: empty cancels and leaves path unchanged, anything
  // else is returned whole as the folder.
  bool PromptForDirectory(WDL_String& path) override
  {
    ++mDirectoryQuestions;
    if (mFileAnswer.empty())
      return false;
    path.Set(mFileAnswer.c_str());
    return true;
  }
  // Records every address it is handed, then reports success or failure as mOpenSucceeds scripts
  // it.
  bool OpenURL(const char* url) override
  {
    mOpened.push_back(url);
    return mOpenSucceeds;
  }

  std::string mFileAnswer;
  bool mOpenSucceeds = true;
  std::vector<FileQuestion> mFileQuestions;
  int mDirectoryQuestions = 0;
  std::vector<std::string> mOpened;
};

class PromptsTest : public ::testing::Test
{
protected:
  // A fresh plug-in and editor for each test; the scripted prompts are handed over as a
  // unique_ptr, so mPrompts is only a non-owning pointer to them.
  void SetUp() override
  {
    mPlug = std::make_unique<GraphicsTestPlug>();
    mPlug->OpenWindow(nullptr);
    g = mPlug->GetUI();
    auto prompts = std::make_unique<ScriptedPrompts>();
    mPrompts = prompts.get();
    g->SetPlatformPrompts(std::move(prompts));
    // The caller's rectangle, (100, 100) to (200, 120), is where the popups and text entries in
    // these tests are anchored.
    mCaller = static_cast<CallerControl*>(g->AttachControl(new CallerControl(IRECT(100, 100, 200, 120))));
    mBelow = static_cast<RecordingControl*>(g->AttachControl(new RecordingControl(IRECT(0, 0, 960, 720))));
    // mBelow covers the whole editor and takes mouse events, so any click that a popup, entry
    // field or message box fails to swallow shows up in its log.
    mBelow->SetIgnoreMouse(false);
    // The caller stays above the full-editor control.
    mMenu.AddItem("First");
    // Item indices in mMenu: 0 First, 1 the separator, 2 Sub, 3 Last; in mSub: 0 S1, 1 S2, 2 the
    // disabled S3. ClickItem calls and the expected chosen indices below use these numbers.
    mMenu.AddSeparator();
    mMenu.AddItem("Sub", &mSub);
    mMenu.AddItem("Last");
    mSub.AddItem("S1");
    mSub.AddItem("S2");
    mSub.AddItem("S3 disabled", -1, IPopupMenu::Item::kDisabled);
  }

  IPopupMenuControl& Popup() { return *g->GetPopupMenuControl(); }
  // Hovers before pressing so a submenu under the item can open, then presses and releases at the
  // item's centre. The ASSERT returns only from this helper, so the calling test carries on after
  // a missing item.
  void ClickItem(int panel, int item)
  {
    const IRECT r = Popup().GetItemRECT(panel, item);
    ASSERT_FALSE(r.Empty()) << "panel " << panel << " item " << item;
    g->OnMouseOver(r.MW(), r.MH(), IMouseMod());
    g->OnMouseDown(r.MW(), r.MH(), IMouseMod(true));
    g->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
  }
  // One key press per byte, so only single-byte characters can be typed this way; multi-byte UTF-8
  // text goes through OnKeyDown directly.
  void Type(const char* text)
  {
    for (const char* p = text; *p; ++p)
    {
      const char ch[2] = {*p, 0};
      g->OnKeyDown(0, 0, IKeyPress(ch, kVK_NONE));
    }
  }
  // A key press with no text, only the virtual key code.
  void Key(int vk) { g->OnKeyDown(0, 0, IKeyPress("", vk)); }

  std::unique_ptr<GraphicsTestPlug> mPlug;
  IGraphics* g = nullptr;
  ScriptedPrompts* mPrompts = nullptr;
  CallerControl* mCaller = nullptr;
  RecordingControl* mBelow = nullptr;
  IPopupMenu mMenu{"Menu"};
  IPopupMenu mSub;
};

} // namespace

TEST_F(PromptsTest, AChoiceInASubmenuArrivesWithTheSubmenuThatHoldsIt)
{
  // Anchored to the caller's rectangle with valIdx 0.
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT(), 0);
  ASSERT_TRUE(g->IsPopupMenuOpen());
  EXPECT_TRUE(mCaller->mSelections.empty()); // nothing until a choice
  ClickItem(0, 2); // resting on "Sub" opens it; clicking it chooses nothing
  ASSERT_EQ(Popup().NPanels(), 2);
  EXPECT_EQ(Popup().GetPanelMenu(1), &mSub);
  EXPECT_TRUE(mCaller->mSelections.empty());
  ClickItem(1, 2); // disabled: nothing
  ClickItem(0, 1); // a separator: nothing
  EXPECT_TRUE(g->IsPopupMenuOpen());
  EXPECT_TRUE(mCaller->mSelections.empty());

  // Hovering Sub again keeps panel 1 open, so the next click lands on S2, index 1 of mSub.
  ClickItem(0, 2);
  ClickItem(1, 1);
  EXPECT_FALSE(g->IsPopupMenuOpen());
  ASSERT_EQ(mCaller->mSelections.size(), 1u);
  EXPECT_EQ(mCaller->mSelections[0].menu, &mSub);
  EXPECT_EQ(mCaller->mSelections[0].chosen, 1);
  // The choice is marked only in the submenu that holds it; the top menu stays at -1.
  EXPECT_EQ(mMenu.GetChosenItemIdx(), -1);
  // The clicks that went to the popup reached nothing below it.
  EXPECT_TRUE(mBelow->mLog.empty());
}

TEST_F(PromptsTest, TopLevelChoicesDismissalAndKeys)
{
  // The last argument comes back unchanged as valIdx in the selection, here together with item 3,
  // "Last".
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT(), 3);
  ClickItem(0, 3);
  ASSERT_EQ(mCaller->mSelections.size(), 1u);
  EXPECT_EQ(mCaller->mSelections[0].menu, &mMenu);
  EXPECT_EQ(mCaller->mSelections[0].chosen, 3);
  EXPECT_EQ(mCaller->mSelections[0].valIdx, 3);

  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  // (900, 700) lies outside the popup and the caller, so the click dismisses with a null menu
  // instead of reaching mBelow.
  g->OnMouseDown(900, 700, IMouseMod(true)); // outside every panel
  g->OnMouseUp(900, 700, IMouseMod(true));
  ASSERT_EQ(mCaller->mSelections.size(), 2u);
  EXPECT_EQ(mCaller->mSelections[1].menu, nullptr);
  EXPECT_TRUE(mBelow->mLog.empty());

  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  Key(kVK_ESCAPE);
  ASSERT_EQ(mCaller->mSelections.size(), 3u);
  EXPECT_EQ(mCaller->mSelections[2].menu, nullptr);

  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  // Keyboard walk: the first Down rests on item 0, the second skips the separator to Sub, Right
  // opens mSub, Down rests on S1 and Return chooses index 0 there.
  Key(kVK_DOWN); // First
  Key(kVK_DOWN); // Sub (the separator is skipped)
  Key(kVK_RIGHT);
  Key(kVK_DOWN); // S1
  Key(kVK_RETURN);
  ASSERT_EQ(mCaller->mSelections.size(), 4u);
  EXPECT_EQ(mCaller->mSelections[3].menu, &mSub);
  EXPECT_EQ(mCaller->mSelections[3].chosen, 0);
}

TEST_F(PromptsTest, TheOpenPopupIsDrawnAboveTheControls)
{
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  g->DrawAll();
  const IRECT panel = Popup().GetPanelRECT(0);
  EXPECT_FLOAT_EQ(panel.T, mCaller->GetRECT().B); // under the caller
  EXPECT_FLOAT_EQ(panel.L, mCaller->GetRECT().L);
  // (R - 3, B - 3) lies inside the panel near its lower-right corner, where the panel's light fill
  // covers the red controls below.
  EXPECT_EQ(g->GetPixel(static_cast<int>(panel.R - 3), static_cast<int>(panel.B - 3)), IColor(255, 245, 245, 245));
  Key(kVK_ESCAPE);
  // Escape closes the popup, and a partial redraw alone must restore the red fill underneath it.
  g->DrawDirty();
  EXPECT_EQ(g->GetPixel(static_cast<int>(panel.R - 3), static_cast<int>(panel.B - 3)), COLOR_RED); // the control below again
}

TEST_F(PromptsTest, ParameterPromptOffersTheDisplayTextsOfAnEnum)
{
  // PromptUserInput needs a parameter and prompting enabled; for an enum it opens a popup of the
  // display texts with the current value, 0, checked.
  mCaller->SetParamIdx(kMode);
  mCaller->DisablePrompt(false);
  mCaller->PromptUserInput();
  ASSERT_TRUE(g->IsPopupMenuOpen());
  IPopupMenu* pMenu = Popup().GetPanelMenu(0);
  ASSERT_EQ(pMenu->NItems(), 3);
  EXPECT_STREQ(pMenu->GetItemText(2), "Wild");
  EXPECT_TRUE(pMenu->IsItemChecked(0));
  EXPECT_FALSE(pMenu->IsItemChecked(2));
  // Choosing "Wild" at index 2 sets the plain value 2 through the UI, so the plug-in logs exactly
  // one kUI change and the host side records kMode last.
  ClickItem(0, 2);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(mPlug->ChangedParams(), std::vector<int>{kMode});
  ASSERT_FALSE(mPlug->mInformedParamChanges.empty());
  EXPECT_EQ(mPlug->mInformedParamChanges.back().paramIdx, kMode);
}

TEST_F(PromptsTest, PromptingIsOffUntilAControlEnablesIt)
{
  // Prompting starts disabled, so even with a parameter set nothing opens; after enabling,
  // kNoParameter still opens neither prompt.
  mCaller->SetParamIdx(kMode);
  mCaller->PromptUserInput();
  EXPECT_FALSE(g->IsPopupMenuOpen());
  mCaller->DisablePrompt(false);
  mCaller->SetParamIdx(kNoParameter);
  mCaller->PromptUserInput(); // no parameter: nothing to ask
  EXPECT_FALSE(g->IsPopupMenuOpen());
  EXPECT_FALSE(g->IsTextEntryOpen());
}

TEST_F(PromptsTest, TextEntryEditsAndConfirmsOrCancels)
{
  mCaller->SetParamIdx(kGain);
  mCaller->DisablePrompt(false);
  // kGain is continuous, so the prompt is a text entry showing the current value 5 with one
  // decimal, all of it selected.
  mCaller->PromptUserInput();
  ASSERT_TRUE(g->IsTextEntryOpen());
  ITextEntryControl& entry = *g->GetTextEntryControl();
  EXPECT_EQ(entry.GetStr(), "5.0");
  EXPECT_TRUE(entry.HasSelection());
  Type("7.25"); // replaces the selected text
  EXPECT_EQ(entry.GetStr(), "7.25");
  // Trace: "7.25" less its last character is "7.2", Left puts the caret before '2', and typing "3"
  // there gives "7.32".
  Key(kVK_BACK);
  Key(kVK_LEFT);
  Type("3");
  EXPECT_EQ(entry.GetStr(), "7.32");
  // Return commits: the text reaches OnTextEntryCompletion and the parameter takes 7.32.
  Key(kVK_RETURN);
  EXPECT_FALSE(g->IsTextEntryOpen());
  EXPECT_EQ(mCaller->mEntries, std::vector<std::string>{"7.32"});
  EXPECT_NEAR(mPlug->GetParam(kGain)->Value(), 7.32, 1e-9);

  // The reopened entry's text is replaced by "1"; Escape then discards it with no completion, so
  // the value stays 7.32.
  mCaller->PromptUserInput();
  Type("1");
  Key(kVK_ESCAPE);
  EXPECT_FALSE(g->IsTextEntryOpen());
  EXPECT_EQ(mCaller->mEntries.size(), 1u);
  EXPECT_NEAR(mPlug->GetParam(kGain)->Value(), 7.32, 1e-9);

  // A click elsewhere confirms, and the click still reaches its control.
  mCaller->PromptUserInput();
  Type("2");
  // (500, 500) lies only inside mBelow: the click commits "2" and is still delivered, so mBelow
  // logs both down and up.
  g->OnMouseDown(500, 500, IMouseMod(true));
  g->OnMouseUp(500, 500, IMouseMod(true));
  EXPECT_FALSE(g->IsTextEntryOpen());
  EXPECT_NEAR(mPlug->GetParam(kGain)->Value(), 2.0, 1e-9);
  EXPECT_EQ(mBelow->mLog, (std::vector<std::string>{"down", "up"}));
}

TEST_F(PromptsTest, TextEntryRemovesWholeUtf8CharactersAndKeepsAMaximumLength)
{
  // An empty entry opened directly, with no parameter behind it, to test editing on its own.
  g->CreateTextEntry(*mCaller, IText(), mCaller->GetRECT(), "");
  ITextEntryControl& entry = *g->GetTextEntryControl();
  g->OnKeyDown(0, 0, IKeyPress("\xC3\xA9", kVK_NONE)); // é
  Type("x");
  // Caret trace: after the two-byte character and x it sits at byte 3; the first Left steps over
  // x, the second over both bytes of the first character, leaving it at 0 for Delete.
  Key(kVK_LEFT);
  Key(kVK_LEFT);
  Key(kVK_DELETE); // removes both bytes of é
  EXPECT_EQ(entry.GetStr(), "x");
  // End then Back removes x, leaving the text empty.
  Key(kVK_END);
  Key(kVK_BACK);
  EXPECT_EQ(entry.GetStr(), "");
  g->OnKeyDown(0, 0, IKeyPress("c", kVK_NONE, false, true)); // Ctrl+C types nothing
  EXPECT_EQ(entry.GetStr(), "");
  // Ten presses beyond the limit; the length stays at kMaxLength, so the extra characters are
  // dropped.
  for (size_t i = 0; i < ITextEntryControl::kMaxLength + 10; ++i)
    Type("9");
  EXPECT_EQ(entry.GetStr().size(), ITextEntryControl::kMaxLength);
  Key(kVK_ESCAPE);
}

TEST_F(PromptsTest, MessageBoxesAreModalAndReportTheButtonChosen)
{
  std::vector<EMsgBoxResult> results;
  // ShowMessageBox returns kNoResult at once; the chosen button arrives later through the
  // callback.
  EXPECT_EQ(g->ShowMessageBox("Version 1.0.3\nKestrune", "About", kMB_OKCANCEL, [&](EMsgBoxResult r) { results.push_back(r); }), kNoResult);
  ASSERT_TRUE(g->IsMessageBoxOpen());
  // (150, 110) is inside the caller, yet neither the click nor the wheel reaches it while the box
  // is open.
  g->OnMouseDown(150, 110, IMouseMod(true)); // on the caller: the box takes it
  g->OnMouseUp(150, 110, IMouseMod(true));
  g->OnMouseWheel(150, 110, IMouseMod(), 1.f);
  EXPECT_TRUE(mCaller->mLog.empty());
  EXPECT_TRUE(results.empty());
  g->DrawAll(); // draws over everything without trouble

  // The box covers the whole editor, so the mouse control at (0, 0) is the box itself.
  auto* pBox = dynamic_cast<IMessageBoxControl*>(g->GetMouseControl(0, 0));
  ASSERT_NE(pBox, nullptr);
  EXPECT_EQ(pBox->GetMessage(), "Version 1.0.3\nKestrune");
  const IRECT cancel = pBox->GetButtonRECT(kCANCEL);
  ASSERT_FALSE(cancel.Empty());
  // A click on the Cancel button closes the box and calls the callback once with kCANCEL.
  g->OnMouseDown(cancel.MW(), cancel.MH(), IMouseMod(true));
  g->OnMouseUp(cancel.MW(), cancel.MH(), IMouseMod(true));
  EXPECT_EQ(results, std::vector<EMsgBoxResult>{kCANCEL});
  EXPECT_FALSE(g->IsMessageBoxOpen());

  struct KeyCase
  {
    EMsgBoxType type;
    int vk;
    EMsgBoxResult expected;
  };
  // In these cases Return gives the first button of the type and Escape the declining one, which
  // for an OK-only box is still kOK and for yes/no is kNO.
  for (const KeyCase& c : {KeyCase{kMB_OK, kVK_RETURN, kOK}, KeyCase{kMB_OK, kVK_ESCAPE, kOK}, KeyCase{kMB_YESNO, kVK_ESCAPE, kNO},
                           KeyCase{kMB_YESNO, kVK_RETURN, kYES}, KeyCase{kMB_YESNOCANCEL, kVK_ESCAPE, kCANCEL},
                           KeyCase{kMB_RETRYCANCEL, kVK_RETURN, kRETRY}})
  {
    results.clear();
    g->ShowMessageBox("?", "Question", c.type, [&](EMsgBoxResult r) { results.push_back(r); });
    Key(c.vk);
    EXPECT_EQ(results, std::vector<EMsgBoxResult>{c.expected}) << c.type << " " << c.vk;
  }
  // With no callback the box still opens and still closes on Return.
  g->ShowMessageBox("no handler", "", kMB_OK);
  Key(kVK_RETURN);
  EXPECT_FALSE(g->IsMessageBoxOpen());
}

TEST_F(PromptsTest, AMessageBoxClosesAnOpenPopupAsDismissed)
{
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  // Opening a box closes the open popup and reports it to the caller as a dismissal with a null
  // menu.
  g->ShowMessageBox("Update available", "Update", kMB_OK);
  EXPECT_FALSE(g->IsPopupMenuOpen());
  ASSERT_EQ(mCaller->mSelections.size(), 1u);
  EXPECT_EQ(mCaller->mSelections[0].menu, nullptr);
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT()); // not over a message box
  EXPECT_FALSE(g->IsPopupMenuOpen());
  // Closes the box still open from above.
  Key(kVK_RETURN);
}

TEST_F(PromptsTest, FileDialogsGoThroughThePlatformPrompts)
{
  // The scripted answer is a full path; the folder passed in is the start folder the dialog
  // records.
  WDL_String file("old.krs"), folder("/home/user/Sheercut");
  mPrompts->mFileAnswer = "/home/user/Sheercut/presets/My preset.krs";
  EXPECT_TRUE(g->PromptForFile(file, folder, kFileSave, "krs"));
  EXPECT_STREQ(file.Get(), "/home/user/Sheercut/presets/My preset.krs");
  EXPECT_STREQ(folder.Get(), "/home/user/Sheercut/presets");
  ASSERT_EQ(mPrompts->mFileQuestions.size(), 1u);
  EXPECT_EQ(mPrompts->mFileQuestions[0].startFolder, "/home/user/Sheercut");
  EXPECT_EQ(mPrompts->mFileQuestions[0].action, kFileSave);
  EXPECT_EQ(mPrompts->mFileQuestions[0].ext, "krs");

  mPrompts->mFileAnswer.clear(); // the user cancels
  // A cancel clears the file name and returns false; the question is still recorded, as the second
  // entry.
  EXPECT_FALSE(g->PromptForFile(file, folder, kFileOpen, "clp"));
  EXPECT_STREQ(file.Get(), "");
  EXPECT_EQ(mPrompts->mFileQuestions[1].action, kFileOpen);
  // With the answer still empty the directory dialog cancels too, and counts one question.
  EXPECT_FALSE(g->PromptForDirectory(folder));
  EXPECT_EQ(mPrompts->mDirectoryQuestions, 1);

  // Without a desktop, every dialog is cancelled.
  g->SetPlatformPrompts(nullptr);
  // A stale name shows that the dialog clears it when it cancels.
  file.Set("stale");
  EXPECT_FALSE(g->PromptForFile(file, folder, kFileOpen, "krs"));
  EXPECT_STREQ(file.Get(), "");
}

TEST_F(PromptsTest, AddressesOpenDirectlyOrAfterConfirmation)
{
  EXPECT_TRUE(g->OpenURL("https://example.com/sheercut#Changelog"));
  EXPECT_EQ(mPrompts->mOpened, std::vector<std::string>{"https://example.com/sheercut#Changelog"});
  // Empty and null addresses are refused before the platform prompts are asked, so the log keeps
  // one entry.
  EXPECT_FALSE(g->OpenURL(""));
  EXPECT_FALSE(g->OpenURL(nullptr));
  EXPECT_EQ(mPrompts->mOpened.size(), 1u);

  // With a title and a question the address waits behind a yes/no box and opens only on Yes.
  g->OpenURL("https://example.com/a", "Sheercut", "Open the web page?");
  EXPECT_EQ(mPrompts->mOpened.size(), 1u); // waits for the answer
  Key(kVK_ESCAPE); // No
  EXPECT_EQ(mPrompts->mOpened.size(), 1u);
  g->OpenURL("https://example.com/b", "Sheercut", "Open the web page?");
  Key(kVK_RETURN); // Yes
  ASSERT_EQ(mPrompts->mOpened.size(), 2u);
  EXPECT_EQ(mPrompts->mOpened[1], "https://example.com/b");

  mPrompts->mOpenSucceeds = false;
  // With mOpenSucceeds false the call returns false and shows the failure message, not a question,
  // in a box.
  EXPECT_FALSE(g->OpenURL("file:///nowhere", "Sheercut", nullptr, "Could not open the folder."));
  ASSERT_TRUE(g->IsMessageBoxOpen());
  auto* pBox = dynamic_cast<IMessageBoxControl*>(g->GetMouseControl(0, 0));
  ASSERT_NE(pBox, nullptr);
  EXPECT_EQ(pBox->GetMessage(), "Could not open the folder.");
  Key(kVK_RETURN);
}

TEST_F(PromptsTest, RemovingTheCallerClosesItsPopupSilently)
{
  g->CreatePopupMenu(*mCaller, mMenu, mCaller->GetRECT());
  // Removing the caller closes its popup; the click afterwards runs with neither popup nor caller
  // left.
  g->RemoveControl(mCaller);
  EXPECT_FALSE(g->IsPopupMenuOpen());
  g->OnMouseDown(900, 700, IMouseMod(true));
  g->OnMouseUp(900, 700, IMouseMod(true));
}
