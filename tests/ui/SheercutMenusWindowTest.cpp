// Sheercut's menus in a real X11 window on a private virtual X server: xdotool clicks, hovers and
// types on the plug-in menu, the preset menu and a clip preset menu; a file manager's drag (a test
// XDND source) drops a preset file on the preset box. Screenshots of the open popups are written
// next to the test program.

#include "ScriptedPrompts.h"

#include "platform/iplug/graphics/IPopupMenu.h"
#include "platform/iplug/graphics/IPopupMenuControl.h"
#include "platform/iplug/graphics/x11/IDesktopPrompts.h"
#include "platform/iplug/graphics/x11/IGraphicsLinux.h"
#include "plugin/Sheercut.h"
#include "presets/ClipResponseParams.h"
#include "ui/controls/ClipPresetMenu.h"
#include "util/ScopedDataHome.h"
#include "util/TempFolder.h"

// Last: Xlib's macros (None, Bool, Status) would rename parts of the headers above.
#include "ui/SheercutWindowFixture.h"
#include "util/XdndSource.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace menuswindow {

using namespace iplug;
using namespace iplug::igraphics;
using editortest::ScriptedPrompts;

class SheercutMenusWindowTest : public windowtest::SheercutWindowTest
{
protected:
  void BeforeOpen() override { SetPlain(kGUIScale, 1.5); }
  void SetUp() override
  {
    SheercutWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    auto prompts = std::make_unique<ScriptedPrompts>();
    mPrompts = prompts.get();
    UI().SetPlatformPrompts(std::move(prompts));
    mUser->Pump(100);
  }

  std::string DataFolder() const { return mPlug->GetDataPath().Get(); }

  // The centre of the popup item named text in the open panel (0: top level, 1: submenu).
  IRECT Item(int panel, const char* text) const
  {
    IPopupMenuControl* pPopup = UI().GetPopupMenuControl();
    IPopupMenu* pMenu = pPopup->GetPanelMenu(panel);
    for (int i = 0; pMenu && i < pMenu->NItems(); ++i)
      if (!pMenu->GetItem(i)->GetIsSeparator() && std::string(pMenu->GetItemText(i)) == text)
        return pPopup->GetItemRECT(panel, i);
    ADD_FAILURE() << "no item " << text << " in panel " << panel;
    return IRECT();
  }
  bool OpenPopupAt(float x, float y)
  {
    return mUser->ClickAt(x, y) && mUser->Pump(1000, [this]() { return UI().IsPopupMenuOpen(); });
  }
  void Hover(int panel, const char* text)
  {
    const IRECT r = Item(panel, text);
    ASSERT_TRUE(mUser->MoveTo(r.MW(), r.MH()));
    ASSERT_TRUE(mUser->Pump(1000, [this, panel]() { return UI().GetPopupMenuControl()->NPanels() > panel + 1; }))
      << text << " shows its submenu";
  }
  void ClickItem(int panel, const char* text)
  {
    const IRECT r = Item(panel, text);
    ASSERT_TRUE(mUser->ClickAt(r.MW(), r.MH()));
    EXPECT_FALSE(UI().IsPopupMenuOpen()) << text;
  }
  int WindowWidth()
  {
    XWindowAttributes attributes;
    XGetWindowAttributes(mUser->GetDisplay(), mWindow, &attributes);
    return attributes.width;
  }

  testutil::ScopedDataHome mDataHome;
  ScriptedPrompts* mPrompts = nullptr;
};

TEST_F(SheercutMenusWindowTest, ThePluginMenuTakesClicksHoversAndKeys)
{
  ASSERT_TRUE(OpenPopupAt(20.f, 20.f));
  // The popup is drawn in the window: an item's background, away from its text.
  const IRECT about = Item(0, "About ...");
  EXPECT_EQ(mUser->PixelAt(about.R - 4.f, about.MH()), IColor(255, 0xF5, 0xF5, 0xF5));
  Hover(0, "GUI scale");
  Screenshot("menus-plugin-menu.png");
  ClickItem(1, "175%");
  EXPECT_EQ(mPlug->GetParam(kGUIScale)->Value(), 1.75);
  ASSERT_TRUE(mUser->Pump(2000, [this]() { return WindowWidth() == 1680; })) << "the window follows the scale";

  // Down to "Tooltips" and Return: the title, "About ...", the three addresses, the update check,
  // its switch, the data folder, then "Tooltips" (separators are skipped).
  ASSERT_TRUE(OpenPopupAt(20.f, 20.f));
  std::vector<std::string> keys = {"key", "--delay", "30"};
  for (int i = 0; i < 9; ++i)
    keys.push_back("Down");
  keys.push_back("Return");
  ASSERT_TRUE(mUser->Xdo(keys, 100));
  EXPECT_FALSE(UI().IsPopupMenuOpen());
  EXPECT_EQ(mPlug->GetParam(kToggleTooltips)->Value(), 0.0);

  // Escape closes the popup without a choice.
  ASSERT_TRUE(OpenPopupAt(20.f, 20.f));
  ASSERT_TRUE(mUser->Xdo({"key", "Escape"}));
  EXPECT_FALSE(UI().IsPopupMenuOpen());
  EXPECT_EQ(mPlug->GetParam(kToggleTooltips)->Value(), 0.0);
}

TEST_F(SheercutMenusWindowTest, ThePresetMenuTakesClicksAndTheArrows)
{
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  Hover(0, "Drums");
  Screenshot("menus-preset-menu.png");
  ClickItem(1, "Hard Hit");
  EXPECT_STREQ(mPlug->GetPresetName(0), "Hard Hit");
  ASSERT_TRUE(mUser->ClickAt(610.f, 20.f)); // next
  EXPECT_STREQ(mPlug->GetPresetName(0), "MB Mix");
  EXPECT_EQ(mPlug->GetParam(kEnableMultiBand)->Value(), 1.0);
  ASSERT_TRUE(mUser->ClickAt(584.f, 20.f)); // previous
  EXPECT_STREQ(mPlug->GetPresetName(0), "Hard Hit");
  mUser->Pump(100);
  Screenshot("menus-preset-box.png");

  // Save and load through the (scripted) file dialog.
  const std::string path = DataFolder() + "/Window preset.krs";
  mPrompts->Answer(path);
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  ClickItem(0, "Save preset ...");
  mPlug->SetParameterValue(kClip0Ceiling_dBFS, mPlug->GetParam(kClip0Ceiling_dBFS)->ToNormalized(-20.0));
  mPrompts->Answer(path);
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  ClickItem(0, "Load preset ...");
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -1.0) << "Hard Hit's ceiling";
  EXPECT_STREQ(mPlug->GetPresetName(0), "Window preset");
}

TEST_F(SheercutMenusWindowTest, APresetFileDroppedFromAFileManagerOnThePresetBoxLoads)
{
  mPlug->SetParameterValue(kClip0Ceiling_dBFS, mPlug->GetParam(kClip0Ceiling_dBFS)->ToNormalized(-13.5));
  const std::string path = DataFolder() + "/Dropped 100% #1.krs";
  ASSERT_TRUE(mPlug->SavePresetFile(path.c_str()));
  mPlug->SetParameterValue(kClip0Ceiling_dBFS, mPlug->GetParam(kClip0Ceiling_dBFS)->ToNormalized(0.0));
  const std::string uri = "file://" + DataFolder() + "/Dropped%20100%25%20%231.krs\r\n";

  // Over the editor's margin no control takes it; over the preset box it loads.
  struct Case
  {
    float x, y;
    bool loads;
  };
  for (const Case c : {Case{10.f, 400.f, false}, Case{480.f, 20.f, true}})
  {
    testutil::XdndSource source(uri);
    int rootX = 0, rootY = 0;
    mUser->ToScreen(c.x, c.y, rootX, rootY);
    ASSERT_TRUE(source.Start(rootX, rootY));
    EXPECT_EQ(source.Target(), mWindow);
    ASSERT_TRUE(mUser->Pump(3000, [&]() { return !source.Serve(); })) << "the drag ends";
    EXPECT_EQ(source.DropSucceeded(), c.loads);
    EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), c.loads ? -13.5 : 0.0);
  }
  EXPECT_STREQ(mPlug->GetPresetName(0), "Dropped 100% #1");
  mUser->Pump(100);
  Screenshot("menus-dropped-preset.png");
}

TEST_F(SheercutMenusWindowTest, AClipPresetMenuListsTheFilesAndLoadsTheChosenOne)
{
  const IRECT box(386.85f, 551.16f, 403.87f, 568.19f);
  UI().AttachControl(new IVClickFileMenuControlKS(box, UI().LoadSVG("filemenu_off.svg"), UI().LoadSVG("filemenu_on.svg"),
                                                  kActionClipResponseCopy, kActionClipResponsePaste,
                                                  kActionClipResponseReset, kActionClipResponseLoad,
                                                  kActionClipResponseSave, kActionClipResponseRescan,
                                                  kActionClipResponseLoadListed, mPlug->mClipResponseFiles,
                                                  "Clip preset menu"));
  // Three files saved through the menu's "Save ..." with three tones.
  for (const char* name : {"one", "three", "two"})
  {
    const double tone = name[1] == 'n' ? 10.0 : name[1] == 'h' ? 30.0 : 20.0;
    mPlug->SetParameterValue(kClip0Tone_pct, mPlug->GetParam(kClip0Tone_pct)->ToNormalized(tone));
    mPrompts->Answer(DataFolder() + "/" + name + ".clp");
    ASSERT_TRUE(OpenPopupAt(box.MW(), box.MH()));
    ClickItem(0, "Save ...");
  }
  mPlug->SetParameterValue(kClip0Tone_pct, mPlug->GetParam(kClip0Tone_pct)->ToNormalized(0.0));
  ASSERT_TRUE(OpenPopupAt(box.MW(), box.MH()));
  Screenshot("menus-clip-preset-menu.png");
  ClickItem(0, "two");
  EXPECT_EQ(mPlug->mClipResponseFiles.GetSelectedIdx(), 2);
  EXPECT_NEAR(mPlug->GetParam(kClip0Tone_pct)->Value(), 20.0, 1e-9);
}

TEST_F(SheercutMenusWindowTest, PresetsAndClipResponsesGoThroughTheDesktopsFileChooser)
{
  // A stand-in for zenity: it keeps its arguments and prints the path in the file "answer", or
  // exits with 1 (cancelled) when there is none. It takes a moment, as a user does.
  testutil::TempFolder chooser;
  const std::string t = chooser.Path();
  ASSERT_TRUE(chooser.WriteFile("zenity", "#!/bin/sh\n"
                                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + t + "/args'\n"
                                          "echo --- >> '" + t + "/args'\n"
                                          "sleep 0.2\n"
                                          "[ -f '" + t + "/answer' ] || exit 1\n"
                                          "cat '" + t + "/answer'; rm '" + t + "/answer'\n"));
  ASSERT_EQ(chmod((chooser / "zenity").c_str(), 0755), 0);
  IGraphicsLinux& g = UI();
  g.SetPlatformPrompts(std::make_unique<IDesktopPrompts>(IDesktopPrompts::EChooser::Zenity,
                                                        (chooser / "zenity").c_str(), [&g]() { g.ServeWhileModal(); }));
  auto setCeiling = [this](double value) {
    mPlug->SetParameterValue(kClip0Ceiling_dBFS, mPlug->GetParam(kClip0Ceiling_dBFS)->ToNormalized(value));
  };

  // Saved without an extension typed: the chooser's answer gets ".krs".
  setCeiling(-4.5);
  ASSERT_TRUE(chooser.WriteFile("answer", DataFolder() + "/From the chooser\n"));
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  ClickItem(0, "Save preset ...");
  struct stat info;
  EXPECT_EQ(stat((DataFolder() + "/From the chooser.krs").c_str(), &info), 0);
  // Cancelled: nothing changes.
  setCeiling(0.0);
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  ClickItem(0, "Load preset ...");
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), 0.0);
  ASSERT_TRUE(chooser.WriteFile("answer", DataFolder() + "/From the chooser.krs\n"));
  ASSERT_TRUE(OpenPopupAt(480.f, 20.f));
  ClickItem(0, "Load preset ...");
  EXPECT_EQ(mPlug->GetParam(kClip0Ceiling_dBFS)->Value(), -4.5);
  EXPECT_EQ(g.GetCapturedControl(), nullptr) << "the click's release reached the editor after the dialog";

  // A clip response saved and loaded in the data folder.
  const IRECT box(386.85f, 551.16f, 403.87f, 568.19f);
  g.AttachControl(new IVClickFileMenuControlKS(box, g.LoadSVG("filemenu_off.svg"), g.LoadSVG("filemenu_on.svg"),
                                               kActionClipResponseCopy, kActionClipResponsePaste,
                                               kActionClipResponseReset, kActionClipResponseLoad,
                                               kActionClipResponseSave, kActionClipResponseRescan,
                                               kActionClipResponseLoadListed, mPlug->mClipResponseFiles,
                                               "Clip preset menu"));
  mPlug->SetParameterValue(kClip0Tone_pct, mPlug->GetParam(kClip0Tone_pct)->ToNormalized(42.0));
  ASSERT_TRUE(chooser.WriteFile("answer", DataFolder() + "/curve\n"));
  ASSERT_TRUE(OpenPopupAt(box.MW(), box.MH()));
  ClickItem(0, "Save ...");
  EXPECT_EQ(stat((DataFolder() + "/curve.clp").c_str(), &info), 0);
  mPlug->SetParameterValue(kClip0Tone_pct, mPlug->GetParam(kClip0Tone_pct)->ToNormalized(0.0));
  ASSERT_TRUE(chooser.WriteFile("answer", DataFolder() + "/curve.clp\n"));
  ASSERT_TRUE(OpenPopupAt(box.MW(), box.MH()));
  ClickItem(0, "Load ...");
  EXPECT_NEAR(mPlug->GetParam(kClip0Tone_pct)->Value(), 42.0, 1e-9);

  // What the chooser was asked: save, open, open, save, open, each starting in the data folder
  // with the file type's pattern.
  std::ifstream in(chooser / "args");
  std::stringstream args;
  args << in.rdbuf();
  const std::string start = "--filename=" + DataFolder() + "/";
  const std::string expected = "--file-selection\n--title=Save\n--save\n" + start + "\n--file-filter=*.krs\n---\n"
                               + "--file-selection\n--title=Open\n" + start + "\n--file-filter=*.krs\n---\n"
                               + "--file-selection\n--title=Open\n" + start + "\n--file-filter=*.krs\n---\n"
                               + "--file-selection\n--title=Save\n--save\n" + start + "\n--file-filter=*.clp\n---\n"
                               + "--file-selection\n--title=Open\n" + start + "\n--file-filter=*.clp\n---\n";
  EXPECT_EQ(args.str(), expected);
}

} // namespace menuswindow
